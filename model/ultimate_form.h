// The "ELU" tab's controls as plain data.
#pragma once

#include <string>
#include <vector>

namespace flexiscan {

// The axial limits, shown on the "ELU" tab and written by every analysis that computes them.
struct AxialLimitsForm {
  std::string EdtNmax = "0", EdtNmin = "0";
};

// "ELU" tab. LabelStatusELU also receives the refusals of the strain-state tab, which has no
// status label of its own.
struct UltimateForm : AxialLimitsForm {
  std::string EdtELUNd = "0", EdtELUMxx = "0", EdtELUMyy = "0";
  std::string LabelStatusELU;
  int ProgressBarELU = 0;
  std::vector<std::string> MemoELU;
  // Whether the design point lies inside the envelope, with its utilisation η, under the chart.
  std::string LabelPontoCalculo;
  bool PontoCalculoDentro = false;
};

}  // namespace flexiscan
