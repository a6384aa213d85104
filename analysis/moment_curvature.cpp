#include "analysis/moment_curvature.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometry/geometry.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

void CutBelow(double& value, double limit) {
  if (std::abs(value) < limit) value = 0;
}

// The axial force of the plane held in the model, its neutral line already placed.
double ForceOfModelPlane(SectionModel& m, std::int64_t* force_evaluations) {
  if (force_evaluations) ++*force_evaluations;
  return AxialForce(m);
}

// A plane evaluated with its strains exactly as given: the limit planes are neither rounded
// nor cut.
LimitPlane EvaluatePlane(SectionModel& m, double eps1, double eps2,
                         std::int64_t* force_evaluations) {
  m.Eps1 = eps1;
  m.Eps2 = eps2;
  LocateNeutralLine(m);
  return {eps1, eps2, ForceOfModelPlane(m, force_evaluations)};
}

struct SearchResult {
  bool converged = false;
  double N = 0;  // force of the last plane evaluated
};

// The secant iteration of one step. Each pass proposes a bottom strain, evaluates its plane
// (the neutral line from the exact strains, the bars from the strains rounded to 8 digits)
// and stops once two successive bottom strains agree within EpsErroMomCurv. On convergence
// the model holds the plane to report.
SearchResult SearchPlane(SectionModel& m, double& DeltaEps, const StepLimitPlanes& planes,
                         const MomentCurvatureSettings& settings) {
  const LimitPlane& A = planes.tension;
  const LimitPlane& B = planes.compression;
  StrainBracket bracket{A.Eps2, B.Eps2};
  double b = B.Eps2, N = B.N;
  double b_prev = A.Eps2, N_prev = A.N;
  for (int pass = 0; pass < settings.max_iterations; ++pass) {
    b = SecantBottomStrain(b, N, b_prev, N_prev, m.Nd, bracket);
    if (b > m.EpsC2) b = m.EpsC2;
    // The previous iterate is the plane evaluated last, with its bottom strain as rounded.
    b_prev = m.Eps2;
    N_prev = N;
    m.Eps2 = b;
    m.Eps1 = b + DeltaEps;
    if (std::abs(b - b_prev) <= m.EpsErroMomCurv) m.Dominio = 2;
    LocateNeutralLine(m);
    m.Eps1 = RoundTo8(m.Eps1);
    m.Eps2 = RoundTo8(m.Eps2);
    CutBelow(m.Eps1, 1e-9);
    CutBelow(m.Eps2, 1e-9);
    CutBelow(DeltaEps, 1e-9);
    N = ForceOfModelPlane(m, settings.force_evaluations);
    bracket.Narrow(m.Eps2, N, m.Nd);
    // Two iterates at or below the tension plane carry no slope towards Nd: start again
    // from the compression plane.
    if (N_prev <= A.N && N <= A.N) {
      b_prev = B.Eps2;
      N_prev = B.N;
    }
    if (m.Dominio == 2) return {true, N};
  }
  return {false, N};
}

// The moments of the converged plane held in the model. At zero curvature the concrete
// carries a uniform stress whose moments are taken as zero.
MomentCurvaturePoint ReportPlane(SectionModel& m, double DeltaEps, double N) {
  SumTurnedMoments(m, /*with_concrete=*/DeltaEps != 0);
  TurnMomentsBack(m);
  if (std::abs(m.Mxx) < 1e-9) m.MxxRot = 0;
  if (std::abs(m.Myy) < 1e-9) m.MyyRot = 0;
  return {.DeltaEps = DeltaEps,
          .Curvatura = m.Curvatura,
          .Eps1 = m.Eps1,
          .Eps2 = m.Eps2,
          .N = N,
          .MxxRot = m.MxxRot,
          .MyyRot = m.MyyRot,
          .Mxx = m.Mxx,
          .Myy = m.Myy,
          .residual = std::abs(m.Myy) > 1e-9};
}

}  // namespace

void TurnForMomentCurvature(SectionModel& m) {
  Girar(m.Angulo, m.PolygCG, m.Polyg);
  if (m.UsaArmPas) Girar(m.Angulo, m.ArmPasCG, m.ArmPas);
  if (m.UsaArmAtiv) Girar(m.Angulo, m.ArmAtivCG, m.ArmAtiv);
  const YRange y = ExtremosY(m.Polyg);
  m.YMax = y.max;
  m.YMin = y.min;
  m.Altura = m.YMax - m.YMin;
}

StepLimitPlanes MomCurvLimitPlanes(SectionModel& m, double DeltaEps,
                                   std::int64_t* force_evaluations) {
  StepLimitPlanes planes;
  planes.tension = EvaluatePlane(m, m.EpsSu + DeltaEps, m.EpsSu, force_evaluations);
  double eps1 = m.EpsCu;  // crushing of the top fibre
  if (DeltaEps < m.EpsCu) {
    // Below the ultimate strain the plane turns about the fibre that stays at EpsC2.
    const double d_C = (m.EpsCu - m.EpsC2) / m.EpsCu * m.Altura;
    eps1 = d_C * DeltaEps / m.Altura + m.EpsC2;
  }
  planes.compression = EvaluatePlane(m, eps1, eps1 - DeltaEps, force_evaluations);
  return planes;
}

void StrainBracket::Narrow(double bottom_strain, double N, double Nd) {
  if (N < Nd) below = std::max(below, bottom_strain);
  if (N > Nd) above = std::min(above, bottom_strain);
}

double SecantBottomStrain(double b, double N, double b_prev, double N_prev, double Nd,
                          const StrainBracket& bracket) {
  if (N == Nd) return b;
  const double rounding = 64 * DBL_EPSILON * std::max(std::abs(N), std::abs(N_prev));
  if (!(std::abs(N - N_prev) > rounding)) return bracket.Middle();
  const double next = b - (N - Nd) * ((b - b_prev) / (N - N_prev));
  return std::isfinite(next) ? next : bracket.Middle();
}

namespace {

bool IsFinite(const MomentCurvaturePoint& p) {
  for (double v : {p.Eps1, p.Eps2, p.N, p.Curvatura, p.MxxRot, p.MyyRot, p.Mxx, p.Myy})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

MomentCurvatureCurve ComputeMomentCurvature(SectionModel& m,
                                            const MomentCurvatureSettings& settings) {
  TurnForMomentCurvature(m);
  MomentCurvatureCurve curve;
  double DeltaEps = 0;
  do {
    m.Curvatura = DeltaEps / m.Altura / 10;
    m.Dominio = 1;
    const StepLimitPlanes planes = MomCurvLimitPlanes(m, DeltaEps, settings.force_evaluations);
    if (m.Nd >= planes.compression.N) m.Dominio = 3;
    if (m.Nd <= planes.tension.N) m.Dominio = 3;
    if (m.Dominio == 1) {
      const SearchResult found = SearchPlane(m, DeltaEps, planes, settings);
      const MomentCurvaturePoint point =
          found.converged ? ReportPlane(m, DeltaEps, found.N) : MomentCurvaturePoint{};
      if (found.converged && !IsFinite(point)) {
        m.Dominio = 3;
        curve.end = CurveEnd::NotFinite;
      } else if (found.converged) {
        curve.points.push_back(point);
      } else {
        m.Dominio = 3;
        curve.end = CurveEnd::IterationCap;
      }
    }
    if (m.Dominio == 3) {
      curve.end_DeltaEps = DeltaEps;
      curve.end_Curvatura = m.Curvatura;
    }
    // Repeated addition: the steps are the floating-point sums of 0.1, not multiples of it.
    DeltaEps += 0.1;
  } while (m.Dominio != 3);
  return curve;
}

}  // namespace flexiscan
