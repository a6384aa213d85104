#include "mechanics/concrete_integrals.h"

#include <cmath>

#include "mechanics/geometry.h"

namespace flexiscan {

namespace {

// The stress zones of one strain plane and the line x = o·y + r of the current edge.
struct EdgeTerms {
  double k;  // 0.85 fc, the plateau stress
  double t;  // yc, the fibre at EpsC2
  double L;  // DistC2
  double n;  // ExpN
  double o, r;
  double a() const { return o * t + r; }  // x of the edge at yc
  double b() const { return o * L; }
  double U(double g) const { return (t - g) / L; }
  // u^(n+1), vanishing at and above yc.
  double W(double u) const { return u > 0 ? std::exp((n + 1) * std::log(u)) : 0; }
};

// The two first moments, integrated together because they share every power of u.
struct Moments {
  double x = 0, y = 0;  // ∬ y σ dA and ∬ x σ dA
  Moments operator+(Moments other) const { return {x + other.x, y + other.y}; }
  Moments operator-(Moments other) const { return {x - other.x, y - other.y}; }
};

// Antiderivatives in y of x·σ (force) and of x·y·σ and x²/2·σ (moments): R in the
// rectangular zone, P in the parabolic one.
struct ForceTerms {
  using Value = double;
  static double R(const EdgeTerms& e, double g) { return e.k * (e.o * g * g / 2 + e.r * g); }
  static double P(const EdgeTerms& e, double g) {
    const double u = e.U(g);
    return R(e, g) + e.k * e.L * e.W(u) * (e.a() / (e.n + 1) - e.b() * u / (e.n + 2));
  }
};

struct MomentXTerms {
  static double R(const EdgeTerms& e, double g) {
    return e.k * (e.o * g * g * g / 3 + e.r * g * g / 2);
  }
  static double P(const EdgeTerms& e, double g, double u, double w) {
    const double a = e.a(), b = e.b();
    return R(e, g) + e.k * e.L * w *
                         (a * e.t / (e.n + 1) - (a * e.L + b * e.t) * u / (e.n + 2) +
                          b * e.L * u * u / (e.n + 3));
  }
};

struct MomentYTerms {
  static double R(const EdgeTerms& e, double g) {
    return e.k * (e.o * e.o * g * g * g / 3 + e.o * e.r * g * g + e.r * e.r * g) / 2;
  }
  static double P(const EdgeTerms& e, double g, double u, double w) {
    const double a = e.a(), b = e.b();
    return R(e, g) + e.k * (e.L / 2) * w *
                         (a * a / (e.n + 1) - 2 * a * b * u / (e.n + 2) +
                          b * b * u * u / (e.n + 3));
  }
};

struct MomentTerms {
  using Value = Moments;
  static Moments R(const EdgeTerms& e, double g) {
    return {MomentXTerms::R(e, g), MomentYTerms::R(e, g)};
  }
  static Moments P(const EdgeTerms& e, double g) {
    const double u = e.U(g), w = e.W(u);
    return {MomentXTerms::P(e, g, u, w), MomentYTerms::P(e, g, u, w)};
  }
};

// Whether an edge from y1 to y2 reaches above the neutral line yn at all.
bool ReachesCompression(double y1, double y2, double yn) {
  return y1 < y2 ? y2 > yn : y1 > yn;
}

// The pieces of one edge from y1 to y2 that lie in the compressed zones.
template <class Terms>
typename Terms::Value EdgeContribution(const EdgeTerms& e, double y1, double y2, double yn) {
  using Value = typename Terms::Value;
  const double yc = e.t;
  auto P = [&e](double g) { return Terms::P(e, g); };
  auto R = [&e](double g) { return Terms::R(e, g); };
  if (y1 < y2) {  // upward
    if (y1 < yn && yn < y2) return y2 <= yc ? P(y2) - P(yn) : P(yc) - P(yn) + R(y2) - R(yc);
    if (yn <= y1 && y1 < yc) return y2 <= yc ? P(y2) - P(y1) : P(yc) - P(y1) + R(y2) - R(yc);
    if (y1 >= yc) return R(y2) - R(y1);
    return Value{};
  }
  // downward
  if (yn < y1 && y1 <= yc) return y2 > yn ? P(y2) - P(y1) : P(yn) - P(y1);
  if (y1 > yc) {
    if (y2 >= yc) return R(y2) - R(y1);
    if (y2 >= yn) return P(y2) - P(yc) + R(yc) - R(y1);
    return P(yn) - P(yc) + R(yc) - R(y1);
  }
  return Value{};
}

template <class Terms>
typename Terms::Value Integrate(const std::vector<Tcoord>& polygon, double Fcd, double XLN,
                                double DistC2, double ExpN) {
  const double ymax = ExtremosY(polygon).max;
  const double yn = ymax - XLN;
  EdgeTerms e{0.85 * Fcd, yn + DistC2, DistC2, ExpN, 0, 0};
  typename Terms::Value sum{};
  for (size_t i = 0; i + 1 < polygon.size(); ++i) {
    const double x1 = polygon[i].x, y1 = polygon[i].y;
    const double x2 = polygon[i + 1].x, y2 = polygon[i + 1].y;
    if (std::abs(y1 - y2) <= 1e-6) continue;  // a horizontal edge adds nothing in y
    if (!ReachesCompression(y1, y2, yn)) continue;
    e.o = (x1 - x2) / (y1 - y2);
    e.r = (y1 * x2 - y2 * x1) / (y1 - y2);
    sum = sum + EdgeContribution<Terms>(e, y1, y2, yn);
  }
  return sum;
}

}  // namespace

double IntegraN(const std::vector<Tcoord>& polygon, double Fcd, double XLN, double DistC2,
                double ExpN) {
  return Integrate<ForceTerms>(polygon, Fcd, XLN, DistC2, ExpN);
}

ConcreteMoments IntegraMxMy(const std::vector<Tcoord>& polygon, double Fcd, double XLN,
                            double DistC2, double ExpN) {
  const Moments m = Integrate<MomentTerms>(polygon, Fcd, XLN, DistC2, ExpN);
  return {m.x, m.y};
}

double IntegraMx(const std::vector<Tcoord>& polygon, double Fcd, double XLN, double DistC2,
                 double ExpN) {
  return IntegraMxMy(polygon, Fcd, XLN, DistC2, ExpN).Mx;
}

double IntegraMy(const std::vector<Tcoord>& polygon, double Fcd, double XLN, double DistC2,
                 double ExpN) {
  return IntegraMxMy(polygon, Fcd, XLN, DistC2, ExpN).My;
}

}  // namespace flexiscan
