// The command line shared by flexiscan-cli and flexiscan-relatorio: the global options, one way
// of parsing, loading the project and reporting errors, and the exit statuses that follow.
#pragma once

#include "cli/commands.h"

namespace flexiscan::cli {

// The commands of one program, registered after the global options (--decimal-comma,
// --project), in the order --help lists them.
using AddCommands = void (*)(Command app, Context& context);

// Parses `argv`, loads the project and runs the chosen command; returns the exit status. Out of
// memory anywhere is a message and status 1.
int RunCommandLine(int argc, char** argv, AddCommands add_commands);

}  // namespace flexiscan::cli
