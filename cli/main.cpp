// flexiscan-cli: the analyses of the desktop program, run headless on the same engine.
#include <algorithm>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_registry.h"
#include "cli/commands.h"

namespace flexiscan::cli {

namespace {

// Filled before main by the commands' own sources, in whatever order they start.
std::vector<std::pair<int, AddCommands>>& Registered() {
  static std::vector<std::pair<int, AddCommands>> commands;
  return commands;
}

void AddEveryCommand(Command app, Context& context) {
  AddSaveDefaultCommand(app, context);
  std::ranges::sort(Registered(), {}, &std::pair<int, AddCommands>::first);
  for (const auto& [place, add] : Registered()) add(app, context);
}

}  // namespace

bool RegisterCommand(CommandPlace place, AddCommands add) {
  Registered().emplace_back(place.value, add);
  return true;
}

}  // namespace flexiscan::cli

int main(int argc, char** argv) {
  return flexiscan::cli::RunCommandLine(argc, argv, flexiscan::cli::AddEveryCommand);
}
