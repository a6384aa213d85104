/*
 * Carries the design-check options from the command line to the form. Registration ties each
 * option to a field of the caller's DesignCheckOptions, so that object has to live until the
 * command has run. ApplyDesignCheckOptions later copies the fields into the MainForm, reading the
 * table through ReadCombinationsFile.
 */
#include "cli/design_check_options.h"

#include "io/combinations_csv.h"
#include "io/text_file.h"

namespace flexiscan::cli {

Option AddDesignCheckOptions(Command command, DesignCheckOptions& options, bool required) {
  Option table =
      command.AddOption("--combinacoes", options.combinations_path, "the CSV table of combinations")
          .TypeName("CSV");
  if (required) table.Required();
  Option mode = command
                    .AddOption("--modo", options.mode,
                               "ELU rows at constant axial force (n-constante, the default) or at\n"
                               "constant eccentricity (excentricidade)")
                    .TypeName("MODO")
                    .OneOf({"n-constante", "excentricidade"});
  Option wk_lim =
      command.AddOption("--wk-lim", options.wk_lim, "crack-width limit in mm (default 0.3)")
          .TypeName("MM");
  Option exigir =
      command
          .AddOption("--exigir", options.required,
                     "require ELS-F or ELS-D of the ELS rows as well (may be given twice)")
          .TypeName("ELS-F|ELS-D")
          .OneOf({"ELS-F", "ELS-D"});
  // A required table is present whenever parsing succeeds, so the settings need this tie only when
  // the table is optional.
  if (!required) {
    mode.Needs(table);
    wk_lim.Needs(table);
    exigir.Needs(table);
  }
  return table;
}

Combinations ReadCombinationsFile(const std::string& path) {
  const std::string text = ReadWholeFile(path, kLargestCombinationsFile);
  try {
    return ReadCombinationsCsv(text);
  } catch (const CombinationsCsvError& error) {
    // Rethrown as FileError with the path in front, because RunCommand catches that type, prints
    // the message and returns kExitUsage.
    throw flexiscan::FileError(path + ": " + error.what());
  }
}

void ApplyDesignCheckOptions(MainForm& form, const DesignCheckOptions& options) {
  form.Combinacoes = ReadCombinationsFile(options.combinations_path);
  form.ModoExcentricidade = options.mode == "excentricidade";
  // Without --wk-lim the text already in the form stays.
  if (options.wk_lim) form.EdtWkLim = *options.wk_lim;
  // Checks are only switched on: one that is not named keeps the form's value, and naming one
  // twice changes nothing.
  for (const std::string& check : options.required) {
    if (check == "ELS-F") form.CheckExigirELSF = true;
    if (check == "ELS-D") form.CheckExigirELSD = true;
  }
}

}  // namespace flexiscan::cli
