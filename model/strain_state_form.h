// The "Calcular Solicitacoes" tab's controls as plain data.
#pragma once

#include <string>

namespace flexiscan {

// "Calcular Solicitacoes" tab.
struct StrainStateForm {
  std::string EdtProcEps1 = "0", EdtProcEps2 = "0", EdtProcAlfa = "0";
  std::string EdtProcResult;
  std::string LabelAvisoProcurar;  // a plane beyond the ultimate limits says so here
};

}  // namespace flexiscan
