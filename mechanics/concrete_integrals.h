// Exact concrete resultants of the parabola-rectangle law over a polygon whose neutral line
// is horizontal. Green's theorem turns each area integral into a sum over the edges of
// closed-form antiderivatives in y. The polygon must be closed and counter-clockwise; a
// clockwise one gives every result with the opposite sign.
#pragma once

#include <vector>

#include "model/section_model.h"

namespace flexiscan {

// XLN: depth of the neutral line below the polygon's top (any sign). DistC2: distance from
// the neutral line to the fibre at EpsC2 (must be positive).
double IntegraN(const std::vector<Tcoord>& polygon, double Fcd, double XLN, double DistC2,
                double ExpN);  // ∬ σ dA, kN
double IntegraMx(const std::vector<Tcoord>& polygon, double Fcd, double XLN, double DistC2,
                 double ExpN);  // ∬ y σ dA, kN.cm
double IntegraMy(const std::vector<Tcoord>& polygon, double Fcd, double XLN, double DistC2,
                 double ExpN);  // ∬ x σ dA, kN.cm

struct ConcreteMoments {
  double Mx = 0, My = 0;
};

// Both moments in one pass over the edges: the same values as IntegraMx and IntegraMy.
ConcreteMoments IntegraMxMy(const std::vector<Tcoord>& polygon, double Fcd, double XLN,
                            double DistC2, double ExpN);

}  // namespace flexiscan
