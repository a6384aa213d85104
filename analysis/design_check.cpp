#include "analysis/design_check.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/crack_checks.h"
#include "analysis/service.h"
#include "analysis/ultimate_envelope.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// The neutral-line angles scanned for sign changes before each root is refined: fine enough
// that the envelope's direction turns by well under half a turn between two of them.
constexpr int kScanAngles = 24;
constexpr int kMaxRefinements = 60;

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
    answer.eta = std::hypot(Md.x, Md.y) / answer.resisting->t;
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

// Constant eccentricity: λ > 0 puts λ·(N, Md) on the ultimate surface and η = 1/λ. With the
// utilisation at constant N of the scaled point, g(λ) = η_N(λ) - 1 rises through zero there;
// where η_N is not defined (the slice leaves the origin out) only its sign is known.
CombinationCheck ConstantEccentricity(const SectionModel& m, const PreparedSection& s,
                                      const AxialLimits& limits, const Combination& row,
                                      UltimateCheckCounts* counts) {
  const Vec2 Md{row.Mxx, row.Myy};
  const bool no_moment = Md.x == 0 && Md.y == 0;
  const double lambda_max = (row.N > 0 ? limits.Nmax : limits.Nmin) / row.N;
  // Without an axial force (or one too small to scale to a limit) only the moments can grow.
  if (row.N == 0 || !std::isfinite(lambda_max)) return ConstantN(m, s, limits, row, counts);
  CombinationCheck check;
  if (no_moment || !(lambda_max > 0)) {
    if (!(lambda_max > 0)) {
      check.motivo = kNdOutsideLimits;
      return check;
    }
    check.utilizacao = 1 / lambda_max;
    check.verificado = *check.utilizacao <= 1;
    check.NR = lambda_max * row.N;
    check.MRxx = check.MRyy = 0;
    if (!check.verificado) check.motivo = kOutsideEnvelope;
    return check;
  }

  struct Trial {
    double lambda = 0, g = 0;
    std::optional<RayCrossing> hit;
  };
  auto trial = [&](double lambda) -> std::optional<Trial> {
    const Vec2 scaled{lambda * Md.x, lambda * Md.y};
    if (!std::isfinite(scaled.x) || !std::isfinite(scaled.y)) return Trial{lambda, 1, {}};
    EnvelopeSlice slice(m, s, lambda * row.N, counts);
    const SliceAnswer answer = AnswerAtSlice(slice, scaled);
    if (!answer.found) return std::nullopt;
    Trial t{lambda, answer.inside ? -1.0 : 1.0, answer.resisting};
    if (answer.resisting) t.g = answer.eta - 1;
    return t;
  };
  Trial low{0, -1, std::nullopt}, high{lambda_max, 1, std::nullopt};
  int stuck_side = 0;
  double g_low = low.g, g_high = high.g;  // the Illinois weights
  for (int i = 0; i < kMaxRefinements; ++i) {
    if (high.lambda - low.lambda <= kUtilisationAccuracy * high.lambda) break;
    double lambda = high.lambda - g_high * (high.lambda - low.lambda) / (g_high - g_low);
    if (!(lambda > low.lambda && lambda < high.lambda)) lambda = (low.lambda + high.lambda) / 2;
    const std::optional<Trial> t = trial(lambda);
    if (!t) {
      check.motivo = kEnvelopeNotFound;
      return check;
    }
    if (std::abs(t->g) <= kUtilisationAccuracy && t->hit) {
      low = high = *t;
      break;
    }
    if (t->g < 0) {
      low = *t;
      g_low = t->g;
      if (stuck_side == -1) g_high /= 2;
      stuck_side = -1;
    } else {
      high = *t;
      g_high = t->g;
      if (stuck_side == 1) g_low /= 2;
      stuck_side = 1;
    }
  }
  // The bracket is tight, or a trial met the surface: the resisting point is taken from the
  // trial nearer the surface that has one (η_N can change steeply with λ near Nmax, so its
  // value says nothing about the distance in λ, which the bracket bounds).
  const bool tight = high.lambda - low.lambda <= kUtilisationAccuracy * high.lambda;
  const Trial& best = !low.hit || (high.hit && std::abs(high.g) < std::abs(low.g)) ? high : low;
  const double lambda = tight && low.lambda > 0 ? (low.lambda + high.lambda) / 2 : best.lambda;
  check.utilizacao = 1 / lambda;
  check.verificado = lambda >= 1;
  check.NR = lambda * row.N;
  check.MRxx = lambda * Md.x;
  check.MRyy = lambda * Md.y;
  if (best.hit) SetPlane(check, best.hit->at);
  if (!check.verificado) check.motivo = kOutsideEnvelope;
  return check;
}

}  // namespace

CombinationCheck CheckUltimateCombination(const SectionModel& m, const AxialLimits& limits,
                                          const Combination& row, UltimateMode mode,
                                          UltimateCheckCounts* counts) {
  const PreparedSection s = PrepareSection(m);
  return mode == UltimateMode::ConstantN ? ConstantN(m, s, limits, row, counts)
                                         : ConstantEccentricity(m, s, limits, row, counts);
}

CombinationCheck CheckServiceCombination(const SectionModel& m, const AxialLimits& limits,
                                         const Combination& row,
                                         const DesignCheckSettings& settings) {
  CombinationCheck check;
  auto fail = [&check](std::string reason) {
    check.motivo = std::move(reason);
    return check;
  };
  // The service check's own refusals, at or beyond the axial limits.
  const char sep = settings.decimal_separator;
  if (row.N >= limits.Nmax) return fail(kCompressionRupture + FormatGeneral(limits.Nmax, 8, sep));
  if (row.N <= limits.Nmin) return fail(kTensionRupture + FormatGeneral(limits.Nmin, 8, sep));
  const std::optional<double> fctm = FctmELS(m.Fck);
  if (!fctm) return fail(kFckNotPositive);

  const ServiceSearch search = EquilibrioELS(m, row.N, row.Mxx, row.Myy);
  switch (search.outcome) {
    case SearchOutcome::Converged:
      break;
    case SearchOutcome::SingularMatrix:
      return fail(kSingularMatrix);
    case SearchOutcome::Unreachable:
      return fail(kNoPlaneCarries);
    case SearchOutcome::StepCap:
    case SearchOutcome::Stalled:
      return fail(kSearchStuck);
  }
  check.Angulo = search.Angulo;
  check.Eps1 = search.Eps1;
  check.Eps2 = search.Eps2;

  const PreparedSection s = PrepareSection(m);
  TurnedSection turned;
  TurnSection(s, search.Angulo, turned);
  const CrackReport report = CheckCracks(m, turned, {search.Eps1, search.Eps2}, *fctm);
  double wk_max = 0;
  for (const auto* widths : {&report.bars, &report.tendons})
    for (const CrackWidth& w : *widths) wk_max = std::max(wk_max, w.width);
  check.wk_max = wk_max;
  check.ELS_F = report.formation_ok;
  check.ELS_D = report.decompression_ok;

  std::vector<std::string> reasons;
  if (!(wk_max <= settings.wk_lim)) reasons.emplace_back(kCrackWidthExceeded);
  if (settings.require_ELS_F && !report.formation_ok) reasons.emplace_back(kFormationNotMet);
  if (settings.require_ELS_D && !report.decompression_ok) reasons.emplace_back(kDecompressionNotMet);
  check.verificado = reasons.empty();
  for (const std::string& reason : reasons)
    check.motivo += (check.motivo.empty() ? "" : "; ") + reason;
  return check;
}

std::vector<CombinationCheck> CheckCombinations(
    const SectionModel& m, const Combinations& rows, const DesignCheckSettings& settings,
    const std::function<void(std::size_t done)>& row_done, std::stop_token stop) {
  const AxialLimits ultimate = AxialLimitsOf(m, m.EpsSu);
  const AxialLimits service = AxialLimitsOf(m, kServiceTendonTensionStrain);
  std::vector<CombinationCheck> checks;
  checks.reserve(rows.size());
  for (const Combination& row : rows) {
    if (stop.stop_requested()) break;
    checks.push_back(row.tipo == CombinationType::ELU
                         ? CheckUltimateCombination(m, ultimate, row, settings.mode)
                         : CheckServiceCombination(m, service, row, settings));
    if (row_done) row_done(checks.size());
  }
  return checks;
}

}  // namespace flexiscan
