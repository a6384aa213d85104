#include "analysis/crack_areas.h"

// Boost 1.74's geometry still includes one of its own deprecated headers, which would print a
// note on every build.
#define BOOST_ALLOW_DEPRECATED_HEADERS
// Without it the overlay rounds every coordinate to an integer grid first, and the areas come
// out some parts in ten million off: the squares and the section are simple enough without.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <cmath>

namespace flexiscan {

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<BgPoint, /*ClockWise=*/false, /*Closed=*/true>;
using Region = bg::model::multi_polygon<Polygon>;

// Half the side of a bar's square, in cm: 7.5 φ with φ in mm.
double HalfSide(const CrackBar& bar) { return 0.75 * bar.phi; }

Polygon Square(const CrackBar& bar) {
  const double h = HalfSide(bar);
  return Polygon{{{bar.x - h, bar.y - h}, {bar.x + h, bar.y - h}, {bar.x + h, bar.y + h},
                  {bar.x - h, bar.y + h}, {bar.x - h, bar.y - h}}};
}

bool SquaresOverlap(const CrackBar& a, const CrackBar& b) {
  const double reach = HalfSide(a) + HalfSide(b);
  return std::abs(a.x - b.x) < reach && std::abs(a.y - b.y) < reach;
}

// The half-plane on `other`'s side of the perpendicular bisector of the two bars, as a
// rectangle large enough to cover both squares.
Polygon FarSide(const CrackBar& own, const CrackBar& other) {
  const double dx = other.x - own.x, dy = other.y - own.y, d = std::hypot(dx, dy);
  const double nx = dx / d, ny = dy / d;  // towards `other`
  const double mx = (own.x + other.x) / 2, my = (own.y + other.y) / 2;
  const double r = d + 2 * (HalfSide(own) + HalfSide(other));
  const BgPoint a{mx - r * ny, my + r * nx}, b{mx + r * ny, my - r * nx};
  Polygon side{{a, b, {b.x() + r * nx, b.y() + r * ny}, {a.x() + r * nx, a.y() + r * ny}, a}};
  bg::correct(side);
  return side;
}

// What `own` gives up to `other`: the part of their overlap nearer `other`; bars on the same
// spot leave it to the first of them.
Region Ceded(const CrackBar& own, std::size_t own_index, const CrackBar& other,
             std::size_t other_index) {
  Region ceded;
  if (own.x == other.x && own.y == other.y) {
    if (other_index < own_index) ceded.push_back(Square(other));
    return ceded;
  }
  Region near_other;
  bg::intersection(Square(other), FarSide(own, other), near_other);
  bg::intersection(near_other, Square(own), ceded);
  return ceded;
}

// The concrete of bar `i`: its square less what it cedes to its neighbours, clipped to the
// section.
Region CrackRegionOf(const Polygon& section, std::span<const CrackBar> bars, std::size_t i) {
  const CrackBar& own = bars[i];
  Region cell{Square(own)};
  for (std::size_t j = 0; j < bars.size(); ++j) {
    if (j == i || !(bars[j].phi > 0) || !SquaresOverlap(own, bars[j])) continue;
    Region rest;
    bg::difference(cell, Ceded(own, i, bars[j], j), rest);
    cell = std::move(rest);
  }
  Region clipped;
  bg::intersection(cell, section, clipped);
  return clipped;
}

Polygon SectionPolygon(std::span<const Tcoord> polygon) {
  Polygon section;
  for (const Tcoord& p : polygon) bg::append(section.outer(), BgPoint{p.x, p.y});
  bg::correct(section);
  return section;
}

bool HasSquare(const CrackBar& bar) { return bar.phi > 0 && std::isfinite(bar.phi); }

}  // namespace

std::vector<double> CrackAreas(std::span<const Tcoord> polygon, std::span<const CrackBar> bars) {
  const Polygon section = SectionPolygon(polygon);
  std::vector<double> areas(bars.size(), 0.0);
  for (std::size_t i = 0; i < bars.size(); ++i)
    if (HasSquare(bars[i])) areas[i] = bg::area(CrackRegionOf(section, bars, i));
  return areas;
}

std::vector<CrackRegion> CrackRegions(std::span<const Tcoord> polygon,
                                      std::span<const CrackBar> bars) {
  const Polygon section = SectionPolygon(polygon);
  std::vector<CrackRegion> regions(bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (!HasSquare(bars[i])) continue;
    // The pieces of a square clipped to a simple polygon have no holes.
    for (const Polygon& piece : CrackRegionOf(section, bars, i)) {
      std::vector<Point>& outline = regions[i].emplace_back();
      for (const BgPoint& p : piece.outer()) outline.push_back({p.x(), p.y()});
      if (outline.size() > 1) outline.pop_back();  // closed by the repeated first point
    }
  }
  return regions;
}

}  // namespace flexiscan
