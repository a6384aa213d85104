// The "Momento-Curvatura" tab's controls as plain data.
#pragma once

#include <string>
#include <vector>

namespace flexiscan {

// "Momento-Curvatura" tab. Its status label and memo keep the names they have always had,
// after the service state: LabelStatusELS and MemoELS are the moment-curvature tab's, never
// the service tab's (that one writes LabelStatusProcurar2 and MemoProcurar2).
struct MomentCurvatureForm {
  std::string EdtMomCurvNd = "0", EdtAlfaELS = "0";
  std::string LabelStatusELS;
  int ProgressBarELS = 0;
  std::vector<std::string> MemoELS;
};

}  // namespace flexiscan
