#include "mechanics/concrete_integrals.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace flexiscan {

namespace {

// Green's theorem turns ∬ f(y) σ dA into ∮ F(x, y) σ dy over the edges, with F = x for the
// force, x·y for the moment about x and x²/2 for the moment about y. On each piece of an edge
// that lies in one stress zone, with y = a + s·h (s from 0 to 1) and x linear in s, F is a
// quadratic q(s) and the stress is k·(1 − u^n), where u = (yc − y)/DistC2 falls linearly from
// u0 to u0 − t over the piece; so every integral is k·h·Σ q_j·f_j with the stress moments
// f_j = ∫ s^j (1 − u^n) ds.
//
// Writing the pieces in these local terms, rather than as antiderivatives about the far
// fibre yc, keeps them exact when the plane is nearly uniform: its zones then reach some
// 1e7 cm away and the antiderivatives would be huge numbers that cancel.

double Power(double base, double exponent) {
  return base > 0 ? std::exp(exponent * std::log(base)) : 0;
}

// ∫ s^j (1 − δ s)^n ds over [0, 1], j = 0, 1, 2, for 0 ≤ δ ≤ 1; for a whole n, ∫ s^j u^n ds
// itself.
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

// ∫ s^j (u0 − t s)^n ds over [0, 1], j = 0, 1, 2, for a whole n: the binomial expansion,
// term by term, with products alone. As 0 < t ≤ u0, for n ≤ 2 its alternating terms stay
// within a factor 15 of the result.
template <int n>
PowerMoments IntegrateWholePowers(double u0, double t) {
  std::array<double, n + 1> u0_powers{1};
  for (int k = 1; k <= n; ++k) u0_powers[k] = u0_powers[k - 1] * u0;
  PowerMoments m;
  double term = 1;  // C(n, k)·(−t)^k
  for (int k = 0; k <= n; ++k) {
    const double c = term * u0_powers[n - k];
    m.j0 += c * kReciprocals[k + 1];
    m.j1 += c * kReciprocals[k + 2];
    m.j2 += c * kReciprocals[k + 3];
    term *= -t * (n - k) * kReciprocals[k + 1];
  }
  return m;
}

// f_j = ∫ s^j (1 − u^n) ds over [0, 1], j = 0, 1, 2: the shape of the stress over a piece.
struct StressMoments {
  double f0, f1, f2;
};

// The plateau, where u^n counts as 0.
constexpr StressMoments kPlateau{1, 0.5, 1.0 / 3};

// f_j from the moments of u^n, which are w times `m`: the plateau less the parabola's drop.
StressMoments Below(const PowerMoments& m, double w) {
  return {kPlateau.f0 - w * m.j0, kPlateau.f1 - w * m.j1, kPlateau.f2 - w * m.j2};
}

// The parabola of one plane. The laws' exponents are 2 up to C50 and 1 in the cracked
// elastic law: for these u^n is a product; any other n goes through exp and ln.
class Parabola {
 public:
  Parabola(double n, double dist_c2)
      : n_(n),
        dist_c2_(dist_c2),
        inverse_dist_c2_(1 / dist_c2),
        whole_n_(n == 1 || n == 2 ? static_cast<int>(n) : 0) {}

  // Over a piece of height h whose lower end lies `depth` below yc (0 < h ≤ depth).
  StressMoments Over(double depth, double h) const {
    const double u0 = depth * inverse_dist_c2_, t = h * inverse_dist_c2_;
    switch (whole_n_) {
      case 1:
        return Below(IntegrateWholePowers<1>(u0, t), 1);
      case 2:
        return Below(IntegrateWholePowers<2>(u0, t), 1);
      default:  // with u = u0·(1 − δ s)
        return Below(IntegratePowers(h / depth, n_), Power(depth / dist_c2_, n_));
    }
  }

 private:
  double n_, dist_c2_, inverse_dist_c2_;
  int whole_n_;  // n when it is 1 or 2, else 0
};

// q(s) = q0 + q1·s + q2·s².
struct Quadratic {
  double q0, q1, q2;
};

// ∫ q(s)·(1 − u^n) ds over [0, 1].
double Weighted(const Quadratic& q, const StressMoments& f) {
  return q.q0 * f.f0 + q.q1 * f.f1 + q.q2 * f.f2;
}

// A point of an edge.
struct Point {
  double x, y;
};

// One piece of an edge, from ordinate a to a + h, where x runs from xa to xa + dx.
struct Piece {
  double a, h, xa, dx;
};

Piece Between(const Point& from, const Point& to) {
  return {from.y, to.y - from.y, from.x, to.x - from.x};
}

struct ForceIntegrand {
  using Value = double;
  static double Of(const Piece& p, const StressMoments& f) { return Weighted({p.xa, p.dx, 0}, f); }
};

// The two first moments, integrated together because they share every power of u.
struct Moments {
  double x = 0, y = 0;  // ∬ y σ dA and ∬ x σ dA
  Moments operator+(Moments other) const { return {x + other.x, y + other.y}; }
  Moments operator*(double f) const { return {x * f, y * f}; }
};

struct MomentIntegrand {
  using Value = Moments;
  static Moments Of(const Piece& p, const StressMoments& f) {
    const Quadratic xy{p.xa * p.a, p.xa * p.h + p.dx * p.a, p.dx * p.h};
    const Quadratic half_x2{p.xa * p.xa / 2, p.xa * p.dx, p.dx * p.dx / 2};
    return {Weighted(xy, f), Weighted(half_x2, f)};
  }
};

// The force and both moments together: each sum is the one its own pass would make.
struct ResultantIntegrand {
  struct Value {
    double n = 0;
    Moments m;
    Value operator+(const Value& other) const { return {n + other.n, m + other.m}; }
    Value operator*(double f) const { return {n * f, m * f}; }
  };
  static Value Of(const Piece& p, const StressMoments& f) {
    return {ForceIntegrand::Of(p, f), MomentIntegrand::Of(p, f)};
  }
};

// An edge from its lower end to its upper end.
struct RisingEdge {
  Point low, high;
  // The point of the edge at ordinate y, strictly between the ends.
  Point At(double y) const {
    return {low.x + (y - low.y) * (high.x - low.x) / (high.y - low.y), y};
  }
};

// The stress zones of one plane: nothing below yn, the parabola up to yc, the plateau above.
struct Zones {
  double yn, yc;
  Parabola parabola;
};

// ∮ F σ dy over the compressed part of a rising edge, without the factor 0.85 fc.
template <class Integrand>
typename Integrand::Value OverEdge(const RisingEdge& edge, const Zones& z) {
  using Value = typename Integrand::Value;
  // The compressed part of the edge, split where the parabola meets the plateau.
  const Point bottom = edge.low.y < z.yn ? edge.At(z.yn) : edge.low;
  const Point split = bottom.y >= z.yc ? bottom : edge.high.y <= z.yc ? edge.high : edge.At(z.yc);
  Value integral{};
  if (bottom.y < z.yc) {
    const Piece p = Between(bottom, split);
    integral = integral + Integrand::Of(p, z.parabola.Over(z.yc - bottom.y, p.h)) * p.h;
  }
  if (edge.high.y > z.yc) {
    const Piece p = Between(split, edge.high);
    integral = integral + Integrand::Of(p, kPlateau) * p.h;
  }
  return integral;
}

template <class Integrand>
typename Integrand::Value Integrate(std::span<const Tcoord> polygon, const ConcreteLaw& law,
                                    const NeutralLine& line) {
  using Value = typename Integrand::Value;
  const double yn = line.YMax - line.XLN;
  const Zones zones{yn, yn + line.DistC2, Parabola(law.ExpN, line.DistC2)};
  Value sum{};
  for (size_t i = 0; i + 1 < polygon.size(); ++i) {
    const Point p{polygon[i].x, polygon[i].y}, q{polygon[i + 1].x, polygon[i + 1].y};
    if (std::max(p.y, q.y) <= yn) continue;     // wholly below the neutral line
    if (std::abs(p.y - q.y) <= 1e-6) continue;  // a horizontal edge adds nothing in y
    const bool rising = p.y < q.y;
    const Value integral = OverEdge<Integrand>(rising ? RisingEdge{p, q} : RisingEdge{q, p}, zones);
    // Green's theorem integrates in the direction of the edge.
    sum = sum + integral * (rising ? 1.0 : -1.0);
  }
  return sum * (0.85 * law.Fcd);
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
