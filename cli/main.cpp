// flexiscan-cli: the analyses of the desktop program, run headless on the same engine.
#include "cli/command_line.h"

namespace flexiscan::cli {

// Each command's source defines its registration; the list is declared here alone, so that a
// new command rebuilds this file and its own.
void AddSolicitacoesCommand(Command app, Context& context);
void AddEluCommand(Command app, Context& context);
void AddMomCurvCommand(Command app, Context& context);
void AddElsCommand(Command app, Context& context);
void AddVerificarCommand(Command app, Context& context);
void AddDimensionarCommand(Command app, Context& context);
void AddSecaoCommand(Command app, Context& context);
void AddSuperficieCommand(Command app, Context& context);
void AddGerarSecaoCommand(Command app, Context& context);
// `relatorio` is run by flexiscan-relatorio (on Qt, for the report): flexiscan-cli registers
// the same options and hands the command line over to that program.
void AddRelatorioHandover(Command app, Context& context);

namespace {

void AddEveryCommand(Command app, Context& context) {
  AddSaveDefaultCommand(app, context);
  AddGerarSecaoCommand(app, context);
  AddSolicitacoesCommand(app, context);
  AddEluCommand(app, context);
  AddMomCurvCommand(app, context);
  AddElsCommand(app, context);
  AddVerificarCommand(app, context);
  AddDimensionarCommand(app, context);
  AddSecaoCommand(app, context);
  AddSuperficieCommand(app, context);
#ifdef FLEXISCAN_REPORT
  AddRelatorioHandover(app, context);
#endif
}

}  // namespace
}  // namespace flexiscan::cli

int main(int argc, char** argv) {
  return flexiscan::cli::RunCommandLine(argc, argv, flexiscan::cli::AddEveryCommand);
}
