// The options of `relatorio`, without Qt: flexiscan-cli registers them to parse and document the
// command (--help, usage errors, the manual page) and flexiscan-relatorio to run it.
#pragma once

#include <optional>
#include <string>

#include "cli/design_check_options.h"
#include "cli/nbr_crack_options.h"

namespace flexiscan::cli {

struct RelatorioOptions {
  std::string pdf, title, author;
  std::optional<std::string> nd, mxx, myy;
  std::optional<std::string> momcurv_nd;
  std::optional<std::string> els_n, els_mxx, els_myy;
  std::optional<std::string> eps1, eps2, alfa;
  DesignCheckOptions check;
  bool cracks_nbr = false;  // the NBR 6118 crack check in the service and design-check sections
  NbrCrackOptions nbr;
  bool every_angle = false;  // the envelope's table with every angle swept
  bool design = false;       // the reinforcement design of the combinations
  std::string element = "pilar";
  std::string bars;
  bool real_bars = false;
};

// Adds the subcommand `relatorio` with its help text and options, read into `options`, to
// `app`; returns it for its callback.
Command AddRelatorioOptions(Command app, RelatorioOptions& options);

}  // namespace flexiscan::cli
