#include "analysis/service_refinement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/geometry.h"
#include "mechanics/resultantes.h"

namespace flexiscan {

namespace {

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

constexpr double kRelativeTolerance = 1e-4;
// Forward-difference steps of the scaled unknowns, in per mille: the first far above the
// rounding of forces of a few thousand kN and far below the strains of service. Where a bar
// yields or a tendon leaves its elastic branch the forces have a kink, and a tangent taken at
// the kink may show no way down; the longer steps are secants across it.
constexpr std::array<double, 3> kDifferenceSteps = {1e-6, 1e-4, 1e-2};
// Once within the tolerance the steps go on to this fraction of it, so that the plane
// reported does not depend on where the tolerance happened to be met (a zero target gets
// the zero plane, not a plane of strains of a few hundredths of a per mille).
constexpr double kPolish = 1e-6;
// Strain differences across the section below this are no curvature (the evaluation cuts
// strains of this size to zero anyway).
constexpr double kNoCurvature = 1e-9;

double LargestComponent(const std::array<double, 3>& v) {
  return std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])});
}

// The residual in units of the tolerance: every component within [-1, 1] means carried.
Vector3 ScaledResidual(const Forces3& forces, const Forces3& targets, const ForceTolerance& tol) {
  return {(forces[0] - targets[0]) / tol.force, (forces[1] - targets[1]) / tol.moment,
          (forces[2] - targets[2]) / tol.moment};
}


bool AllFinite(const Vector3& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The unknowns scaled so that all three are strains (per mille): the gradient components
// times the reference height.
Vector3 Unknowns(const StrainField& f, double height) { return {f.e0, f.gx * height, f.gy * height}; }
StrainField FieldOf(const Vector3& x, double height) { return {x[0], x[1] / height, x[2] / height}; }

double Determinant(const Matrix3& a) {
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
         a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// Cramer's rule; the damped normal matrix is symmetric positive definite.
Vector3 Solve(const Matrix3& a, const Vector3& b) {
  const double det = Determinant(a);
  Vector3 x{};
  for (int j = 0; j < 3; ++j) {
    Matrix3 aj = a;
    for (int i = 0; i < 3; ++i) aj[i][j] = b[i];
    x[j] = Determinant(aj) / det;
  }
  return x;
}

// The area and first moment about y' = t of the part of the polygon above that line, with
// the polygon turned by `angle_rad` (y' = x sin + y cos). One half-plane clip of the ring.
struct ClippedMoment {
  double area = 0, moment = 0;
};

ClippedMoment AboveLine(const std::vector<Tcoord>& polygon, double s, double c, double t) {
  std::vector<std::array<double, 2>> ring;  // (x', y' - t)
  const size_t n = polygon.size() - 1;     // the closing copy is left out
  auto turned = [&](size_t i) -> std::array<double, 2> {
    const Tcoord& p = polygon[i % n];
    return {p.x * c - p.y * s, p.x * s + p.y * c - t};
  };
  for (size_t i = 0; i < n; ++i) {
    const auto a = turned(i), b = turned(i + 1);
    if (a[1] >= 0) ring.push_back(a);
    if ((a[1] >= 0) != (b[1] >= 0)) {
      const double u = a[1] / (a[1] - b[1]);
      ring.push_back({a[0] + u * (b[0] - a[0]), 0});
    }
  }
  ClippedMoment out;
  for (size_t i = 0; i < ring.size(); ++i) {
    const auto& p = ring[i];
    const auto& q = ring[(i + 1) % ring.size()];
    const double cross = p[0] * q[1] - q[0] * p[1];
    out.area += cross / 2;
    out.moment += cross * (p[1] + q[1]) / 6;
  }
  return out;
}

// The forces are the gradient of a convex potential of the field: with eps = e0 + gx x +
// gy y and stress laws that never decrease, (N, Myy, Mxx) = grad of Int W(eps) dA, W' = stress.
// So a target is carried where Psi(x) = potential - targets . x is least, and along any line
// the derivative of Psi never decreases: a line search is a bracketed root of a monotone
// function. In the scaled unknowns the gradient of Psi is the scaled residual with its two
// moment components swapped (times the force tolerance, which does not change directions).
Vector3 PotentialOrder(const Vector3& r) { return {r[0], r[2], r[1]}; }
Matrix3 PotentialOrder(const Matrix3& J) { return {J[0], J[2], J[1]}; }

Matrix3 SymmetricPart(const Matrix3& a) {
  Matrix3 s{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s[i][j] = (a[i][j] + a[j][i]) / 2;
  return s;
}

double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Newton's direction on the potential, regularised so that a singular Hessian (yielded bars
// and cracked concrete carry no extra force) still gives a direction down; the plain
// gradient direction, scaled by the diagonal, when even that fails.
Vector3 DescentDirection(const Matrix3& hessian, const Vector3& g) {
  double largest = 0;
  for (int i = 0; i < 3; ++i) largest = std::max(largest, std::abs(hessian[i][i]));
  const double floor = largest > 0 && std::isfinite(largest) ? 1e-10 * largest : 1;
  Matrix3 regular = hessian;
  for (int i = 0; i < 3; ++i) regular[i][i] += floor;
  Vector3 d = Solve(regular, {-g[0], -g[1], -g[2]});
  if (AllFinite(d) && Dot(d, g) < 0) return d;
  for (int i = 0; i < 3; ++i) d[i] = -g[i] / std::max(std::abs(hessian[i][i]), floor);
  return d;
}

// The step s > 0 along `d` where the derivative of Psi, (gradient at x + s d) . d, changes
// sign: doubled until it does, then false position (Illinois) until the derivative has fallen
// to a tenth of its value at x. A step whose forces have no value counts as beyond the root.
template <typename Residual, typename BudgetLeft>
double LineMinimum(const Vector3& x, const Vector3& d, const Vector3& g0, Residual residual_at,
                   BudgetLeft budget_left) {
  const double slope0 = Dot(g0, d);
  if (!(slope0 < 0)) return 0;
  auto slope_at = [&](double s) {
    const Vector3 r = residual_at({x[0] + s * d[0], x[1] + s * d[1], x[2] + s * d[2]});
    return AllFinite(r) ? Dot(PotentialOrder(r), d) : INFINITY;
  };
  double lo = 0, slope_lo = slope0, hi = 1, slope_hi = slope_at(1);
  for (int i = 0; slope_hi < 0 && i < 60 && budget_left(); ++i) {
    lo = hi;
    slope_lo = slope_hi;
    hi *= 2;
    slope_hi = slope_at(hi);
  }
  if (slope_hi < 0) return hi;  // still going down: take the longest step tried
  if (std::abs(slope_hi) <= 0.1 * std::abs(slope0)) return hi;
  double s = lo;
  int replaced = 0;  // Illinois: -1 or +1, the end replaced last; the other, kept twice, is halved
  for (int i = 0; i < 40 && budget_left(); ++i) {
    s = std::isfinite(slope_hi) ? lo + (hi - lo) * slope_lo / (slope_lo - slope_hi)
                                : (lo + hi) / 2;
    if (!(s > lo && s < hi)) s = (lo + hi) / 2;
    const double slope = slope_at(s);
    if (std::abs(slope) <= 0.1 * std::abs(slope0)) return s;
    if (slope < 0) {
      lo = s;
      slope_lo = slope;
      if (replaced == -1) slope_hi /= 2;
      replaced = -1;
    } else {
      hi = s;
      slope_hi = slope;
      if (replaced == 1) slope_lo /= 2;
      replaced = 1;
    }
  }
  return lo > 0 ? lo : s;
}

}  // namespace

ForceTolerance ServiceTolerance(double Nmax, double Altura0, double Altura90) {
  const double force = kRelativeTolerance * std::abs(Nmax);
  return {force, force * std::max(Altura0, Altura90)};
}

double ResidualMerit(const Forces3& forces, const Forces3& targets, const ForceTolerance& tol) {
  const Vector3 r = ScaledResidual(forces, targets, tol);
  const double merit = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  return std::isfinite(merit) ? merit : INFINITY;
}

bool CarriesTargets(const Forces3& forces, const Forces3& targets, const ForceTolerance& tol) {
  return std::abs(forces[0] - targets[0]) <= tol.force &&
         std::abs(forces[1] - targets[1]) <= tol.moment &&
         std::abs(forces[2] - targets[2]) <= tol.moment;
}

StrainPlane PlaneOfField(ServiceSection& c, const StrainField& f) {
  const double kappa = std::hypot(f.gx, f.gy);
  if (kappa == 0) {
    c.Turn(0);
    return {0, f.e0, f.e0};
  }
  double angle = std::atan2(f.gx, f.gy) * 180 / kFullPi;
  if (angle < 0) angle += 360;
  if (angle >= 360) angle = 0;
  c.Turn(angle);
  if (kappa * c.t.Altura < kNoCurvature) {
    c.Turn(0);
    return {0, f.e0, f.e0};
  }
  return {angle, f.e0 + kappa * c.t.YMax, f.e0 + kappa * c.t.YMin};
}

StrainField FieldOfPlane(ServiceSection& c, const StrainPlane& p) {
  c.Turn(p.Angulo);
  const double kappa = (p.Eps1 - p.Eps2) / c.t.Altura;
  const double theta = p.Angulo * kFullPi / 180;
  return {p.Eps1 - kappa * c.t.YMax, kappa * std::sin(theta), kappa * std::cos(theta)};
}

Forces3 EvaluateField(ServiceSection& c, const StrainField& field) {
  const StrainPlane plane = PlaneOfField(c, field);
  return ForcesOf(c.Evaluate(plane.Eps1, plane.Eps2));
}

Refinement RefineServiceField(ServiceSection& c, const Forces3& targets, const ForceTolerance& tol,
                              const StrainField& start, int max_steps) {
  const double height = tol.moment / tol.force;
  Refinement out;
  auto residual_at = [&](const Vector3& x) {
    ++out.evaluations;
    const Vector3 r = ScaledResidual(EvaluateField(c, FieldOf(x, height)), targets, tol);
    return AllFinite(r) ? r : Vector3{INFINITY, INFINITY, INFINITY};
  };
  auto budget_left = [&] { return out.evaluations < max_steps; };
  Vector3 x = Unknowns(start, height);
  Vector3 r = residual_at(x);
  size_t difference = 0;  // index into kDifferenceSteps

  while (AllFinite(r) && budget_left() && LargestComponent(r) > kPolish) {
    // The tangent at the current field, by forward differences, as the Hessian of the
    // potential: symmetric in exact arithmetic, so its symmetric part is taken.
    const double h = kDifferenceSteps[difference];
    Matrix3 J{};
    for (int j = 0; j < 3 && budget_left(); ++j) {
      Vector3 xj = x;
      xj[j] += h;
      const Vector3 rj = residual_at(xj);
      for (int i = 0; i < 3; ++i) J[i][j] = (rj[i] - r[i]) / h;
    }
    const Matrix3 hessian = SymmetricPart(PotentialOrder(J));
    const Vector3 g = PotentialOrder(r);
    const Vector3 direction = DescentDirection(hessian, g);
    const double s = LineMinimum(x, direction, g, residual_at, budget_left);
    const Vector3 trial = {x[0] + s * direction[0], x[1] + s * direction[1],
                           x[2] + s * direction[2]};
    const Vector3 rt = s > 0 ? residual_at(trial) : r;
    const bool moved = s > 0 && AllFinite(rt) && trial != x;
    if (moved) {
      x = trial;
      r = rt;
      difference = 0;
    } else if (difference + 1 < kDifferenceSteps.size()) {
      ++difference;  // no way down along this tangent: try a secant across the kink
    } else {
      break;  // stalled
    }
  }
  out.field = FieldOf(x, height);
  return out;
}

bool ProvenUnreachable(const SectionModel& m, const Forces3& targets, const ForceTolerance& tol) {
  if (m.UsaArmAtiv || m.PolygCG.size() < 4) return false;
  const double concrete = 0.85 * m.Fcd;
  constexpr int kAngles = 72, kOffsets = 24;
  for (int k = 0; k < kAngles; ++k) {
    const double theta = 2 * kFullPi * k / kAngles;
    const double s = std::sin(theta), c = std::cos(theta);
    double low = INFINITY, high = -INFINITY;
    for (const Tcoord& p : m.PolygCG) {
      low = std::min(low, p.x * s + p.y * c);
      high = std::max(high, p.x * s + p.y * c);
    }
    const double height = high - low;
    const double moment = c * targets[1] + s * targets[2];  // about the turned axis
    // Offsets across the section, and far outside it where the bounds limit N alone.
    for (int j = -1; j <= kOffsets + 1; ++j) {
      const double t = j < 0               ? low - 100 * height
                       : j > kOffsets      ? high + 100 * height
                                           : low + height * j / kOffsets;
      const ClippedMoment above = AboveLine(m.PolygCG, s, c, t);
      double bound = concrete * above.moment;
      if (m.UsaArmPas)
        for (size_t i = 0; i < m.ArmPasCG.size(); ++i)
          bound += m.Fyd * std::abs(m.AsPas[i]) *
                   std::abs(m.ArmPasCG[i].x * s + m.ArmPasCG[i].y * c - t);
      const double slack = (std::abs(c) + std::abs(s)) * tol.moment + std::abs(t) * tol.force +
                           1e-9 * (std::abs(bound) + std::abs(moment) + std::abs(t * targets[0]));
      if (moment - t * targets[0] > bound + slack) return true;
    }
  }
  return false;
}

}  // namespace flexiscan
