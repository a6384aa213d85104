// The "Momento-Curvatura" tab's controls as plain data.
#pragma once

#include <string>
#include <vector>

namespace flexiscan {

// "Momento-Curvatura" tab.
struct MomentCurvatureForm {
  std::string EdtMomCurvNd = "0", EdtAlfaELS = "0";
  std::string LabelStatusELS;
  int ProgressBarELS = 0;
  std::vector<std::string> MemoELS;
};

}  // namespace flexiscan
