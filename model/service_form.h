// The "Verificar Solic. ELS" tab's controls as plain data.
#pragma once

#include <string>
#include <vector>

#include "model/nbr_crack_form.h"

namespace flexiscan {

// "Verificar Solic. ELS" tab.
struct ServiceForm {
  std::string EdtELSNd = "0", EdtELSMxx = "0", EdtELSMyy = "0";
  std::string LabelStatusProcurar2;
  std::vector<std::string> MemoProcurar2;
  // The NBR 6118 crack check beside the report of the memo.
  NbrCrackForm service_cracks_nbr;
};

}  // namespace flexiscan
