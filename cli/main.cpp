// flexiscan-cli: the analyses of the desktop program, run headless on the same engine.
#include <iostream>

#include "io/text_file.h"
#include "cli/commands.h"
#include "model/number_text.h"

namespace flexiscan::cli {

int Refuse(const std::string& status_message) {
  std::cerr << status_message << '\n';
  return kExitRefused;
}

namespace {

constexpr const char* kDescription =
    "Flexiscan command line: analyses one concrete cross-section (the start-up section of the\n"
    "desktop program) and prints exactly what the window shows.\n\n"
    "Numbers are read and written with '.' as decimal separator, whatever the locale, unless\n"
    "--decimal-comma is given. Options may stand before or after the subcommand.\n\n"
    "Exit status, the same for every command:\n"
    "  0  a result was printed (an envelope or a surface with some angles missing too: their\n"
    "     count is in the status on stderr);\n"
    "  1  the input was refused or no result came out: the status message is on stderr (an\n"
    "     envelope without a single point, a surface without its caps, without a point\n"
    "     between them or without a ring to close its mesh, a moment-curvature curve cut\n"
    "     short before its first point, a service search that found no plane, a result\n"
    "     without a numeric value);\n"
    "  1  (relatorio) the section is refused; a refused analysis is printed in the report;\n"
    "  2  a usage error, a text that is not a number, or a file error (message on stderr,\n"
    "     nothing on stdout; relatorio leaves no file);\n"
    "  3  (verificar, relatorio --combinacoes) the check ran and at least one combination\n"
    "     fails (relatorio has written the report).";

int Run(int argc, char** argv) {
  Context context;
  CLI::App app{kDescription, "flexiscan-cli"};
  app.require_subcommand(1);
  app.fallthrough();
  app.add_flag("--decimal-comma", context.decimal_comma,
               "read and write numbers with ',' as decimal separator");
  AddProjectOption(app, context);
  AddSolicitacoesCommand(app, context);
  AddEluCommand(app, context);
  AddMomCurvCommand(app, context);
  AddElsCommand(app, context);
  AddVerificarCommand(app, context);
  AddSecaoCommand(app, context);
  AddSuperficieCommand(app, context);
#ifdef FLEXISCAN_REPORT
  AddRelatorioCommand(app, context);
#endif
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, std::cout, std::cerr);
    return status == 0 ? kExitOk : kExitUsage;
  }
  context.form.DecimalSeparator = context.decimal_comma ? ',' : '.';
  FormCreate(context.model, context.form);
  try {
    if (const int status = LoadProject(context); status != kExitOk) return status;
    return context.action ? context.action() : kExitOk;
  } catch (const ConversionError& error) {
    std::cerr << error.what() << '\n';
    return kExitUsage;
  } catch (const FileError& error) {
    std::cerr << error.what() << '\n';
    return kExitUsage;
  }
}

}  // namespace
}  // namespace flexiscan::cli

int main(int argc, char** argv) { return flexiscan::cli::Run(argc, argv); }
