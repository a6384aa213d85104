// The options of the NBR 6118 crack check, shared by `els` and `verificar`.
#pragma once

#include <optional>
#include <string>

#include "cli/options.h"
#include "model/nbr_crack_form.h"

namespace flexiscan::cli {

struct NbrCrackOptions {
  std::optional<std::string> caa, protensao, alfa_e, eta1, forma;
};

// Registers --caa, --protensao, --alfa-e, --eta1 and --forma. With `need_caa` the others are
// refused without --caa. Returns the option --caa.
Option AddNbrCrackOptions(Command command, NbrCrackOptions& options, bool need_caa);

// Writes the options given into the controls; the others keep their texts and choices.
void ApplyNbrCrackOptions(NbrCrackForm& form, const NbrCrackOptions& options);

}  // namespace flexiscan::cli
