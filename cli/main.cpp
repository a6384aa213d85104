// flexiscan-cli: the analyses of the desktop program, run headless on the same engine.
#include "cli/command_line.h"

namespace flexiscan::cli {
namespace {

void AddEveryCommand(Command app, Context& context) {
  AddSaveDefaultCommand(app, context);
  AddSolicitacoesCommand(app, context);
  AddEluCommand(app, context);
  AddMomCurvCommand(app, context);
  AddElsCommand(app, context);
  AddVerificarCommand(app, context);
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
