// The options of the NBR 6118 crack check, shared by `els`, `verificar` and `relatorio`.
#pragma once

#include <vector>

#include "cli/options.h"
#include "tabs/nbr_cracks.h"

namespace flexiscan::cli {

// Registers --caa, --protensao, --alfa-e, --eta1 and --forma. With `need_caa` the others are
// refused without --caa. Returns the five options, --caa first.
std::vector<Option> AddNbrCrackOptions(Command command, NbrCrackOptions& options, bool need_caa);

}  // namespace flexiscan::cli
