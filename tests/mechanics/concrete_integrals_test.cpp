#include "mechanics/concrete_integrals.h"

#include "geometry/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace flexiscan {
namespace {

const std::vector<Tcoord> kRectangle = {{0, -10, -20}, {1, 10, -20}, {2, 10, 20}, {3, -10, 20},
                                        {4, -10, -20}};
constexpr double kFcd = 2;
constexpr double kTolerance = 1e-9;

struct Results {
  double n, mx, my;
};

// The neutral line below the polygon's own top, as the turn gives it.
NeutralLine LineBelowTop(const std::vector<Tcoord>& polygon, double xln, double dist_c2) {
  return {xln, dist_c2, ExtremosY(polygon).max};
}

Results Integrate(const std::vector<Tcoord>& polygon, double xln, double dist_c2, double n = 2) {
  const ConcreteLaw law{kFcd, 2, n};
  const NeutralLine line = LineBelowTop(polygon, xln, dist_c2);
  return {IntegraN(polygon, law, line), IntegraMx(polygon, law, line),
          IntegraMy(polygon, law, line)};
}

TEST(ConcreteIntegrals, MatchTheParabolaRectangleOnARectangle) {
  const double k = 0.85 * kFcd, b = 20;
  struct Case {
    const char* name;
    double xln, dist_c2;
    Results expected;
  } cases[] = {
      {"neutral line at the top", 0, 5, {0, 0, 0}},
      {"neutral line above", -3, 5, {0, 0, 0}},
      // Parabola over the whole height: force k·b·h·2/3, centroid of the parabola at 5/8 of h
      // from its vertex... written out: ∫ σ y dA with σ = k(1 − u²), u = (20 − y)/40.
      {"parabola over the height", 40, 40, {k * b * 40 * 2.0 / 3, 4533.333333333333, 0}},
      {"uniform strain", 1e7 * 3.5 / 2, 1e7, {k * 800, 0, 0}},
      // Rectangle of stress from 5 to 20, parabola from 0 to 5.
      {"parabola and rectangle",
       20,
       5,
       {k * b * (15 + 5 * 2.0 / 3), k * b * (15 * 12.5 + 5 * 2.0 / 3 * 5 * 5.0 / 8), 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Results r = Integrate(kRectangle, c.xln, c.dist_c2);
    EXPECT_NEAR(r.n, c.expected.n, kTolerance * std::max(1.0, std::abs(c.expected.n)));
    EXPECT_NEAR(r.mx, c.expected.mx, 1e-6 * std::max(1.0, std::abs(c.expected.mx)));
    EXPECT_NEAR(r.my, c.expected.my, 1e-6);
  }
  EXPECT_NEAR(Integrate(kRectangle, 40, 40).n, 906.67, 0.005);
  EXPECT_NEAR(Integrate(kRectangle, 20, 5).n, 623.33, 0.005);
  EXPECT_NEAR(Integrate(kRectangle, 20, 5).mx, 6729.17, 0.005);
}

TEST(ConcreteIntegrals, ClockwisePolygonFlipsTheSign) {
  std::vector<Tcoord> clockwise(kRectangle.rbegin(), kRectangle.rend());
  const Results ccw = Integrate(kRectangle, 20, 5), cw = Integrate(clockwise, 20, 5);
  EXPECT_NEAR(cw.n, -ccw.n, 1e-9);
  EXPECT_NEAR(cw.mx, -ccw.mx, 1e-9);
}

TEST(ConcreteIntegrals, MomentAboutYOfAnOffsetRectangle) {
  // The rectangle moved 30 cm along x: ∬ x σ dA = 30 · N.
  std::vector<Tcoord> moved = kRectangle;
  for (Tcoord& p : moved) p.x += 30;
  const Results r = Integrate(moved, 20, 5);
  EXPECT_NEAR(r.my, 30 * r.n, 1e-9 * r.my);
}

TEST(ConcreteIntegrals, AgreeWithAFineStripSumOnATriangle) {
  // Independent check: midpoint strips of the law σ(y) over a triangle with sloping edges,
  // for whole exponents (powers by products) and others (through exp and ln).
  const std::vector<Tcoord> triangle = {{0, -10, -15}, {1, 12, -5}, {2, 2, 25}, {3, -10, -15}};
  const double xln = 22, dist_c2 = 9, k = 0.85 * kFcd;
  const double ymax = 25, yn = ymax - xln, yc = yn + dist_c2;
  const double exponents[] = {1, 1.4, 1.6, 2};
  auto sigma = [&](double y, double n) {
    if (y < yn) return 0.0;
    if (y >= yc) return k;
    return k * (1 - std::pow((yc - y) / dist_c2, n));
  };
  // Width of the triangle at y and its x mid-point, by intersecting the three edges.
  auto chord = [&](double y, double& x_left, double& x_right) {
    std::vector<double> xs;
    for (int i = 0; i < 3; ++i) {
      const Tcoord a = triangle[i], b = triangle[i + 1];
      if ((y - a.y) * (y - b.y) <= 0 && a.y != b.y) xs.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
    }
    x_left = *std::min_element(xs.begin(), xs.end());
    x_right = *std::max_element(xs.begin(), xs.end());
  };
  const int strips = 200000;
  const double dy = 40.0 / strips;
  Results sums[std::size(exponents)] = {};
  for (int s = 0; s < strips; ++s) {
    const double y = -15 + (s + 0.5) * dy;
    double xl, xr;
    chord(y, xl, xr);
    for (size_t e = 0; e < std::size(exponents); ++e) {
      const double force = sigma(y, exponents[e]) * (xr - xl) * dy;
      sums[e].n += force;
      sums[e].mx += force * y;
      sums[e].my += force * (xl + xr) / 2;
    }
  }
  for (size_t e = 0; e < std::size(exponents); ++e) {
    SCOPED_TRACE(exponents[e]);
    const Results r = Integrate(triangle, xln, dist_c2, exponents[e]);
    EXPECT_NEAR(r.n, sums[e].n, 1e-6 * std::abs(sums[e].n));
    EXPECT_NEAR(r.mx, sums[e].mx, 1e-6 * std::abs(sums[e].mx));
    EXPECT_NEAR(r.my, sums[e].my, 1e-6 * std::abs(sums[e].my) + 1e-3);
  }
}

// A regular polygon of circumradius r, closed, counter-clockwise, centred on the origin.
std::vector<Tcoord> RegularPolygon(int vertices, double r) {
  std::vector<Tcoord> polygon;
  for (int i = 0; i <= vertices; ++i) {
    const double a = 2 * 3.141592653589793 * (i % vertices) / vertices;
    polygon.push_back({i, r * std::cos(a), r * std::sin(a)});
  }
  return polygon;
}

TEST(ConcreteIntegrals, StayExactForANearlyUniformPlane) {
  // A uniform strain reaches the integrals as a gradient of EpsC2 per 1e7 cm: the zones lie
  // millions of cm away, and the result must still be the stress at the strain times the
  // area, plus the tiny linear moment of that gradient, σ'(ε)·(EpsC2 / 1e7)·Ix.
  const double eps = 0.1, eps_c2 = 2, k = 0.85 * kFcd;
  const double sigma = k * (1 - (1 - eps / eps_c2) * (1 - eps / eps_c2));
  const double slope = k * (1 - eps / eps_c2);  // dσ/dε for n = 2
  const double pi = 3.141592653589793;
  struct Case {
    const char* name;
    std::vector<Tcoord> polygon;
    double area, ix;  // about the centroidal x axis
  } cases[] = {
      {"rectangle", kRectangle, 800, 20 * 40.0 * 40 * 40 / 12},
      {"64-gon", RegularPolygon(64, 30), 32 * 900 * std::sin(2 * pi / 64),
       64 * std::pow(30, 4) / 24 * std::sin(2 * pi / 64) * (2 + std::cos(2 * pi / 64))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double dist_c2 = 1e7, xln = 1e7 * eps / eps_c2;
    const Results r = Integrate(c.polygon, xln, dist_c2);
    EXPECT_NEAR(r.n, sigma * c.area, 1e-4 * sigma * c.area);
    const double mx_about_top = slope * eps_c2 / dist_c2 * c.ix;  // the centroid is at y = 0
    EXPECT_NEAR(r.mx, mx_about_top, 0.01 * mx_about_top);
    EXPECT_NEAR(r.my, 0, 1e-6);
  }
}

TEST(ConcreteIntegrals, HorizontalEdgeOnTheNeutralLineAddsNothing) {
  // A step in the outline exactly at the neutral line y = 0 (XLN 20 from the top at 20).
  const std::vector<Tcoord> stepped = {{0, -10, -20}, {1, 10, -20}, {2, 10, 0}, {3, 12, 0},
                                       {4, 12, 20}, {5, -10, 20}, {6, -10, -20}};
  const double k = 0.85 * kFcd;
  EXPECT_NEAR(IntegraN(stepped, {kFcd, 2, 2}, LineBelowTop(stepped, 20, 5)),
              k * 22 * (15 + 5 * 2.0 / 3), 1e-9);
}

TEST(ConcreteIntegrals, OnePassGivesTheSeparatePassesBitForBit) {
  for (const double n : {1.7, 2.0}) {
    const ConcreteLaw law{kFcd, 2, n};
    for (const NeutralLine& line :
         {LineBelowTop(kRectangle, 20, 5), LineBelowTop(kRectangle, 40, 40),
          LineBelowTop(kRectangle, 1e7 * 3.5 / 2, 1e7), LineBelowTop(kRectangle, 39.9, 0.05)}) {
      SCOPED_TRACE(testing::Message() << "n " << n << ", XLN " << line.XLN);
      const ConcreteResultants all = IntegraNMxMy(kRectangle, law, line);
      const ConcreteMoments moments = IntegraMxMy(kRectangle, law, line);
      EXPECT_EQ(all.N, IntegraN(kRectangle, law, line));
      EXPECT_EQ(all.Mx, moments.Mx);
      EXPECT_EQ(all.My, moments.My);
    }
  }
}

TEST(ConcreteIntegrals, PowersByProductsMeetThoseThroughExpAndLn) {
  // An exponent one ulp away from a whole one takes the other path; the results are the
  // same to rounding, on pieces short and long against their distance to yc (the series and
  // the closed form of the other path), cut by either line or not, and for a nearly uniform
  // plane.
  const std::vector<Tcoord> polygon = RegularPolygon(64, 30);
  const std::vector<Tcoord> triangle = {{0, -10, -15}, {1, 12, -5}, {2, 2, 25}, {3, -10, -15}};
  struct Line {
    double xln, dist_c2;
  } lines[] = {{20, 9}, {45, 30}, {60, 60}, {59.5, 0.5}, {1e7 * 0.1 / 2, 1e7}};
  for (const double whole : {1.0, 2.0}) {
    const ConcreteLaw products{kFcd, 2, whole}, exp_ln{kFcd, 2, std::nextafter(whole, 3.0)};
    for (const std::vector<Tcoord>* shape : {&polygon, &triangle}) {
      for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message() << "n " << whole << ", " << shape->size() - 1
                                        << " edges, XLN " << l.xln << ", DistC2 " << l.dist_c2);
        const NeutralLine line = LineBelowTop(*shape, l.xln, l.dist_c2);
        const ConcreteResultants a = IntegraNMxMy(*shape, products, line);
        const ConcreteResultants b = IntegraNMxMy(*shape, exp_ln, line);
        // Against the plateau over the whole section, k·A and k·A·30 cm.
        const double force_scale = 0.85 * kFcd * 2800, moment_scale = force_scale * 30;
        EXPECT_NEAR(a.N, b.N, 1e-13 * force_scale);
        EXPECT_NEAR(a.Mx, b.Mx, 1e-13 * moment_scale);
        EXPECT_NEAR(a.My, b.My, 1e-13 * moment_scale);
        EXPECT_GT(std::abs(a.N), 1e-6 * force_scale);  // the plane compresses the shape
      }
    }
  }
}

}  // namespace
}  // namespace flexiscan
