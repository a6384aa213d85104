#include "mechanics/concrete_integrals.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace flexiscan {

namespace {

// Green's theorem turns ∬ f(y) σ dA into ∮ F(x, y) σ dy over the edges, with F = x for the
// force, x·y for the moment about x and x²/2 for the moment about y. On each piece of an edge
// that lies in one stress zone, with y = a + s·h (s from 0 to 1) and x linear in s, F is a
// quadratic q(s) and the stress is k·(1 − u^n) with u = u0·(1 − δ·s), so every integral is
// k·h·∫ q(s)·(1 − u0^n (1 − δ s)^n) ds.
//
// Writing the pieces in these local terms, rather than as antiderivatives about the far
// fibre yc, keeps them exact when the plane is nearly uniform: its zones then reach some
// 1e7 cm away and the antiderivatives would be huge numbers that cancel.

double Power(double base, double exponent) {
  return base > 0 ? std::exp(exponent * std::log(base)) : 0;
}

// ∫ s^j (1 − δ s)^n ds over [0, 1], j = 0, 1, 2, for 0 ≤ δ ≤ 1.
struct PowerMoments {
  double j0 = 0, j1 = 0, j2 = 0;
};

// Below this δ the closed form would lose digits (it divides by δ³); the binomial series
// then converges fast.
constexpr double kSeriesLimit = 0.1;

// 1/k for the terms of the series, which needs far fewer than this many.
constexpr int kSeriesTerms = 64;
constexpr std::array<double, kSeriesTerms + 3> kReciprocals = [] {
  std::array<double, kSeriesTerms + 3> r{};
  for (int k = 1; k < kSeriesTerms + 3; ++k) r[k] = 1.0 / k;
  return r;
}();

PowerMoments IntegratePowers(double delta, double n) {
  PowerMoments m;
  if (delta < kSeriesLimit) {
    double term = 1;  // C(n, k)·(−δ)^k
    for (int k = 0; k < kSeriesTerms && term != 0; ++k) {
      m.j0 += term * kReciprocals[k + 1];
      m.j1 += term * kReciprocals[k + 2];
      m.j2 += term * kReciprocals[k + 3];
      term *= -(n - k) * kReciprocals[k + 1] * delta;
      if (std::abs(term) < 1e-18) break;
    }
    return m;
  }
  // With v = 1 − δ s: ∫ (1 − v)^j v^n dv over [1 − δ, 1], divided by δ^(j+1).
  const double v = 1 - delta, inverse = 1 / delta;
  const double v1 = Power(v, n + 1), v2 = v1 * v, v3 = v2 * v;
  const double e1 = (1 - v1) / (n + 1), e2 = (1 - v2) / (n + 2), e3 = (1 - v3) / (n + 3);
  m.j0 = e1 * inverse;
  m.j1 = (e1 - e2) * inverse * inverse;
  m.j2 = (e1 - 2 * e2 + e3) * inverse * inverse * inverse;
  return m;
}

// q(s) = q0 + q1·s + q2·s².
struct Quadratic {
  double q0, q1, q2;
};

// ∫ q(s)·(1 − w (1 − δ s)^n) ds over [0, 1], with the power moments of δ; w = 0 in the
// rectangular zone.
double Weighted(const Quadratic& q, const PowerMoments& powers, double w) {
  return q.q0 * (1 - w * powers.j0) + q.q1 * (0.5 - w * powers.j1) +
         q.q2 * (1.0 / 3 - w * powers.j2);
}

// One piece of an edge, from ordinate a to a + h, where x runs from xa to xa + dx.
struct Piece {
  double a, h, xa, dx;
};

struct ForceIntegrand {
  using Value = double;
  static double Of(const Piece& p, const PowerMoments& powers, double w) {
    return Weighted({p.xa, p.dx, 0}, powers, w);
  }
};

// The two first moments, integrated together because they share every power of u.
struct Moments {
  double x = 0, y = 0;  // ∬ y σ dA and ∬ x σ dA
  Moments operator+(Moments other) const { return {x + other.x, y + other.y}; }
  Moments operator*(double f) const { return {x * f, y * f}; }
};

struct MomentIntegrand {
  using Value = Moments;
  static Moments Of(const Piece& p, const PowerMoments& powers, double w) {
    const Quadratic xy{p.xa * p.a, p.xa * p.h + p.dx * p.a, p.dx * p.h};
    const Quadratic half_x2{p.xa * p.xa / 2, p.xa * p.dx, p.dx * p.dx / 2};
    return {Weighted(xy, powers, w), Weighted(half_x2, powers, w)};
  }
};

// The stress zones of one plane: nothing below yn, the parabola up to yc, the plateau above.
struct Zones {
  double k;   // 0.85 fc
  double yn;  // neutral line
  double yc;  // fibre at EpsC2
  double n;   // ExpN
};

// The force and both moments together: each sum is the one its own pass would make.
struct ResultantIntegrand {
  struct Value {
    double n = 0;
    Moments m;
    Value operator+(const Value& other) const { return {n + other.n, m + other.m}; }
    Value operator*(double f) const { return {n * f, m * f}; }
  };
  static Value Of(const Piece& p, const PowerMoments& powers, double w) {
    return {ForceIntegrand::Of(p, powers, w), MomentIntegrand::Of(p, powers, w)};
  }
};

template <class Integrand>
typename Integrand::Value Integrate(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                                    const NeutralLine& line) {
  using Value = typename Integrand::Value;
  const double ymax = line.YMax, DistC2 = line.DistC2;
  const Zones z{0.85 * law.Fcd, ymax - line.XLN, ymax - line.XLN + DistC2, law.ExpN};
  Value sum{};
  for (size_t i = 0; i + 1 < polygon.size(); ++i) {
    const double x1 = polygon[i].x, y1 = polygon[i].y;
    const double x2 = polygon[i + 1].x, y2 = polygon[i + 1].y;
    if (std::abs(y1 - y2) <= 1e-6) continue;  // a horizontal edge adds nothing in y
    // The compressed part of the edge, from its lower end (or yn) to its upper end.
    const double low = std::max(std::min(y1, y2), z.yn), high = std::max(y1, y2);
    if (high <= low) continue;
    const double o = (x1 - x2) / (y1 - y2), r = (y1 * x2 - y2 * x1) / (y1 - y2);
    auto piece = [o, r](double a, double b) { return Piece{a, b - a, o * a + r, o * (b - a)}; };
    Value edge{};
    if (low < z.yc) {  // parabolic zone
      const double top = std::min(high, z.yc);
      const Piece p = piece(low, top);
      const double w = Power((z.yc - low) / DistC2, z.n);
      edge = edge + Integrand::Of(p, IntegratePowers(p.h / (z.yc - low), z.n), w) * p.h;
    }
    if (high > z.yc) {  // rectangular zone
      const Piece p = piece(std::max(low, z.yc), high);
      edge = edge + Integrand::Of(p, PowerMoments{}, 0) * p.h;
    }
    // Green's theorem integrates in the direction of the edge.
    sum = sum + edge * (y1 < y2 ? z.k : -z.k);
  }
  return sum;
}

}  // namespace

double IntegraN(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                const NeutralLine& line) {
  return Integrate<ForceIntegrand>(polygon, law, line);
}

ConcreteMoments IntegraMxMy(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                            const NeutralLine& line) {
  const Moments m = Integrate<MomentIntegrand>(polygon, law, line);
  return {m.x, m.y};
}

ConcreteResultants IntegraNMxMy(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                                const NeutralLine& line) {
  const ResultantIntegrand::Value v = Integrate<ResultantIntegrand>(polygon, law, line);
  return {v.n, v.m.x, v.m.y};
}

double IntegraMx(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                 const NeutralLine& line) {
  return IntegraMxMy(polygon, law, line).Mx;
}

double IntegraMy(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                 const NeutralLine& line) {
  return IntegraMxMy(polygon, law, line).My;
}

}  // namespace flexiscan
