#include "cli/commands.h"

namespace flexiscan::cli {

void AddElsCommand(CLI::App&, Context&) {}

}  // namespace flexiscan::cli
