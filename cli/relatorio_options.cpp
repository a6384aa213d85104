#include "cli/relatorio_options.h"

namespace flexiscan::cli {

CLI::App* AddRelatorioOptions(CLI::App& app, RelatorioOptions& options) {
  CLI::App* command = app.add_subcommand(
      "relatorio",
      "calculation report as a PDF (A4): title block, materials and settings, the section with\n"
      "its tables and axial limits, then each analysis asked for by its options, with its inputs,\n"
      "chart, memo and the plane drawn on the section, and the design check of a table of\n"
      "combinations. Exit status 0 when written, 3 when written and a combination fails, 1 when\n"
      "the section is refused, 2 on a usage or file error (no file is left)");
  command->add_option("--pdf", options.pdf, "the PDF file to write")->type_name("FILE")->required();
  command->add_option("--titulo", options.title, "title printed in the title block")
      ->type_name("T");
  command->add_option("--autor", options.author, "author printed in the title block")
      ->type_name("A");
  command->add_option("--nd", options.nd, "include the ELU envelope at this Nd (kN)")
      ->type_name("N");
  command->add_option("--mxx", options.mxx, "ELU design moment Mxx (kN.cm); includes the ELU")
      ->type_name("M");
  command->add_option("--myy", options.myy, "ELU design moment Myy (kN.cm); includes the ELU")
      ->type_name("M");
  command->add_option("--momcurv-nd", options.momcurv_nd,
                      "include the moment-curvature diagram at this N (kN)")
      ->type_name("N");
  command->add_option("--els-n", options.els_n, "include the service check with this N (kN)")
      ->type_name("N");
  command->add_option("--els-mxx", options.els_mxx, "service moment Mxx (kN.cm)")->type_name("M");
  command->add_option("--els-myy", options.els_myy, "service moment Myy (kN.cm)")->type_name("M");
  command->add_option("--eps1", options.eps1,
                      "include the forces of the strain plane with this top-fibre strain (‰)")
      ->type_name("E1");
  command->add_option("--eps2", options.eps2, "bottom-fibre strain of that plane (‰)")
      ->type_name("E2");
  command->add_option("--alfa", options.alfa, "angle of that plane (degrees)")->type_name("A");
  AddDesignCheckOptions(*command, options.check, false);
  return command;
}

}  // namespace flexiscan::cli
