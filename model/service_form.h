// The "Verificar Solic. ELS" tab's controls as plain data.
#pragma once

#include <string>
#include <vector>

namespace flexiscan {

// "Verificar Solic. ELS" tab.
struct ServiceForm {
  std::string EdtELSNd = "0", EdtELSMxx = "0", EdtELSMyy = "0";
  std::string LabelStatusProcurar2;
  std::vector<std::string> MemoProcurar2;
};

}  // namespace flexiscan
