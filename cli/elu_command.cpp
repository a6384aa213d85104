#include "cli/commands.h"

namespace flexiscan::cli {

void AddEluCommand(CLI::App&, Context&) {}

}  // namespace flexiscan::cli
