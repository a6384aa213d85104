/*
 * Drives the moment-curvature click from the typed force to the memo, the chart series and the
 * status line, and checks these against the curve the click returns. Two tests skip the click and
 * call the curve computation or the line formatter directly, where exact text matters. The other
 * tests separate the ways a click can end: a full curve, an empty one, a refusal before any work,
 * an exception, and a curve cut by the iteration cap. Each leaves the tab in its own state.
 */
#include "tabs/moment_curvature_tab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/moment_curvature.h"
#include "analysis/moment_curvature_fixtures.h"
#include "model/main_form.h"
#include "model/number_text.h"
#include "support.h"
#include "tabs/status_texts.h"

namespace flexiscan {
namespace {

using test::kFcd;
using test::MakeSteelOnly;
using test::PrepareRun;

TEST(MomentCurvature, NoPointWithoutReinforcementAtZeroForce) {
  test::Program p;
  p.form.CheckBoxArmadPasiv = false;
  CheckBoxArmadPasivChange(p.model, p.form);
  ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [] {});
  EXPECT_TRUE(p.form.MemoELS.empty());
  EXPECT_TRUE(p.form.Serie1.empty());
  // An empty curve is no result, and says why.
  EXPECT_EQ(p.form.LabelStatusELS, std::string(kStatusIdle) + kEmptyCurveNote);
}

TEST(MomentCurvature, TinyStrainsArePrintedAsZero) {
  // Bars only, symmetric, Nd = 0: at zero curvature the force is linear around b = 0, so
  // the secant lands on zero up to rounding and the cut makes it exactly 0.
  test::Program p;
  // ComputeMomentCurvature is given only the model, so the model has to be prepared here; no click
  // does it.
  PrepareRun(p);
  MakeSteelOnly(p);
  const MomentCurvatureCurve curve = ComputeMomentCurvature(p.model);
  ASSERT_FALSE(curve.points.empty());
  std::vector<std::string> memo;
  AppendMomCurvLines(curve.points.front(), '.', memo);
  ASSERT_EQ(memo.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
  // "0;" after each strain rules out a rounding remainder such as 1E-17, while the force is left
  // open.
  EXPECT_EQ(memo[0].rfind("Eps1=0; Eps2=0; força=", 0), 0u) << memo[0];
}

TEST(MomentCurvature, MemoLineFormat) {
  // The values exercise six significant digits with a decimal comma: 1268.6512 becomes 1268,65 and
  // -41.32674 becomes -41,3267. The tiny force keeps an exponent without padding zeros, E-7 and
  // not E-007. The residual flag alone asks for the extra line.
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
  const auto run = ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [] {});
  ASSERT_TRUE(run.reported);
  size_t line = 0, residuals = 0;
  // Walks the memo beside the curve: a point with a residual moment takes two lines, the warning
  // and then its plane, and other points take one.
  for (const MomentCurvaturePoint& point : run.curve.points) {
    EXPECT_EQ(point.residual, std::abs(point.Myy) > 1e-9);
    if (point.residual) {
      // Stops the test before the index could run past a memo that is too short.
      ASSERT_LT(line, p.form.MemoELS.size());
      EXPECT_EQ(p.form.MemoELS[line++], kMomCurvResidualLine);
      ++residuals;
    }
    ASSERT_LT(line, p.form.MemoELS.size());
    EXPECT_EQ(p.form.MemoELS[line++].rfind("Eps1=", 0), 0u);
  }
  // Every memo line has been matched to a point, so nothing extra was written.
  EXPECT_EQ(line, p.form.MemoELS.size());
  // The L is not symmetric about the vertical axis: bending about x brings a moment about y.
  EXPECT_GT(residuals, run.curve.points.size() / 2);
}

TEST(MomentCurvature, ClickWritesTheTab) {
  test::Program p;
  // Values left over from earlier use: the click must bring the bar back to 0 but keep the single
  // point in SeriePonto.
  p.form.SeriePonto = {{1, 2}};
  p.form.ProgressBarELS = 7;
  std::vector<std::string> repainted;
  ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form,
                    [&] { repainted.push_back(p.form.LabelStatusELS); });
  // The callback records the label at each repaint, so this fixes both the number of repaints and
  // their order: busy is shown before the work and idle after it.
  EXPECT_EQ(repainted, (std::vector<std::string>{kStatusBusy, kStatusIdle}));
  EXPECT_EQ(p.form.LabelStatusELS, "Status: Ocioso");
  EXPECT_EQ(p.form.LabelChartX, "1/r (1/m)");
  EXPECT_EQ(p.form.LabelChartYSup, "Md");
  EXPECT_EQ(p.form.LabelChartYInf, "(kN.cm)");
  EXPECT_EQ(p.form.ProgressBarELS, 0);
  EXPECT_EQ(p.form.SeriePonto.size(), 1u);
  // Concrete and steel add up in compression: the four bars give 4 × 42 = 168 of the 1625.1429 kN.
  // In tension the bars carry the force alone, 173.91304 / 4 = 43.478 kN each.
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
  ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [] {});
  // A copy, since the second click rewrites MemoELS. Lines appended to the old ones, or a run
  // starting from what the first left behind, would make the two differ.
  const std::vector<std::string> first = p.form.MemoELS;
  ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [] {});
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
    // Marks an earlier result, which a refused click must not clear.
    p.form.MemoELS = {"old"};
    p.form.Serie1 = {{1, 1}};
    p.form.EdtMomCurvNd = c.nd;
    int repaints = 0;
    ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [&] { ++repaints; });
    EXPECT_EQ(p.form.LabelStatusELS, c.message);
    EXPECT_EQ(p.form.MemoELS, std::vector<std::string>{"old"});
    EXPECT_EQ(p.form.Serie1.size(), 1u);
    // The refusal comes before the busy status is shown, so the window is not asked to repaint at
    // all.
    EXPECT_EQ(repaints, 0);
  }
}

TEST(MomentCurvature, TextThatIsNoNumberEndsTheClick) {
  test::Program p;
  p.form.EdtMomCurvNd = "abc";
  // Unlike a force outside the limits, unreadable text is not turned into a status message: the
  // exception reaches the caller, and the label must not be left at busy.
  EXPECT_THROW(ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [] {}), ConversionError);
  EXPECT_NE(p.form.LabelStatusELS, kStatusBusy);
}

TEST(MomentCurvature, AFailureWhileBusyLeavesTheTabIdle) {
  test::Program p;
  // The first repaint comes once the label says busy, so throwing from it stands for a failure in
  // the middle of a run.
  auto failing_repaint = [] { throw ConversionError("x"); };
  EXPECT_THROW(ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, failing_repaint),
               ConversionError);
  EXPECT_EQ(p.form.LabelStatusELS, kStatusIdle);
}

TEST(MomentCurvature, IterationCapEndsTheCurveAndSaysSo) {
  // Nd = -173.9 is 0.013 kN above Nmin: each secant step from the compression plane moves
  // the bottom strain by about 0.013 / 1799 of its distance to it (1799 kN = N_B - N_A at
  // zero curvature), some 10^5 steps across the yield range, beyond the cap.
  test::Program p;
  p.form.EdtMomCurvNd = "-173.9";
  const auto run = ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [] {});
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
  const auto full = ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [] {});
  ASSERT_TRUE(full.reported);
  // A tight cap cuts the curve at the first step that needs more passes than it allows.
  int needed_at_most = 0;
  // Raises the cap by one until the curve ends for another reason; needed_at_most then holds the
  // largest cap that still cut it.
  for (int cap = 1; cap < 100; ++cap) {
    const auto capped =
        ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [] {}, {.max_iterations = cap});
    if (capped.curve.end != CurveEnd::IterationCap) break;
    needed_at_most = cap;
    // The smallest caps may cut the curve at its first step, which leaves no last point to compare
    // and would make the index below wrap around.
    if (capped.curve.points.empty()) continue;
    ASSERT_LT(capped.curve.points.size(), full.curve.points.size());
    // The cap may shorten the curve but not alter it: the last point kept equals the point at the
    // same index of the full curve.
    EXPECT_EQ(capped.curve.points.back().Mxx, full.curve.points[capped.curve.points.size() - 1].Mxx);
    EXPECT_EQ(p.form.LabelStatusELS,
              std::string(kStatusIdle) + kMomCurvCappedNote +
                  FormatGeneral(capped.curve.end_Curvatura, 6, ',') + ")");
    EXPECT_EQ(p.form.Serie1.size(), capped.curve.points.size());
  }
  // Fails if the very first cap was already enough, since the loop would then have checked
  // nothing.
  EXPECT_GT(needed_at_most, 0);
}

}  // namespace
}  // namespace flexiscan
