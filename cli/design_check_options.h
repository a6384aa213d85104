// The options of the design check, shared by `verificar` and `relatorio`: the table of
// combinations and the settings of the "Verificação" tab.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "model/combinations.h"
#include "model/main_form.h"

namespace flexiscan::cli {

struct DesignCheckOptions {
  std::string combinations_path;
  std::string mode = "n-constante";
  std::optional<std::string> wk_lim;
  std::vector<std::string> required;
};

// Registers --combinacoes, --modo, --wk-lim and --exigir on `command`; the table is required
// when `required`, otherwise the settings need it. Returns the option of the table.
Option AddDesignCheckOptions(Command command, DesignCheckOptions& options, bool required);

// The table of combinations, or the reason it cannot be read (a file or CSV error): FileError.
Combinations ReadCombinationsFile(const std::string& path);

// Reads the table into the form and sets the tab's mode, wk,lim and required checks.
void ApplyDesignCheckOptions(MainForm& form, const DesignCheckOptions& options);

}  // namespace flexiscan::cli
