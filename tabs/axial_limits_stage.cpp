/*
 * Turns the section's inputs into axial limits and tests Nd against them, with DadosCompletos
 * carrying the outcome: PreparaSecao must leave it true before the limits are computed, and a
 * refused Nd clears it again.
 */
#include "tabs/axial_limits_stage.h"

#include "analysis/axial_limits.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"

namespace flexiscan {

void CheckAxialForce(SectionModel& m, double Nd, AxialMargin margin_rule, char sep,
                     std::string& status_label) {
  // Past both limits (Nmin above Nmax) the tension message is the one left, as it always was.
  const int refused = AxialForceRefused({.Nmax = m.Nmax, .Nmin = m.Nmin}, Nd, margin_rule);
  // An accepted Nd leaves DadosCompletos and the status text as they were, so this test cannot
  // undo an earlier refusal.
  if (refused == 0) return;
  // The sign picks the message: negative is the tension side and quotes Nmin, positive the
  // compression side and quotes Nmax.
  status_label = refused < 0 ? kTensionRupture + FormatGeneral(m.Nmin, 8, sep)
                             : kCompressionRupture + FormatGeneral(m.Nmax, 8, sep);
  m.DadosCompletos = false;
}

bool RefuseSectionOrLimits(SectionModel& m, const SectionForm& section, AxialLimitsForm& limits,
                           std::string& status_label) {
  PreparaSecao(m, section, status_label);
  // Returning here leaves the earlier texts in EdtNmax and EdtNmin.
  if (!m.DadosCompletos) return true;
  ComputeAxialLimits(m, m.EpsSu);
  limits.EdtNmax = FormatGeneral(m.Nmax, 8, section.DecimalSeparator);
  limits.EdtNmin = FormatGeneral(m.Nmin, 8, section.DecimalSeparator);
  return false;
}

void RunAxialLimitsStage(SectionModel& m, const SectionForm& section, AxialLimitsForm& limits,
                         const std::string& nd_text, std::string& status_label,
                         const std::string* angle_text) {
  if (RefuseSectionOrLimits(m, section, limits, status_label)) return;
  const char sep = section.DecimalSeparator;
  m.Nd = ParseNumber(nd_text, sep);
  if (angle_text) m.Angulo = ParseNumber(*angle_text, sep);
  CheckAxialForce(m, m.Nd, AxialMargin::Strict, sep, status_label);
}

}  // namespace flexiscan
