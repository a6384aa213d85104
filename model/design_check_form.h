// The "Verificação" tab's controls as plain data.
#pragma once

#include <string>
#include <vector>

#include "model/combinations.h"
#include "model/nbr_crack_form.h"

namespace flexiscan {

// "Verificação" tab: a table of load combinations checked in one run. The table is the
// window's, not the project's: opening a project keeps it.
struct DesignCheckForm {
  Combinations Combinacoes;
  bool ModoExcentricidade = false;  // the ELU rows at constant eccentricity, not constant N
  std::string EdtWkLim;             // mm, 0.3 at start-up
  bool CheckExigirELSF = false, CheckExigirELSD = false;
  // The ELS rows judged on the NBR 6118 crack check, against the limit of the exposure class
  // (EdtWkLim instead when wk_lim_overrides_class), rather than on the memo's wk,1.
  bool check_cracks_nbr_on = false;
  bool wk_lim_overrides_class = false;
  NbrCrackForm check_cracks_nbr;
  // The result cells of each combination, in the columns of the check's table after Myy.
  std::vector<std::vector<std::string>> ResultadosVerificacao;
  std::string LabelStatusVerif, LabelPiorUtilizacao;
  int ProgressBarVerif = 0;
};

}  // namespace flexiscan
