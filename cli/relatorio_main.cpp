// flexiscan-relatorio: the `relatorio` command of flexiscan-cli in a program of its own, so
// that only the report loads Qt. flexiscan-cli runs it from its own folder with the command
// line unchanged; it parses that command line as flexiscan-cli does.
#include "cli/command_line.h"

namespace flexiscan::cli {
void AddRelatorioCommand(Command app, Context& context);  // cli/relatorio_command.cpp
}

int main(int argc, char** argv) {
  return flexiscan::cli::RunCommandLine(argc, argv, flexiscan::cli::AddRelatorioCommand);
}
