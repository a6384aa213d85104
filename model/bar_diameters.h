// The usual diameters of reinforcing bars (NBR 7480) and a bar's area: one table for the
// standard sections and the reinforcement design, rounded only where a figure is printed.
#pragma once

#include <algorithm>
#include <array>

#include "geometry/geometry.h"

namespace flexiscan {

// mm, smallest first.
inline constexpr std::array<double, 10> kUsualBarDiameters = {5.0,  6.3,  8.0,  10.0, 12.5,
                                                              16.0, 20.0, 25.0, 32.0, 40.0};

// cm² of a bar of diameter `phi` mm: π φ²/4.
inline double BarArea(double phi) { return kFullPi * phi * phi / 400; }

inline bool IsUsualBarDiameter(double phi) {
  return std::find(kUsualBarDiameters.begin(), kUsualBarDiameters.end(), phi) !=
         kUsualBarDiameters.end();
}

}  // namespace flexiscan
