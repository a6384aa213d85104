/*
 * Sums concrete, bars and tendons into the greatest compression (positive) and greatest tension
 * (negative) a section carries, then tells whether an axial force lies outside them. The refusal
 * test takes the limits as a value, so the caller must build them with the tendon strain of its
 * own analysis.
 */
#include "analysis/axial_limits.h"

#include <cmath>

#include "mechanics/laws.h"

namespace flexiscan {

AxialLimits AxialLimitsOf(const SectionModel& m, double tendon_tension_strain) {
  AxialLimits limits;
  if (m.UsaArmPas)
    for (double area : m.AsPas) limits.AsTotal += area;
  limits.SigmaCd = m.Fcd * 0.85;
  limits.Nmax = TensaoArmPas(m.EpsC2, m.Es, m.Fyd) * limits.AsTotal + m.Area * limits.SigmaCd;
  limits.Nmin = -m.Fyd * limits.AsTotal;
  if (m.UsaArmAtiv) {
    const ActiveSteel tendon_steel = {m.EpsPyd, m.EpsPu, m.Fpyd, m.Fptd};
    for (size_t i = 0; i < m.ApAtiv.size(); ++i) {
      // The prestrain is added to the section's strain before the stress law, so each tendon
      // contributes its total stress.
      limits.Nmax += TensaoArmAtiv(m.EpsPAtiv[i] + m.EpsC2, tendon_steel) * m.ApAtiv[i];
      limits.Nmin +=
          TensaoArmAtiv(m.EpsPAtiv[i] + tendon_tension_strain, tendon_steel) * m.ApAtiv[i];
    }
  }
  return limits;
}

void ComputeAxialLimits(SectionModel& m, double tendon_tension_strain) {
  const AxialLimits limits = AxialLimitsOf(m, tendon_tension_strain);
  m.AsTotal = limits.AsTotal;
  m.SigmaCd = limits.SigmaCd;
  m.Nmax = limits.Nmax;
  m.Nmin = limits.Nmin;
}

namespace {

// Nd past `limit` on the side `sign` (+1 above Nmax, -1 below Nmin) as the refusal counts it.
bool Past(double Nd, double limit, int sign, AxialMargin margin_rule, double margin) {
  const double beyond = sign * (Nd - limit);
  switch (margin_rule) {
    case AxialMargin::Strict:
      return beyond > 0;
    case AxialMargin::ServiceTolerance:
      return beyond > margin;
  }
  return true;
}

}  // namespace

int AxialForceRefused(const AxialLimits& limits, double Nd, AxialMargin margin_rule) {
  // Nmax sets the margin on both sides: with Nmax = 2000 kN it is 0.2 kN, so 2000.1 passes and
  // 2000.3 is refused.
  const double margin = 1e-4 * std::abs(limits.Nmax);
  if (Past(Nd, limits.Nmin, -1, margin_rule, margin)) return -1;
  if (Past(Nd, limits.Nmax, +1, margin_rule, margin)) return +1;
  return 0;
}

}  // namespace flexiscan
