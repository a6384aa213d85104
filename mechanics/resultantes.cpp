#include "mechanics/resultantes.h"

#include <cmath>

#include "mechanics/concrete_integrals.h"
#include "geometry/geometry.h"
#include "mechanics/laws.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// Strain of the plane at a fibre `depth` below the top.
double StrainAt(const SectionModel& m, double depth) {
  return m.Eps1 - (m.Eps1 - m.Eps2) * depth / m.Altura;
}

double BarStress(const SectionModel& m, size_t i) {
  return TensaoArmPas(m.EpsArmPas[i], m.Es, m.Fyd);
}

double TendonStress(SectionModel& m, size_t i) {
  m.EpsPTotal = m.EpsArmAtiv[i] + m.EpsPAtiv[i];
  return TensaoArmAtiv(m.EpsPyd, m.EpsPu, m.Fpyd, m.Fptd, m.EpsPTotal);
}

void CutBelow(double& value, double limit) {
  if (std::abs(value) < limit) value = 0;
}

}  // namespace

void TurnSection(SectionModel& m, double angle) {
  m.Angulo = angle;
  Girar(angle, m.PolygCG, m.Polyg);
  if (m.UsaArmPas) Girar(angle, m.ArmPasCG, m.ArmPas);
  if (m.UsaArmAtiv) Girar(angle, m.ArmAtivCG, m.ArmAtiv);
  const YRange polygon = ExtremosY(m.Polyg);
  m.YMax = polygon.max;
  m.YMin = polygon.min;
  m.Altura = m.YMax - m.YMin;
  if (m.UsaArmPas && !m.ArmPas.empty()) {
    const YRange bars = ExtremosY(m.ArmPas);
    m.YMaxArmPas = bars.max;
    m.YMinArmPas = bars.min;
  }
}

void CleanStrains(SectionModel& m, bool round_to_8_digits) {
  m.Forca = 0;
  if (round_to_8_digits) {
    m.Eps1 = RoundTo8(m.Eps1);
    m.Eps2 = RoundTo8(m.Eps2);
  }
  CutBelow(m.Eps1, 1e-9);
  CutBelow(m.Eps2, 1e-9);
}

void LocateNeutralLine(SectionModel& m) {
  if (m.Eps1 == m.Eps2) {
    m.DistC2 = 1e7;
    m.XLN = 1e7 * m.Eps1 / m.EpsC2;
  } else {
    m.XLN = m.Altura * m.Eps1 / (m.Eps1 - m.Eps2);
    m.DistC2 = m.Altura * m.EpsC2 / (m.Eps1 - m.Eps2);
  }
}

double AxialForce(SectionModel& m, bool with_concrete) {
  double force = with_concrete ? IntegraN(m.Polyg, m.Fcd, m.XLN, m.DistC2, m.ExpN) : 0;
  if (m.UsaArmPas) {
    for (size_t i = 0; i < m.ArmPas.size(); ++i) {
      m.DistArmPas[i] = m.YMax - m.ArmPas[i].y;
      m.EpsArmPas[i] = StrainAt(m, m.DistArmPas[i]);
      force += BarStress(m, i) * m.AsPas[i];
    }
  }
  if (m.UsaArmAtiv) {
    for (size_t i = 0; i < m.ArmAtiv.size(); ++i) {
      m.DistArmAtiv[i] = m.YMax - m.ArmAtiv[i].y;
      m.EpsArmAtiv[i] = StrainAt(m, m.DistArmAtiv[i]);
      force += TendonStress(m, i) * m.ApAtiv[i];
    }
  }
  return force;
}

void SumAxialForce(SectionModel& m, bool with_concrete) { m.Forca = AxialForce(m, with_concrete); }

void SumTurnedMoments(SectionModel& m, bool with_concrete) {
  const ConcreteMoments concrete =
      with_concrete ? IntegraMxMy(m.Polyg, m.Fcd, m.XLN, m.DistC2, m.ExpN) : ConcreteMoments{};
  m.MxxRot = concrete.Mx;
  m.MyyRot = concrete.My;
  if (m.UsaArmPas) {
    for (size_t i = 0; i < m.ArmPas.size(); ++i) {
      m.DistArmPas[i] = m.YMax - m.ArmPas[i].y;
      m.EpsArmPas[i] = StrainAt(m, m.DistArmPas[i]);
      m.ForcaBarra = BarStress(m, i) * m.AsPas[i];
      m.MxxRot += m.ForcaBarra * m.ArmPas[i].y;
      m.MyyRot += m.ForcaBarra * m.ArmPas[i].x;
    }
  }
  if (m.UsaArmAtiv) {
    for (size_t i = 0; i < m.ArmAtiv.size(); ++i) {
      m.DistArmAtiv[i] = m.YMax - m.ArmAtiv[i].y;
      m.EpsArmAtiv[i] = StrainAt(m, m.DistArmAtiv[i]);
      m.ForcaBarra = TendonStress(m, i) * m.ApAtiv[i];
      m.MxxRot += m.ForcaBarra * m.ArmAtiv[i].y;
      m.MyyRot += m.ForcaBarra * m.ArmAtiv[i].x;
    }
  }
}

void CutTurnedMoments(SectionModel& m, double limit) {
  CutBelow(m.MxxRot, limit);
  CutBelow(m.MyyRot, limit);
}

void TurnMomentsBack(SectionModel& m) {
  const double theta = -m.Angulo * kShortPi / 180;
  const double c = std::cos(theta), s = std::sin(theta);
  m.Mxx = c * m.MxxRot + s * m.MyyRot;
  m.Myy = c * m.MyyRot - s * m.MxxRot;
}

void CutMoments(SectionModel& m, double limit) {
  CutBelow(m.Mxx, limit);
  CutBelow(m.Myy, limit);
}

void EvaluateTurnedPlane(SectionModel& m, double eps1, double eps2, bool round_to_8_digits) {
  m.Eps1 = eps1;
  m.Eps2 = eps2;
  CleanStrains(m, round_to_8_digits);
  LocateNeutralLine(m);
  SumAxialForce(m);
  SumTurnedMoments(m);
  CutTurnedMoments(m, 1e-6);
  TurnMomentsBack(m);
  CutMoments(m, 1e-6);
}

void ResultantesPlano(SectionModel& m, double angle, double eps1, double eps2) {
  TurnSection(m, angle);
  EvaluateTurnedPlane(m, eps1, eps2);
}

}  // namespace flexiscan
