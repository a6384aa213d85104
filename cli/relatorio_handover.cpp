// flexiscan-cli's `relatorio`: parsed here, so that --help, the manual page and usage errors
// are those of every other command, then handed over whole to flexiscan-relatorio, which links
// Qt for the PDF. The other commands start without loading Qt at all.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "cli/command_registry.h"
#include "cli/commands.h"
#include "cli/relatorio_options.h"

namespace flexiscan::cli {

namespace {

// The report program is the one installed or built beside this executable: its folder comes
// from the kernel's link to the running file, never from PATH, the arguments or argv[0].
int RunReportProgram(char** argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    PrintMessage("Não foi possível localizar o programa do relatório: /proc/self/exe ilegível (" +
                 error.message() + ")");
    return kExitUsage;
  }
  const std::string program = (self.parent_path() / FLEXISCAN_REPORT_PROGRAM).string();
  std::cout.flush();
  ::execv(program.c_str(), argv);  // returns only when the program could not be started
  const int reason = errno;
  if (reason == ENOENT || reason == ENOTDIR)
    PrintMessage("O programa do relatório '" + program +
                 "' não foi encontrado: ele deve estar na mesma pasta que o flexiscan-cli");
  else
    PrintMessage("Não foi possível executar o programa do relatório '" + program +
                 "': " + std::strerror(reason));
  return kExitUsage;
}

void AddRelatorioHandover(Command app, Context& context) {
  // The options are parsed here only to be checked and documented; the report program reads
  // them again from the same command line.
  auto options = std::make_shared<RelatorioOptions>();
  AddRelatorioOptions(app, *options).WhenChosen([&context, options] {
    context.handover = [&context] { return RunReportProgram(context.argv); };
  });
}

[[maybe_unused]] const bool relatorio_handover_registered =
    RegisterCommand(kPlaceRelatorio, AddRelatorioHandover);

}  // namespace

}  // namespace flexiscan::cli
