/*
 * Tests a strain plane by reading its linear profile at up to three depths and comparing each
 * strain with its limit; the angle overload prepares and turns the section, then delegates.
 */
#include "analysis/ultimate_strain_limits.h"
#include "mechanics/resultantes.h"

#include <algorithm>
#include <cmath>

namespace flexiscan {

namespace {

// Past `limit` by more than the margin, in the direction `sign` (+1 compression, -1 tension).
bool Past(double strain, double limit, double sign) {
  return sign * (strain - limit) > kUltimateStrainMargin * std::abs(limit);
}

}  // namespace

bool BeyondUltimateLimits(const SectionModel& m, const PreparedSection& s,
                          const TurnedView& turned, PlaneStrains plane) {
  const double height = turned.Altura;
  auto strain_at_depth = [&](double depth) {
    // A zero height would divide by zero, so such a section takes Eps1 at every depth.
    return height > 0 ? plane.Eps1 - (plane.Eps1 - plane.Eps2) * depth / height : plane.Eps1;
  };
  if (Past(plane.Eps1, m.EpsCu, +1)) return true;
  // Testing EpsCu first guards the division. With EpsC2 = 2 and EpsCu = 3.5 the depth is 3/7 of
  // the height.
  if (m.EpsCu > 0 && Past(strain_at_depth((1 - m.EpsC2 / m.EpsCu) * height), m.EpsC2, +1))
    return true;

  double pivot_depth = height;  // the bottom fibre
  if (s.UsaArmPas && m.RupturaTracao == 1 && !turned.bars.empty()) {
    double lowest = turned.bars.front().y;
    for (const Tcoord& bar : turned.bars) lowest = std::min(lowest, bar.y);
    if (turned.YMax - lowest > 0.0001) pivot_depth = turned.YMax - lowest;
  }
  // With EpsSu = -10 only strains below -10.001 count as past.
  return Past(strain_at_depth(pivot_depth), m.EpsSu, -1);
}

bool BeyondUltimateLimits(const SectionModel& m, double angle, PlaneStrains plane) {
  const PreparedSection s = PreparedOf(m);
  TurnedSection turned;
  TurnSection(s, angle, turned);
  return BeyondUltimateLimits(m, s, turned, plane);
}

}  // namespace flexiscan
