// The "Verificação" tab's controls as plain data.
#pragma once

#include <string>
#include <vector>

#include "model/combinations.h"

namespace flexiscan {

// "Verificação" tab: a table of load combinations checked in one run. The table is the
// window's, not the project's: opening a project keeps it.
struct DesignCheckForm {
  Combinations Combinacoes;
  bool ModoExcentricidade = false;  // the ELU rows at constant eccentricity, not constant N
  std::string EdtWkLim;             // mm, 0.3 at start-up
  bool CheckExigirELSF = false, CheckExigirELSD = false;
  // The result cells of each combination, in the columns of the check's table after Myy.
  std::vector<std::vector<std::string>> ResultadosVerificacao;
  std::string LabelStatusVerif, LabelPiorUtilizacao;
  int ProgressBarVerif = 0;
};

}  // namespace flexiscan
