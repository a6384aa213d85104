#include "tabs/ultimate_tab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/axial_limits.h"
#include "geometry/geometry.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "support.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/status_texts.h"

namespace flexiscan {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// The "ELU" click on a program, keeping every point it finds and counting the repaints.
struct EluRun : test::Program {
  std::vector<EnvelopePoint> points;
  int repaints = 0;

  void SetPassive(bool enabled) {
    form.CheckBoxArmadPasiv = enabled;
    CheckBoxArmadPasivChange(model, form);
  }
  void SetActive(bool enabled) {
    form.CheckBoxArmadAtiv = enabled;
    CheckBoxArmadAtivChange(model, form);
  }
  void Click() {
    points.clear();
    points = ButGoELU(model, form, [this] { ++repaints; }).points;
  }
};

// ---------------------------------------------------------------------------------------
// Acceptance and refusal of the run.

TEST(UltimateRun, NdAtTheAxialLimitsIsAccepted) {
  const double kFcd = 30 / 1.4 / 10, kFyd = 500 / 1.15 / 10;
  for (const double nd : {42.0 * 4 + 800 * 0.85 * kFcd, -kFyd * 4}) {
    SCOPED_TRACE(nd);
    EluRun run;
    run.form.EdtELUNd = FormatGeneral(nd, 17);
    run.Click();
    EXPECT_TRUE(run.model.DadosCompletos);
    EXPECT_EQ(run.form.LabelStatusELU, kStatusIdle);
    EXPECT_EQ(run.form.ProgressBarELU, 100);
    ASSERT_EQ(run.form.SeriePonto.size(), 1u);  // the design point, whatever the envelope
  }
}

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
    const int repaints = run.repaints;

    run.form.EdtELUNd = c.nd;
    run.Click();
    EXPECT_FALSE(run.model.DadosCompletos);
    EXPECT_EQ(run.form.LabelStatusELU, c.message);
    EXPECT_EQ(run.form.MemoELU.size(), 121u);
    EXPECT_EQ(run.form.Serie1.size(), envelope.size());
    ASSERT_EQ(run.form.SeriePonto.size(), 1u);
    EXPECT_EQ(run.form.SeriePonto[0].x, 100);
    EXPECT_EQ(run.form.ProgressBarELU, 100);
    EXPECT_EQ(run.repaints, repaints);
  }
}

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
    EXPECT_TRUE(StartsWith(memo[i], "Angulo=" + std::to_string(3 * i) + "; Eps1="));
    EXPECT_EQ(memo[i], EnvelopeMemoLine(run.points[i], '.'));
  }
  ASSERT_EQ(run.form.Serie1.size(), 121u);
  const ChartPoint first = run.form.Serie1.front(), last = run.form.Serie1.back();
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
  ButGoELU(run.model, run.form, [&] {
    if (painted.empty()) {
      EXPECT_TRUE(run.form.MemoELU == std::vector<std::string>{"old"});
    }
    painted.push_back(run.form.LabelStatusELU + " " + std::to_string(run.form.ProgressBarELU));
  });
  ASSERT_EQ(painted.size(), 123u);
  EXPECT_EQ(painted[0], std::string(kStatusBusy) + " 77");
  EXPECT_EQ(painted[1], std::string(kStatusBusy) + " 0");  // int(3 × 100 / 360)
  EXPECT_EQ(painted[2], std::string(kStatusBusy) + " 1");  // int(6 × 100 / 360)
  EXPECT_EQ(painted[121], std::string(kStatusBusy) + " 100");
  EXPECT_EQ(painted[122], std::string(kStatusIdle) + " 100");
  EXPECT_EQ(run.form.Serie1.size(), 121u);
  EXPECT_EQ(run.form.SeriePonto.size(), 1u);
  EXPECT_EQ(run.form.MemoELU.size(), 121u);
}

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
    EXPECT_GT(run.points.back().Angulo, 360 - c.alfa);
    EXPECT_EQ(run.form.ProgressBarELU, 100);
  }
}

// With the bars on the top edge, the angles that put that edge on top find the lowest bar
// on the top fibre and place the tension limit at the bottom fibre instead.
TEST(UltimateReport, LinesMixBothTensionLimitPlaces) {
  EluRun run;
  test::SetPassiveBars(run.form, {{"-10", "20", "1"}, {"10", "20", "1"}});
  run.Click();
  ASSERT_EQ(run.form.MemoELU.size(), 121u);
  for (const size_t i : {size_t{0}, size_t{120}}) {
    SCOPED_TRACE(run.form.MemoELU[i]);
    EXPECT_TRUE(Contains(run.form.MemoELU[i], "; x/h="));
    EXPECT_EQ(run.points[i].Eps2, run.model.EpsSu);
  }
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
  const EnvelopePoint& at90 = run.points.at(30);
  ASSERT_EQ(at90.Angulo, 90);
  const double residue = std::cos(-90 * kShortPi / 180) * at90.Myy;
  EXPECT_NEAR(at90.Mxx, residue, 1e-6 * std::abs(residue));
  EXPECT_GT(std::abs(at90.Mxx), 1e-11);
  EXPECT_LT(std::abs(at90.Mxx), 1e-9);
  EXPECT_TRUE(Contains(run.form.MemoELU[30], "; Mxx = " + FormatGeneral(at90.Mxx, 5) + ";"));
  EXPECT_TRUE(Contains(run.form.MemoELU[30], "E-10;"));
}

// ---------------------------------------------------------------------------------------
// The search of one angle.

struct PreparedAngle : EluRun {
  PreparedAngle() { RunAxialLimitsStage(model, form, LimitsOf::Ultimate); }

  // Axial force of a plane of the current turn, evaluated as the boundary planes are.
  double Force(double eps1, double eps2) {
    model.Eps1 = eps1;
    model.Eps2 = eps2;
    LocateNeutralLine(model);
    SumAxialForce(model);
    return model.Forca;
  }
};

TEST(UltimateSearch, NdOnABoundaryPlaneConvergesOnIt) {
  for (const double angle : {0.0, 30.0, 90.0, 225.0}) {
    SCOPED_TRACE(angle);
    PreparedAngle p;
    TurnSection(p.model, angle);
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
  TurnSection(p.model, 0);
  p.Force(-10, -10);
  const double uniform_tension = AxialForce(p.model, false);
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
  RunAxialLimitsStage(run.model, run.form, LimitsOf::Ultimate);
  run.model.Nd = 0.9 * run.model.Nmax;
  EnvelopePoint point;
  ASSERT_EQ(EnvelopeAtAngle(run.model, 0, point), AngleOutcome::Point);
  EXPECT_NEAR(point.Forca, run.model.Nd, 1e-3);
  EXPECT_GT(point.Eps2, 0);
  EXPECT_NEAR(point.Eps1, (2 * 3.5 - 1.5 * point.Eps2) / 2, 1e-7);  // compression pivot
}

// A convergence tolerance that no step can meet: every angle gives up after the pass limit,
// adds no line, and the status says how many.
TEST(UltimateSearch, IterationLimitIsReportedInTheStatus) {
  EluRun run;
  run.model.Alfa = 90;
  run.model.EpsErroELU = -1;
  int evaluations = 0;
  EnvelopeObserver counting;
  counting.axial_force_evaluated = [&evaluations] { ++evaluations; };
  RunAxialLimitsStage(run.model, run.form, LimitsOf::Ultimate);
  const EnvelopeSummary summary = SweepEnvelope(run.model, counting);
  EXPECT_EQ(summary.angles, 5);
  EXPECT_EQ(summary.unconverged, 5);
  EXPECT_EQ(evaluations, 5 * (4 + kMaxPassesPerAngle));

  run.Click();
  EXPECT_TRUE(run.form.MemoELU.empty());
  EXPECT_TRUE(run.form.Serie1.empty());
  EXPECT_EQ(run.form.SeriePonto.size(), 1u);
  EXPECT_EQ(run.form.LabelStatusELU, "Status: Ocioso (5 ângulos sem convergência)");
  EXPECT_EQ(FinalStatusELU(1), "Status: Ocioso (1 ângulo sem convergência)");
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
    for (size_t i = 0; i < one.points.size(); ++i) {
      const EnvelopePoint &a = one.points[i], &b = many.points[i];
      EXPECT_EQ(std::tie(a.Angulo, a.Eps1, a.Eps2, a.RupturaArmPas, a.RelativeDepth, a.Forca,
                         a.Mxx, a.Myy),
                std::tie(b.Angulo, b.Eps1, b.Eps2, b.RupturaArmPas, b.RelativeDepth, b.Forca,
                         b.Mxx, b.Myy));
    }
    EXPECT_EQ(many.advanced, one.advanced);
    EXPECT_EQ(many.evaluations, one.evaluations);
    const EnvelopeSummary &a = one.summary, &b = many.summary;
    EXPECT_EQ(std::tie(a.last_angle, a.advanced_angle, a.RupturaArmPas, a.AlturaUtil),
              std::tie(b.last_angle, b.advanced_angle, b.RupturaArmPas, b.AlturaUtil));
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
    RunAxialLimitsStage(run.model, run.form, LimitsOf::Ultimate);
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
