#include "cli/commands.h"

namespace flexiscan::cli {

void AddMomCurvCommand(CLI::App&, Context&) {}

}  // namespace flexiscan::cli
