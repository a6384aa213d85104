#include "analysis/service.h"

#include <cmath>
#include <optional>

#include "analysis/service_refinement.h"
#include "geometry/geometry.h"
#include "mechanics/resultantes.h"

namespace flexiscan {

namespace {

using Vector3 = std::array<double, 3>;

constexpr double kDamping = 0.5;
constexpr double kSnapToZero = 1e-5;  // per mille per cm
// |D| can never exceed the product of the column norms; a ratio this small is rounding
// noise of columns that are dependent in exact arithmetic.
constexpr double kSingularRatio = 1e-10;

// Height of the centroidal polygon turned by `angle`.
double TurnedHeight(ServiceSection& c, double angle) {
  c.Turn(angle);
  return c.t.Altura;
}

Vector3 EvaluateTrial(ServiceSection& c, double angle, double eps1, double eps2) {
  c.Turn(angle);
  return ForcesOf(c.Evaluate(eps1, eps2));
}

Forces3 EvaluatePlane(ServiceSection& c, const StrainPlane& plane) {
  return EvaluateTrial(c, plane.Angulo, plane.Eps1, plane.Eps2);
}

// Signed cofactor of element (i, j) of a 3×3 matrix (the cyclic form carries the sign).
double Cofactor(const Matrix3& a, int i, int j) {
  const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
  return a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
}

double ColumnNorm(const Matrix3& a, int j) {
  return std::sqrt(a[0][j] * a[0][j] + a[1][j] * a[1][j] + a[2][j] * a[2][j]);
}

// The inverse by cofactors, or nothing when the matrix is singular to rounding.
std::optional<Matrix3> InverseByCofactors(const Matrix3& a) {
  const double D = a[0][0] * Cofactor(a, 0, 0) + a[1][0] * Cofactor(a, 1, 0) +
                   a[2][0] * Cofactor(a, 2, 0);
  const double scale = ColumnNorm(a, 0) * ColumnNorm(a, 1) * ColumnNorm(a, 2);
  if (!(std::abs(D) > kSingularRatio * scale) || !std::isfinite(D)) return std::nullopt;
  Matrix3 K;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) K[i][j] = Cofactor(a, j, i) / D;
  return K;
}

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

const char* SearchFailureText(SearchOutcome outcome) {
  switch (outcome) {
    case SearchOutcome::Converged:
      break;
    case SearchOutcome::SingularMatrix:
      return kSingularMatrix;
    case SearchOutcome::Unreachable:
      return kNoPlaneCarries;
    case SearchOutcome::StepCap:
    case SearchOutcome::Stalled:
      return kSearchStuck;
  }
  return nullptr;
}

double AngleOfGradient(double a, double b) {
  const double atan_degrees = b != 0 ? std::atan(a / b) * 180 / kFullPi : 0;
  double angle = 0;
  // The rules overlap at small components; a later rule overrides an earlier one.
  if (b < 0 && a > 0) angle = atan_degrees + 180;
  if (b < 0 && a < 0) angle = atan_degrees + 180;
  if (b < 0 && a == 0) angle = 180;
  if (b > 0 && a > 0) angle = atan_degrees;
  if (b > 0 && a < 0) angle = atan_degrees + 360;
  if (b > 0 && std::abs(a) <= kSnapToZero) angle = 0;
  if (std::abs(b) <= kSnapToZero && a > 0) angle = 90;
  if (std::abs(b) <= kSnapToZero && a < 0) angle = 270;
  if (std::abs(b) <= kSnapToZero && std::abs(a) <= kSnapToZero) angle = 0;
  return angle;
}

namespace {

// The chord iteration of the difference matrix, run until its increments are small, its step
// budget is spent or an iterate loses its numeric value. Returns the best plane it met.
struct ChordStage {
  int steps = 0;
  bool stopped = false;  // the increments met the stop criterion
  StrainPlane last, best;
  Forces3 last_forces{}, best_forces{};
  double best_merit = INFINITY;
};

// Starts from the base plane and its forces `base`.
ChordStage RunChordStage(ServiceSection& c, double EpsErroELS, const ServiceSearch& search,
                         const Matrix3& K, const Forces3& base, const Forces3& targets,
                         const ForceTolerance& tol, int budget) {
  ChordStage stage;
  double EpsMedio = 0.1, DeltaEps90 = 0, DeltaEps0 = 0;
  stage.last = stage.best = {0, 0.1, 0.1};
  Forces3 forces = base;
  stage.last_forces = stage.best_forces = base;
  stage.best_merit = ResidualMerit(forces, targets, tol);
  Vector3 Incremento = {0.1, 0.2, 0.2};
  while (std::abs(Incremento[0] + Incremento[1] + Incremento[2]) >= EpsErroELS) {
    if (stage.steps == budget) return stage;
    const Vector3 r = {forces[0] - targets[0], forces[1] - targets[1], forces[2] - targets[2]};
    ++stage.steps;
    // 0.5 × Kᵀ r: each increment is the residual times a column of the inverse.
    for (int j = 0; j < 3; ++j)
      Incremento[j] = kDamping * (K[0][j] * r[0] + K[1][j] * r[1] + K[2][j] * r[2]);
    EpsMedio -= Incremento[0];
    DeltaEps90 -= Incremento[1];
    DeltaEps0 -= Incremento[2];

    const double a = DeltaEps90 / search.Altura90;
    const double b = DeltaEps0 / search.Altura0;
    const double kappa = std::sqrt(a * a + b * b);
    if (!AllFinite({EpsMedio, a, b, kappa})) return stage;
    c.Turn(AngleOfGradient(a, b));
    const double delta = kappa * c.t.Altura;
    const double eps1 = EpsMedio + delta / 2, eps2 = EpsMedio - delta / 2;
    if (!AllFinite({delta, eps1, eps2, eps1 - eps2})) return stage;
    const PlaneResult plane = c.Evaluate(eps1, eps2);
    forces = ForcesOf(plane);
    if (!AllFinite({forces[0], forces[1], forces[2]})) return stage;
    stage.last = {c.t.Angulo, plane.Eps1, plane.Eps2};
    stage.last_forces = forces;
    const double merit = ResidualMerit(forces, targets, tol);
    if (merit < stage.best_merit) {
      stage.best_merit = merit;
      stage.best = stage.last;
      stage.best_forces = forces;
    }
  }
  stage.stopped = true;
  return stage;
}

// Steps the chord iteration may take before the Newton stage takes over: a well-behaved
// search stops long before.
constexpr int kChordBudget = 2000;

}  // namespace

ServiceSearch EquilibrioELS(const SectionModel& m, double NAlvo, double MxxAlvo, double MyyAlvo) {
  ServiceSearch search;
  ServiceSection c(m);
  search.Altura0 = TurnedHeight(c, 0);
  search.Altura90 = TurnedHeight(c, 90);

  // Forward differences about the base plane: mean strain up by 0.1, then a strain
  // difference of 0.2 across the section turned by 90° and by 0°.
  const Vector3 F1 = EvaluateTrial(c, 0, 0.1, 0.1);
  const Vector3 F2 = EvaluateTrial(c, 0, 0.2, 0.2);
  const Vector3 F3 = EvaluateTrial(c, 90, 0.2, 0);
  const Vector3 F4 = EvaluateTrial(c, 0, 0.2, 0);
  Matrix3& J = search.Jacobiana;
  for (int i = 0; i < 3; ++i) {
    J[i][0] = (F2[i] - F1[i]) / 0.1;
    J[i][1] = (F3[i] - F1[i]) / 0.2;
    J[i][2] = (F4[i] - F1[i]) / 0.2;
  }

  const std::optional<Matrix3> inverse = InverseByCofactors(J);
  if (!inverse) {
    search.outcome = SearchOutcome::SingularMatrix;
    return search;
  }

  const Forces3 targets = {NAlvo, MxxAlvo, MyyAlvo};
  const ForceTolerance tol = ServiceTolerance(m.Nmax, search.Altura0, search.Altura90);
  // The chord steps start from the base plane's forces.
  const ChordStage chord = RunChordStage(c, m.EpsErroELS, search, *inverse, F1, targets, tol,
                                         std::min(kChordBudget, kServiceStepCap));
  search.Iteracoes = chord.steps;

  // A stop of the chord iteration is a success only when its plane carries the targets;
  // otherwise the Newton stage goes on from the best plane met, within the same step cap.
  StrainPlane plane = chord.stopped ? chord.last : chord.best;
  Forces3 forces = chord.stopped ? chord.last_forces : chord.best_forces;
  bool carried = chord.stopped && CarriesTargets(forces, targets, tol);
  if (!carried && chord.best_merit < ResidualMerit(forces, targets, tol)) plane = chord.best;
  if (!carried && search.Iteracoes < kServiceStepCap) {
    const Refinement newton = RefineServiceField(c, targets, tol, FieldOfPlane(c, plane),
                                                 kServiceStepCap - search.Iteracoes);
    search.Iteracoes += newton.evaluations;
    plane = PlaneOfField(c, newton.field);
    forces = EvaluatePlane(c, plane);
    // The unstrained section is where concrete changes law, so steps converge slowly
    // towards it: it is tried as it is (without tendons it carries the zero target).
    const StrainPlane unstrained = {0, 0, 0};
    const Forces3 unstrained_forces = EvaluatePlane(c, unstrained);
    if (ResidualMerit(unstrained_forces, targets, tol) <= ResidualMerit(forces, targets, tol)) {
      plane = unstrained;
      forces = unstrained_forces;
    }
    carried = CarriesTargets(forces, targets, tol);
  }

  if (carried && search.Iteracoes < kServiceStepCap)
    search.outcome = SearchOutcome::Converged;
  else if (ProvenUnreachable(m, targets, tol))
    search.outcome = SearchOutcome::Unreachable;
  else
    search.outcome = search.Iteracoes >= kServiceStepCap ? SearchOutcome::StepCap
                                                         : SearchOutcome::Stalled;
  if (search.outcome == SearchOutcome::StepCap) search.Iteracoes = kServiceStepCap;

  // The plane reported, with its strains as the evaluation cleaned them.
  c.Turn(plane.Angulo);
  const PlaneResult reported = c.Evaluate(plane.Eps1, plane.Eps2);
  search.Angulo = c.t.Angulo;
  search.Eps1 = reported.Eps1;
  search.Eps2 = reported.Eps2;
  search.Curvatura = (reported.Eps1 - reported.Eps2) / c.t.Altura / 10;
  return search;
}

}  // namespace flexiscan
