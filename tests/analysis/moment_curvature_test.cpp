#include "analysis/moment_curvature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/axial_limits.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "support.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/status_texts.h"

namespace flexiscan {
namespace {

// Start-up materials: fck 30 / 1.4, fyk 500 / 1.15, Es 21000 kN/cm².
const double kFcd = 30 / 1.4 / 10, kFyd = 500 / 1.15 / 10;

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
  LocateNeutralLine(m);
  return AxialForce(m);
}

// Prepares the section and reads Nd from the form, as the click does before it starts.
void PrepareRun(test::Program& p) {
  RunAxialLimitsStage(p.model, p.form, LimitsOf::MomentCurvature);
  ASSERT_TRUE(p.model.DadosCompletos) << p.form.LabelStatusELS;
}

// A section whose concrete carries nothing: the bars alone make the force, which is flat
// wherever every bar has yielded, so successive planes can carry exactly the same force.
void MakeSteelOnly(test::Program& p) { p.model.Fcd = 0; }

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

TEST(MomentCurvature, NoPointWithoutReinforcementAtZeroForce) {
  test::Program p;
  p.form.CheckBoxArmadPasiv = false;
  CheckBoxArmadPasivChange(p.model, p.form);
  ButGoMomCurvClick(p.model, p.form, [] {});
  EXPECT_TRUE(p.form.MemoELS.empty());
  EXPECT_TRUE(p.form.Serie1.empty());
  EXPECT_EQ(p.form.LabelStatusELS, kStatusIdle);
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

TEST(MomentCurvature, TinyStrainsArePrintedAsZero) {
  // Bars only, symmetric, Nd = 0: at zero curvature the force is linear around b = 0, so
  // the secant lands on zero up to rounding and the cut makes it exactly 0.
  test::Program p;
  PrepareRun(p);
  MakeSteelOnly(p);
  const MomentCurvatureCurve curve = ComputeMomentCurvature(p.model);
  ASSERT_FALSE(curve.points.empty());
  std::vector<std::string> memo;
  AppendMomCurvLines(curve.points.front(), '.', memo);
  ASSERT_EQ(memo.size(), 1u);
  EXPECT_EQ(memo[0].rfind("Eps1=0; Eps2=0; força=", 0), 0u) << memo[0];
}

TEST(MomentCurvature, MemoLineFormat) {
  const MomentCurvaturePoint point{.DeltaEps = 1.2,
                                   .Curvatura = 0.003,
                                   .Eps1 = 0.2305563,
                                   .Eps2 = -0.9694437,
                                   .N = 8.99038e-7,
                                   .MxxRot = 1268.6512,
                                   .MyyRot = -41.32674,
                                   .Mxx = 1268.6512,
                                   .Myy = -41.32674,
                                   .residual = true};
  std::vector<std::string> memo;
  AppendMomCurvLines(point, ',', memo);
  ASSERT_EQ(memo.size(), 2u);
  EXPECT_EQ(memo[0], "Existe momento residual na direção perpendicular!");
  EXPECT_EQ(memo[1],
            "Eps1=0,230556; Eps2=-0,969444; força=8,99038E-7; Curv.=0,003; Mxx = 1268,65; "
            "Myy = -41,3267");
}

TEST(MomentCurvature, ResidualMomentLinePrecedesItsPlaneForAnLShape) {
  test::Program p;
  test::SetLShape(p.form);
  const auto run = ButGoMomCurvClick(p.model, p.form, [] {});
  ASSERT_TRUE(run.reported);
  size_t line = 0, residuals = 0;
  for (const MomentCurvaturePoint& point : run.curve.points) {
    EXPECT_EQ(point.residual, std::abs(point.Myy) > 1e-9);
    if (point.residual) {
      ASSERT_LT(line, p.form.MemoELS.size());
      EXPECT_EQ(p.form.MemoELS[line++], kMomCurvResidualLine);
      ++residuals;
    }
    ASSERT_LT(line, p.form.MemoELS.size());
    EXPECT_EQ(p.form.MemoELS[line++].rfind("Eps1=", 0), 0u);
  }
  EXPECT_EQ(line, p.form.MemoELS.size());
  // The L is not symmetric about the vertical axis: bending about x brings a moment about y.
  EXPECT_GT(residuals, run.curve.points.size() / 2);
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

TEST(MomentCurvature, ClickWritesTheTab) {
  test::Program p;
  p.form.SeriePonto = {{1, 2}};
  p.form.ProgressBarELS = 7;
  std::vector<std::string> repainted;
  ButGoMomCurvClick(p.model, p.form, [&] { repainted.push_back(p.form.LabelStatusELS); });
  EXPECT_EQ(repainted, (std::vector<std::string>{kStatusBusy, kStatusIdle}));
  EXPECT_EQ(p.form.LabelStatusELS, "Status: Ocioso");
  EXPECT_EQ(p.form.LabelChartX, "1/r (10/m)");
  EXPECT_EQ(p.form.LabelChartYSup, "Md");
  EXPECT_EQ(p.form.LabelChartYInf, "(kN.cm)");
  EXPECT_EQ(p.form.ProgressBarELS, 0);
  EXPECT_EQ(p.form.SeriePonto.size(), 1u);
  EXPECT_EQ(p.form.EdtNmax, FormatGeneral(0.85 * kFcd * 800 + 4 * 42.0, 8));
  EXPECT_EQ(p.form.EdtNmin, "-173.91304");
  // No residual moments on the symmetric section: one line and one chart point per plane.
  ASSERT_FALSE(p.form.MemoELS.empty());
  EXPECT_EQ(p.form.MemoELS.size(), p.form.Serie1.size());
  EXPECT_EQ(p.form.Serie1.front().x, 0);
  EXPECT_EQ(p.form.Serie1.front().y, 0);
  EXPECT_NE(p.form.MemoELS.front().find("; Curv.=0; Mxx = 0; Myy = 0"), std::string::npos);
}

TEST(MomentCurvature, ASecondClickStartsAfresh) {
  test::Program p;
  ButGoMomCurvClick(p.model, p.form, [] {});
  const std::vector<std::string> first = p.form.MemoELS;
  ButGoMomCurvClick(p.model, p.form, [] {});
  EXPECT_EQ(p.form.MemoELS, first);
}

TEST(MomentCurvature, RefusalLeavesTheTabAsItWas) {
  struct Case {
    const char* nd;
    const char* message;
  } cases[] = {
      {"2000", "Ruptura por compressão atingida. Força de compressão máxima=1625.1429"},
      {"-174", "Ruptura por tração atingida. Força de tração máxima=-173.91304"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nd);
    test::Program p;
    p.form.MemoELS = {"old"};
    p.form.Serie1 = {{1, 1}};
    p.form.EdtMomCurvNd = c.nd;
    int repaints = 0;
    ButGoMomCurvClick(p.model, p.form, [&] { ++repaints; });
    EXPECT_EQ(p.form.LabelStatusELS, c.message);
    EXPECT_EQ(p.form.MemoELS, std::vector<std::string>{"old"});
    EXPECT_EQ(p.form.Serie1.size(), 1u);
    EXPECT_EQ(repaints, 0);
  }
}

TEST(MomentCurvature, TextThatIsNoNumberEndsTheClick) {
  test::Program p;
  p.form.EdtMomCurvNd = "abc";
  EXPECT_THROW(ButGoMomCurvClick(p.model, p.form, [] {}), ConversionError);
  EXPECT_NE(p.form.LabelStatusELS, kStatusBusy);
}

TEST(MomentCurvature, AFailureWhileBusyLeavesTheTabIdle) {
  test::Program p;
  auto failing_repaint = [] { throw ConversionError("x"); };
  EXPECT_THROW(ButGoMomCurvClick(p.model, p.form, failing_repaint), ConversionError);
  EXPECT_EQ(p.form.LabelStatusELS, kStatusIdle);
}

TEST(MomentCurvature, IterationCapEndsTheCurveAndSaysSo) {
  // Nd = -173.9 is 0.013 kN above Nmin: each secant step from the compression plane moves
  // the bottom strain by about 0.013 / 1799 of its distance to it (1799 kN = N_B - N_A at
  // zero curvature), some 10^5 steps across the yield range, beyond the cap.
  test::Program p;
  p.form.EdtMomCurvNd = "-173.9";
  const auto run = ButGoMomCurvClick(p.model, p.form, [] {});
  ASSERT_FALSE(run.refused);
  EXPECT_FALSE(run.reported);  // cut before its first point: no result
  EXPECT_EQ(run.curve.end, CurveEnd::IterationCap);
  EXPECT_TRUE(p.form.MemoELS.empty());
  EXPECT_EQ(p.form.LabelStatusELS,
            "Status: Ocioso (curva interrompida: a iteração não convergiu em Curv.=0)");
}

TEST(MomentCurvature, IterationCapKeepsEarlierPoints) {
  test::Program p;
  p.form.EdtMomCurvNd = "0";
  p.form.DecimalSeparator = ',';
  const auto full = ButGoMomCurvClick(p.model, p.form, [] {});
  ASSERT_TRUE(full.reported);
  // A tight cap cuts the curve at the first step that needs more passes than it allows.
  int needed_at_most = 0;
  for (int cap = 1; cap < 100; ++cap) {
    const auto capped = ButGoMomCurvClick(p.model, p.form, [] {}, {.max_iterations = cap});
    if (capped.curve.end != CurveEnd::IterationCap) break;
    needed_at_most = cap;
    if (capped.curve.points.empty()) continue;
    ASSERT_LT(capped.curve.points.size(), full.curve.points.size());
    EXPECT_EQ(capped.curve.points.back().Mxx, full.curve.points[capped.curve.points.size() - 1].Mxx);
    EXPECT_EQ(p.form.LabelStatusELS,
              std::string(kStatusIdle) + kMomCurvCappedNote +
                  FormatGeneral(capped.curve.end_Curvatura, 6, ',') + ")");
    EXPECT_EQ(p.form.Serie1.size(), capped.curve.points.size());
  }
  EXPECT_GT(needed_at_most, 0);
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
