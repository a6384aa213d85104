#include "analysis/ultimate_envelope.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "analysis/ordered_work.h"
#include "analysis/root_bracket.h"
#include "mechanics/resultantes.h"

namespace flexiscan {

namespace {

using Counter = std::function<void()>;

// Regimes of an angle (Dominio).
constexpr std::int32_t kNoPoint = 0, kTensionPivot = 1, kCrushing = 2, kCompressionPivot = 3;

// Two resultants closer than this, relative to their size or to 1 kN, differ only by rounding.
constexpr RoundingGuard kForceRounding{1e-10, 1.0};

// The secant converges in a handful of passes; one still searching after this many is crawling
// (a secant anchored far away across a flat stretch of the resultant, where every bar has
// yielded) and goes on by halving its bracket, which always converges.
constexpr int kSecantPasses = 50;

void Count(const Counter& counter) {
  if (counter) counter();
}

// One angle's search: the prepared section turned for the angle, the tension pivot the angle
// carries, and the model's strains and tolerance (read only, so that angles may run on several
// threads at once).
struct AngleSearch {
  const PreparedSection& s;
  const TurnedSection& t;
  const SectionModel& m;
  double Nd;
  double AlturaUtil;
  std::int32_t RupturaArmPas;
  const Counter& counter;
};

// The tension-limit bottom strain for top strain `eps1`: EpsSu at the bottom fibre, or the
// plane through EpsSu at the lowest passive bar (RupturaArmPas = 1).
double TensionPivotStrain(const AngleSearch& a, double eps1) {
  if (a.RupturaArmPas == 0) return a.m.EpsSu;
  return eps1 - (eps1 - a.m.EpsSu) * a.t.Altura / a.AlturaUtil;
}

// Neutral line and axial force of a plane of the angle's turn.
double ForceOfPlane(const AngleSearch& a, PlaneStrains e, bool with_concrete) {
  const NeutralLine line = LocateNeutralLine(a.t, e, a.m.EpsC2);
  const double force = AxialForce(a.s, a.t, e, line, with_concrete);
  Count(a.counter);
  return force;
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

RegimeStart StartOf(const AngleSearch& a, std::int32_t regime, const BoundaryForces& n) {
  const SectionModel& m = a.m;
  const double b = TensionPivotStrain(a, m.EpsCu);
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
  if (!DifferBeyondRounding(Na, Nb, kForceRounding)) return std::nullopt;
  return a - (Na - Nd) * (a - b) / (Na - Nb);
}

// The next iterated strain, and whether a clamp onto the regime's ends set it.
struct Step {
  std::optional<double> strain;
  bool clamped = false;
};

// The secant step of each regime, with its clamps onto the regime's ends.
Step SecantStep(const AngleSearch& a, std::int32_t regime, const SecantPair& p,
                const BoundaryForces& n, PlaneStrains current) {
  const SectionModel& m = a.m;
  const double Nd = a.Nd;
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
      const double b = TensionPivotStrain(a, m.EpsCu);
      if (a.RupturaArmPas == 0) {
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
        next = SecantRoot(0, n.C, current.Eps2, p.N, Nd);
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

double IteratedStrain(std::int32_t regime, PlaneStrains e) {
  return regime == kTensionPivot ? e.Eps1 : e.Eps2;
}

// Sets the iterated strain; the other one follows the regime's pivot.
void MoveAlongRegime(const AngleSearch& a, std::int32_t regime, double s, PlaneStrains& e) {
  const SectionModel& m = a.m;
  switch (regime) {
    case kCompressionPivot:
      e.Eps2 = s;
      e.Eps1 = (m.EpsC2 * m.EpsCu - (m.EpsCu - m.EpsC2) * e.Eps2) / m.EpsC2;
      break;
    case kCrushing:
      e.Eps2 = s;  // Eps1 stays EpsCu
      break;
    default:
      e.Eps1 = s;  // at the bottom fibre Eps2 stays EpsSu
      if (a.RupturaArmPas == 1) e.Eps2 = TensionPivotStrain(a, s);
  }
}

// Where a search ended: the plane as cleaned, its neutral line and axial force.
struct SearchResult {
  bool converged = false;
  PlaneStrains plane;
  NeutralLine line;
  double N = 0;
};

// The secant search of `regime`; gives up after kMaxPassesPerAngle passes.
SearchResult SearchPlane(const AngleSearch& a, std::int32_t regime, const BoundaryForces& n) {
  const SectionModel& m = a.m;
  const RegimeStart start = StartOf(a, regime, n);
  SearchResult r;
  r.plane = {start.eps1, start.eps2};
  SecantPair p = start.pair;
  Bracket bracket{start.low, start.high};
  for (int pass = 0; pass < kMaxPassesPerAngle; ++pass) {
    if (regime == kTensionPivot && (p.N <= n.A || std::abs(p.s - p.s_prev) <= 1e-10)) {
      p.s_prev = m.EpsCu;
      p.N_prev = n.B;
    }
    // A step that the secant cannot give, or that leaves the regime, halves the bracket.
    const Step secant = SecantStep(a, regime, p, n, r.plane);
    const SafeguardedStep step =
        SecantOrMiddle(pass < kSecantPasses ? secant.strain : std::nullopt, start.low,
                       start.high, bracket.Middle());
    const double s_new = step.next;
    // A clamp's secant runs through an end of the regime, not through the current point, so
    // a short step after it says nothing about the residual and cannot end the search.
    const bool may_converge = !(step.secant && secant.clamped);

    p.s_prev = IteratedStrain(regime, r.plane);
    p.N_prev = p.N;
    MoveAlongRegime(a, regime, s_new, r.plane);
    p.s = s_new;
    const bool converged = may_converge && std::abs(s_new - p.s_prev) <= m.EpsErroELU;

    r.plane = CleanStrains(r.plane, StrainCleaning::RoundAndCut);
    r.line = LocateNeutralLine(a.t, r.plane, m.EpsC2);
    r.N = AxialForce(a.s, a.t, r.plane, r.line);
    Count(a.counter);
    p.N = r.N;
    bracket.Narrow(p.s, p.N - a.Nd);
    if (converged) {
      r.converged = true;
      return r;
    }
  }
  return r;
}

BoundaryForces EvaluateBoundaryPlanes(const AngleSearch& a) {
  const SectionModel& m = a.m;
  BoundaryForces n;
  n.A = ForceOfPlane(a, {m.EpsSu, m.EpsSu}, false);
  n.B = ForceOfPlane(a, {m.EpsCu, TensionPivotStrain(a, m.EpsCu)}, true);
  n.C = ForceOfPlane(a, {m.EpsCu, 0}, true);
  n.D = ForceOfPlane(a, {m.EpsC2, m.EpsC2}, true);
  return n;
}

// The tension pivot after turning to a new angle: AlturaUtil from the lowest bar, and
// RupturaArmPas; both carry on to the next angle.
void CarryRupturaArmPas(const SectionModel& m, double AlturaUtil, std::int32_t& RupturaArmPas) {
  if (AlturaUtil <= 0.0001) {
    RupturaArmPas = 0;
  } else if (m.UsaArmPas && m.RupturaTracao == 1) {
    RupturaArmPas = 1;
  }
}

void UpdateTensionPivot(const SectionModel& m, const TurnedSection& t, double& AlturaUtil,
                        std::int32_t& RupturaArmPas) {
  if (m.UsaArmPas) AlturaUtil = t.YMax - t.YMinArmPas;
  CarryRupturaArmPas(m, AlturaUtil, RupturaArmPas);
}

// The tension pivot of an angle on its own: AlturaUtil and RupturaArmPas updated from the
// model's, as for the sweep's first angle.
struct TensionPivot {
  double AlturaUtil = 0;
  std::int32_t RupturaArmPas = 0;
};

TensionPivot TurnToAngle(const SectionModel& m, const PreparedSection& s, double angle,
                         TurnedSection& t) {
  TurnSection(s, angle, t);
  TensionPivot pivot{m.AlturaUtil, m.RupturaArmPas};
  UpdateTensionPivot(m, t, pivot.AlturaUtil, pivot.RupturaArmPas);
  return pivot;
}

bool IsFinite(const EnvelopePoint& p) {
  for (double v : {p.Angulo, p.Eps1, p.Eps2, p.RelativeDepth, p.Forca, p.Mxx, p.Myy})
    if (!std::isfinite(v)) return false;
  return true;
}

// One angle: the boundary planes, the regime and its search, and the moments of the plane.
AngleOutcome SolveAngle(const AngleSearch& a, double angle, EnvelopePoint& point) {
  const BoundaryForces n = EvaluateBoundaryPlanes(a);
  const std::int32_t regime = ChooseRegime(a.Nd, n);
  if (regime == kNoPoint) return AngleOutcome::NoRegime;
  const SearchResult found = SearchPlane(a, regime, n);
  if (!found.converged) return AngleOutcome::NotConverged;

  // The moments of the converged plane: a finer cut than a single evaluation's, and none
  // after turning back, so a residue of the two values of pi shows.
  TurnedMoments turned = SumTurnedMoments(a.s, a.t, found.plane, found.line);
  CutBelow(turned.MxxRot, 1e-9);
  CutBelow(turned.MyyRot, 1e-9);
  const AxisMoments moments = TurnMomentsBack(a.t.Angulo, turned);
  const double height = a.RupturaArmPas == 1 ? a.AlturaUtil : a.t.Altura;
  const EnvelopePoint found_point = {angle,          found.plane.Eps1, found.plane.Eps2,
                                     a.RupturaArmPas, found.line.XLN / height, found.N,
                                     moments.Mxx,     moments.Myy};
  // A plane whose numbers overflowed gives no point: its angle counts as one without
  // convergence.
  if (!IsFinite(found_point)) return AngleOutcome::NotConverged;
  point = found_point;
  return AngleOutcome::Point;
}

}  // namespace

AngleOutcome EnvelopeAtAngle(SectionModel& m, double angle, EnvelopePoint& point,
                             const Counter& counter) {
  TurnWorkingSection(m, angle);
  const PreparedSection s = PreparedOf(m);
  TurnedSection t;
  TurnSection(s, angle, t);
  UpdateTensionPivot(m, t, m.AlturaUtil, m.RupturaArmPas);
  return SolveAngle({s, t, m, m.Nd, m.AlturaUtil, m.RupturaArmPas, counter}, angle, point);
}

AngleOutcome SolveEnvelopeAngle(const SectionModel& m, const PreparedSection& s, double Nd,
                                double angle, TurnedSection& t, EnvelopePoint& point,
                                const Counter& counter) {
  const TensionPivot pivot = TurnToAngle(m, s, angle, t);
  return SolveAngle({s, t, m, Nd, pivot.AlturaUtil, pivot.RupturaArmPas, counter}, angle, point);
}

namespace {

// One angle of the sweep: the tension pivot it was solved with, and what it gave.
struct AngleTask {
  double angle = 0, advanced = 0;  // the angle, and the accumulated angle after it
  double AlturaUtil = 0;
  std::int32_t RupturaArmPas = 0;
  AngleOutcome outcome = AngleOutcome::NoRegime;
  EnvelopePoint point;
  long long evaluations = 0;
};

// The angles by repeated addition of Alfa, as the sweep accumulates them.
std::vector<AngleTask> PlanSweep(const SectionModel& m) {
  std::size_t count = 0;
  for (double angle = 0; angle <= 360; angle += m.Alfa) ++count;
  std::vector<AngleTask> tasks;
  tasks.reserve(count);  // no copies of the tasks while they are listed
  for (double angle = 0; angle <= 360; angle += m.Alfa) {
    AngleTask task;
    task.angle = angle;
    task.advanced = angle + m.Alfa;
    tasks.push_back(task);
  }
  return tasks;
}

// Solves the task's angle, turned into `t`, with the task's tension pivot.
void SolveTask(const SectionModel& m, const PreparedSection& s, const TurnedSection& t,
               AngleTask& task, bool count) {
  task.evaluations = 0;
  Counter counter;
  if (count) counter = [&task] { ++task.evaluations; };
  task.outcome =
      SolveAngle({s, t, m, m.Nd, task.AlturaUtil, task.RupturaArmPas, counter}, task.angle,
                 task.point);
}

// A worker solves an angle with the pivot the angle has on its own (AlturaUtil depends on
// the angle's turn alone, and so does RupturaArmPas but where it carries over from the angles
// before: a pivot turned off at an angle whose lowest bar is at the top stays off when
// RupturaTracao is not 1). The workers need not wait for the angles before theirs; the angles
// are taken in order, and one whose carried pivot differs is solved again (rarely) there.
void SolveOnItsOwn(const SectionModel& m, const PreparedSection& s, TurnedSection& t,
                   AngleTask& task, bool count) {
  const TensionPivot pivot = TurnToAngle(m, s, task.angle, t);
  task.AlturaUtil = pivot.AlturaUtil;
  task.RupturaArmPas = pivot.RupturaArmPas;
  SolveTask(m, s, t, task, count);
}

}  // namespace

EnvelopeSummary SweepEnvelope(const SectionModel& m, const EnvelopeObserver& observer,
                              unsigned threads, std::stop_token stop) {
  EnvelopeSummary summary;
  if (!(360.0 + m.Alfa > 360.0)) return summary;  // a step that cannot advance the angle
  const PreparedSection s = PreparedOf(m);
  std::vector<AngleTask> tasks = PlanSweep(m);
  if (tasks.empty()) return summary;
  threads = ThreadsOrCores(threads);
  const bool count = static_cast<bool>(observer.axial_force_evaluated);

  // Blocks of consecutive angles go to the workers, which share the prepared section and the
  // model read-only, each with a turned section of its own; the calling thread reports the
  // angles in order as their blocks are done. A block is long enough that waking the caller
  // costs little beside it.
  OrderedWork work;
  work.items = tasks.size();
  work.threads = threads;
  work.block = std::max<size_t>(1, tasks.size() / (16 * threads));
  work.start_worker = [&]() -> ItemSolver {
    // Made in the worker's thread, so that its buffers lie in that thread's own memory.
    return [&, t = TurnedSection{}](size_t i) mutable {
      SolveOnItsOwn(m, s, t, tasks[i], count);
    };
  };
  // RupturaArmPas carried from angle to angle as the angles are taken in order (AlturaUtil
  // needs no carrying: the angle's own turn sets it, or it stays the model's).
  std::int32_t RupturaArmPas = m.RupturaArmPas;
  TurnedSection carried_turn;
  work.take = [&](size_t i) {
    AngleTask& task = tasks[i];
    CarryRupturaArmPas(m, task.AlturaUtil, RupturaArmPas);
    if (task.RupturaArmPas != RupturaArmPas) {
      task.RupturaArmPas = RupturaArmPas;
      TurnSection(s, task.angle, carried_turn);
      SolveTask(m, s, carried_turn, task, count);
    }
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
  };
  const size_t reported = RunInOrder(work, stop);
  summary.cancelled = reported < tasks.size();

  if (reported > 0) {
    const AngleTask& last = tasks[reported - 1];
    summary.last_angle = last.angle;
    summary.advanced_angle = last.advanced;
    summary.AlturaUtil = last.AlturaUtil;
    summary.RupturaArmPas = last.RupturaArmPas;
  }
  return summary;
}

}  // namespace flexiscan
