// Plane geometry on arrays of points. A polygon array carries a closing copy of its first
// vertex; edge i joins element i to element i + 1. Counter-clockwise polygons have a
// positive signed area.
#pragma once

#include <span>
#include <vector>

#include "geometry/point.h"

namespace flexiscan {

// The value of pi used to turn coordinates; moments are turned back with kShortPi.
inline constexpr double kFullPi = 3.141592653589793;
inline constexpr double kShortPi = 3.14159265359;

struct AreaAndCentroid {
  double area = 0;  // signed: negative for a clockwise polygon
  double x = 0, y = 0;
};

// Shoelace sums over the closed polygon; no absolute value is taken.
AreaAndCentroid AreaCentroide(const std::vector<Tcoord>& polygon);

// Second moments of area about the origin's axes, cm⁴: Ixx = ∬ y² dA, Iyy = ∬ x² dA,
// Ixy = ∬ x y dA. Signed like the area: positive for a counter-clockwise polygon.
struct SecondMoments {
  double Ixx = 0, Iyy = 0, Ixy = 0;
};

SecondMoments SecondMomentsOfArea(const std::vector<Tcoord>& polygon);

// destination := source moved by (-dx, -dy), indices kept.
void Transladar(const std::vector<Tcoord>& source, double dx, double dy,
                std::vector<Tcoord>& destination);

// destination := source turned counter-clockwise by `angle` degrees about the origin.
// Source and destination may be the same array.
void Girar(double angle, std::span<const Tcoord> source, std::vector<Tcoord>& destination);
void Girar(double angle, const std::vector<Tcoord>& source, std::vector<Tcoord>& destination);

struct YRange {
  double max = 0, min = 0;
};

// Greatest and least ordinate of a non-empty array.
YRange ExtremosY(const std::vector<Tcoord>& points);

}  // namespace flexiscan
