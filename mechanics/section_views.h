// The section as the evaluation of a plane sees it: prepared once (PreparedSection), turned
// for an angle (TurnedSection, read through TurnedView), and a plane's two extreme strains.
// Kept apart from the evaluation itself (mechanics/resultantes.h), so that the analyses'
// headers, which pass these around, do not depend on how a plane is evaluated.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "mechanics/laws.h"

namespace flexiscan {

using Forces3 = std::array<double, 3>;  // N (kN), Mxx, Myy (kN.cm)

// What an analysis never changes: the centroidal arrays, the flags and the laws. A view of
// the model's arrays, so making one costs nothing and allocates nothing; it stays valid until
// the section is read again (PreparaSecao), which no analysis does. Nothing writes through
// it, so threads may share one.
struct PreparedSection {
  std::span<const Tcoord> polygon;       // PolygCG, closed
  std::span<const Tcoord> bars;          // ArmPasCG
  std::span<const double> bar_areas;     // AsPas
  std::span<const Tcoord> tendons;       // ArmAtivCG
  std::span<const double> tendon_areas;  // ApAtiv
  std::span<const double> prestrains;    // EpsPAtiv
  bool UsaArmPas = false, UsaArmAtiv = false;
  ConcreteLaw concrete;
  PassiveSteel steel;
  ActiveSteel tendon_steel;
};

// What an evaluation reads of a turned section.
struct TurnedView {
  std::span<const Tcoord> polygon, bars, tendons;
  double Angulo = 0, YMax = 0, Altura = 0;
};

// The section turned by Angulo, in buffers of its own that the next turn reuses.
struct TurnedSection {
  double Angulo = 0;
  std::vector<Tcoord> polygon, bars, tendons;
  double YMax = 0, YMin = 0, Altura = 0;
  // Kept from the previous turn when there are no bars.
  double YMaxArmPas = 0, YMinArmPas = 0;

  operator TurnedView() const { return {polygon, bars, tendons, Angulo, YMax, Altura}; }
};

struct PlaneStrains {
  double Eps1 = 0, Eps2 = 0;
};

}  // namespace flexiscan
