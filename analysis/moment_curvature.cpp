#include "analysis/moment_curvature.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include "analysis/root_bracket.h"
#include "geometry/geometry.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// One diagram's evaluations: the prepared section turned once by Angulo, and the model's
// strains, Nd and tolerance, read only.
struct CurveSection {
  const PreparedSection& s;
  TurnedView t;
  const SectionModel& m;
  std::int64_t* force_evaluations;
};

double Force(const CurveSection& c, PlaneStrains e, const NeutralLine& line) {
  if (c.force_evaluations) ++*c.force_evaluations;
  return AxialForce(c.s, c.t, e, line);
}

// A plane evaluated with its strains exactly as given: the limit planes are neither rounded
// nor cut.
LimitPlane EvaluatePlane(const CurveSection& c, double eps1, double eps2) {
  const PlaneStrains e{eps1, eps2};
  return {eps1, eps2, Force(c, e, LocateNeutralLine(c.t, e, c.m.EpsC2))};
}

StepLimitPlanes LimitPlanes(const CurveSection& c, double DeltaEps) {
  const SectionModel& m = c.m;
  StepLimitPlanes planes;
  planes.tension = EvaluatePlane(c, m.EpsSu + DeltaEps, m.EpsSu);
  double eps1 = m.EpsCu;  // crushing of the top fibre
  if (DeltaEps < m.EpsCu) {
    // Below the ultimate strain the plane turns about the fibre that stays at EpsC2.
    const double d_C = (m.EpsCu - m.EpsC2) / m.EpsCu * c.t.Altura;
    eps1 = d_C * DeltaEps / c.t.Altura + m.EpsC2;
  }
  planes.compression = EvaluatePlane(c, eps1, eps1 - DeltaEps);
  return planes;
}

struct SearchResult {
  bool converged = false;
  PlaneStrains plane;  // the last plane evaluated, its strains rounded and cut
  NeutralLine line;    // placed from its strains before the rounding
  double N = 0;        // its force
};

// The secant iteration of one step. Each pass proposes a bottom strain, evaluates its plane
// (the neutral line from the exact strains, the bars from the strains rounded to 8 digits)
// and stops once two successive bottom strains agree within EpsErroMomCurv.
SearchResult SearchPlane(const CurveSection& c, double& DeltaEps, const StepLimitPlanes& planes,
                         int max_iterations) {
  const SectionModel& m = c.m;
  const LimitPlane& A = planes.tension;
  const LimitPlane& B = planes.compression;
  StrainBracket bracket{A.Eps2, B.Eps2};
  SearchResult r;
  r.plane = {B.Eps1, B.Eps2};  // the plane evaluated last: the compression limit
  double b = B.Eps2, N = B.N;
  double b_prev = A.Eps2, N_prev = A.N;
  for (int pass = 0; pass < max_iterations; ++pass) {
    b = SecantBottomStrain(b, N, b_prev, N_prev, m.Nd, bracket);
    if (b > m.EpsC2) b = m.EpsC2;
    // The previous iterate is the plane evaluated last, with its bottom strain as rounded.
    b_prev = r.plane.Eps2;
    N_prev = N;
    const PlaneStrains exact{b + DeltaEps, b};
    const bool converged = std::abs(b - b_prev) <= m.EpsErroMomCurv;
    r.line = LocateNeutralLine(c.t, exact, m.EpsC2);
    r.plane = CleanStrains(exact, StrainCleaning::RoundAndCut);
    CutBelow(DeltaEps, 1e-9);
    N = Force(c, r.plane, r.line);
    bracket.Narrow(r.plane.Eps2, N, m.Nd);
    // Two iterates at or below the tension plane carry no slope towards Nd: start again
    // from the compression plane.
    if (N_prev <= A.N && N <= A.N) {
      b_prev = B.Eps2;
      N_prev = B.N;
    }
    if (converged) {
      r.converged = true;
      r.N = N;
      return r;
    }
  }
  r.N = N;
  return r;
}

// The moments of the converged plane. At zero curvature the concrete carries a uniform stress
// whose moments are taken as zero.
MomentCurvaturePoint ReportPlane(const CurveSection& c, double DeltaEps, double Curvatura,
                                 const SearchResult& found) {
  TurnedMoments turned =
      SumTurnedMoments(c.s, c.t, found.plane, found.line, /*with_concrete=*/DeltaEps != 0);
  const AxisMoments moments = TurnMomentsBack(c.t.Angulo, turned);
  if (std::abs(moments.Mxx) < 1e-9) turned.MxxRot = 0;
  if (std::abs(moments.Myy) < 1e-9) turned.MyyRot = 0;
  return {.DeltaEps = DeltaEps,
          .Curvatura = Curvatura,
          .Eps1 = found.plane.Eps1,
          .Eps2 = found.plane.Eps2,
          .N = found.N,
          .MxxRot = turned.MxxRot,
          .MyyRot = turned.MyyRot,
          .Mxx = moments.Mxx,
          .Myy = moments.Myy,
          .residual = std::abs(moments.Myy) > 1e-9};
}

}  // namespace

void TurnForMomentCurvature(SectionModel& m) {
  const YRange y = GirarExtremosY(m.Angulo, m.PolygCG, m.Polyg);
  if (m.UsaArmPas) Girar(m.Angulo, m.ArmPasCG, m.ArmPas);
  if (m.UsaArmAtiv) Girar(m.Angulo, m.ArmAtivCG, m.ArmAtiv);
  m.YMax = y.max;
  m.YMin = y.min;
  m.Altura = m.YMax - m.YMin;
}

StepLimitPlanes MomCurvLimitPlanes(const SectionModel& m, double DeltaEps,
                                   std::int64_t* force_evaluations) {
  const PreparedSection s = PreparedOf(m);
  return LimitPlanes({s, TurnedOf(m), m, force_evaluations}, DeltaEps);
}

void StrainBracket::Narrow(double bottom_strain, double N, double Nd) {
  if (N < Nd) below = std::max(below, bottom_strain);
  if (N > Nd) above = std::min(above, bottom_strain);
}

double SecantBottomStrain(double b, double N, double b_prev, double N_prev, double Nd,
                          const StrainBracket& bracket) {
  if (N == Nd) return b;
  // Forces within 64 machine epsilons of the larger one have no slope between them.
  constexpr RoundingGuard kForceRounding{64 * DBL_EPSILON, 0};
  std::optional<double> proposal;
  if (DifferBeyondRounding(N, N_prev, kForceRounding))
    proposal = b - (N - Nd) * ((b - b_prev) / (N - N_prev));
  // Any finite strain: the search itself caps it at EpsC2.
  constexpr double kAnyLowest = std::numeric_limits<double>::lowest();
  constexpr double kAnyHighest = std::numeric_limits<double>::max();
  return SecantOrMiddle(proposal, kAnyLowest, kAnyHighest, bracket.Middle()).next;
}

namespace {

bool IsFinite(const MomentCurvaturePoint& p) {
  for (double v : {p.Eps1, p.Eps2, p.N, p.Curvatura, p.MxxRot, p.MyyRot, p.Mxx, p.Myy})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

MomentCurvatureCurve ComputeMomentCurvature(const SectionModel& m,
                                            const MomentCurvatureSettings& settings) {
  const PreparedSection s = PreparedOf(m);
  TurnedSection turned;
  TurnSection(s, m.Angulo, turned);
  const CurveSection c{s, turned, m, settings.force_evaluations};
  MomentCurvatureCurve curve;
  double DeltaEps = 0;
  bool ended = false;
  while (!ended) {
    const double Curvatura = DeltaEps / turned.Altura / 10;
    if (settings.stop.stop_requested()) {
      curve.end = CurveEnd::Cancelled;
      curve.end_DeltaEps = DeltaEps;
      curve.end_Curvatura = Curvatura;
      break;
    }
    const StepLimitPlanes planes = LimitPlanes(c, DeltaEps);
    // The limit planes of the step no longer bracket Nd: the curve ends there.
    ended = m.Nd >= planes.compression.N || m.Nd <= planes.tension.N;
    if (!ended) {
      const SearchResult found = SearchPlane(c, DeltaEps, planes, settings.max_iterations);
      if (!found.converged) {
        ended = true;
        curve.end = CurveEnd::IterationCap;
      } else if (const MomentCurvaturePoint point = ReportPlane(c, DeltaEps, Curvatura, found);
                 IsFinite(point)) {
        curve.points.push_back(point);
      } else {
        ended = true;
        curve.end = CurveEnd::NotFinite;
      }
    }
    if (ended) {
      curve.end_DeltaEps = DeltaEps;
      curve.end_Curvatura = Curvatura;
    }
    // Repeated addition: the steps are the floating-point sums of 0.1, not multiples of it.
    DeltaEps += 0.1;
  }
  return curve;
}

}  // namespace flexiscan
