/*
 * Tests the ultimate tab from the click to what the form shows. A click first checks the angular
 * step, then the axial force against the section's limits, and only then clears the old results
 * and sweeps the angles, adding a memo line and a chart point for each one that converges. The
 * design moments are read after the sweep and judged against its envelope. The tests check each of
 * these stages, and what remains on the form when a click is refused, throws, is cancelled or
 * finds no convergence.
 */
#include "tabs/ultimate_tab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/ultimate_envelope.h"
#include "analysis/ultimate_fixtures.h"
#include "geometry/geometry.h"
#include "model/main_form.h"
#include "model/number_text.h"
#include "support.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/status_texts.h"

namespace flexiscan {
namespace {

using test::EluRun;

// A text shorter than the prefix is no error: compare clamps the length to the text and reports a
// difference.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// ---------------------------------------------------------------------------------------
// Acceptance and refusal of the run.

TEST(UltimateRun, NdAtTheAxialLimitsIsAccepted) {
  // With the start-up section the upper limit is 4 cm² of bars at 42 plus 800 cm² of concrete at
  // 0.85 fcd, 168 + 1457.1429 = 1625.1429, and the lower one is the bars alone at fyd, -173.91304.
  const double kFcd = 30 / 1.4 / 10, kFyd = 500 / 1.15 / 10;
  for (const double nd : {42.0 * 4 + 800 * 0.85 * kFcd, -kFyd * 4}) {
    SCOPED_TRACE(nd);
    EluRun run;
    // Seventeen significant digits bring the same double back when the field is read; fewer could
    // round the force to a value just beyond the limit.
    run.form.EdtELUNd = FormatGeneral(nd, 17);
    run.Click();
    EXPECT_TRUE(run.model.DadosCompletos);
    // At a limit the envelope may hold points or none; an empty one says why.
    EXPECT_EQ(run.form.LabelStatusELU, run.form.MemoELU.empty()
                                           ? std::string(kStatusIdle) + kEmptyEnvelopeNote
                                           : std::string(kStatusIdle));
    EXPECT_EQ(run.form.ProgressBarELU, 100);
    ASSERT_EQ(run.form.SeriePonto.size(), 1u);  // the design point, whatever the envelope
  }
}

// The first click, at an accepted force, fills the memo and charts; the second is refused and must
// leave them alone. The forces lie just outside the limits, 1626 against 1625.1429 and -174
// against -173.91304. The last case shows that the message uses the form's decimal separator.
TEST(UltimateRun, RefusedNdKeepsThePreviousResults) {
  struct Case {
    char separator;
    const char* nd;
    const char* message;
  } cases[] = {
      {'.', "1626", "Ruptura por compressão atingida. Força de compressão máxima=1625.1429"},
      {'.', "-174", "Ruptura por tração atingida. Força de tração máxima=-173.91304"},
      {',', "-174", "Ruptura por tração atingida. Força de tração máxima=-173,91304"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nd);
    EluRun run;
    run.form.DecimalSeparator = c.separator;
    run.form.EdtELUMxx = "100";
    run.Click();
    ASSERT_EQ(run.form.MemoELU.size(), 121u);
    const std::vector<ChartPoint> envelope = run.form.Serie1;
    // Kept so that the refused click can be shown to add no repaint of its own.
    const int repaints = run.repaints;

    run.form.EdtELUNd = c.nd;
    run.Click();
    EXPECT_FALSE(run.model.DadosCompletos);
    EXPECT_EQ(run.form.LabelStatusELU, c.message);
    EXPECT_EQ(run.form.MemoELU.size(), 121u);
    EXPECT_EQ(run.form.Serie1.size(), envelope.size());
    ASSERT_EQ(run.form.SeriePonto.size(), 1u);
    // The design point is still the first click's, with the Mxx of 100 typed before it.
    EXPECT_EQ(run.form.SeriePonto[0].x, 100);
    EXPECT_EQ(run.form.ProgressBarELU, 100);
    EXPECT_EQ(run.repaints, repaints);
  }
}

// Zero and negative steps never reach 360. Nor does 1e-20: long before that the angle is so large
// that adding the step no longer changes the double. The step is checked before anything else, or
// the text in EdtELUNd would throw and the limits would be written to EdtNmax.
TEST(UltimateRun, AnAngularStepThatCannotEndTheSweepIsRefusedFirst) {
  struct Case {
    double alfa;
    std::string message;
  } cases[] = {
      {0, std::string(kAlfaNotPositive) + "0"},
      {-3, std::string(kAlfaNotPositive) + "-3"},
      {1e-20, std::string(kAlfaTooSmall) + "1E-20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alfa);
    EluRun run;
    run.form.MemoELU = {"earlier line"};
    run.form.EdtELUNd = "not a number";  // never read
    run.model.Alfa = c.alfa;
    run.Click();
    EXPECT_FALSE(run.model.DadosCompletos);
    EXPECT_EQ(run.form.LabelStatusELU, c.message);
    EXPECT_EQ(run.form.EdtNmax, "0");
    EXPECT_EQ(run.form.MemoELU, std::vector<std::string>{"earlier line"});
    EXPECT_EQ(run.repaints, 0);
  }
}

// Without bars nothing carries tension, so the lower limit is 0 and a force of -1 is already
// refused. There is no bar to measure a depth d from either, so each line gives x/h.
TEST(UltimateRun, PassiveReinforcementDisabled) {
  EluRun run;
  run.SetPassive(false);
  run.form.PlanArmPas.Cell(BarColumn::As, 1) = "";  // a disabled table is not checked
  run.form.EdtELUNd = "-1";
  run.Click();
  EXPECT_EQ(run.form.LabelStatusELU, "Ruptura por tração atingida. Força de tração máxima=0");

  run.form.EdtELUNd = "200";
  run.Click();
  ASSERT_EQ(run.form.MemoELU.size(), 121u);
  for (const std::string& line : run.form.MemoELU) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Contains(line, "; x/h="));
  }
}

// ---------------------------------------------------------------------------------------
// The report.

TEST(UltimateReport, DefaultRunGivesTheClosedCurve) {
  // Steps of 3 from 0 to 360, both ends included, give 360 / 3 + 1 = 121 angles.
  EluRun run;
  run.form.EdtELUMxx = "1500";
  run.form.EdtELUMyy = "-200";
  run.Click();
  const std::vector<std::string>& memo = run.form.MemoELU;
  ASSERT_EQ(memo.size(), 121u);
  EXPECT_TRUE(StartsWith(memo.front(), "Angulo=0; Eps1="));
  EXPECT_TRUE(StartsWith(memo.back(), "Angulo=360; Eps1="));
  for (size_t i = 0; i < memo.size(); ++i) {
    SCOPED_TRACE(memo[i]);
    // Multiples of 3 add up exactly in a double, so the angle prints as a whole number and can be
    // compared as text.
    EXPECT_TRUE(StartsWith(memo[i], "Angulo=" + std::to_string(3 * i) + "; Eps1="));
    EXPECT_EQ(memo[i], EnvelopeMemoLine(run.points[i], '.'));
  }
  ASSERT_EQ(run.form.Serie1.size(), 121u);
  const ChartPoint first = run.form.Serie1.front(), last = run.form.Serie1.back();
  // The ends of the curve are the same direction, but turning by 360 degrees leaves a rounding
  // residue, so they are compared with a tolerance.
  EXPECT_NEAR(last.x, first.x, 1e-6);
  EXPECT_NEAR(last.y, first.y, 1e-6);
  EXPECT_EQ(run.points[10].Mxx, run.form.Serie1[10].x);
  EXPECT_EQ(run.points[10].Myy, run.form.Serie1[10].y);

  ASSERT_EQ(run.form.SeriePonto.size(), 1u);
  EXPECT_EQ(run.form.SeriePonto[0].x, 1500);
  EXPECT_EQ(run.form.SeriePonto[0].y, -200);
  EXPECT_EQ(run.form.ProgressBarELU, 100);
  EXPECT_EQ(run.form.LabelStatusELU, kStatusIdle);
  EXPECT_EQ(run.form.LabelChartX, "Md,xx (kN cm)");
  EXPECT_EQ(run.form.LabelChartYSup, "Md,yy");
  EXPECT_EQ(run.form.LabelChartYInf, "(kN.cm)");
  EXPECT_EQ(run.repaints, 1 + 121 + 1);  // the busy status, each angle, the idle status
}

TEST(UltimateReport, MemoLineFormat) {
  const EnvelopePoint bottom{12.5, 3.5, -10.123456, 0, 0.2587654321, 1234.56789, -1.5e-10, 0};
  EXPECT_EQ(EnvelopeMemoLine(bottom, '.'),
            "Angulo=12.5; Eps1=3.5; Eps2=-10.123; x/h=0.25877; força=1234.6; Mxx = -1.5E-10; "
            "Myy = 0");
  // A third shows the 15 digits of the angle, and 0.0000123456 still prints without an exponent
  // while 5e20 takes one.
  const EnvelopePoint bar{1.0 / 3, 1.2345678, -11, 1, 2, 0.0000123456, 98765.4321, 5e20};
  EXPECT_EQ(EnvelopeMemoLine(bar, ','),
            "Angulo=0,333333333333333; Eps1=1,2346; Eps2=-11; x/d=2; força=0,000012346; "
            "Mxx = 98765; Myy = 5E20");
}

TEST(UltimateReport, ClearsThePreviousRunAndPaintsTheBusyStatusFirst) {
  EluRun run;
  run.form.Serie1 = {{1, 1}};
  run.form.SeriePonto = {{2, 2}};
  run.form.MemoELU = {"old"};
  run.form.ProgressBarELU = 77;
  std::vector<std::string> painted;
  // Called directly so that the test can pass its own repaint callback, which records the status
  // and progress seen at each repaint.
  ButGoELU(run.model, run.form, run.form, run.form, [&] {
    // At the first repaint the old memo must still be there: the busy status is shown before the
    // previous results are cleared, which is also why the progress still reads 77.
    if (painted.empty()) {
      EXPECT_TRUE(run.form.MemoELU == std::vector<std::string>{"old"});
    }
    painted.push_back(run.form.LabelStatusELU + " " + std::to_string(run.form.ProgressBarELU));
  });
  ASSERT_EQ(painted.size(), 123u);
  EXPECT_EQ(painted[0], std::string(kStatusBusy) + " 77");
  EXPECT_EQ(painted[1], std::string(kStatusBusy) + " 0");  // int(3 × 100 / 360)
  EXPECT_EQ(painted[2], std::string(kStatusBusy) + " 1");  // int(6 × 100 / 360)
  // The percentage is taken from the angle already advanced: after the last one it is 363 × 100 /
  // 360 = 100.8, cut to 100.
  EXPECT_EQ(painted[121], std::string(kStatusBusy) + " 100");
  EXPECT_EQ(painted[122], std::string(kStatusIdle) + " 100");
  EXPECT_EQ(run.form.Serie1.size(), 121u);
  EXPECT_EQ(run.form.SeriePonto.size(), 1u);
  EXPECT_EQ(run.form.MemoELU.size(), 121u);
}

// The design moments are read when the sweep is over, so a bad one throws with the 121 lines
// already in the memo and the status back to idle. Only the design point is absent.
TEST(UltimateReport, BadDesignMomentEndsTheClickIdle) {
  for (const char* field : {"EdtELUMxx", "EdtELUMyy"}) {
    SCOPED_TRACE(field);
    EluRun run;
    (std::string(field) == "EdtELUMxx" ? run.form.EdtELUMxx : run.form.EdtELUMyy) = "12a";
    EXPECT_THROW(run.Click(), ConversionError);
    EXPECT_EQ(run.form.LabelStatusELU, kStatusIdle);
    EXPECT_EQ(run.form.MemoELU.size(), 121u);
    EXPECT_TRUE(run.form.SeriePonto.empty());
  }
}

// The step is accumulated in double precision: 0.1 overshoots 360 after 3600 angles, 0.2
// stays just below it for the 1801st.
TEST(UltimateReport, AccumulatedAngularSteps) {
  struct Case {
    double alfa;
    size_t lines;
    const char* last_line_start;
  } cases[] = {
      {3, 121, "Angulo=360;"},
      {0.1, 3600, "Angulo=359.9"},
      {0.2, 1801, "Angulo=359.999999999988;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alfa);
    EluRun run;
    run.model.Alfa = c.alfa;
    run.Click();
    ASSERT_EQ(run.form.MemoELU.size(), c.lines);
    EXPECT_TRUE(StartsWith(run.form.MemoELU.back(), c.last_line_start));
    EXPECT_LE(run.points.back().Angulo, 360);
    // The last angle lies less than one step from 360, so no angle that still fits was left out.
    EXPECT_GT(run.points.back().Angulo, 360 - c.alfa);
    EXPECT_EQ(run.form.ProgressBarELU, 100);
  }
}

// With the bars on the top edge, the angles that put that edge on top find the lowest bar
// on the top fibre and place the tension limit at the bottom fibre instead.
TEST(UltimateReport, LinesMixBothTensionLimitPlaces) {
  // Both bars lie on the top edge of the 20 × 40 section, at its corners.
  EluRun run;
  test::SetPassiveBars(run.form, {{"-10", "20", "1"}, {"10", "20", "1"}});
  run.Click();
  ASSERT_EQ(run.form.MemoELU.size(), 121u);
  // Indices 0 and 120 are 0 and 360 degrees, where both bars are level with the top fibre and the
  // bottom fibre takes the limiting strain EpsSu.
  for (const size_t i : {size_t{0}, size_t{120}}) {
    SCOPED_TRACE(run.form.MemoELU[i]);
    EXPECT_TRUE(Contains(run.form.MemoELU[i], "; x/h="));
    EXPECT_EQ(run.points[i].Eps2, run.model.EpsSu);
  }
  // These are 3, 180 and 357 degrees. A turn of 3 degrees is enough to bring one bar about 20 ×
  // sin 3° = 1.05 cm below the other, hence off the top fibre, so the limit goes back to the bar.
  for (const size_t i : {size_t{1}, size_t{60}, size_t{119}}) {
    SCOPED_TRACE(run.form.MemoELU[i]);
    EXPECT_TRUE(Contains(run.form.MemoELU[i], "; x/d="));
  }
}

// Moments are not cut after turning back: on a section symmetric about y, Mxx at 90 degrees
// is what the short value of pi leaves of the moment about the turned x axis.
TEST(UltimateReport, ResidueOfTheShortPiIsPrintedAt90Degrees) {
  EluRun run;
  run.Click();
  // With the step of 3 degrees, index 30 is 90 degrees.
  const EnvelopePoint& at90 = run.points.at(30);
  ASSERT_EQ(at90.Angulo, 90);
  const double residue = std::cos(-90 * kShortPi / 180) * at90.Myy;
  EXPECT_NEAR(at90.Mxx, residue, 1e-6 * std::abs(residue));
  // The bounds tell the residue of the short pi from a moment cut to zero and from the far smaller
  // residue that pi in full double precision would leave.
  EXPECT_GT(std::abs(at90.Mxx), 1e-11);
  EXPECT_LT(std::abs(at90.Mxx), 1e-9);
  EXPECT_TRUE(Contains(run.form.MemoELU[30], "; Mxx = " + FormatGeneral(at90.Mxx, 5) + ";"));
  EXPECT_TRUE(Contains(run.form.MemoELU[30], "E-10;"));
}

// ---------------------------------------------------------------------------------------
// What the tab shows of the search.

// A convergence tolerance that no step can meet: every angle gives up after the pass limit,
// adds no line, and the status says how many.
TEST(UltimateSearch, IterationLimitIsReportedInTheStatus) {
  EluRun run;
  run.model.Alfa = 90;
  // An error taken as an absolute value cannot fall below -1, so each angle uses up its passes.
  // The step of 90 keeps this to five angles: 0, 90, 180, 270 and 360.
  run.model.EpsErroELU = -1;
  int evaluations = 0;
  EnvelopeObserver counting;
  counting.axial_force_evaluated = [&evaluations] { ++evaluations; };
  // SweepEnvelope is called here without the click, so the section and the axial force have to be
  // prepared in the model first.
  RunAxialLimitsStage(run.model, run.form, run.form, run.form.EdtELUNd, run.form.LabelStatusELU);
  const EnvelopeSummary summary = SweepEnvelope(run.model, counting);
  EXPECT_EQ(summary.angles, 5);
  EXPECT_EQ(summary.unconverged, 5);
  // Each angle evaluates the force four times besides its passes, and once in each pass.
  EXPECT_EQ(evaluations, 5 * (4 + kMaxPassesPerAngle));

  run.Click();
  EXPECT_TRUE(run.form.MemoELU.empty());
  EXPECT_TRUE(run.form.Serie1.empty());
  // The design point is drawn even when there is no envelope around it.
  EXPECT_EQ(run.form.SeriePonto.size(), 1u);
  EXPECT_EQ(run.form.LabelStatusELU, "Status: Ocioso (5 ângulos sem convergência)");
  // One angle takes the singular form of the note.
  EXPECT_EQ(FinalStatusELU(1), "Status: Ocioso (1 ângulo sem convergência)");
}

}  // namespace
}  // namespace flexiscan

namespace flexiscan {
namespace {

// Analyses stopped before they start keep nothing and say so.
TEST(CancelledRuns, SayCancelledAndReportNothing) {
  // The stop is requested before either analysis starts, so both see it at their first check. A
  // cancelled run is neither reported nor refused, which lets a caller tell it from rejected
  // input.
  std::stop_source stop;
  stop.request_stop();
  test::Program elu;
  const UltimateTabRun ultimate =
      ButGoELU(elu.model, elu.form, elu.form, elu.form, {}, stop.get_token());
  EXPECT_FALSE(ultimate.reported);
  EXPECT_FALSE(ultimate.refused);
  EXPECT_TRUE(elu.form.MemoELU.empty());
  EXPECT_EQ(elu.form.LabelStatusELU, kStatusCancelled);

  test::Program curve;
  const MomentCurvatureTabRun moment_curvature = ButGoMomCurvClick(
      curve.model, curve.form, curve.form, curve.form, curve.form, {}, {.stop = stop.get_token()});
  EXPECT_FALSE(moment_curvature.reported);
  EXPECT_EQ(moment_curvature.curve.end, CurveEnd::Cancelled);
  EXPECT_EQ(curve.form.LabelStatusELS, kStatusCancelled);
}

}  // namespace
}  // namespace flexiscan

namespace flexiscan {
namespace {

// The design point's η, found as the design check finds it, against the swept envelope: on
// the symmetric start-up section the envelope point at 0° lies on the +Mxx axis, so a design
// point (M, 0) has η = M / Mxx there.
TEST(UltimateRun, TheDesignPointIsJudgedAgainstTheEnvelope) {
  test::EluRun sweep;
  sweep.Click();
  ASSERT_FALSE(sweep.points.empty());
  ASSERT_EQ(sweep.points.front().Angulo, 0);
  const double resisting = sweep.points.front().Mxx;
  ASSERT_GT(resisting, 0);
  // With Myy near zero here, the ray from the origin through (M, 0) meets the envelope at this
  // point, which makes the expected η a plain ratio.
  ASSERT_NEAR(sweep.points.front().Myy, 0, 1e-6 * resisting);

  struct Case {
    double mxx, eta;
    bool inside;
  };
  // The origin has η = 0, half the resisting moment 0.5 and twice that moment 2. The point counts
  // as inside for the first two and outside for the last.
  for (const Case& c : {Case{0, 0, true}, Case{0.5 * resisting, 0.5, true},
                        Case{2 * resisting, 2, false}}) {
    SCOPED_TRACE(c.mxx);
    test::EluRun run;
    run.form.EdtELUMxx = FormatGeneral(c.mxx, 17, '.');
    const UltimateTabRun result = ButGoELU(run.model, run.form, run.form, run.form, {});
    ASSERT_TRUE(result.design_point.has_value());
    ASSERT_TRUE(result.design_point->utilizacao.has_value());
    // The tolerance leaves room for the design check's own search, which need not land exactly on
    // the swept point.
    EXPECT_NEAR(*result.design_point->utilizacao, c.eta, 1e-4);
    EXPECT_EQ(result.design_point->verificado, c.inside);
    EXPECT_EQ(run.form.PontoCalculoDentro, c.inside);
    EXPECT_EQ(run.form.LabelPontoCalculo,
              "Ponto de cálculo: η = " + FormatGeneral(*result.design_point->utilizacao, 5, '.') +
                  (c.inside ? ", dentro da envoltória" : ", fora da envoltória"));
  }
}

// Without a finished sweep there is no envelope to judge against, so the result holds no design
// point and the label stays empty.
TEST(UltimateRun, ACancelledSweepJudgesNoDesignPoint) {
  test::EluRun run;
  std::stop_source stop;
  stop.request_stop();
  const UltimateTabRun result = ButGoELU(run.model, run.form, run.form, run.form, {}, stop.get_token());
  EXPECT_FALSE(result.design_point.has_value());
  EXPECT_EQ(run.form.LabelPontoCalculo, "");
}

}  // namespace
}  // namespace flexiscan
