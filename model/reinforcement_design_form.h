// The controls of the reinforcement design as plain data: what "Dimensionar" reads beside the
// "Verificação" tab's table of combinations and settings, and what it writes.
#pragma once

#include <string>
#include <vector>

namespace flexiscan {

struct ReinforcementDesignForm {
  bool ElementoViga = false;  // a beam's limits of NBR 6118; a column's otherwise
  // The bars whose areas may change, numbered as the bar table ("1,2,5-8"); empty: every bar.
  std::string EdtBarras;
  bool CheckBitolas = false;  // real bars of the usual diameters
  std::vector<std::string> MemoDimensionamento;
  std::string LabelStatusDimensionar;
  int ProgressBarDimensionar = 0;
};

}  // namespace flexiscan
