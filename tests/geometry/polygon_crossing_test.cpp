#include "geometry/polygon_crossing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <utility>

namespace flexiscan {
namespace {

using detail::OrientationSign;

// The polygon array the preamble builds: the vertices and a closing copy of the first.
std::vector<Tcoord> Closed(const std::vector<std::pair<double, double>>& vertices) {
  std::vector<Tcoord> polygon;
  for (const auto& [x, y] : vertices)
    polygon.push_back({static_cast<std::int32_t>(polygon.size()), x, y});
  polygon.push_back(polygon.front());
  polygon.back().index = static_cast<std::int32_t>(vertices.size());
  return polygon;
}

// The line from A to B has the slope 3/4; c has 12 significant bits, so C = (4c, 3c) lies on
// it exactly. C − A is not representable, and the plain rounded cross product puts C below
// the line (checked in TouchOnASlantedLineNeedsExactArithmetic).
constexpr double kAx = -1e8, kAy = -7.5e7, kBx = 1e8, kBy = 7.5e7;
constexpr double kC = 1 + 0x1p-29 + 0x1p-40;
constexpr double kCx = 4 * kC, kCy = 3 * kC;

// Two triangles above the line AB, the second pinched against it at C (edges 3 and 4 meet
// edge 1 there).
std::vector<Tcoord> PinchedAt(double cy) {
  return Closed({{kAx, kAy}, {kBx, kBy}, {kBx, 1e8}, {kCx, cy}, {kAx, -5e7}});
}

struct Case {
  const char* name;
  std::vector<Tcoord> polygon;
  std::set<std::pair<int, int>> crossings;  // every pair that crosses; empty: none
};

TEST(FindCrossingEdges, ReportsAPairThatCrosses) {
  const double pi = 3.141592653589793;
  std::vector<std::pair<double, double>> pentagram;  // vertex k at 90° + 144° k
  for (int k = 0; k < 5; ++k)
    pentagram.emplace_back(10 * std::cos((90 + 144 * k) * pi / 180),
                           10 * std::sin((90 + 144 * k) * pi / 180));
  const Case cases[] = {
      {"square", Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {}},
      {"clockwise square", Closed({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), {}},
      // The diagonals (0,0)-(10,10) and (10,4)-(0,10) meet at (6.25, 6.25).
      {"bow-tie", Closed({{0, 0}, {10, 10}, {10, 4}, {0, 10}}), {{1, 3}}},
      {"clockwise bow-tie", Closed({{0, 10}, {10, 4}, {10, 10}, {0, 0}}), {{1, 3}}},
      // Its two loops cancel: no net area, but a crossing all the same.
      {"symmetric bow-tie", Closed({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), {{1, 3}}},
      {"closing edge", Closed({{0, 10}, {0, 0}, {10, 10}, {10, 0}}), {{2, 4}}},
      // Each edge of a pentagram crosses the two edges it does not touch.
      {"pentagram", Closed(pentagram), {{1, 3}, {1, 4}, {2, 4}, {2, 5}, {3, 5}}},
      {"two squares sharing a corner",
       Closed({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}}),
       {}},
      {"vertex on an edge", Closed({{0, 0}, {20, 0}, {20, 10}, {10, 0}, {0, 10}}), {}},
      // Two boxes joined by a bottom edge that runs back along itself.
      {"overlapping edges",
       Closed({{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}, {10, 0}, {10, 10}, {0, 10}}),
       {}},
      // A 40 × 40 box, a slit of zero width in to a 20 × 20 hole, the hole the other way round.
      {"hollow square with a slit",
       Closed({{0, 0},
               {40, 0},
               {40, 40},
               {0, 40},
               {0, 10},
               {10, 10},
               {10, 30},
               {30, 30},
               {30, 10},
               {10, 10},
               {0, 10}}),
       {}},
      {"repeated vertex", Closed({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}), {}},
      // The last row repeats the first: edges 4 and 1 are not neighbours by number, but meet
      // only at that vertex.
      {"first vertex repeated last", Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), {}},
      {"bow-tie with repeated vertices",
       Closed({{0, 0}, {0, 0}, {10, 10}, {10, 4}, {10, 4}, {0, 10}}),
       {{2, 5}}},
      {"touch on a slanted line far from the origin", PinchedAt(kCy), {}},
      {"one step above the line", PinchedAt(std::nextafter(kCy, INFINITY)), {}},
      {"one step below the line", PinchedAt(std::nextafter(kCy, -INFINITY)), {{1, 3}, {1, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<EdgePair> found = FindCrossingEdges(c.polygon);
    ASSERT_EQ(found.has_value(), !c.crossings.empty());
    if (found) {
      EXPECT_EQ(c.crossings.count({found->first, found->second}), 1u);
    }
  }
}

TEST(FindCrossingEdges, TouchOnASlantedLineNeedsExactArithmetic) {
  const Tcoord a{0, kAx, kAy}, b{1, kBx, kBy}, c{2, kCx, kCy};
  const double rounded = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  EXPECT_LT(rounded, 0);  // what plain doubles say
  EXPECT_EQ(OrientationSign(a, b, c), 0);
  EXPECT_EQ(OrientationSign(b, c, a), 0);
  EXPECT_EQ(OrientationSign(a, b, {3, kCx, std::nextafter(kCy, INFINITY)}), 1);
  EXPECT_EQ(OrientationSign(a, b, {3, kCx, std::nextafter(kCy, -INFINITY)}), -1);
}

TEST(FindCrossingEdges, TooFewVerticesOrNonFiniteGiveNoCrossing) {
  EXPECT_FALSE(FindCrossingEdges({}));
  EXPECT_FALSE(FindCrossingEdges(Closed({{0, 0}, {10, 0}, {0, 10}})));
  EXPECT_FALSE(FindCrossingEdges(Closed({{0, 0}, {10, 10}, {NAN, 0}, {0, 10}})));
}

// Points on a grid of 2⁻²⁰ cm about (1e8, 1e8): the coordinates and their differences are exact
// doubles, but the products of the differences are not. With b − a = (p, q) coprime and
// p·v − q·u = 1, the point a + (u, v) + k·(p, q) is one grid step² to the left of the line,
// a − (u, v) + k·(p, q) one to the right, and a + k·(p, q) on it: far too close for rounded
// arithmetic to tell.
TEST(OrientationSign, TellsPointsOneGridStepFromALongLine) {
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<std::int64_t> corner(-(1 << 27), 1 << 27), side(1 << 20, 1 << 27);
  const double unit = 0x1p-20;
  auto point = [unit](std::int64_t i, std::int64_t j) {
    return Tcoord{0, 1e8 + static_cast<double>(i) * unit, 1e8 + static_cast<double>(j) * unit};
  };
  for (int trial = 0; trial < 2000; ++trial) {
    const std::int64_t ax = corner(random), ay = corner(random);
    std::int64_t p, q;
    do {
      p = side(random);
      q = side(random) * (trial % 2 == 0 ? 1 : -1);
    } while (std::gcd(p, q) != 1);
    // Extended Euclid: p·s + q·t = 1, so (u, v) = (−t, s).
    std::int64_t r0 = p, r1 = q, s0 = 1, s1 = 0, t0 = 0, t1 = 1;
    while (r1 != 0) {
      const std::int64_t k = r0 / r1;
      r0 = std::exchange(r1, r0 - k * r1);
      s0 = std::exchange(s1, s0 - k * s1);
      t0 = std::exchange(t1, t0 - k * t1);
    }
    if (r0 < 0) s0 = -s0, t0 = -t0;
    const std::int64_t u = -t0, v = s0;
    ASSERT_EQ(p * v - q * u, 1);
    const Tcoord a = point(ax, ay), b = point(ax + p, ay + q);
    for (const std::int64_t k : {-1, 0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << "trial " << trial << ", k " << k);
      EXPECT_EQ(OrientationSign(a, b, point(ax + u + k * p, ay + v + k * q)), 1);
      EXPECT_EQ(OrientationSign(a, b, point(ax - u + k * p, ay - v + k * q)), -1);
      EXPECT_EQ(OrientationSign(a, b, point(ax + k * p, ay + k * q)), 0);
    }
  }
}

// Small polygons on a 5 × 5 grid are full of touching, overlapping and repeated vertices; an
// all-pairs test in integers decides which of their edges cross.
TEST(FindCrossingEdges, AgreesWithAllPairsOnSmallGridPolygons) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 4), size(4, 10);
  auto orientation = [](const Tcoord& a, const Tcoord& b, const Tcoord& c) {
    const long long det = std::llround((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    return (det > 0) - (det < 0);
  };
  int crossing = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    std::vector<std::pair<double, double>> vertices(static_cast<size_t>(size(random)));
    for (auto& [x, y] : vertices) {
      x = coordinate(random);
      y = coordinate(random);
    }
    const std::vector<Tcoord> polygon = Closed(vertices);
    const int n = static_cast<int>(vertices.size());
    std::set<std::pair<int, int>> crossings;
    for (int i = 0; i < n; ++i)
      for (int j = i + 2; j < n; ++j) {
        if (i == 0 && j == n - 1) continue;  // the closing edge meets the first
        const Tcoord &a = polygon[i], &b = polygon[i + 1], &c = polygon[j], &d = polygon[j + 1];
        if (orientation(a, b, c) * orientation(a, b, d) < 0 &&
            orientation(c, d, a) * orientation(c, d, b) < 0)
          crossings.insert({i + 1, j + 1});
      }
    SCOPED_TRACE(trial);
    const std::optional<EdgePair> found = FindCrossingEdges(polygon);
    ASSERT_EQ(found.has_value(), !crossings.empty());
    if (found) {
      ++crossing;
      ASSERT_EQ(crossings.count({found->first, found->second}), 1u);
      EXPECT_EQ(FindCrossingEdges(polygon), found);  // the same pair every time
    }
  }
  EXPECT_GT(crossing, 1000);
  EXPECT_LT(crossing, 19000);
}

}  // namespace
}  // namespace flexiscan
