// Plane geometry on arrays of points. A polygon array carries a closing copy of its first
// vertex; edge i joins element i to element i + 1. Counter-clockwise polygons have a
// positive signed area.
#pragma once

#include <span>
#include <vector>

#include "geometry/point.h"

namespace flexiscan {

// Two values of pi, each where the program has always used it, since the last digits of the
// results depend on which:
// - kFullPi, the double nearest pi, turns coordinates (Girar, Turn) and serves wherever else
//   pi is plain geometry: bar areas and drawn radii, generated outlines, the service search's
//   angles, the interaction surface's levels.
// - kShortPi, pi to 11 decimals, turns moments back to the centroidal axes
//   (TurnMomentsBack), gives the strain-state tab the angle of its moments, and the crack
//   check a bar's diameter from its area. Turned with one value and back with the other, a
//   sweep's moments keep a residue where one of them should be zero.
inline constexpr double kFullPi = 3.141592653589793;
inline constexpr double kShortPi = 3.14159265359;

// A counter-clockwise turn by `angle` degrees about the origin. The one formula of the turn:
// Girar and TurnedExtremosY turn through it, so a point turns alike in both.
struct Turn {
  explicit Turn(double angle);
  double cosine = 1, sine = 0;
  double X(double x, double y) const { return cosine * x - sine * y; }
  double Y(double x, double y) const { return sine * x + cosine * y; }
};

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

// Girar, and the ExtremosY of what it wrote, in the same pass. `source` is non-empty.
YRange GirarExtremosY(double angle, std::span<const Tcoord> source,
                      std::vector<Tcoord>& destination);

// ExtremosY of `points` moved by (-dx, -dy) (Transladar) then turned by `angle` (Girar), in one
// pass and without either copy: for an outline too large to copy for its extremes alone.
// `points` is non-empty.
YRange TurnedExtremosY(double angle, std::span<const Tcoord> points, double dx, double dy);

}  // namespace flexiscan
