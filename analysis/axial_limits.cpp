#include "analysis/axial_limits.h"

#include "mechanics/laws.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"

namespace flexiscan {

void ComputeAxialLimits(SectionModel& m, const MainForm& form, double tendon_tension_strain) {
  m.AsTotal = 0;
  if (m.UsaArmPas) {
    const Grid& bars = form.PlanArmPas;
    for (int row = 1; row < bars.RowCount(); ++row)
      m.AsTotal += ParseNumber(bars.Cell(3, row), form.DecimalSeparator);
  }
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

void RunAxialLimitsStage(SectionModel& m, MainForm& form, LimitsOf analysis) {
  const bool ultimate = analysis == LimitsOf::Ultimate;
  std::string& label = ultimate ? form.LabelStatusELU : form.LabelStatusELS;
  PreparaSecao(m, form, label);
  if (!m.DadosCompletos) return;
  const char sep = form.DecimalSeparator;
  ComputeAxialLimits(m, form, m.EpsSu);
  form.EdtNmax = FormatGeneral(m.Nmax, 8, sep);
  form.EdtNmin = FormatGeneral(m.Nmin, 8, sep);
  m.Nd = ParseNumber(ultimate ? form.EdtELUNd : form.EdtMomCurvNd, sep);
  if (!ultimate) m.Angulo = ParseNumber(form.EdtAlfaELS, sep);
  CheckAxialForce(m, m.Nd, Refusal::Strict, sep, label);
}

}  // namespace flexiscan
