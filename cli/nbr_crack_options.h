// The options of the NBR 6118 crack check, shared by `els`, `verificar` and `relatorio`.
#pragma once

#include <optional>
#include <string>

#include <vector>

#include "cli/options.h"
#include "model/design_check_form.h"
#include "model/nbr_crack_form.h"

namespace flexiscan::cli {

struct NbrCrackOptions {
  std::optional<std::string> caa, protensao, alfa_e, eta1, forma;
};

// Registers --caa, --protensao, --alfa-e, --eta1 and --forma. With `need_caa` the others are
// refused without --caa. Returns the five options, --caa first.
std::vector<Option> AddNbrCrackOptions(Command command, NbrCrackOptions& options, bool need_caa);

// Writes the options given into the controls; the others keep their texts and choices.
void ApplyNbrCrackOptions(NbrCrackForm& form, const NbrCrackOptions& options);

// Judges the design check's ELS rows on the NBR crack check with these options, against the
// class's limit unless --wk-lim was given (`wk_lim_given`).
void JudgeDesignCheckOnNbrCracks(DesignCheckForm& form, const NbrCrackOptions& options,
                                 bool wk_lim_given);

}  // namespace flexiscan::cli
