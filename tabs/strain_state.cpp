/*
 * Turns one typed strain plane into forces and puts them on the form and in the returned run. The
 * handler prepares the section, normalises the plane through the form's own text fields, has its
 * resultants left in the shared model, and then overwrites the model's angle with that of the
 * moment vector. The run starts out refused, so every early return is a refusal until the last
 * steps mark it reported.
 */
#include "tabs/strain_state.h"

#include <cmath>

#include "analysis/ultimate_strain_limits.h"
#include "geometry/geometry.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"

namespace flexiscan {

// The arctangent covers only -90 to 90 degrees, so the signs of the moments pick the quadrant:
// (-1, 1) gives -45 + 180 = 135 and (1, -1) gives -45 + 360 = 315.
double MomentVectorAngle(double Mxx, double Myy, double plane_angle) {
  double angle = plane_angle;
  if (Mxx != 0) angle = std::atan(Myy / Mxx) * 180 / kShortPi;
  if (Mxx < 0) angle += 180;
  if (Mxx > 0 && Myy < 0) angle += 360;
  return angle;
}

StrainStateRun ButProcurarClick(SectionModel& m, const SectionForm& section, StrainStateForm& form,
                                std::string& status_label, const Repaint&) {
  StrainStateRun run;
  run.refused = true;
  form.LabelAvisoProcurar.clear();
  PreparaSecao(m, section, status_label);
  if (!m.DadosCompletos) return run;
  const char sep = section.DecimalSeparator;
  m.Eps1 = ParseNumber(form.EdtProcEps1, sep);
  m.Eps2 = ParseNumber(form.EdtProcEps2, sep);
  if (m.Eps2 > m.Eps1) {
    // Half a turn exchanges top and bottom: angle 30 with strains -2 and 3 becomes angle 210 with
    // 3 and -2.
    m.Angulo = ParseNumber(form.EdtProcAlfa, sep) + 180;
    form.EdtProcAlfa = FloatToText(m.Angulo, sep);
    form.EdtProcEps1 = FloatToText(m.Eps2, sep);
    form.EdtProcEps2 = FloatToText(m.Eps1, sep);
  }
  // Read back from the text, so the plane evaluated is the one the fields show after an exchange.
  const double angle = ParseNumber(form.EdtProcAlfa, sep);
  const double eps1 = ParseNumber(form.EdtProcEps1, sep);
  const double eps2 = ParseNumber(form.EdtProcEps2, sep);
  auto refuse = [&](const char* message) {
    status_label = message;
    m.DadosCompletos = false;
    return run;
  };
  // Two finite strains can still overflow here: 1e308 minus -1e308 is infinite.
  if (!std::isfinite(eps1 - eps2)) return refuse(kStrainsTooLarge);
  ResultantesPlano(m, angle, eps1, eps2);
  if (!std::isfinite(m.Forca) || !std::isfinite(m.Mxx) || !std::isfinite(m.Myy))
    return refuse(kResultNotFinite);
  m.Angulo = MomentVectorAngle(m.Mxx, m.Myy, m.Angulo);
  auto g6 = [sep](double v) { return FormatGeneral(v, 6, sep); };
  form.EdtProcResult = "Força=" + g6(m.Forca) + "; Mxx = " + g6(m.Mxx) + "; Myy = " + g6(m.Myy) +
                       "; Angulo do Vetor Momento =" + g6(m.Angulo);
  run.reported = true;
  run.refused = false;
  run.Angulo = angle;
  run.Eps1 = m.Eps1;
  run.Eps2 = m.Eps2;
  run.Forca = m.Forca;
  run.Mxx = m.Mxx;
  run.Myy = m.Myy;
  run.AnguloMomento = m.Angulo;
  // The model's angle is the moment vector's by now, so the plane is judged with the local angle.
  run.alem_do_elu = BeyondUltimateLimits(m, angle, {m.Eps1, m.Eps2});
  if (run.alem_do_elu) form.LabelAvisoProcurar = kBeyondUltimateLimits;
  return run;
}

}  // namespace flexiscan
