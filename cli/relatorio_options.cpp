/*
 * Declares the whole command line of the report command and binds each option to a field of the
 * caller's RelatorioOptions. Both programs register it through this one function, so a change here
 * reaches the parsing in flexiscan-cli and the run in flexiscan-relatorio alike. Numbers stay as
 * text, and the optional fields record whether an option was given, which is how RunRelatorio
 * picks the analyses to include. Options that only refine another are tied to it with Needs.
 */
#include "cli/relatorio_options.h"

namespace flexiscan::cli {

// The fields are filled during parsing, after this function has returned, so the options object
// must outlive it. Both callers keep it in a shared_ptr that their callback captures.
Command AddRelatorioOptions(Command app, RelatorioOptions& options) {
  Command command = app.AddSubcommand(
      "relatorio",
      "calculation report as a PDF (A4): title block with the project file's SHA-256, a\n"
      "checker's summary (governing results, verdict, the command line reproducing each\n"
      "analysis), materials and settings, the method and its NBR 6118 items, the section with\n"
      "its tables and axial limits, then each analysis asked for by its options as tables of its\n"
      "results with its chart and the plane drawn on the section, the design check of a table of\n"
      "combinations, and an appendix with the input files. Exit status 0 when written, 3 when\n"
      "written and a combination fails, 1 when the section is refused, 2 on a usage or file\n"
      "error (no file is left)");
  command.AddOption("--pdf", options.pdf, "the PDF file to write").TypeName("FILE").Required();
  command.AddOption("--titulo", options.title, "title printed in the title block").TypeName("T");
  command.AddOption("--autor", options.author, "author printed in the title block").TypeName("A");
  // Any one of --nd, --mxx and --myy includes the ultimate analysis. With --mxx 5000 alone,
  // RunRelatorio replaces EdtELUMxx and leaves the other two form fields as they were.
  command.AddOption("--nd", options.nd, "include the ELU envelope at this Nd (kN)").TypeName("N");
  command.AddOption("--mxx", options.mxx, "ELU design moment Mxx (kN.cm); includes the ELU")
      .TypeName("M");
  command.AddOption("--myy", options.myy, "ELU design moment Myy (kN.cm); includes the ELU")
      .TypeName("M");
  command
      .AddOption("--momcurv-nd", options.momcurv_nd,
                 "include the moment-curvature diagram at this N (kN)")
      .TypeName("N");
  // The three service options work the same way: one is enough to include the service check, and
  // those left out keep the form's values.
  command.AddOption("--els-n", options.els_n, "include the service check with this N (kN)")
      .TypeName("N");
  command.AddOption("--els-mxx", options.els_mxx, "service moment Mxx (kN.cm)").TypeName("M");
  command.AddOption("--els-myy", options.els_myy, "service moment Myy (kN.cm)").TypeName("M");
  // Unlike in secao, the two strains do not require each other here: one given value is enough,
  // and the form supplies the rest of the plane.
  command
      .AddOption("--eps1", options.eps1,
                 "include the forces of the strain plane with this top-fibre strain (‰)")
      .TypeName("E1");
  command.AddOption("--eps2", options.eps2, "bottom-fibre strain of that plane (‰)").TypeName("E2");
  command.AddOption("--alfa", options.alfa, "angle of that plane (degrees)").TypeName("A");
  command.AddFlag("--tabela-completa", options.every_angle,
                  "print every angle of the ELU envelope and every point of the moment-curvature\n"
                  "diagram in their tables; by default one angle per 10 degrees and about 40\n"
                  "points (the charts show them all)");
  // The returned handle is kept because --dimensionar below depends on this option.
  const Option table = AddDesignCheckOptions(command, options.check, false);
  const Option cracks_nbr = command.AddFlag(
      "--fissuracao-nbr", options.cracks_nbr,
      "add the NBR 6118 crack check: in the service check, its method and\n"
      "formulas, the stage-II plane, a table of Acr, wk,1, wk,2 and wk of every bar\n"
      "and tendon, wk,max against the limit of Table 13.4, the cracking moment Mr and\n"
      "the section with each bar's Acr shaded; in the design check, the ELS rows\n"
      "judged on that wk (columns wk,NBR and wk,lim; --wk-lim overrides the limit)");
  // RunRelatorio applies these settings only when the crack flag is set. Without this dependency
  // they would be accepted and then have no effect.
  for (Option& option : AddNbrCrackOptions(command, options.nbr, false)) option.Needs(cracks_nbr);
  Option design = command.AddFlag(
      "--dimensionar", options.design,
      "add the reinforcement design of the table of --combinacoes, as dimensionar works it\n"
      "out: k, the changed bars' areas, rho, the governing combination and the NBR 6118\n"
      "limits with their verdicts");
  // The design works on the combinations, which RunRelatorio puts into the form only when their
  // file is given.
  design.Needs(table);
  // RunRelatorio only tests for viga and takes any other text as a column, so OneOf is what keeps
  // a misspelt element from being designed as a pilar. A new element needs a change in both
  // places.
  command
      .AddOption("--elemento", options.element,
                 "pilar (a column's limits, the default) or viga (a beam's) for --dimensionar")
      .TypeName("pilar|viga")
      .OneOf({"pilar", "viga"})
      .Needs(design);
  command
      .AddOption("--barras", options.bars,
                 "the bars whose areas change for --dimensionar (1,2,5-8); every bar by default")
      .TypeName("LISTA")
      .Needs(design);
  command
      .AddFlag("--bitolas", options.real_bars,
               "real bars of the usual diameters for --dimensionar")
      .Needs(design);
  return command;
}

}  // namespace flexiscan::cli
