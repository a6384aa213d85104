#include "analysis/axial_limits.h"

#include "mechanics/laws.h"
#include "model/number_text.h"

namespace flexiscan {

void ComputeAxialLimits(SectionModel& m, double tendon_tension_strain) {
  m.AsTotal = 0;
  if (m.UsaArmPas)
    for (double area : m.AsPas) m.AsTotal += area;
  m.SigmaCd = m.Fcd * 0.85;
  m.Nmax = TensaoArmPas(m.EpsC2, m.Es, m.Fyd) * m.AsTotal + m.Area * m.SigmaCd;
  m.Nmin = -m.Fyd * m.AsTotal;
  if (m.UsaArmAtiv) {
    for (size_t i = 0; i < m.ApAtiv.size(); ++i) {
      auto stress = [&m](double eps) {
        return TensaoArmAtiv(m.EpsPyd, m.EpsPu, m.Fpyd, m.Fptd, eps);
      };
      m.Nmax += stress(m.EpsPAtiv[i] + m.EpsC2) * m.ApAtiv[i];
      m.Nmin += stress(m.EpsPAtiv[i] + tendon_tension_strain) * m.ApAtiv[i];
    }
  }
}

void CheckAxialForce(SectionModel& m, double Nd, Refusal refusal, char sep,
                     std::string& status_label) {
  const bool inclusive = refusal == Refusal::Inclusive;
  if (Nd > m.Nmax || (inclusive && Nd == m.Nmax)) {
    status_label = kCompressionRupture + FormatGeneral(m.Nmax, 8, sep);
    m.DadosCompletos = false;
  }
  if (Nd < m.Nmin || (inclusive && Nd == m.Nmin)) {
    status_label = kTensionRupture + FormatGeneral(m.Nmin, 8, sep);
    m.DadosCompletos = false;
  }
}

}  // namespace flexiscan
