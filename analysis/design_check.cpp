#include "analysis/design_check.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/crack_checks.h"
#include "analysis/ordered_work.h"
#include "analysis/service.h"
#include "analysis/service_refinement.h"
#include "analysis/ultimate_envelope.h"
#include "analysis/ultimate_strain_limits.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// The neutral-line angles scanned for sign changes before each root is refined: fine enough
// that the envelope's direction turns by well under half a turn between two of them.
constexpr int kScanAngles = 24;
constexpr int kMaxRefinements = 60;
// Steps of the constant-eccentricity search: enough to close a bracket of 600 decades.
constexpr int kMaxEccentricSteps = 400;

struct Vec2 {
  double x = 0, y = 0;  // Mxx, Myy
};

double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Minus(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }

// The unit vector along a vector that is not zero, scaled first so that no square overflows
// or underflows whatever the size of the moments typed.
Vec2 Unit(Vec2 v) {
  const double scale = std::max(std::abs(v.x), std::abs(v.y));
  const Vec2 scaled{v.x / scale, v.y / scale};
  const double length = std::hypot(scaled.x, scaled.y);
  return {scaled.x / length, scaled.y / length};
}

// The length of a vector times a positive factor, the factor applied before the length is
// taken so that huge moments keep a value wherever the product has one.
double LengthTimes(Vec2 v, double factor) {
  const double scale = std::max(std::abs(v.x), std::abs(v.y));
  if (scale == 0) return 0;
  return scale * factor * std::hypot(v.x / scale, v.y / scale);
}

double Length(Vec2 v) { return LengthTimes(v, 1); }

// A point of the envelope with the angle and plane it came from.
struct SlicePoint {
  double angle = 0;
  EnvelopePoint point;
  Vec2 M() const { return {point.Mxx, point.Myy}; }
};

// The envelope at one axial force: its points are solved at any angle on demand.
class EnvelopeSlice {
 public:
  EnvelopeSlice(const SectionModel& m, const PreparedSection& s, double Nd,
                UltimateCheckCounts* counts)
      : m_(m), s_(s), Nd_(Nd), counts_(counts) {
    if (counts_) count_force_ = [this] { ++counts_->force_evaluations; };
  }

  std::optional<SlicePoint> At(double angle) {
    SlicePoint p{angle, {}};
    if (counts_) ++counts_->angle_solves;
    if (SolveEnvelopeAngle(m_, s_, Nd_, angle, turned_, p.point, count_force_) !=
        AngleOutcome::Point)
      return std::nullopt;
    return p;
  }

  // The scan, solved once: angles that give no point are left out.
  const std::vector<SlicePoint>& Scan() {
    if (!scanned_) {
      for (int k = 0; k < kScanAngles; ++k)
        if (auto p = At(360.0 * k / kScanAngles)) scan_.push_back(*p);
      scanned_ = true;
    }
    return scan_;
  }

 private:
  const SectionModel& m_;
  const PreparedSection& s_;
  double Nd_;
  UltimateCheckCounts* counts_;
  std::function<void()> count_force_;
  TurnedSection turned_;
  std::vector<SlicePoint> scan_;
  bool scanned_ = false;
};

// Where the envelope crosses the ray from `origin` along the unit vector `direction`: the
// distance t > 0 from the origin (the crossing is origin + t·direction) and the point there.
struct RayCrossing {
  double t = 0;
  SlicePoint at;
};

// The side of the ray's line a point lies on, scaled to the direction.
double Side(const SlicePoint& p, Vec2 origin, Vec2 direction) {
  return Cross(direction, Minus(p.M(), origin));
}

// Refines a sign change of the side between two scanned angles by a safeguarded secant
// (the Illinois variant of false position) in the angle.
std::optional<SlicePoint> RefineCrossing(EnvelopeSlice& slice, SlicePoint a, SlicePoint b,
                                         Vec2 origin, Vec2 direction) {
  double fa = Side(a, origin, direction), fb = Side(b, origin, direction);
  const double scale = std::max(std::abs(fa), std::abs(fb));
  int stuck_side = 0;
  for (int i = 0; i < kMaxRefinements; ++i) {
    if (fa == 0) return a;
    if (fb == 0) return b;
    double angle = b.angle - fb * (b.angle - a.angle) / (fb - fa);
    const double span = b.angle - a.angle;
    if (!(angle > a.angle && angle < b.angle)) angle = a.angle + span / 2;
    if (std::abs(span) <= 1e-10 || std::min(std::abs(fa), std::abs(fb)) <= 1e-15 * scale)
      break;
    const std::optional<SlicePoint> c = slice.At(angle);
    if (!c) return std::nullopt;
    const double fc = Side(*c, origin, direction);
    if ((fc < 0) == (fb < 0)) {
      b = *c;
      fb = fc;
      if (stuck_side == -1) fa /= 2;  // the same end twice: halve the other's weight
      stuck_side = -1;
    } else {
      a = *c;
      fa = fc;
      if (stuck_side == 1) fb /= 2;
      stuck_side = 1;
    }
  }
  return std::abs(fa) <= std::abs(fb) ? a : b;
}

// Every crossing of the ray with the envelope, nearest first. The direction of the moment
// need not turn monotonically with the angle, so every sign change of the scan is refined.
std::vector<RayCrossing> RayCrossings(EnvelopeSlice& slice, Vec2 origin, Vec2 direction) {
  std::vector<RayCrossing> crossings;
  const std::vector<SlicePoint>& scan = slice.Scan();
  for (size_t i = 0; i < scan.size(); ++i) {
    SlicePoint a = scan[i], b = scan[(i + 1) % scan.size()];
    if (i + 1 == scan.size()) b.angle += 360;  // the scan closes on itself
    const double fa = Side(a, origin, direction), fb = Side(b, origin, direction);
    // A scanned point on the line is a root of the interval it starts.
    const bool sign_change = fa != 0 && fb != 0 && (fa < 0) != (fb < 0);
    if (fa != 0 && !sign_change) continue;
    // Both ends behind the origin: the crossing is on the opposite ray.
    if (Dot(Minus(a.M(), origin), direction) < 0 && Dot(Minus(b.M(), origin), direction) < 0)
      continue;
    std::optional<SlicePoint> root =
        fa == 0 ? a : RefineCrossing(slice, a, b, origin, direction);
    if (!root) continue;
    const double t = Dot(Minus(root->M(), origin), direction);
    if (t > 0) crossings.push_back({t, *root});
  }
  std::sort(crossings.begin(), crossings.end(),
            [](const RayCrossing& l, const RayCrossing& r) { return l.t < r.t; });
  return crossings;
}

// The N-constant answer at one axial force: η where the envelope encloses the origin, and
// the containment of the design moment in any case.
struct SliceAnswer {
  bool found = false;   // the scan gave enough points to judge
  bool inside = false;  // the design moment lies in the closed envelope
  std::optional<RayCrossing> resisting;  // along the design moment, when the origin is inside
  double eta = 0;                        // |Md| / |MR| with that crossing
  bool origin_inside = false;
};

SliceAnswer AnswerAtSlice(EnvelopeSlice& slice, Vec2 Md) {
  SliceAnswer answer;
  if (slice.Scan().size() < 3) return answer;
  answer.found = true;
  const bool zero = Md.x == 0 && Md.y == 0;
  const Vec2 direction = zero ? Vec2{1, 0} : Unit(Md);
  const std::vector<RayCrossing> from_origin = RayCrossings(slice, {0, 0}, direction);
  answer.origin_inside = from_origin.size() % 2 == 1;
  if (answer.origin_inside) {
    if (zero) {
      answer.inside = true;
      return answer;
    }
    answer.resisting = from_origin.front();
    answer.eta = LengthTimes(Md, 1 / answer.resisting->t);
    answer.inside = answer.eta <= 1;
    return answer;
  }
  // The ray from the design point outwards crosses a closed curve an odd number of times
  // exactly when the point lies inside it.
  answer.inside = !zero && RayCrossings(slice, Md, direction).size() % 2 == 1;
  return answer;
}

void SetPlane(CombinationCheck& check, const SlicePoint& p) {
  check.Angulo = p.angle >= 360 ? p.angle - 360 : p.angle;
  check.Eps1 = p.point.Eps1;
  check.Eps2 = p.point.Eps2;
}

CombinationCheck ConstantN(const SectionModel& m, const PreparedSection& s,
                           const AxialLimits& limits, const Combination& row,
                           UltimateCheckCounts* counts) {
  CombinationCheck check;
  if (!(row.N >= limits.Nmin && row.N <= limits.Nmax)) {
    check.motivo = kNdOutsideLimits;
    return check;
  }
  EnvelopeSlice slice(m, s, row.N, counts);
  const Vec2 Md{row.Mxx, row.Myy};
  const SliceAnswer answer = AnswerAtSlice(slice, Md);
  if (!answer.found) {
    check.motivo = kEnvelopeNotFound;
    return check;
  }
  check.verificado = answer.inside;
  if (!answer.origin_inside) {
    check.motivo = kOriginOutsideEnvelope;
    return check;
  }
  if (!answer.resisting) {  // no moment: nothing to resist
    check.utilizacao = 0;
    return check;
  }
  const RayCrossing& hit = *answer.resisting;
  check.utilizacao = answer.eta;
  check.NR = row.N;
  const Vec2 direction = Unit(Md);
  check.MRxx = hit.t * direction.x;
  check.MRyy = hit.t * direction.y;
  SetPlane(check, hit.at);
  if (!check.verificado) check.motivo = kOutsideEnvelope;
  return check;
}

// The largest multiplier of the row's axial force that reaches the limit of its sign.
double LambdaToLimit(const AxialLimits& limits, double N) {
  return (N > 0 ? limits.Nmax : limits.Nmin) / N;
}

// Whether the slice at N encloses the origin of the moment plane; no envelope encloses nothing.
bool SliceEnclosesOrigin(const SectionModel& m, const PreparedSection& s, double N,
                         UltimateCheckCounts* counts) {
  EnvelopeSlice slice(m, s, N, counts);
  return AnswerAtSlice(slice, {0, 0}).origin_inside;
}

// The envelope point nearest the origin: a scan, then golden sections in the angle around the
// nearest scanned point.
std::optional<SlicePoint> NearestToOrigin(EnvelopeSlice& slice) {
  const std::vector<SlicePoint>& scan = slice.Scan();
  if (scan.empty()) return std::nullopt;
  auto distance = [](const SlicePoint& p) { return Length(p.M()); };
  SlicePoint best = *std::min_element(scan.begin(), scan.end(),
      [&](const SlicePoint& a, const SlicePoint& b) { return distance(a) < distance(b); });
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double a = best.angle - 360.0 / kScanAngles, b = best.angle + 360.0 / kScanAngles;
  for (int i = 0; i < kMaxRefinements; ++i) {
    const double c = b - ratio * (b - a), d = a + ratio * (b - a);
    const std::optional<SlicePoint> pc = slice.At(c), pd = slice.At(d);
    const double fc = pc ? distance(*pc) : INFINITY, fd = pd ? distance(*pd) : INFINITY;
    if (pc && fc < distance(best)) best = *pc;
    if (pd && fd < distance(best)) best = *pd;
    if (fc <= fd) b = d; else a = c;
  }
  if (best.angle < 0) best.angle += 360;
  return best;
}

// A row without moment at constant eccentricity: its resisting point is where the N axis
// leaves the surface, the largest λ·N at which the slice still encloses the origin. The
// enclosure is scanned from the axial limit down, so the largest such λ is taken, then the
// crossing is bisected; the plane reported is the slice's point nearest the origin there.
CombinationCheck AxialRow(const SectionModel& m, const PreparedSection& s,
                          const AxialLimits& limits, const Combination& row,
                          UltimateCheckCounts* counts) {
  CombinationCheck check;
  const double lambda_max = LambdaToLimit(limits, row.N);
  auto encloses = [&](double lambda) {
    return SliceEnclosesOrigin(m, s, lambda * row.N, counts);
  };
  constexpr int kAxialScan = 32;
  double low = 0, high = lambda_max;
  for (int k = kAxialScan; k >= 1 && low == 0; --k) {
    const double lambda = lambda_max * k / kAxialScan;
    if (encloses(lambda)) low = lambda; else high = lambda;
  }
  for (double fraction : {1.0 / 1024, 1.0 / 32768}) {  // a crossing close to N = 0
    if (low != 0) break;
    const double lambda = lambda_max * fraction;
    if (encloses(lambda)) low = lambda; else high = lambda;
  }
  if (low == 0) {
    check.motivo = kOriginOutsideEnvelope;
    return check;
  }
  for (int i = 0; i < kMaxRefinements && high - low > 1e-3 * kUtilisationAccuracy * high; ++i) {
    const double lambda = (low + high) / 2;
    if (encloses(lambda)) low = lambda; else high = lambda;
  }
  // The enclosing end: its point is inside the surface, so η errs on the safe side.
  EnvelopeSlice slice(m, s, low * row.N, counts);
  const std::optional<SlicePoint> nearest = NearestToOrigin(slice);
  if (!nearest) {
    check.motivo = kEnvelopeNotFound;
    return check;
  }
  check.utilizacao = 1 / low;
  check.NR = low * row.N;
  check.MRxx = check.MRyy = 0;
  SetPlane(check, *nearest);
  // The verdict rests on the row itself as well as on the crossing.
  check.verificado = low >= 1 && (lambda_max < 1 ? false : encloses(1));
  if (!check.verificado) check.motivo = kOutsideEnvelope;
  return check;
}

// The slice at λ·N read along the ray of the design moment: whether λ·Md lies inside it and
// how far it lies from the crossing of the ray nearest to it, as a signed relative distance g
// (negative inside, positive outside; continuous through the surface, where g = 0).
struct EccentricTrial {
  double lambda = 0, g = 0;
  double reach = 0;  // |λ·Md|
  bool inside = false;
  std::optional<RayCrossing> nearest;
};

std::optional<EccentricTrial> TrialAt(const SectionModel& m, const PreparedSection& s,
                                      const Combination& row, double lambda,
                                      UltimateCheckCounts* counts) {
  const Vec2 Md{row.Mxx, row.Myy};
  const double reach = LengthTimes(Md, lambda);
  EccentricTrial trial{lambda, 1, reach, false, std::nullopt};
  if (!std::isfinite(reach)) return trial;
  EnvelopeSlice slice(m, s, lambda * row.N, counts);
  if (slice.Scan().size() < 3) return std::nullopt;
  const std::vector<RayCrossing> crossings = RayCrossings(slice, {0, 0}, Unit(Md));
  // A closed curve is crossed an odd number of times beyond a point inside it.
  const auto beyond = std::count_if(crossings.begin(), crossings.end(),
                                    [reach](const RayCrossing& c) { return c.t > reach; });
  trial.inside = beyond % 2 == 1;
  for (const RayCrossing& c : crossings)
    if (!trial.nearest || std::abs(c.t - reach) < std::abs(trial.nearest->t - reach))
      trial.nearest = c;
  if (trial.nearest) {
    const double gap = std::abs(reach - trial.nearest->t) / std::max(reach, trial.nearest->t);
    trial.g = trial.inside ? -gap : gap;
  } else {
    trial.g = trial.inside ? -1 : 1;
  }
  return trial;
}

// The next multiplier to try inside the bracket. Below the first trial inside, the crossing
// seen from the outer end gives the guess (it scales the moments straight to the envelope,
// even from hundreds of decades away); then the Illinois step on g, safeguarded by the
// geometric mean while the bracket spans orders of magnitude and by the midpoint otherwise.
double NextLambda(const EccentricTrial& low, double g_low, const EccentricTrial& high,
                  double g_high, int step) {
  if (low.lambda == 0) {
    const double guess = high.nearest && high.reach > 0
                             ? high.lambda * (high.nearest->t / high.reach)
                             : high.lambda / 16;
    return guess > 0 && guess < high.lambda / 2 ? guess : high.lambda / 2;
  }
  const bool wide = high.lambda / low.lambda > 16;
  double lambda = high.lambda - g_high * (high.lambda - low.lambda) / (g_high - g_low);
  if (wide && step % 2 == 1) lambda = std::sqrt(low.lambda * high.lambda);
  if (!(lambda > low.lambda && lambda < high.lambda))
    lambda = wide ? std::sqrt(low.lambda * high.lambda) : (low.lambda + high.lambda) / 2;
  return lambda;
}

// Constant eccentricity: λ > 0 puts λ·(N, Md) on the ultimate surface and η = 1/λ. The
// verdict rests on the row itself (λ = 1) being inside as well; the plane reported is that of
// the envelope's crossing nearest λ·Md in the slice at the λ reported.
CombinationCheck ConstantEccentricity(const SectionModel& m, const PreparedSection& s,
                                      const AxialLimits& limits, const Combination& row,
                                      UltimateCheckCounts* counts) {
  const Vec2 Md{row.Mxx, row.Myy};
  const double lambda_max = LambdaToLimit(limits, row.N);
  // Without an axial force (or one too small to scale to a limit) only the moments can grow.
  if (row.N == 0 || !std::isfinite(lambda_max)) return ConstantN(m, s, limits, row, counts);
  CombinationCheck check;
  if (!(lambda_max > 0)) {
    check.motivo = kNdOutsideLimits;
    return check;
  }
  if (Md.x == 0 && Md.y == 0) return AxialRow(m, s, limits, row, counts);

  auto not_found = [&check] {
    check.motivo = kEnvelopeNotFound;
    return check;
  };
  EccentricTrial low{0, -1, 0, true, std::nullopt}, high{lambda_max, 1, INFINITY, false, std::nullopt};
  std::optional<EccentricTrial> at_row;  // the row itself, when within the limits
  if (lambda_max >= 1) {
    at_row = TrialAt(m, s, row, 1, counts);
    if (!at_row) return not_found();
    (at_row->inside ? low : high) = *at_row;
  }
  double g_low = low.g, g_high = high.g;  // the Illinois weights
  int stuck_side = 0;
  for (int step = 0; step < kMaxEccentricSteps; ++step) {
    if (high.lambda - low.lambda <= kUtilisationAccuracy * high.lambda) break;
    const std::optional<EccentricTrial> t =
        TrialAt(m, s, row, NextLambda(low, g_low, high, g_high, step), counts);
    if (!t) return not_found();
    if (std::abs(t->g) <= kUtilisationAccuracy && t->nearest) {
      low = high = *t;
      break;
    }
    if (t->inside) {
      low = *t;
      g_low = t->g;
      if (stuck_side == -1) g_high /= 2;  // the same end twice: halve the other's weight
      stuck_side = -1;
    } else {
      high = *t;
      g_high = t->g;
      if (stuck_side == 1) g_low /= 2;
      stuck_side = 1;
    }
  }
  const bool tight = high.lambda - low.lambda <= kUtilisationAccuracy * high.lambda;
  if (!tight || low.lambda == 0) return not_found();
  // The resisting point: the crossing nearest λ·Md in the slice at the λ reported.
  const double lambda = (low.lambda + high.lambda) / 2;
  const std::optional<EccentricTrial> final_trial =
      low.lambda == high.lambda ? std::optional(low) : TrialAt(m, s, row, lambda, counts);
  if (!final_trial || !final_trial->nearest) return not_found();
  // On the ray itself; the plane's forces lie within the confirmation's tolerance of it.
  check.utilizacao = 1 / final_trial->lambda;
  check.NR = final_trial->lambda * row.N;
  check.MRxx = final_trial->lambda * Md.x;
  check.MRyy = final_trial->lambda * Md.y;
  SetPlane(check, final_trial->nearest->at);
  check.verificado = final_trial->lambda >= 1 && at_row && at_row->inside;
  if (!check.verificado) check.motivo = kOutsideEnvelope;
  return check;
}

// How close the forces of a reported plane must come to the resisting point reported with
// it: the service search's own tolerance.
ForceTolerance ResistingPointTolerance(const PreparedSection& s, const AxialLimits& limits) {
  TurnedSection turned;
  TurnSection(s, 0, turned);
  const double height0 = turned.Altura;
  TurnSection(s, 90, turned);
  return ServiceTolerance(limits.Nmax, height0, turned.Altura);
}

// A resisting point must be the forces of its plane, and every number reported must have a
// value: evaluated once more, independently of the search that found it.
void ConfirmResistingPoint(const PreparedSection& s, const AxialLimits& limits,
                           CombinationCheck& check) {
  const bool finite = !check.utilizacao || std::isfinite(*check.utilizacao);
  if (finite && (!check.NR || !check.Angulo)) return;
  bool carried = false;
  if (finite) {
    TurnedSection turned;
    TurnSection(s, *check.Angulo, turned);
    const PlaneResult plane = Evaluate(s, turned, *check.Eps1, *check.Eps2,
                                       {.cleaning = StrainCleaning::AsGiven, .cut = MomentCut::None});
    carried = CarriesTargets({plane.Forca, plane.Mxx, plane.Myy},
                             {*check.NR, *check.MRxx, *check.MRyy},
                             ResistingPointTolerance(s, limits));
  }
  if (carried) return;
  check = CombinationCheck{};
  check.motivo = kResistingPointNotConfirmed;
}

// The NBR crack check's part of an ELS row's verdict: wk,NBR against the class's limit or the
// one typed; a check without a stage-II plane fails the row with its reason.
void JudgeCracksNbr(const NbrCrackCheck& nbr, const DesignCheckSettings& settings,
                    CombinationCheck& check, std::vector<std::string>& reasons) {
  check.wk_lim = settings.wk_lim_overrides_class ? std::optional(settings.wk_lim) : nbr.wk_lim;
  if (!nbr.motivo.empty()) {
    reasons.push_back(kNbrCrackCheckFailed + nbr.motivo);
    return;
  }
  check.wk_nbr = nbr.wk_max.value_or(0);
  if (check.wk_lim && !(*check.wk_nbr <= *check.wk_lim))
    reasons.emplace_back(kNbrCrackWidthExceeded);
}

// Why the crack checks fail an ELS row, in the order they are checked.
std::vector<std::string> CrackReasons(const SectionModel& m, const Combination& row,
                                      const ServiceSearch& search, const CrackReport& report,
                                      const DesignCheckSettings& settings,
                                      const NbrCrackSection* cracks_nbr, CombinationCheck& check) {
  std::vector<std::string> reasons;
  bool require_ELS_F = settings.require_ELS_F, require_ELS_D = settings.require_ELS_D;
  if (settings.cracks_nbr) {
    std::optional<NbrCrackSection> own;
    if (!cracks_nbr) cracks_nbr = &own.emplace(PrepareCracksNbr(m, *settings.cracks_nbr));
    const NbrCrackCheck nbr = CheckCracksNbr(*cracks_nbr, {row.N, row.Mxx, row.Myy},
                                             PlaneStrains{search.Eps1, search.Eps2});
    JudgeCracksNbr(nbr, settings, check, reasons);
    // Levels 2 and 3 have no width limit: they ask for both strain checks.
    require_ELS_F |= !check.wk_lim;
    require_ELS_D |= !check.wk_lim;
  } else if (!(*check.wk_max <= settings.wk_lim)) {
    reasons.emplace_back(kCrackWidthExceeded);
  }
  if (require_ELS_F && !report.formation_ok) reasons.emplace_back(kFormationNotMet);
  if (require_ELS_D && !report.decompression_ok) reasons.emplace_back(kDecompressionNotMet);
  return reasons;
}

}  // namespace

CombinationCheck CheckUltimateCombination(const SectionModel& m, const AxialLimits& limits,
                                          const Combination& row, UltimateMode mode,
                                          UltimateCheckCounts* counts) {
  const PreparedSection s = PreparedOf(m);
  CombinationCheck check = mode == UltimateMode::ConstantN
                               ? ConstantN(m, s, limits, row, counts)
                               : ConstantEccentricity(m, s, limits, row, counts);
  ConfirmResistingPoint(s, limits, check);
  return check;
}

CombinationCheck CheckServiceCombination(const SectionModel& m, const AxialLimits& limits,
                                         const Combination& row,
                                         const DesignCheckSettings& settings,
                                         const NbrCrackSection* cracks_nbr) {
  CombinationCheck check;
  auto fail = [&check](std::string reason) {
    check.motivo = std::move(reason);
    return check;
  };
  // The service check's own refusals, beyond the axial limits.
  const char sep = settings.decimal_separator;
  const int refused = AxialForceRefused(limits, row.N, AxialMargin::ServiceTolerance);
  if (refused > 0) return fail(kCompressionRupture + FormatGeneral(limits.Nmax, 8, sep));
  if (refused < 0) return fail(kTensionRupture + FormatGeneral(limits.Nmin, 8, sep));
  const std::optional<double> fctm = FctmELS(m.Fck);
  if (!fctm) return fail(kFckNotPositive);

  const ServiceSearch search = EquilibrioELS(m, row.N, row.Mxx, row.Myy);
  if (const char* failure = SearchFailureText(search.outcome)) return fail(failure);
  check.Angulo = search.Angulo;
  check.Eps1 = search.Eps1;
  check.Eps2 = search.Eps2;

  const PreparedSection s = PreparedOf(m);
  TurnedSection turned;
  TurnSection(s, search.Angulo, turned);
  const CrackReport report = CheckCracks(m, turned, {search.Eps1, search.Eps2}, *fctm);
  double wk_max = 0;
  for (const auto* widths : {&report.bars, &report.tendons})
    for (const CrackWidth& w : *widths) wk_max = std::max(wk_max, w.width);
  check.wk_max = wk_max;
  check.ELS_F = report.formation_ok;
  check.ELS_D = report.decompression_ok;

  // Forces the section cannot carry at all fail whatever the crack widths say.
  std::vector<std::string> reasons;
  if (BeyondUltimateLimits(m, s, turned, {search.Eps1, search.Eps2}))
    reasons.emplace_back(kBeyondUltimate);
  for (std::string& reason : CrackReasons(m, row, search, report, settings, cracks_nbr, check))
    reasons.push_back(std::move(reason));
  check.verificado = reasons.empty();
  for (const std::string& reason : reasons)
    check.motivo += (check.motivo.empty() ? "" : "; ") + reason;
  return check;
}

std::vector<CombinationCheck> CheckCombinations(const SectionModel& m, const Combinations& rows,
                                                const DesignCheckSettings& settings,
                                                const RowDone& row_done, std::stop_token stop) {
  const AxialLimits ultimate = AxialLimitsOf(m, m.EpsSu);
  const AxialLimits service = AxialLimitsOf(m, kServiceTendonTensionStrain);
  std::optional<NbrCrackSection> cracks_nbr;
  if (settings.cracks_nbr) cracks_nbr = PrepareCracksNbr(m, *settings.cracks_nbr);
  const NbrCrackSection* shared_cracks_nbr = cracks_nbr ? &*cracks_nbr : nullptr;

  // The rows go to the workers one at a time (a row costs far more than waking the calling
  // thread, and rows differ widely in cost). A row's check changes nothing but its own locals:
  // the workers share the model, the limits and the prepared crack check read-only, and each
  // writes its rows' checks alone.
  std::vector<CombinationCheck> checks(rows.size());
  OrderedWork work;
  work.items = rows.size();
  work.threads = settings.threads;
  work.start_worker = [&]() -> ItemSolver {
    return [&](std::size_t i) {
      const Combination& row = rows[i];
      checks[i] = row.tipo == CombinationType::ELU
                      ? CheckUltimateCombination(m, ultimate, row, settings.mode)
                      : CheckServiceCombination(m, service, row, settings, shared_cracks_nbr);
    };
  };
  work.take = [&](std::size_t i) {
    if (row_done) row_done(i + 1, checks[i]);
  };
  checks.resize(RunInOrder(work, stop));
  return checks;
}

}  // namespace flexiscan
