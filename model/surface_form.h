// The controls of the interaction surface's window ("Exibir > Superfície de interação 3D...")
// as plain data.
#pragma once

#include <string>

namespace flexiscan {

// The surface window: the number of levels of N, and its status.
struct SurfaceForm {
  std::string EdtNiveis = "41";
  std::string LabelStatusSuperficie;
};

}  // namespace flexiscan
