// The subcommands of flexiscan-cli register themselves, each from its own source, so that a
// new command is one new file:
//
//   namespace {
//   void AddMinhaCommand(Command app, Context& context) { ... }
//   [[maybe_unused]] const bool minha_registered =
//       RegisterCommand(CommandPlace{95}, AddMinhaCommand);
//   }  // namespace
//
// The variable's name is the file's own, so that a unity build of the commands compiles. The
// place orders the commands in --help and the manual page (the ones there now are listed
// below); a new command takes a free number where it belongs.
#pragma once

#include "cli/command_line.h"

namespace flexiscan::cli {

struct CommandPlace {
  int value;
};

inline constexpr CommandPlace kPlaceGerarSecao{10}, kPlaceSolicitacoes{20}, kPlaceElu{30},
    kPlaceMomCurv{40}, kPlaceEls{50}, kPlaceVerificar{60}, kPlaceDimensionar{70}, kPlaceSecao{80},
    kPlaceSuperficie{90}, kPlaceRelatorio{100};

// Adds `add` to the commands of flexiscan-cli. Called while the program starts (the value
// initialises a constant of the command's source); returns true.
bool RegisterCommand(CommandPlace place, AddCommands add);

}  // namespace flexiscan::cli
