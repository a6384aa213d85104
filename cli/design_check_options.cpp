#include "cli/design_check_options.h"

#include "io/combinations_csv.h"
#include "io/text_file.h"

namespace flexiscan::cli {

CLI::Option* AddDesignCheckOptions(CLI::App& command, DesignCheckOptions& options, bool required) {
  CLI::Option* table =
      command.add_option("--combinacoes", options.combinations_path, "the CSV table of combinations")
          ->type_name("CSV");
  if (required) table->required();
  CLI::Option* mode = command.add_option("--modo", options.mode,
                                         "ELU rows at constant axial force (n-constante, the default) or at\n"
                                         "constant eccentricity (excentricidade)")
                          ->type_name("MODO")
                          ->check(CLI::IsMember({"n-constante", "excentricidade"}));
  CLI::Option* wk_lim =
      command.add_option("--wk-lim", options.wk_lim, "crack-width limit in mm (default 0.3)")
          ->type_name("MM");
  CLI::Option* exigir =
      command.add_option("--exigir", options.required,
                         "require ELS-F or ELS-D of the ELS rows as well (may be given twice)")
          ->type_name("ELS-F|ELS-D")
          ->check(CLI::IsMember({"ELS-F", "ELS-D"}));
  if (!required) {
    mode->needs(table);
    wk_lim->needs(table);
    exigir->needs(table);
  }
  return table;
}

Combinations ReadCombinationsFile(const std::string& path) {
  const std::string text = ReadWholeFile(path, kLargestCombinationsFile);
  try {
    return ReadCombinationsCsv(text);
  } catch (const CombinationsCsvError& error) {
    throw flexiscan::FileError(path + ": " + error.what());
  }
}

void ApplyDesignCheckOptions(MainForm& form, const DesignCheckOptions& options) {
  form.Combinacoes = ReadCombinationsFile(options.combinations_path);
  form.ModoExcentricidade = options.mode == "excentricidade";
  if (options.wk_lim) form.EdtWkLim = *options.wk_lim;
  for (const std::string& check : options.required) {
    if (check == "ELS-F") form.CheckExigirELSF = true;
    if (check == "ELS-D") form.CheckExigirELSD = true;
  }
}

}  // namespace flexiscan::cli
