#include <iostream>

#include "cli/commands.h"

namespace flexiscan::cli {

void AddProjectOption(CLI::App&, Context&) {}

int LoadProject(Context&) { return kExitOk; }

}  // namespace flexiscan::cli
