// Exact concrete resultants of the parabola-rectangle law over a polygon whose neutral line
// is horizontal. Green's theorem turns each area integral into a sum over the edges of
// closed-form antiderivatives in y. The polygon must be closed and counter-clockwise; a
// clockwise one gives every result with the opposite sign.
#pragma once

#include <span>

#include "geometry/point.h"
#include "mechanics/laws.h"

namespace flexiscan {

// Where the stress zones of a plane lie on the turned polygon.
struct NeutralLine {
  double XLN = 0;     // depth of the neutral line below the polygon's top (any sign)
  double DistC2 = 0;  // from the neutral line to the fibre at EpsC2 (must be positive)
  double YMax = 0;    // the polygon's top, which the turn already knows
};

double IntegraN(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                const NeutralLine& line);  // ∬ σ dA, kN
double IntegraMx(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                 const NeutralLine& line);  // ∬ y σ dA, kN.cm
double IntegraMy(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                 const NeutralLine& line);  // ∬ x σ dA, kN.cm

struct ConcreteMoments {
  double Mx = 0, My = 0;
};

// Both moments in one pass over the edges: the same values as IntegraMx and IntegraMy.
ConcreteMoments IntegraMxMy(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                            const NeutralLine& line);

struct ConcreteResultants {
  double N = 0, Mx = 0, My = 0;
};

// The force and both moments in one pass: the same values as IntegraN and IntegraMxMy, for
// half their powers.
ConcreteResultants IntegraNMxMy(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                                const NeutralLine& line);

}  // namespace flexiscan
