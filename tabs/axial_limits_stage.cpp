#include "tabs/axial_limits_stage.h"

#include "analysis/axial_limits.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"

namespace flexiscan {

bool PrepareSectionAndLimits(SectionModel& m, const SectionForm& section, AxialLimitsForm& limits,
                             std::string& status_label) {
  PreparaSecao(m, section, status_label);
  if (!m.DadosCompletos) return false;
  ComputeAxialLimits(m, m.EpsSu);
  limits.EdtNmax = FormatGeneral(m.Nmax, 8, section.DecimalSeparator);
  limits.EdtNmin = FormatGeneral(m.Nmin, 8, section.DecimalSeparator);
  return true;
}

void RunAxialLimitsStage(SectionModel& m, const SectionForm& section, AxialLimitsForm& limits,
                         const std::string& nd_text, std::string& status_label,
                         const std::string* angle_text) {
  if (!PrepareSectionAndLimits(m, section, limits, status_label)) return;
  const char sep = section.DecimalSeparator;
  m.Nd = ParseNumber(nd_text, sep);
  if (angle_text) m.Angulo = ParseNumber(*angle_text, sep);
  CheckAxialForce(m, m.Nd, Refusal::Strict, sep, status_label);
}

}  // namespace flexiscan
