// The safeguarded secant step of the searches for the strain whose axial force equals Nd: the
// moment-curvature steps (analysis/moment_curvature.cpp) and the ultimate envelope's regimes
// (analysis/ultimate_envelope.cpp). Each pass takes the secant through the last two iterates
// while the two forces differ by more than their rounding and the proposal lands where the
// search allows, and the middle of the root's bracket otherwise. The guard and the choice are
// shared here; each search passes its own tolerances and limits:
//
//               rounding guard              proposal allowed in      secant given up
//   momcurv     64 ε × the larger force     any finite strain        never
//   envelope    1e-10 × max(1 kN, forces)   the regime's interval    after kSecantPasses
//
// The rest stays with each search, because it fixes the last bits of every iterate and so of
// the printed strains, forces and moments, which a shared form would change:
// - the secant's arithmetic: the moment-curvature step forms the quotient (b − b')/(N − N')
//   first and returns b itself when N equals Nd; the envelope's multiplies first, and its clamps
//   draw the secant through a regime's end instead of the previous iterate;
// - the middle: below + (above − below)/2 for the moment-curvature, (low + high)/2 for the
//   envelope;
// - the narrowing: the moment-curvature bracket keeps the tighter of its end and the point on
//   the side of the force, and a force on Nd moves nothing; the envelope's takes a point
//   strictly inside it only, and a residual of zero or not a number moves its upper end.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace flexiscan {

// Two forces closer than `relative` times the largest of `floor` and their sizes differ only
// by rounding: a secant through them would divide zero by zero or amplify noise.
struct RoundingGuard {
  double relative = 0;
  double floor = 0;  // kN: forces smaller than this are compared as if of this size
};

// Whether the line through two iterates with the forces N and N_prev has a slope; false when
// either force is not a number.
inline bool DifferBeyondRounding(double N, double N_prev, RoundingGuard guard) {
  const double size = std::max({guard.floor, std::abs(N), std::abs(N_prev)});
  return std::abs(N - N_prev) > guard.relative * size;
}

struct SafeguardedStep {
  double next = 0;
  bool secant = false;  // the secant's proposal was taken, not the middle
};

// The secant's `proposal` when there is one and it lies within [lowest, highest] (one that is
// not a number never does), else `middle`, the middle of the bracket.
inline SafeguardedStep SecantOrMiddle(std::optional<double> proposal, double lowest, double highest,
                                      double middle) {
  if (proposal && *proposal >= lowest && *proposal <= highest) return {*proposal, true};
  return {middle, false};
}

}  // namespace flexiscan
