#include "analysis/ultimate_envelope.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "mechanics/resultantes.h"

namespace flexiscan {

namespace {

using Counter = std::function<void()>;

// Regimes of an angle (Dominio).
constexpr std::int32_t kNoPoint = 0, kTensionPivot = 1, kCrushing = 2, kCompressionPivot = 3;

// Two resultants closer than this, relative to their size, differ only by rounding: a secant
// through them would divide zero by zero or amplify noise.
constexpr double kRoundingSize = 1e-10;

// The secant converges in a handful of passes; one still searching after this many is crawling
// (a secant anchored far away across a flat stretch of the resultant, where every bar has
// yielded) and goes on by halving its bracket, which always converges.
constexpr int kSecantPasses = 50;

void Count(const Counter& counter) {
  if (counter) counter();
}

// Neutral line and axial force of the plane (eps1, eps2) of the current turn.
double ForceOfPlane(SectionModel& m, double eps1, double eps2, bool with_concrete,
                    const Counter& counter) {
  m.Eps1 = eps1;
  m.Eps2 = eps2;
  LocateNeutralLine(m);
  SumAxialForce(m, with_concrete);
  Count(counter);
  return m.Forca;
}

std::int32_t ChooseRegime(double Nd, const BoundaryForces& n) {
  std::int32_t regime = kNoPoint;  // Nd above N_D
  if (Nd <= n.D) regime = kCompressionPivot;
  if (Nd <= n.C) regime = kCrushing;
  if (Nd <= n.B) regime = kTensionPivot;
  if (Nd <= n.A) regime = kNoPoint;
  return regime;
}

// The current and the previous value of the iterated strain with their resultants.
struct SecantPair {
  double s = 0, N = 0;
  double s_prev = 0, N_prev = 0;
};

// Where the search of a regime starts and the interval of the iterated strain it covers:
// the resultant is below Nd at `low` and reaches Nd at `high`.
struct RegimeStart {
  double eps1 = 0, eps2 = 0;
  SecantPair pair;
  double low = 0, high = 0;
};

RegimeStart StartOf(const SectionModel& m, std::int32_t regime, const BoundaryForces& n) {
  const double b = TensionPivotStrain(m, m.EpsCu);
  switch (regime) {
    case kCompressionPivot:
      return {m.EpsC2, m.EpsC2, {m.EpsC2, n.D, 0, n.C}, 0, m.EpsC2};
    case kCrushing:
      return {m.EpsCu, 0, {0, n.C, b, n.B}, b, 0};
    default:
      return {m.EpsCu, b, {m.EpsCu, n.B, -m.EpsYd, n.A}, m.EpsSu, m.EpsCu};
  }
}

// The part of the regime's interval that still holds the root: every evaluated strain inside
// it replaces the end whose resultant lies on the same side of Nd.
struct Bracket {
  double low, high;
  void Narrow(double s, double excess) {
    if (s > low && s < high) (excess < 0 ? low : high) = s;
  }
  double Middle() const { return 0.5 * (low + high); }
};

// The strain where the line through (a, Na) and (b, Nb) reaches Nd; empty when the two
// resultants differ only by rounding.
std::optional<double> SecantRoot(double a, double Na, double b, double Nb, double Nd) {
  const double divisor = Na - Nb;
  const double size = std::max({1.0, std::abs(Na), std::abs(Nb)});
  if (!(std::abs(divisor) > kRoundingSize * size)) return std::nullopt;
  return a - (Na - Nd) * (a - b) / divisor;
}

// The next iterated strain, and whether a clamp onto the regime's ends set it.
struct Step {
  std::optional<double> strain;
  bool clamped = false;
};

// The secant step of each regime, with its clamps onto the regime's ends.
Step SecantStep(const SectionModel& m, std::int32_t regime, const SecantPair& p,
                const BoundaryForces& n) {
  const double Nd = m.Nd;
  Step step{SecantRoot(p.s, p.N, p.s_prev, p.N_prev, Nd)};
  std::optional<double>& next = step.strain;
  if (!next) return step;
  switch (regime) {
    case kCompressionPivot:
      if (*next < 0) {
        next = SecantRoot(0, n.C, p.s_prev, p.N_prev, Nd);
        step.clamped = true;
      }
      if (next && *next > m.EpsC2) {
        next = SecantRoot(m.EpsC2, n.D, p.s_prev, p.N_prev, Nd);
        step.clamped = true;
      }
      break;
    case kCrushing: {
      const double b = TensionPivotStrain(m, m.EpsCu);
      if (m.RupturaArmPas == 0) {
        if (*next < m.EpsSu) {
          next = m.EpsSu;
          step.clamped = true;
        }
      } else if (*next < b) {
        next = SecantRoot(b, n.B, p.s_prev, p.N_prev, Nd);
        step.clamped = true;
      }
      // Through the upper end and the current point as stored.
      if (next && *next > 0) {
        next = SecantRoot(0, n.C, m.Eps2, p.N, Nd);
        step.clamped = true;
      }
      break;
    }
    default: {
      const double clamped = std::min(std::max(*next, m.EpsSu), m.EpsCu);
      step.clamped = clamped != *next;
      next = clamped;
    }
  }
  return step;
}

double IteratedStrain(const SectionModel& m, std::int32_t regime) {
  return regime == kTensionPivot ? m.Eps1 : m.Eps2;
}

// Sets the iterated strain; the other one follows the regime's pivot.
void MoveAlongRegime(SectionModel& m, std::int32_t regime, double s) {
  switch (regime) {
    case kCompressionPivot:
      m.Eps2 = s;
      m.Eps1 = (m.EpsC2 * m.EpsCu - (m.EpsCu - m.EpsC2) * m.Eps2) / m.EpsC2;
      break;
    case kCrushing:
      m.Eps2 = s;  // Eps1 stays EpsCu
      break;
    default:
      m.Eps1 = s;  // at the bottom fibre Eps2 stays EpsSu
      if (m.RupturaArmPas == 1) m.Eps2 = TensionPivotStrain(m, s);
  }
}

// The secant search of the regime in m.Dominio; leaves the converged plane evaluated (XLN,
// bar strains, Forca) and returns false when it gives up.
bool SearchPlane(SectionModel& m, const BoundaryForces& n, const Counter& counter) {
  const std::int32_t regime = m.Dominio;
  const RegimeStart start = StartOf(m, regime, n);
  m.Eps1 = start.eps1;
  m.Eps2 = start.eps2;
  SecantPair p = start.pair;
  Bracket bracket{start.low, start.high};
  for (int pass = 0; pass < kMaxPassesPerAngle; ++pass) {
    if (regime == kTensionPivot && (p.N <= n.A || std::abs(p.s - p.s_prev) <= 1e-10)) {
      p.s_prev = m.EpsCu;
      p.N_prev = n.B;
    }
    // A step that the secant cannot give, or that leaves the regime, halves the bracket.
    const Step secant = SecantStep(m, regime, p, n);
    const bool usable = pass < kSecantPasses && secant.strain &&
                        *secant.strain >= start.low && *secant.strain <= start.high;
    const double s_new = usable ? *secant.strain : bracket.Middle();
    // A clamp's secant runs through an end of the regime, not through the current point, so
    // a short step after it says nothing about the residual and cannot end the search.
    const bool may_converge = !(usable && secant.clamped);

    p.s_prev = IteratedStrain(m, regime);
    p.N_prev = p.N;
    MoveAlongRegime(m, regime, s_new);
    p.s = s_new;
    const bool converged = may_converge && std::abs(s_new - p.s_prev) <= m.EpsErroELU;

    CleanStrains(m);
    LocateNeutralLine(m);
    SumAxialForce(m);
    Count(counter);
    p.N = m.Forca;
    bracket.Narrow(p.s, p.N - m.Nd);
    if (converged) return true;
  }
  return false;
}

}  // namespace

double TensionPivotStrain(const SectionModel& m, double eps1) {
  if (m.RupturaArmPas == 0) return m.EpsSu;
  return eps1 - (eps1 - m.EpsSu) * m.Altura / m.AlturaUtil;
}

BoundaryForces EvaluateBoundaryPlanes(SectionModel& m, const Counter& counter) {
  BoundaryForces n;
  n.A = ForceOfPlane(m, m.EpsSu, m.EpsSu, false, counter);
  n.B = ForceOfPlane(m, m.EpsCu, TensionPivotStrain(m, m.EpsCu), true, counter);
  n.C = ForceOfPlane(m, m.EpsCu, 0, true, counter);
  n.D = ForceOfPlane(m, m.EpsC2, m.EpsC2, true, counter);
  return n;
}

void TurnForEnvelope(SectionModel& m, double angle) {
  TurnSection(m, angle);
  if (m.UsaArmPas) m.AlturaUtil = m.YMax - m.YMinArmPas;
  if (m.AlturaUtil <= 0.0001) {
    m.RupturaArmPas = 0;
  } else if (m.UsaArmPas && m.RupturaTracao == 1) {
    m.RupturaArmPas = 1;
  }
}

AngleOutcome EnvelopeAtAngle(SectionModel& m, double angle, EnvelopePoint& point,
                             const Counter& counter) {
  TurnForEnvelope(m, angle);
  return EnvelopeAtTurnedAngle(m, angle, point, counter);
}

AngleOutcome EnvelopeAtTurnedAngle(SectionModel& m, double angle, EnvelopePoint& point,
                                   const Counter& counter) {
  const BoundaryForces n = EvaluateBoundaryPlanes(m, counter);
  m.Dominio = ChooseRegime(m.Nd, n);
  if (m.Dominio == kNoPoint) return AngleOutcome::NoRegime;
  const bool converged = SearchPlane(m, n, counter);
  m.Dominio = kNoPoint;
  if (!converged) return AngleOutcome::NotConverged;

  // The moments of the converged plane: a finer cut than a single evaluation's, and none
  // after turning back, so a residue of the two values of pi shows.
  SumTurnedMoments(m);
  CutTurnedMoments(m, 1e-9);
  TurnMomentsBack(m);
  const double height = m.RupturaArmPas == 1 ? m.AlturaUtil : m.Altura;
  point = {angle, m.Eps1, m.Eps2, m.RupturaArmPas, m.XLN / height, m.Forca, m.Mxx, m.Myy};
  return AngleOutcome::Point;
}

namespace {

// What one angle of the sweep needs from the angles before it, and what it gave.
struct AngleTask {
  double angle = 0, advanced = 0;  // the angle, and the accumulated angle after it
  double AlturaUtil = 0;
  std::int32_t RupturaArmPas = 0;
  AngleOutcome outcome = AngleOutcome::NoRegime;
  EnvelopePoint point;
  long long evaluations = 0;
};

// The angles by repeated addition of Alfa, as the sweep accumulates them, with the tension
// pivot that each one inherits: AlturaUtil and RupturaArmPas carry from angle to angle.
std::vector<AngleTask> PlanSweep(SectionModel& m) {
  std::vector<AngleTask> tasks;
  for (double angle = 0; angle <= 360; angle += m.Alfa) {
    TurnForEnvelope(m, angle);
    AngleTask task;
    task.angle = angle;
    task.advanced = angle + m.Alfa;
    task.AlturaUtil = m.AlturaUtil;
    task.RupturaArmPas = m.RupturaArmPas;
    tasks.push_back(task);
  }
  return tasks;
}

void SolveAngle(SectionModel& m, AngleTask& task, bool count) {
  TurnSection(m, task.angle);
  m.AlturaUtil = task.AlturaUtil;
  m.RupturaArmPas = task.RupturaArmPas;
  Counter counter;
  if (count) counter = [&task] { ++task.evaluations; };
  task.outcome = EnvelopeAtTurnedAngle(m, task.angle, task.point, counter);
}

}  // namespace

EnvelopeSummary SweepEnvelope(SectionModel& m, const EnvelopeObserver& observer,
                              unsigned threads) {
  EnvelopeSummary summary;
  if (!(360.0 + m.Alfa > 360.0)) return summary;  // a step that cannot advance the angle
  std::vector<AngleTask> tasks = PlanSweep(m);
  if (tasks.empty()) return summary;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<size_t>(threads, tasks.size()));
  const bool count = static_cast<bool>(observer.axial_force_evaluated);

  // Blocks of consecutive angles go round the workers, each on its own copy of the model; the
  // calling thread reports the angles in order as their blocks are done. A block is long
  // enough that waking the caller costs little beside it.
  const size_t block = std::max<size_t>(1, tasks.size() / (16 * threads));
  const size_t blocks = (tasks.size() + block - 1) / block;
  std::vector<SectionModel> models(threads);
  std::vector<char> done(blocks, 0);
  std::mutex mutex;
  std::condition_variable block_done;
  auto work = [&](unsigned worker) {
    // Copied here, so that the working arrays that every evaluation writes lie in this
    // thread's own memory, away from the other workers' cache lines.
    SectionModel model = m;
    for (size_t b = worker; b < blocks; b += threads) {
      for (size_t i = b * block; i < std::min(tasks.size(), (b + 1) * block); ++i)
        SolveAngle(model, tasks[i], count);
      {
        std::lock_guard lock(mutex);
        done[b] = 1;
      }
      block_done.notify_one();
    }
    models[worker] = std::move(model);
  };
  std::vector<std::jthread> workers;
  if (threads > 1)
    for (unsigned w = 0; w < threads; ++w) workers.emplace_back(work, w);
  else
    work(0);

  for (size_t i = 0; i < tasks.size(); ++i) {
    if (i % block == 0) {
      std::unique_lock lock(mutex);
      block_done.wait(lock, [&] { return done[i / block] != 0; });
    }
    const AngleTask& task = tasks[i];
    for (long long e = 0; e < task.evaluations; ++e) observer.axial_force_evaluated();
    switch (task.outcome) {
      case AngleOutcome::Point:
        ++summary.points;
        if (observer.point_found) observer.point_found(task.point);
        break;
      case AngleOutcome::NotConverged:
        ++summary.unconverged;
        break;
      case AngleOutcome::NoRegime:
        break;
    }
    ++summary.angles;
    if (observer.angle_done) observer.angle_done(task.advanced);
  }
  workers.clear();  // joins

  // The model is left as the last angle left it, with the angle advanced past 360.
  m = std::move(models[(blocks - 1) % threads]);
  m.Angulo = tasks.back().advanced;
  return summary;
}

}  // namespace flexiscan
