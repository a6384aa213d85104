/*
 * Computes area properties of closed polygons, and moves, turns and measures arrays of points. The
 * area sums walk the stored edges only, so they need the closing copy of the first vertex. Turning
 * goes through Turn and the extremes through RangeOf, whose callback may write a turned point
 * while it yields the ordinate.
 */
#include "geometry/geometry.h"

#include <algorithm>
#include <cmath>

namespace flexiscan {

// Each c is twice the signed area of the triangle between the origin and an edge. The square (0,
// 0), (2, 0), (2, 2), (0, 2) gives a = 8 and sx = 24, so the area is 4 and x = 24 / 6 / 4 = 1. The
// area divides the sums, so it must not be zero.
AreaAndCentroid AreaCentroide(const std::vector<Tcoord>& p) {
  double a = 0, sx = 0, sy = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double c = p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    a += c;
    sx += (p[i].x + p[i + 1].x) * c;
    sy += (p[i].y + p[i + 1].y) * c;
  }
  AreaAndCentroid result;
  result.area = a * 0.5;
  result.x = sx / 6 / result.area;
  result.y = sy / 6 / result.area;
  return result;
}

SecondMoments SecondMomentsOfArea(const std::vector<Tcoord>& p) {
  SecondMoments m;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double x0 = p[i].x, y0 = p[i].y, x1 = p[i + 1].x, y1 = p[i + 1].y;
    const double c = x0 * y1 - x1 * y0;
    m.Ixx += (y0 * y0 + y0 * y1 + y1 * y1) * c;
    m.Iyy += (x0 * x0 + x0 * x1 + x1 * x1) * c;
    m.Ixy += (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0) * c;
  }
  m.Ixx /= 12;
  m.Iyy /= 12;
  // The bracket of Ixy holds its products doubled, hence 24 where the others take 12.
  m.Ixy /= 24;
  return m;
}

void Transladar(const std::vector<Tcoord>& source, double dx, double dy,
                std::vector<Tcoord>& destination) {
  destination.resize(source.size());
  for (size_t i = 0; i < source.size(); ++i)
    destination[i] = {source[i].index, source[i].x - dx, source[i].y - dy};
}

void Girar(double angle, const std::vector<Tcoord>& source, std::vector<Tcoord>& destination) {
  // The explicit span picks the other overload; the vector itself would call this one again
  // without end.
  Girar(angle, std::span<const Tcoord>(source), destination);
}

Turn::Turn(double angle) {
  const double a = angle * kFullPi / 180;
  cosine = std::cos(a);
  sine = std::sin(a);
}

namespace {

// The least and greatest of y_of(0), ..., y_of(n − 1), taken in that order; n > 0.
template <class YOf>
YRange RangeOf(size_t n, YOf&& y_of) {
  // Each index is asked for once, since y_of may also write a point.
  const double first = y_of(0);
  YRange r{first, first};
  for (size_t i = 1; i < n; ++i) {
    const double y = y_of(i);
    r.max = std::max(r.max, y);
    r.min = std::min(r.min, y);
  }
  return r;
}

// Writes the turned point and returns its ordinate. The point depends only on itself, so
// turning in place is safe.
double TurnPoint(const Turn& turn, const Tcoord& from, Tcoord& to) {
  // Both are copied first: when from and to are one object, writing to.x would spoil the x that
  // turn.Y needs.
  const double x = from.x, y = from.y;
  to.index = from.index;
  to.x = turn.X(x, y);
  to.y = turn.Y(x, y);
  return to.y;
}

}  // namespace

void Girar(double angle, std::span<const Tcoord> source, std::vector<Tcoord>& destination) {
  const Turn turn(angle);
  destination.resize(source.size());
  for (size_t i = 0; i < source.size(); ++i) TurnPoint(turn, source[i], destination[i]);
}

YRange GirarExtremosY(double angle, std::span<const Tcoord> source,
                      std::vector<Tcoord>& destination) {
  const Turn turn(angle);
  destination.resize(source.size());
  return RangeOf(source.size(),
                 [&](size_t i) { return TurnPoint(turn, source[i], destination[i]); });
}

YRange ExtremosY(const std::vector<Tcoord>& points) {
  return RangeOf(points.size(), [&](size_t i) { return points[i].y; });
}

YRange TurnedExtremosY(double angle, std::span<const Tcoord> points, double dx, double dy) {
  const Turn turn(angle);
  // The shift comes before the turn, since dx and dy are measured along the unturned axes.
  return RangeOf(points.size(),
                 [&](size_t i) { return turn.Y(points[i].x - dx, points[i].y - dy); });
}

}  // namespace flexiscan
