// The concrete area around each bar that controls its crack width (Acr, NBR 6118 17.3.3.2):
// a square of side 15 φ centred on the bar, sides parallel to the input axes, clipped to the
// section; where two squares overlap, the overlap is split by the perpendicular bisector of
// the two bars, so that no concrete counts twice.
#pragma once

#include <span>
#include <vector>

#include "geometry/drawing.h"
#include "geometry/point.h"

namespace flexiscan {

struct CrackBar {
  double x = 0, y = 0;  // cm
  double phi = 0;       // mm
};

// Acr in cm² of every bar, in the order given. `polygon` is closed and counter-clockwise. A bar
// with φ of 0 has no square and takes no concrete from the others.
std::vector<double> CrackAreas(std::span<const Tcoord> polygon, std::span<const CrackBar> bars);

// The concrete whose area CrackAreas gives, for drawing it: the pieces of each bar's region,
// each an outline without its first point repeated; none for a bar with φ of 0.
using CrackRegion = std::vector<std::vector<Point>>;
std::vector<CrackRegion> CrackRegions(std::span<const Tcoord> polygon,
                                      std::span<const CrackBar> bars);

}  // namespace flexiscan
