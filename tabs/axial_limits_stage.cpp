#include "tabs/axial_limits_stage.h"

#include "analysis/axial_limits.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"

namespace flexiscan {

bool PrepareSectionAndLimits(SectionModel& m, MainForm& form, std::string& status_label) {
  PreparaSecao(m, form, status_label);
  if (!m.DadosCompletos) return false;
  ComputeAxialLimits(m, m.EpsSu);
  form.EdtNmax = FormatGeneral(m.Nmax, 8, form.DecimalSeparator);
  form.EdtNmin = FormatGeneral(m.Nmin, 8, form.DecimalSeparator);
  return true;
}

void RunAxialLimitsStage(SectionModel& m, MainForm& form, LimitsOf analysis) {
  const bool ultimate = analysis == LimitsOf::Ultimate;
  std::string& label = ultimate ? form.LabelStatusELU : form.LabelStatusELS;
  if (!PrepareSectionAndLimits(m, form, label)) return;
  const char sep = form.DecimalSeparator;
  m.Nd = ParseNumber(ultimate ? form.EdtELUNd : form.EdtMomCurvNd, sep);
  if (!ultimate) m.Angulo = ParseNumber(form.EdtAlfaELS, sep);
  CheckAxialForce(m, m.Nd, Refusal::Strict, sep, label);
}

}  // namespace flexiscan
