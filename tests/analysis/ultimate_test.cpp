#include "analysis/ultimate_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/ultimate_fixtures.h"
#include "mechanics/detail/model_steps.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "model/section_model.h"
#include "support.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/status_texts.h"

namespace flexiscan {
namespace {

using test::EluRun;

// ---------------------------------------------------------------------------------------
// The search of one angle.

struct PreparedAngle : EluRun {
  PreparedAngle() { RunAxialLimitsStage(model, form, form, form.EdtELUNd, form.LabelStatusELU); }

  // Axial force of a plane of the current turn, evaluated as the boundary planes are.
  double Force(double eps1, double eps2) {
    model.Eps1 = eps1;
    model.Eps2 = eps2;
    detail::LocateNeutralLine(model);
    detail::SumAxialForce(model);
    return model.Forca;
  }
};

TEST(UltimateSearch, NdOnABoundaryPlaneConvergesOnIt) {
  for (const double angle : {0.0, 30.0, 90.0, 225.0}) {
    SCOPED_TRACE(angle);
    PreparedAngle p;
    TurnWorkingSection(p.model, angle);
    const double d = p.model.YMax - p.model.YMinArmPas, h = p.model.Altura;
    const double eps_b = 3.5 - (3.5 + 10) * h / d;  // -10 at the lowest bar

    p.model.Nd = p.Force(3.5, 0);  // plane C
    EnvelopePoint point;
    ASSERT_EQ(EnvelopeAtAngle(p.model, angle, point), AngleOutcome::Point);
    EXPECT_EQ(point.Eps1, 3.5);
    EXPECT_EQ(point.Eps2, 0);
    EXPECT_EQ(point.RupturaArmPas, 1);
    EXPECT_NEAR(point.RelativeDepth, h / d, 1e-12);

    p.model.Nd = p.Force(3.5, eps_b);  // plane B
    ASSERT_EQ(EnvelopeAtAngle(p.model, angle, point), AngleOutcome::Point);
    EXPECT_EQ(point.Eps1, 3.5);
    EXPECT_EQ(point.Eps2, RoundTo8(eps_b));
    EXPECT_NEAR(point.RelativeDepth, h * 3.5 / (3.5 - eps_b) / d, 1e-7);
  }
}

TEST(UltimateSearch, NoPointAtOrBeyondTheUniformPlanes) {
  PreparedAngle p;
  TurnWorkingSection(p.model, 0);
  p.Force(-10, -10);
  const double uniform_tension = detail::AxialForce(p.model, false);
  const double uniform_compression = p.Force(2, 2);
  EnvelopePoint point;
  for (const double nd : {uniform_tension, uniform_compression + 1e-6}) {
    SCOPED_TRACE(nd);
    p.model.Nd = nd;
    EXPECT_EQ(EnvelopeAtAngle(p.model, 0, point), AngleOutcome::NoRegime);
  }
  p.model.Nd = uniform_compression;  // uniform EpsC2 itself is on the boundary
  ASSERT_EQ(EnvelopeAtAngle(p.model, 0, point), AngleOutcome::Point);
  EXPECT_EQ(point.Eps1, 2);
  EXPECT_EQ(point.Eps2, 2);
  EXPECT_NEAR(point.RelativeDepth, 1e7 * 2 / 2 / 37, 1e-6);  // XLN / d of a uniform plane
}

// Without bars at angle 0, 90 % of the crushing resistance: the second secant step falls
// below zero and its clamp through the lower end and the previous point gives back the
// current strain. That short step is no convergence: the search goes on to Nd.
TEST(UltimateSearch, AClampRepeatingTheCurrentStrainDoesNotEndTheSearch) {
  EluRun run;
  run.SetPassive(false);
  RunAxialLimitsStage(run.model, run.form, run.form, run.form.EdtELUNd, run.form.LabelStatusELU);
  run.model.Nd = 0.9 * run.model.Nmax;
  EnvelopePoint point;
  ASSERT_EQ(EnvelopeAtAngle(run.model, 0, point), AngleOutcome::Point);
  EXPECT_NEAR(point.Forca, run.model.Nd, 1e-3);
  EXPECT_GT(point.Eps2, 0);
  EXPECT_NEAR(point.Eps1, (2 * 3.5 - 1.5 * point.Eps2) / 2, 1e-7);  // compression pivot
}

TEST(UltimateSearch, TheSecantNeedsFewEvaluations) {
  PreparedAngle p;
  int evaluations = 0, worst = 0, current = 0;
  EnvelopeObserver observer;
  observer.axial_force_evaluated = [&] { ++evaluations, ++current; };
  observer.angle_done = [&](double) { worst = std::max(worst, current), current = 0; };
  const EnvelopeSummary summary = SweepEnvelope(p.model, observer);
  EXPECT_EQ(summary.points, 121);
  EXPECT_LT(worst, 25);
}

// Every field of a point, for comparing two points as a whole.
auto Fields(const EnvelopePoint& p) {
  return std::tie(p.Angulo, p.Eps1, p.Eps2, p.RupturaArmPas, p.RelativeDepth, p.Forca, p.Mxx,
                  p.Myy);
}

// The angles run on several threads give what one thread gives, reported in angle order
// from the calling thread, and leave the model turned to the last angle with its pivot.
TEST(UltimateSearch, ThreadsChangeNothingButTheTime) {
  struct Sweep {
    std::vector<EnvelopePoint> points;
    std::vector<double> advanced;
    long long evaluations = 0;
    EnvelopeSummary summary;
  };
  auto sweep = [](unsigned threads) {
    PreparedAngle p;
    p.model.RupturaTracao = 1;  // the tension pivot carries from angle to angle
    p.model.Nd = 300;
    p.model.Alfa = 7;
    Sweep out;
    const std::thread::id caller = std::this_thread::get_id();
    EnvelopeObserver observer;
    observer.point_found = [&](const EnvelopePoint& point) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      out.points.push_back(point);
    };
    observer.angle_done = [&](double angle) { out.advanced.push_back(angle); };
    observer.axial_force_evaluated = [&] { ++out.evaluations; };
    out.summary = SweepEnvelope(p.model, observer, threads);
    return out;
  };
  const Sweep one = sweep(1);
  ASSERT_GT(one.points.size(), 40u);
  EXPECT_TRUE(std::is_sorted(one.advanced.begin(), one.advanced.end()));
  for (unsigned threads : {2u, 3u}) {
    SCOPED_TRACE(threads);
    const Sweep many = sweep(threads);
    ASSERT_EQ(many.points.size(), one.points.size());
    for (size_t i = 0; i < one.points.size(); ++i)
      EXPECT_EQ(Fields(many.points[i]), Fields(one.points[i]));
    EXPECT_EQ(many.advanced, one.advanced);
    EXPECT_EQ(many.evaluations, one.evaluations);
    const EnvelopeSummary &a = one.summary, &b = many.summary;
    EXPECT_EQ(std::tie(a.last_angle, a.advanced_angle, a.RupturaArmPas, a.AlturaUtil),
              std::tie(b.last_angle, b.advanced_angle, b.RupturaArmPas, b.AlturaUtil));
  }
}

// A stop requested while the sweep reports ends it there: the points reported stay, no
// later angle is reported, whatever the number of threads.
TEST(UltimateSearch, AStopEndsTheSweepAfterThePointsReported) {
  for (unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    PreparedAngle p;
    std::stop_source stop;
    std::vector<double> angles;
    EnvelopeObserver observer;
    observer.point_found = [&](const EnvelopePoint& point) {
      angles.push_back(point.Angulo);
      if (angles.size() == 10) stop.request_stop();
    };
    const EnvelopeSummary summary = SweepEnvelope(p.model, observer, threads, stop.get_token());
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.points, 10);
    ASSERT_EQ(angles.size(), 10u);
    EXPECT_EQ(summary.last_angle, angles.back());
  }
}

// With RupturaTracao 0, a tension pivot turned off at an angle where the only bar is at the
// top of the turned section stays off for every angle after it. The sweep gives, whatever
// the number of threads, what one angle after the other on the model gives, which carries
// the pivot from each angle to the next.
TEST(UltimateSearch, ATensionPivotTurnedOffStaysOffOnEveryThread) {
  EluRun run;
  test::SetPassiveBars(run.form, {{"-10", "-20"}});  // a corner of the rectangle
  run.form.PlanArmPas.Cell(BarColumn::As, 1) = "4";
  RunAxialLimitsStage(run.model, run.form, run.form, run.form.EdtELUNd, run.form.LabelStatusELU);
  ASSERT_TRUE(run.model.DadosCompletos);
  run.model.RupturaTracao = 0;
  run.model.RupturaArmPas = 1;
  run.model.Nd = 300;
  run.model.Alfa = 5;

  SectionModel one_by_one = run.model;
  std::vector<EnvelopePoint> expected;
  for (double angle = 0; angle <= 360; angle += run.model.Alfa) {
    EnvelopePoint point;
    if (EnvelopeAtAngle(one_by_one, angle, point) == AngleOutcome::Point)
      expected.push_back(point);
  }
  auto pivot_on = [](const EnvelopePoint& p) { return p.RupturaArmPas == 1; };
  ASSERT_TRUE(pivot_on(expected.front()));
  ASSERT_FALSE(pivot_on(expected.back()));
  EXPECT_TRUE(std::is_partitioned(expected.begin(), expected.end(), pivot_on));

  for (unsigned threads : {1u, 2u, 3u}) {
    SCOPED_TRACE(threads);
    std::vector<EnvelopePoint> points;
    EnvelopeObserver observer;
    observer.point_found = [&](const EnvelopePoint& p) { points.push_back(p); };
    const EnvelopeSummary summary = SweepEnvelope(run.model, observer, threads);
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(Fields(points[i]), Fields(expected[i]));
    EXPECT_EQ(summary.RupturaArmPas, one_by_one.RupturaArmPas);
    EXPECT_EQ(summary.AlturaUtil, one_by_one.AlturaUtil);
  }
}

// ---------------------------------------------------------------------------------------
// Independent check of every point: recomputed with the plain evaluation of a plane, the
// point carries Nd to within what one step of the tolerance changes, and lies on the
// boundary of the ultimate strains.

struct Boundary {
  const char* name;
  double strain;  // the iterated strain
  // The plane reached from this one by moving the iterated strain to `s`.
  std::function<std::pair<double, double>(double s)> plane;
};

struct SectionCase {
  const char* name;
  std::function<void(EluRun&)> set_up;
  std::vector<double> nd_fractions;  // of the way from Nmin to Nmax
};

class EveryPoint : public ::testing::TestWithParam<SectionCase> {};

// Which part of the ultimate boundary the plane of `point` lies on, found from its strains.
std::optional<Boundary> BoundaryOf(const SectionModel& m, const EnvelopePoint& point) {
  const double e1 = point.Eps1, e2 = point.Eps2, h = m.Altura;
  const double tol = 1e-6;
  const double pivot_depth = (1 - m.EpsC2 / m.EpsCu) * h;
  const double tension_depth = point.RupturaArmPas == 1 ? m.AlturaUtil : h;
  auto strain_at = [&](double depth) { return e1 - (e1 - e2) * depth / h; };
  if (std::abs(e1 - m.EpsCu) <= tol && strain_at(tension_depth) >= m.EpsSu - tol) {
    return Boundary{"crushing", e2, [m](double s) { return std::make_pair(m.EpsCu, s); }};
  }
  if (e2 >= -tol && std::abs(strain_at(pivot_depth) - m.EpsC2) <= tol) {
    return Boundary{"compression pivot", e2, [m](double s) {
                      return std::make_pair((m.EpsC2 * m.EpsCu - (m.EpsCu - m.EpsC2) * s) / m.EpsC2, s);
                    }};
  }
  if (std::abs(strain_at(tension_depth) - m.EpsSu) <= tol && e1 <= m.EpsCu + tol) {
    return Boundary{"tension limit", e1, [m, h, tension_depth](double s) {
                      return std::make_pair(s, s - (s - m.EpsSu) * h / tension_depth);
                    }};
  }
  return std::nullopt;
}

TEST_P(EveryPoint, CarriesNdOnTheUltimateBoundary) {
  const SectionCase& section = GetParam();
  for (const double fraction : section.nd_fractions) {
    EluRun run;
    run.model.Alfa = 5;
    section.set_up(run);
    RunAxialLimitsStage(run.model, run.form, run.form, run.form.EdtELUNd, run.form.LabelStatusELU);
    const double nd = run.model.Nmin + fraction * (run.model.Nmax - run.model.Nmin);
    run.form.EdtELUNd = FormatGeneral(nd, 17);
    run.Click();
    SCOPED_TRACE("Nd = " + FormatGeneral(nd, 8));
    ASSERT_EQ(run.form.LabelStatusELU, kStatusIdle);
    EXPECT_EQ(run.points.size(), 73u);

    SectionModel& m = run.model;
    const double step = m.EpsErroELU;
    for (const EnvelopePoint& point : run.points) {
      SCOPED_TRACE("angle " + FormatGeneral(point.Angulo, 15));
      ResultantesPlano(m, point.Angulo, point.Eps1, point.Eps2);
      if (m.UsaArmPas) m.AlturaUtil = m.YMax - m.YMinArmPas;
      EXPECT_NEAR(m.Forca, point.Forca, 1e-9);
      EXPECT_NEAR(m.Mxx, point.Mxx, 1e-6);
      EXPECT_NEAR(m.Myy, point.Myy, 1e-6);
      const double force = m.Forca;

      const std::optional<Boundary> boundary = BoundaryOf(m, point);
      ASSERT_TRUE(boundary) << "Eps1=" << point.Eps1 << " Eps2=" << point.Eps2;
      SCOPED_TRACE(boundary->name);
      double change = 0;
      for (const double s : {boundary->strain - step, boundary->strain + step}) {
        const auto [eps1, eps2] = boundary->plane(s);
        ResultantesPlano(m, point.Angulo, std::max(eps1, eps2), std::min(eps1, eps2));
        change = std::max(change, std::abs(m.Forca - force));
      }
      EXPECT_LE(std::abs(force - nd), change + 1e-9);
    }
  }
}

void StartUp(EluRun&) {}
void LShape(EluRun& run) { test::SetLShape(run.form); }
void WithTendons(EluRun& run) { run.SetActive(true); }
void WithoutBars(EluRun& run) { run.SetPassive(false); }

INSTANTIATE_TEST_SUITE_P(
    Sections, EveryPoint,
    ::testing::Values(
        // 1e-4 of the way sits just above uniform tension, where every bar has yielded.
        SectionCase{"StartUp", StartUp, {1e-4, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.999}},
        SectionCase{"LShape", LShape, {1e-4, 0.1, 0.4, 0.6, 0.95}},
        SectionCase{"Tendons", WithTendons, {0.02, 0.2, 0.5, 0.8, 0.99}},
        SectionCase{"WithoutBars", WithoutBars, {0.01, 0.1, 0.3, 0.5, 0.9}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flexiscan
