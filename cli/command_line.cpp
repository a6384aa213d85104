#include "cli/command_line.h"

#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "io/text_file.h"
#include "model/number_text.h"
#include "tabs/status_texts.h"

namespace flexiscan::cli {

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
    "     fails (relatorio has written the report); (els) the plane found lies beyond the\n"
    "     ultimate strain limits (printed, with a last line saying so).\n\n"
    "A command that runs out of memory says so and exits with status 1. Files are written\n"
    "whole or not at all: a temporary file beside the target, renamed over it when complete,\n"
    "and removed when SIGINT, SIGTERM or SIGHUP ends the program first; a file-size limit\n"
    "(ulimit -f) is a file error. No output file may be one of the command's input files.";

// Everything written to stdout has to reach it: a full disk or a file-size limit on a
// redirected stdout is a file error, not a silent cut.
int FlushResult(int status) {
  if (std::cout.flush()) return status;
  PrintMessage("Não foi possível gravar a saída padrão");
  return kExitUsage;
}

int RunCommand(int argc, char** argv, AddCommands add_commands) {
  Context context;
  context.argv = argv;
  CommandLine command_line(kDescription, "flexiscan-cli");
  command_line.Root().AddFlag("--decimal-comma", context.decimal_comma,
                              "read and write numbers with ',' as decimal separator");
  AddProjectOption(command_line.Root(), context);
  add_commands(command_line.Root(), context);
  // The messages quote the arguments, which may hold anything: each line is made safe.
  if (const std::optional<int> status = command_line.Parse(argc, argv, PrintMessage))
    return *status == 0 ? kExitOk : kExitUsage;
  // The program it hands over to loads the project itself: a pipe can be read only once.
  if (context.handover) return context.handover();
  context.form.DecimalSeparator = context.decimal_comma ? ',' : '.';
  FormCreate(context.model, context.form);
  try {
    if (const int status = LoadProject(context); status != kExitOk) return status;
    return FlushResult(context.action ? context.action() : kExitOk);
  } catch (const ConversionError& error) {
    PrintMessage(error.what());
    return kExitUsage;
  } catch (const FileError& error) {
    PrintMessage(error.what());
    return kExitUsage;
  }
}

}  // namespace

// Out of memory anywhere, the parsing and the report included: a message instead of an abort.
// Whatever was being written is removed by the safe writer as the exception unwinds.
int RunCommandLine(int argc, char** argv, AddCommands add_commands) {
  IgnoreFileSizeSignal();
  try {
    return RunCommand(argc, argv, add_commands);
  } catch (const std::bad_alloc&) {
    std::cout.clear();
    PrintMessage(kOutOfMemory);
    return kExitRefused;
  }
}

}  // namespace flexiscan::cli
