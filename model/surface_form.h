// The "Superfície" tab's controls as plain data.
#pragma once

#include <string>

namespace flexiscan {

// "Superfície" tab: the number of levels of N, and its status.
struct SurfaceForm {
  std::string EdtNiveis = "41";
  std::string LabelStatusSuperficie;
};

}  // namespace flexiscan
