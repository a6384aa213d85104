#include "analysis/moment_curvature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/moment_curvature_fixtures.h"
#include "mechanics/detail/model_steps.h"
#include "mechanics/resultantes.h"
#include "model/section_model.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::kFcd;
using test::kFyd;
using test::MakeSteelOnly;
using test::PrepareRun;

// The strain differences of the steps: 0, 0.1, 0.1 + 0.1, ... added one by one.
std::vector<double> StepValues(int count) {
  std::vector<double> steps;
  double sum = 0;
  for (int i = 0; i < count; ++i, sum += 0.1) steps.push_back(sum);
  return steps;
}

// The axial force of a plane of the turned section, straight from the mechanics.
double ForceOf(SectionModel& m, double eps1, double eps2) {
  m.Eps1 = eps1;
  m.Eps2 = eps2;
  detail::LocateNeutralLine(m);
  return detail::AxialForce(m);
}

// Checks every point of a curve against the mechanics, independently of the search:
// - the step values are the repeated sums of 0.1 and the plane has that strain difference;
// - the residual |N - Nd| is within the force change of one EpsErroMomCurv step of the
//   bottom strain at that plane (the stop test leaves no more);
// - every step whose limit planes bracket Nd gave a point: none was dropped.
void ExpectSoundCurve(SectionModel& m, const MomentCurvatureCurve& curve) {
  ASSERT_EQ(curve.end, CurveEnd::NdOutOfReach);
  TurnForMomentCurvature(m);
  const std::vector<double> steps = StepValues(static_cast<int>(curve.points.size()) + 1);
  const double tolerance = m.EpsErroMomCurv;
  for (size_t i = 0; i < curve.points.size(); ++i) {
    const MomentCurvaturePoint& p = curve.points[i];
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(p.DeltaEps, steps[i]);
    EXPECT_EQ(p.Curvatura, steps[i] / m.Altura / 10);
    const double rounding = 1e-7 * (std::abs(p.Eps1) + std::abs(p.Eps2)) + 2e-9;
    EXPECT_NEAR(p.Eps1 - p.Eps2, steps[i], rounding);
    const double N = ForceOf(m, p.Eps1, p.Eps2);
    const double one_step = std::max(
        std::abs(ForceOf(m, p.Eps1 + tolerance, p.Eps2 + tolerance) - N),
        std::abs(N - ForceOf(m, p.Eps1 - tolerance, p.Eps2 - tolerance)));
    EXPECT_LE(std::abs(p.N - m.Nd), one_step) << "N=" << p.N;
    EXPECT_TRUE(std::isfinite(p.Mxx) && std::isfinite(p.Myy));
  }
  // The step after the last point is the first whose limit planes miss Nd.
  const double end = steps.back();
  EXPECT_EQ(curve.end_DeltaEps, end);
  const StepLimitPlanes planes = MomCurvLimitPlanes(m, end);
  EXPECT_TRUE(m.Nd >= planes.compression.N || m.Nd <= planes.tension.N);
}

TEST(MomentCurvature, SecantProposal) {
  const StrainBracket bracket{-10, 2};
  struct Case {
    const char* name;
    double b, N, b_prev, N_prev, Nd, expected;
  } cases[] = {
      {"secant", 2, 10, 0, 0, 5, 2 - 5 * (2.0 / 10)},
      {"equal forces: middle of the bracket", 1, 3, 0.5, 3, 5, -4},
      {"forces equal to rounding", 1, 1000, 0.5, 1000 * (1 + 1e-15), 5, -4},
      {"on Nd already", 1, 5, 0.5, 5, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(SecantBottomStrain(c.b, c.N, c.b_prev, c.N_prev, c.Nd, bracket), c.expected);
  }
}

TEST(MomentCurvature, BracketNarrowsOnEachSide) {
  StrainBracket bracket{-10, 2};
  bracket.Narrow(-3, -50, 0);
  bracket.Narrow(1, 40, 0);
  bracket.Narrow(-5, -80, 0);  // a worse lower bound is ignored
  bracket.Narrow(0.5, 0, 0);   // a plane on Nd bounds nothing
  EXPECT_EQ(bracket.below, -3);
  EXPECT_EQ(bracket.above, 1);
  EXPECT_EQ(bracket.Middle(), -1);
}

TEST(MomentCurvature, LimitPlanesSwitchFromThePivotToCrushing) {
  test::Program p;
  PrepareRun(p);
  SectionModel& m = p.model;
  TurnForMomentCurvature(m);
  ASSERT_EQ(m.Altura, 40);
  const std::vector<double> steps = StepValues(36);
  ASSERT_EQ(steps[34], 3.4000000000000017);
  ASSERT_EQ(steps[35], 3.5000000000000018);

  // Below EpsCu the compression plane turns about the fibre at depth (3.5 - 2) / 3.5 × h.
  const StepLimitPlanes pivot = MomCurvLimitPlanes(m, steps[34]);
  const double d_C = 1.5 / 3.5 * 40;
  EXPECT_DOUBLE_EQ(pivot.compression.Eps1, d_C * steps[34] / 40 + 2);
  EXPECT_LT(pivot.compression.Eps1, 3.5);
  EXPECT_EQ(pivot.compression.Eps1 - pivot.compression.Eps2, steps[34]);
  EXPECT_EQ(pivot.tension.Eps2, -10);
  EXPECT_EQ(pivot.tension.Eps1, -10 + steps[34]);

  const StepLimitPlanes crushing = MomCurvLimitPlanes(m, steps[35]);
  EXPECT_EQ(crushing.compression.Eps1, 3.5);
  EXPECT_EQ(crushing.compression.Eps2, 3.5 - steps[35]);
}

TEST(MomentCurvature, LimitPlaneForcesOfTheStartUpSection) {
  test::Program p;
  PrepareRun(p);
  TurnForMomentCurvature(p.model);
  // Uniform planes: every bar at -Fyd; the whole concrete at the plateau and the bars at 2 ‰
  // (a uniform strain is integrated as a gradient of EpsC2 per 1e7 cm, hence the tolerance).
  const StepLimitPlanes uniform = MomCurvLimitPlanes(p.model, 0);
  EXPECT_DOUBLE_EQ(uniform.tension.N, -4 * kFyd);
  EXPECT_NEAR(uniform.compression.N, 0.85 * kFcd * 800 + 4 * 21000 * 0.002, 1e-6);
  // At 13.5 ‰ both planes are (3.5, -10), whose force is 305.82 kN.
  const StepLimitPlanes crossing = MomCurvLimitPlanes(p.model, 13.5);
  EXPECT_NEAR(crossing.tension.N, 305.82, 0.005);
  EXPECT_EQ(crossing.tension.N, crossing.compression.N);
}

TEST(MomentCurvature, EveryPointIsSoundAndNoneIsDropped) {
  struct Case {
    const char* name;
    const char* nd;
    bool l_shape = false, steel_only = false;
  } cases[] = {
      {"start-up, Nd = 0", "0"},
      {"start-up, compressed", "500"},
      {"start-up, in tension", "-100"},
      // Close to Nmin the secant creeps through the range where every bar has yielded.
      {"start-up, close to Nmin", "-173"},
      {"L shape, Nd = 0", "0", true},
      {"L shape, compressed", "300", true},
      // Equal forces of successive planes: the secant has no slope there.
      {"bars only, flat force", "-10", false, true},
      {"bars only, Nd = 0", "0", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Program p;
    if (c.l_shape) test::SetLShape(p.form);
    p.form.EdtMomCurvNd = c.nd;
    PrepareRun(p);
    if (c.steel_only) MakeSteelOnly(p);
    const MomentCurvatureCurve curve = ComputeMomentCurvature(p.model);
    EXPECT_FALSE(curve.points.empty());
    ExpectSoundCurve(p.model, curve);
  }
}

TEST(MomentCurvature, FirstPointOfASymmetricSectionIsAtZero) {
  test::Program p;
  PrepareRun(p);
  const MomentCurvatureCurve curve = ComputeMomentCurvature(p.model);
  ASSERT_FALSE(curve.points.empty());
  const MomentCurvaturePoint& first = curve.points.front();
  EXPECT_EQ(first.Curvatura, 0);
  EXPECT_EQ(first.Mxx, 0);
  EXPECT_EQ(first.MxxRot, 0);
  EXPECT_EQ(first.Myy, 0);
  EXPECT_EQ(first.Eps1, first.Eps2);
}

TEST(MomentCurvature, StepsAroundEpsCuAreBothReported) {
  test::Program p;
  PrepareRun(p);
  const MomentCurvatureCurve curve = ComputeMomentCurvature(p.model);
  ASSERT_GT(curve.points.size(), 35u);
  EXPECT_EQ(curve.points[34].DeltaEps, 3.4000000000000017);
  EXPECT_EQ(curve.points[35].DeltaEps, 3.5000000000000018);
}

TEST(MomentCurvature, TheCurveEndsAtTheLatestWherePlanesCross) {
  // Nd between the limit planes of the last step before they cross (the step just under
  // EpsCu - EpsSu = 13.5 ‰) lies between them at every earlier step, so the curve runs as
  // far as it can: a point at every step up to that one and none after.
  test::Program p;
  PrepareRun(p);
  SectionModel& m = p.model;
  TurnForMomentCurvature(m);
  const std::vector<double> steps = StepValues(137);
  ASSERT_LT(steps[135], 13.5);
  ASSERT_GT(steps[136], 13.5);
  const StepLimitPlanes last = MomCurvLimitPlanes(m, steps[135]);
  ASSERT_LT(last.tension.N, last.compression.N);
  m.Nd = (last.tension.N + last.compression.N) / 2;
  const MomentCurvatureCurve curve = ComputeMomentCurvature(m);
  EXPECT_EQ(curve.points.size(), 136u);
  EXPECT_EQ(curve.end_DeltaEps, steps[136]);
  ExpectSoundCurve(m, curve);
}

TEST(MomentCurvature, CountsForceEvaluations) {
  test::Program p;
  PrepareRun(p);
  std::int64_t evaluations = 0;
  const MomentCurvatureCurve curve =
      ComputeMomentCurvature(p.model, {.force_evaluations = &evaluations});
  // Two limit planes per step (the last one included) and at least one secant pass per point.
  const auto steps = static_cast<std::int64_t>(curve.points.size()) + 1;
  EXPECT_GE(evaluations, 2 * steps + static_cast<std::int64_t>(curve.points.size()));
}

}  // namespace
}  // namespace flexiscan
