/*
 * Declares the options of the crack check on the command it is given and returns their handles, so
 * that a caller can put further conditions on them. The parser writes the values into the caller's
 * NbrCrackOptions, which therefore has to outlive the parsing.
 */
#include "cli/nbr_crack_options.h"

#include "tabs/nbr_cracks.h"

namespace flexiscan::cli {

std::vector<Option> AddNbrCrackOptions(Command command, NbrCrackOptions& options,
                                       bool need_caa) {
  Option caa = command
                   .AddOption("--caa", options.caa,
                              "NBR 6118 crack check: environmental aggressiveness class, which\n"
                              "sets wk,lim (Table 13.4; default II)")
                   .TypeName("I|II|III|IV")
                   .OneOf({kExposureClassNames.begin(), kExposureClassNames.end()});
  // Kept apart from --caa until the end, so that the loop below does not make --caa need itself.
  std::vector<Option> others = {
      command
          .AddOption("--protensao", options.protensao,
                     "prestress level of the crack check: nenhuma (reinforced concrete, the\n"
                     "default), parcial (level 1), limitada (level 2), completa (level 3)")
          .TypeName("NIVEL")
          .OneOf({kPrestressLevelNames.begin(), kPrestressLevelNames.end()}),
      command.AddOption("--alfa-e", options.alfa_e, "Es / Ec of the cracked section (default 15)")
          .TypeName("A"),
      command
          .AddOption("--eta1", options.eta1,
                     "bond coefficient of the passive bars (default 2.25 ribbed; 1.4 indented,\n"
                     "1.0 smooth)")
          .TypeName("ETA"),
      command
          .AddOption("--forma", options.forma,
                     "α of the cracking moment: retangular 1.5, t 1.2 (T or double T), i 1.3\n"
                     "(I or inverted T); default 1.5 for a rectangle, 1.2 otherwise")
          .TypeName("FORMA")
          .OneOf({kSectionShapeNames.begin(), kSectionShapeNames.end()})};
  // With need_caa, `--forma t` alone is refused; without it, the same option stands on its own.
  if (need_caa)
    for (Option& option : others) option.Needs(caa);
  // An Option only wraps a pointer, so these copies still refer to the options registered above.
  others.insert(others.begin(), caa);
  return others;
}

}  // namespace flexiscan::cli
