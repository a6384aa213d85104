#include "analysis/interaction_surface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "analysis/ordered_work.h"
#include "geometry/geometry.h"
#include "mechanics/resultantes.h"

namespace flexiscan {

namespace {

// The sweep's last angle, accumulated from Alfa, counts as 360° (the ring's first point again)
// within this many degrees: far more than the accumulation's rounding, far less than a step.
constexpr double kFullTurnTolerance = 1e-6;

// The angles of the sweep, accumulated as SweepEnvelope accumulates them.
std::vector<double> SweepAngles(double Alfa) {
  std::vector<double> angles;
  if (!(360.0 + Alfa > 360.0)) return angles;
  for (double angle = 0; angle <= 360; angle += Alfa) angles.push_back(angle);
  return angles;
}

bool IsFullTurn(double angle) { return std::abs(angle - 360) <= kFullTurnTolerance; }

// The force of a uniform plane at one angle, as the sweep's boundary planes A and D have it.
double UniformForce(const PreparedSection& s, const TurnedSection& t, double eps,
                    bool with_concrete) {
  return Evaluate(s, t, eps, eps,
                  {.cleaning = StrainCleaning::AsGiven,
                   .with_moments = false,
                   .with_concrete = with_concrete})
      .Forca;
}

// The largest force of the uniform tension planes (A) and the smallest of the uniform EpsC2
// planes (D) over the sweep's angles: each angle costs a turn and two evaluations, so on a
// large polygon they are shared among the threads.
struct UniformBounds {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
};

UniformBounds BoundsOfUniformPlanes(const SectionModel& m, const PreparedSection& s,
                                    const std::vector<double>& angles, unsigned threads) {
  std::vector<UniformBounds> forces(angles.size());
  OrderedWork work;
  work.items = angles.size();
  work.threads = threads;
  work.block = std::max<std::size_t>(1, angles.size() / (16 * ThreadsOrCores(threads)));
  work.start_worker = [&]() -> ItemSolver {
    return [&, t = TurnedSection{}](std::size_t i) mutable {
      TurnSection(s, angles[i], t);
      forces[i] = {UniformForce(s, t, m.EpsSu, false), UniformForce(s, t, m.EpsC2, true)};
    };
  };
  UniformBounds bounds;
  work.take = [&](std::size_t i) {
    bounds.low = std::max(bounds.low, forces[i].low);
    bounds.high = std::min(bounds.high, forces[i].high);
  };
  RunInOrder(work);
  return bounds;
}

// The cap at a uniform strain: the plane at angle 0 with its moments, cut as the envelope's.
// Its N is the axial limit, which the plane's force equals but for rounding (the tension cap
// excepted when EpsSu falls short of the bars' yield, which Nmin assumes).
SurfaceLevel Cap(const PreparedSection& s, double N, double eps, bool with_concrete) {
  TurnedSection t;
  TurnSection(s, 0, t);
  const PlaneResult r = Evaluate(s, t, eps, eps,
                                 {.cleaning = StrainCleaning::AsGiven,
                                  .with_concrete = with_concrete,
                                  .cut = MomentCut::Envelope});
  EnvelopePoint p;
  p.Eps1 = r.Eps1;
  p.Eps2 = r.Eps2;
  p.RelativeDepth = r.XLN / t.Altura;
  p.Forca = r.Forca;
  p.Mxx = r.Mxx;
  p.Myy = r.Myy;
  // A plane whose numbers overflowed gives no point, as in the sweep.
  for (double v : {N, p.RelativeDepth, p.Forca, p.Mxx, p.Myy})
    if (!std::isfinite(v)) return {N, {}, {0.0}};
  return {N, {p}, {}};
}

// One interior level: the sweep at Nd, the full-turn duplicate dropped, the missing angles
// noted. Returns false when the sweep was stopped.
bool SweepLevel(SectionModel& m, SurfaceLevel& level, unsigned threads, std::stop_token stop) {
  m.Nd = level.N;
  double angle = 0;  // the angle being swept: 0, then each advanced angle in turn
  bool found = false;
  EnvelopeObserver observer;
  observer.point_found = [&](const EnvelopePoint& p) {
    found = true;
    if (!IsFullTurn(p.Angulo)) level.points.push_back(p);
  };
  observer.angle_done = [&](double advanced) {
    if (!found && !IsFullTurn(angle)) level.missing_angles.push_back(angle);
    found = false;
    angle = advanced;
  };
  return !SweepEnvelope(m, observer, threads, stop).cancelled;
}

}  // namespace

std::uint64_t SweepAngleCount(double Alfa) {
  constexpr double kExactBelow = 1e7;
  if (!(360.0 + Alfa > 360.0)) return 0;
  if (360.0 / Alfa >= kExactBelow) return static_cast<std::uint64_t>(360.0 / Alfa) + 1;
  std::uint64_t count = 0;
  for (double angle = 0; angle <= 360; angle += Alfa) ++count;
  return count;
}

std::uint64_t SurfacePointCount(double Alfa, int K) {
  return static_cast<std::uint64_t>(std::max(K, 0)) * SweepAngleCount(Alfa);
}

double CosineLevel(double Nmin, double Nmax, int k, int K) {
  return Nmin + (Nmax - Nmin) * (1 - std::cos(kFullPi * k / (K - 1))) / 2;
}

InteractionSurface SweepInteractionSurface(const SectionModel& m, int K, unsigned threads,
                                           std::stop_token stop) {
  if (K < 2) throw std::invalid_argument("an interaction surface needs at least two levels");
  InteractionSurface surface;
  const std::vector<double> angles = SweepAngles(m.Alfa);
  if (angles.empty()) return surface;
  const PreparedSection s = PreparedOf(m);
  surface.limits = AxialLimitsOf(m, m.EpsSu);
  const double Nmin = surface.limits.Nmin, Nmax = surface.limits.Nmax;

  // Every angle has a point for Nd above its uniform tension plane (A) and up to its uniform
  // EpsC2 plane (D). Both equal the axial limits but for rounding, unless the tension limit
  // falls short of the steel's yield.
  const UniformBounds bounds = BoundsOfUniformPlanes(m, s, angles, threads);
  const double low = bounds.low, high = bounds.high;
  surface.interior_low = low;
  surface.interior_high = high;

  surface.levels.resize(static_cast<size_t>(K));
  auto inside = [&](double N) { return N > low && N <= high; };
  for (int k = 1; k < K - 1; ++k) {
    surface.levels[k].points.reserve(angles.size());  // a point per angle at most
    surface.levels[k].N = CosineLevel(Nmin, Nmax, k, K);
    if (!inside(surface.levels[k].N)) surface.spacing_narrowed = true;
  }
  if (surface.spacing_narrowed && low < high) {
    // Over (low, high] instead; the first level could still round onto `low` itself. (An
    // empty range keeps the levels as they are: their sweeps report the angles without point.)
    const double above_low = std::nextafter(low, high);
    for (int k = 1; k < K - 1; ++k)
      surface.levels[k].N = std::clamp(CosineLevel(low, high, k, K), above_low, high);
  }
  surface.levels.front() = Cap(s, Nmin, m.EpsSu, false);
  surface.levels.back() = Cap(s, Nmax, m.EpsC2, true);

  // Levels go to the workers one at a time, in order; with fewer interior levels than
  // threads, each sweep shares out its angles instead.
  const auto interior = static_cast<std::size_t>(K - 2);
  threads = ThreadsOrCores(threads);
  const auto workers =
      static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(1, interior)));
  const unsigned sweep_threads = std::max(1u, threads / workers);
  std::atomic<bool> cancelled{false};
  OrderedWork work;
  work.items = interior;
  work.threads = workers;
  work.start_worker = [&]() -> ItemSolver {
    // A copy of the model of its own, for the Nd of each level.
    return [&, level_model = m](std::size_t i) mutable {
      if (!SweepLevel(level_model, surface.levels[i + 1], sweep_threads, stop)) cancelled = true;
    };
  };
  surface.cancelled = RunInOrder(work, stop) < interior || cancelled;
  for (const SurfaceLevel& level : surface.levels)
    surface.missing += static_cast<int>(level.missing_angles.size());
  return surface;
}

}  // namespace flexiscan
