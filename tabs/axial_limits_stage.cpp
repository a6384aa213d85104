#include "tabs/axial_limits_stage.h"

#include "analysis/axial_limits.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"

namespace flexiscan {

void RunAxialLimitsStage(SectionModel& m, MainForm& form, LimitsOf analysis) {
  const bool ultimate = analysis == LimitsOf::Ultimate;
  std::string& label = ultimate ? form.LabelStatusELU : form.LabelStatusELS;
  PreparaSecao(m, form, label);
  if (!m.DadosCompletos) return;
  const char sep = form.DecimalSeparator;
  ComputeAxialLimits(m, m.EpsSu);
  form.EdtNmax = FormatGeneral(m.Nmax, 8, sep);
  form.EdtNmin = FormatGeneral(m.Nmin, 8, sep);
  m.Nd = ParseNumber(ultimate ? form.EdtELUNd : form.EdtMomCurvNd, sep);
  if (!ultimate) m.Angulo = ParseNumber(form.EdtAlfaELS, sep);
  CheckAxialForce(m, m.Nd, Refusal::Strict, sep, label);
}

}  // namespace flexiscan
