// The service check: the click's checks and refusals, the equilibrium search and its report.
#include "tabs/service_tab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "io/project_file.h"

#include "analysis/axial_limits.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"
#include "support.h"

namespace flexiscan {
namespace {

const double kFyd = 500 / 1.15 / 10;
const std::vector<std::string> kPreviousMemo = {"previous report"};

// The start-up program with the three force fields filled and an earlier report in the memo.
struct ServiceTab : test::Program {
  ServiceTab(const std::string& n, const std::string& mxx, const std::string& myy) {
    form.EdtELSNd = n;
    form.EdtELSMxx = mxx;
    form.EdtELSMyy = myy;
    form.MemoProcurar2 = kPreviousMemo;
  }
  ServiceTabRun Click() { return ButCalc2Click(model, form, {}); }
  void Open(const std::string& example) {
    OpenProject(model, form, std::string(FLEXISCAN_TEST_DATA) + "/../../docs/examples/" + example);
  }
  void DisablePassiveBars() {
    form.CheckBoxArmadPasiv = false;
    CheckBoxArmadPasivChange(model, form);
  }
};

// A refused or stopped click leaves the memo as it was and explains itself in the label.
void ExpectStopped(const ServiceTab& tab, const std::string& message) {
  EXPECT_FALSE(tab.model.DadosCompletos);
  EXPECT_EQ(tab.form.LabelStatusProcurar2, message);
  EXPECT_EQ(tab.form.MemoProcurar2, kPreviousMemo);
}

TEST(ServiceClick, EmptyFieldsGiveOneMessageAndNoReport) {
  ServiceTab all_empty("", "", "");
  all_empty.Click();
  ExpectStopped(all_empty, "Dados incompletos");

  ServiceTab one_empty("10", "0", "");
  one_empty.Click();
  ExpectStopped(one_empty, "Dados incompletos");
}

TEST(ServiceClick, TableMessageReplacesTheFieldMessageAndStillStops) {
  ServiceTab tab("", "0", "0");
  tab.form.PlanPolyg.Cell(PolygonColumn::Y, 3) = "";
  tab.Click();
  ExpectStopped(tab, kPolygonIncomplete);
}

TEST(ServiceClick, TextThatIsNotANumberStopsBeforeTheSectionIsRead) {
  ServiceTab tab("10", "0", "abc");
  EXPECT_THROW(tab.Click(), ConversionError);
  EXPECT_EQ(tab.form.MemoProcurar2, kPreviousMemo);
  EXPECT_EQ(tab.form.LabelStatusProcurar2, "");
  EXPECT_TRUE(tab.model.Polyg.empty());
}

TEST(ServiceClick, AxialForceAtEitherLimitIsRefused) {
  // The limits of the start-up section, as the shared limits stage computes them.
  test::Program limits;
  PreparaSecao(limits.model, limits.form, limits.form.LabelStatusProcurar2);
  ComputeAxialLimits(limits.model, -10);
  const double Nmax = limits.model.Nmax, Nmin = limits.model.Nmin;
  EXPECT_DOUBLE_EQ(Nmax, 42.0 * 4 + 800 * 0.85 * (30 / 1.4 / 10));
  EXPECT_DOUBLE_EQ(Nmin, -4 * kFyd);

  struct Case {
    double n;
    const char* message;
  } cases[] = {
      {Nmax, "Ruptura por compressão atingida. Força de compressão máxima=1625.1429"},
      {Nmin, "Ruptura por tração atingida. Força de tração máxima=-173.91304"},
      {1e6, "Ruptura por compressão atingida. Força de compressão máxima=1625.1429"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ServiceTab tab(FormatGeneral(c.n, 17), "0", "0");
    ASSERT_EQ(ParseNumber(tab.form.EdtELSNd), c.n);
    tab.Click();
    ExpectStopped(tab, c.message);
  }
}

TEST(ServiceClick, TendonTensionLimitIsTenPerMilleBeyondThePrestrain) {
  ServiceTab tab("-1e6", "0", "0");
  tab.form.CheckBoxArmadAtiv = true;
  CheckBoxArmadAtivChange(tab.model, tab.form);
  tab.model.EpsSu = -5;  // not used by the service limits
  tab.Click();
  // Two tendons of 1 cm² prestrained to -5, at -15 on the hardening branch of the law.
  const double tendon = -146 + (-15 + 7.3) * (-162.6 + 146) / (-35 + 7.3);
  ExpectStopped(tab, std::string(kTensionRupture) + FormatGeneral(-4 * kFyd + 2 * tendon, 8));
}

TEST(ServiceClick, StrengthOfConcreteMustBePositiveForTheCrackWidths) {
  for (double fck : {0.0, -30.0}) {
    SCOPED_TRACE(fck);
    ServiceTab tab("100", "2000", "500");
    tab.model.Fck = fck;
    tab.Click();
    ExpectStopped(tab, kFckNotPositive);
  }
}

TEST(ServiceClick, StopCriterionAboveHalfGoesOnToAPlaneThatCarriesTheTargets) {
  // The chord iteration takes no step; its base plane does not carry the targets, so the
  // search goes on instead of reporting a plane that misses them.
  const std::vector<std::vector<std::vector<std::string>>> polygons = {
      {{"-10", "-20"}, {"10", "-20"}, {"10", "20"}, {"-10", "20"}},
      {{"0", "0"}, {"30", "0"}, {"30", "50"}, {"0", "50"}},
  };
  for (const auto& polygon : polygons) {
    SCOPED_TRACE(polygon[2][1]);
    ServiceTab tab("100", "2000", "500");
    test::SetPolygon(tab.form, polygon);
    tab.model.EpsErroELS = 0.6;
    const ServiceTabRun run = tab.Click();
    ASSERT_TRUE(run.reported);
    EXPECT_EQ(run.search.outcome, SearchOutcome::Converged);
    EXPECT_GT(run.search.Iteracoes, 0);
    ResultantesPlano(tab.model, run.search.Angulo, run.search.Eps1, run.search.Eps2);
    const double height = std::max(run.search.Altura0, run.search.Altura90);
    EXPECT_NEAR(tab.model.Forca, 100, 1e-4 * tab.model.Nmax);
    EXPECT_NEAR(tab.model.Mxx, 2000, 1e-4 * tab.model.Nmax * height);
    EXPECT_NEAR(tab.model.Myy, 500, 1e-4 * tab.model.Nmax * height);
  }
}

TEST(ServiceClick, ChordIterationThatNeverStopsHandsOverWithinTheStepCap) {
  // With no positive stop criterion the chord steps never end by themselves; the Newton
  // stage takes over and the step count is the total of both.
  for (double stop : {0.0, -1e-5}) {
    SCOPED_TRACE(stop);
    ServiceTab tab("100", "2000", "500");
    tab.model.EpsErroELS = stop;
    const ServiceTabRun run = tab.Click();
    EXPECT_EQ(run.search.outcome, SearchOutcome::Converged);
    EXPECT_GT(run.search.Iteracoes, 2000);
    EXPECT_LT(run.search.Iteracoes, 20000);
    EXPECT_EQ(tab.form.MemoProcurar2[1],
              "Numero de iteracoes = " + std::to_string(run.search.Iteracoes));
  }
}

TEST(ServiceClick, SearchThatFindsNothingUnprovenWipesTheReport) {
  // Tendons take any tension, so an absurd moment cannot be proven out of reach: the search
  // fails and says the result is unknown.
  ServiceTab tab("300", "1e12", "0");
  tab.Open("tendons.txt");
  tab.form.EdtELSNd = "300";
  tab.form.EdtELSMxx = "1e12";
  tab.form.EdtELSMyy = "0";
  const ServiceTabRun run = tab.Click();
  EXPECT_TRUE(run.search.outcome == SearchOutcome::Stalled ||
              run.search.outcome == SearchOutcome::StepCap);
  EXPECT_FALSE(run.reported);  // no result, but not a refusal: the memo says so
  EXPECT_FALSE(run.refused);
  EXPECT_EQ(tab.form.MemoProcurar2,
            (std::vector<std::string>{"Processo travou - resultados desconhecidos",
                                      "As solicitacoes podem nao atender o ELU!"}));
  EXPECT_EQ(tab.form.LabelStatusProcurar2, "");
}

TEST(ServiceClick, SingularDifferenceMatrixStopsWithAMessage) {
  // Concrete that carries nothing and a single bar: every column of the matrix is a multiple
  // of (1, y, x) of the bar, exactly zero at the centroid and dependent to rounding elsewhere.
  for (const char* x : {"0", "3"}) {
    SCOPED_TRACE(x);
    ServiceTab tab("10", "0", "0");
    test::SetPassiveBars(tab.form, {{x, x, "1"}});
    tab.model.Fcd = 0;
    const ServiceTabRun run = tab.Click();
    EXPECT_EQ(run.search.outcome, SearchOutcome::SingularMatrix);
    EXPECT_EQ(run.search.Iteracoes, 0);
    ExpectStopped(tab, kSingularMatrix);
  }
}

TEST(ServiceClick, IteratesWithoutNumericValueEndInARefusal) {
  // The chord steps overflow; the moment is far beyond what the section can carry.
  ServiceTab tab("100", "1e300", "0");
  const ServiceTabRun run = tab.Click();
  EXPECT_EQ(run.search.outcome, SearchOutcome::Unreachable);
  ExpectStopped(tab, kNoPlaneCarries);
}

TEST(ServiceClick, FullReportOnTheStartUpSection) {
  ServiceTab tab("100", "2000", "500");
  tab.form.LabelStatusProcurar2 = "earlier message";
  const ServiceTabRun run = tab.Click();
  ASSERT_TRUE(run.reported);
  EXPECT_EQ(tab.form.LabelStatusProcurar2, "earlier message");  // never reset
  const std::vector<std::string>& memo = tab.form.MemoProcurar2;
  ASSERT_EQ(memo.size(), 2 + 3 + 5 + 1 + 13u);
  EXPECT_EQ(memo[0], ServicePlaneLines(run.search, '.')[0]);
  EXPECT_EQ(memo[1], "Numero de iteracoes = " + std::to_string(run.search.Iteracoes));
  EXPECT_EQ(memo[5], "   Abertura de fissuras na armadura passiva:");
  EXPECT_EQ(memo[10], "   Nao ha armadura ativa para calculo da abertura de fissura");
  // Mxx > 0 compresses the top and Myy > 0 the side of positive x: the bar at (-7, -17) is
  // the most stretched and the one at (7, 17) the most compressed.
  const std::vector<CrackWidth>& bars = run.cracks.bars;
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_LT(bars[0].stress, bars[1].stress);
  EXPECT_GT(bars[0].width, bars[1].width);
  EXPECT_GT(bars[2].stress, bars[3].stress);
  EXPECT_GT(bars[2].stress, 0);
  EXPECT_EQ(bars[2].width, 0);
  EXPECT_EQ(run.cracks.formation_ok, run.search.Eps2 >= -0.15);
}

TEST(ServiceClick, PassiveReinforcementDisabledIsNeitherCheckedNorUsed) {
  ServiceTab tab("500", "2000", "0");
  tab.DisablePassiveBars();
  tab.form.PlanArmPas.Cell(BarColumn::As, 2) = "";
  const ServiceTabRun run = tab.Click();
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.cracks.bars.empty());
  EXPECT_EQ(tab.form.MemoProcurar2[4], "");
  EXPECT_EQ(tab.form.MemoProcurar2[5],
            "   Nao ha armadura passiva para calculo da abertura de fissura");
  // The plane carries the targets with the concrete alone.
  ResultantesPlano(tab.model, run.search.Angulo, run.search.Eps1, run.search.Eps2);
  EXPECT_NEAR(tab.model.Forca, 500, 1);
  EXPECT_NEAR(tab.model.Mxx, 2000, 1);
  EXPECT_NEAR(tab.model.Myy, 0, 1);
}

TEST(EquilibrioELS, DifferenceMatrixHoldsTheTrialDifferences) {
  test::Program p;
  test::SetLShape(p.form);
  PreparaSecao(p.model, p.form, p.form.LabelStatusProcurar2);
  p.model.EpsErroELS = 1;
  const ServiceSearch search = EquilibrioELS(p.model, 0, 0, 0);
  EXPECT_EQ(search.Altura0, 40);
  EXPECT_EQ(search.Altura90, 40);

  SectionModel& m = p.model;
  auto resultants = [&m](double angle, double eps1, double eps2) {
    ResultantesPlano(m, angle, eps1, eps2);
    return std::array<double, 3>{m.Forca, m.Mxx, m.Myy};
  };
  const auto base = resultants(0, 0.1, 0.1);
  const std::array<std::array<double, 3>, 3> trials = {
      resultants(0, 0.2, 0.2), resultants(90, 0.2, 0), resultants(0, 0.2, 0)};
  const double steps[3] = {0.1, 0.2, 0.2};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(search.Jacobiana[i][j], (trials[j][i] - base[i]) / steps[j], 1e-6)
          << i << "," << j;
}

TEST(EquilibrioELS, PlaneFoundReproducesTheTargets) {
  struct Case {
    bool l_shape;
    double n, mxx, myy;
  } cases[] = {
      {false, 100, 2000, 500},  {false, 0, 1000, 0},      {false, 500, 0, 1500},
      {false, -50, 800, -800},  {false, 800, -3000, 1000}, {true, 100, 2000, 500},
      {true, 300, -1500, 2500}, {true, -50, 1000, 1000},
  };
  for (const Case& c : cases) {
    for (double stop : {1e-5, 1e-7}) {
      SCOPED_TRACE(::testing::Message() << (c.l_shape ? "L " : "rectangle ") << c.n << " "
                                        << c.mxx << " " << c.myy << " stop " << stop);
      test::Program p;
      if (c.l_shape) test::SetLShape(p.form);
      PreparaSecao(p.model, p.form, p.form.LabelStatusProcurar2);
      ComputeAxialLimits(p.model, -10);
      p.model.EpsErroELS = stop;
      const ServiceSearch s = EquilibrioELS(p.model, c.n, c.mxx, c.myy);
      ASSERT_EQ(s.outcome, SearchOutcome::Converged);
      EXPECT_GE(s.Eps1, s.Eps2);
      EXPECT_GE(s.Angulo, 0);
      EXPECT_LT(s.Angulo, 360);

      ResultantesPlano(p.model, s.Angulo, s.Eps1, s.Eps2);
      EXPECT_DOUBLE_EQ(s.Curvatura, (s.Eps1 - s.Eps2) / p.model.Altura / 10);
      const double found[3] = {p.model.Forca, p.model.Mxx, p.model.Myy};
      const double target[3] = {c.n, c.mxx, c.myy};
      // The search stops when its last step is below `stop`. The damped chord contracts
      // the error by 1 - 0.5 × (tangent / uncracked stiffness) per step, so at the stop
      // the error left is the last step times (2 / ratio - 1): under ten steps for a
      // cracked section that keeps a fifth of its uncracked stiffness.
      for (int i = 0; i < 3; ++i) {
        double one_step = 0;
        for (int j = 0; j < 3; ++j) one_step += std::abs(s.Jacobiana[i][j]) * stop;
        EXPECT_NEAR(found[i], target[i], 10 * one_step) << "resultant " << i;
      }
    }
  }
}

TEST(AngleOfGradient, RulesInTheirOrder) {
  auto degrees = [](double a, double b) { return std::atan(a / b) * 180 / std::numbers::pi; };
  struct Case {
    double a, b, angle;
  } cases[] = {
      {1, 1, 45},
      {1, -1, degrees(1, -1) + 180},     // 135
      {-1, -1, degrees(-1, -1) + 180},   // 225
      {-1, 1, degrees(-1, 1) + 360},     // 315
      {0, -1, 180},
      {1e-6, -1, degrees(1e-6, -1) + 180},  // not snapped with b < 0
      {1e-6, 1, 0},
      {-1e-6, 1, 0},
      {1, 0, 90},
      {1, 1e-6, 90},
      {-1, -1e-6, 270},
      {0, 0, 0},
      {1e-6, -1e-6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b);
    EXPECT_NEAR(AngleOfGradient(c.a, c.b), c.angle, 1e-12);
  }
}

TEST(ServicePlaneLines, DigitsAndSeparator) {
  ServiceSearch s;
  s.Eps1 = 0.123456;
  s.Eps2 = -1.5e-7;
  s.Angulo = 359.99999;
  s.Curvatura = 1.2345678e-3;
  s.Iteracoes = 42;
  const auto lines = ServicePlaneLines(s, ',');
  EXPECT_EQ(lines[0], "Eps1 = 0,12346; Eps2 = -1,5E-7; Angulo = 360; Curv 1/r (1/m) = 0,00123457");
  EXPECT_EQ(lines[1], "Numero de iteracoes = 42");
}

}  // namespace
}  // namespace flexiscan

namespace flexiscan {
namespace {

// The forces of a plane, evaluated as the strain-state tab does.
std::array<double, 3> ForcesOf(SectionModel& m, double angle, double eps1, double eps2) {
  ResultantesPlano(m, angle, eps1, eps2);
  return {m.Forca, m.Mxx, m.Myy};
}

// Every plane reported as found carries its targets: |N - NAlvo| <= 1e-4 Nmax and the moments
// within 1e-4 Nmax times the larger of the heights at 0° and 90°.
void ExpectCarries(ServiceTab& tab, const ServiceTabRun& run, const std::array<double, 3>& target) {
  SectionModel& m = tab.model;
  const double height = std::max(run.search.Altura0, run.search.Altura90);
  const auto found = ForcesOf(m, run.search.Angulo, run.search.Eps1, run.search.Eps2);
  EXPECT_NEAR(found[0], target[0], 1e-4 * m.Nmax);
  EXPECT_NEAR(found[1], target[1], 1e-4 * m.Nmax * height);
  EXPECT_NEAR(found[2], target[2], 1e-4 * m.Nmax * height);
}

TEST(ServiceSearch, EveryPlaneReportedCarriesItsTargets) {
  // Targets that are the forces of planes within the service range (-3 to 2 per mille at
  // any angle), so that a plane carrying each one exists.
  struct Section {
    const char* example;
    int found = 0;
  } sections[] = {{"startup.txt"}, {"l_shape.txt"}, {"tendons.txt"}};
  std::mt19937 random(20261216);
  std::uniform_real_distribution<double> strain(-3, 2), angle(0, 360);
  for (Section& section : sections) {
    for (int i = 0; i < 40; ++i) {
      ServiceTab tab("0", "0", "0");
      tab.Open(section.example);
      double e1 = strain(random), e2 = strain(random);
      if (e1 < e2) std::swap(e1, e2);
      const double a = angle(random);
      PreparaSecao(tab.model, tab.form, tab.form.LabelStatusProcurar2);
      const auto target = ForcesOf(tab.model, a, e1, e2);
      SCOPED_TRACE(::testing::Message() << section.example << " plane " << a << " " << e1 << " "
                                        << e2 << " target " << target[0] << " " << target[1]
                                        << " " << target[2]);
      tab.form.EdtELSNd = FloatToText(target[0]);
      tab.form.EdtELSMxx = FloatToText(target[1]);
      tab.form.EdtELSMyy = FloatToText(target[2]);
      const ServiceTabRun run = tab.Click();
      if (run.refused) {
        // Only the axial limits may refuse a target that a plane carries.
        EXPECT_NE(tab.form.LabelStatusProcurar2.find("Ruptura"), std::string::npos);
        continue;
      }
      EXPECT_EQ(run.search.outcome, SearchOutcome::Converged);
      if (run.search.outcome != SearchOutcome::Converged) continue;
      ++section.found;
      ExpectCarries(tab, run, {target[0], target[1], target[2]});
    }
    EXPECT_GE(section.found, 30) << section.example;
  }
}

TEST(ServiceSearch, StopsOfTheChordIterationAwayFromTheTargetAreNotReported) {
  // Increments of opposite sign cancel in the stop test: these stopped early on planes whose
  // forces were far from the targets.
  struct Case {
    const char* example;
    std::array<double, 3> target;
  } cases[] = {
      {"startup.txt", {-42.5876, 482.813, 11.1209}},
      {"l_shape.txt", {-137.719, 710.067, -133.892}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example);
    ServiceTab tab(FloatToText(c.target[0]), FloatToText(c.target[1]), FloatToText(c.target[2]));
    tab.Open(c.example);
    tab.form.EdtELSNd = FloatToText(c.target[0]);
    tab.form.EdtELSMxx = FloatToText(c.target[1]);
    tab.form.EdtELSMyy = FloatToText(c.target[2]);
    const ServiceTabRun run = tab.Click();
    ASSERT_TRUE(run.reported);
    ASSERT_EQ(run.search.outcome, SearchOutcome::Converged);
    ExpectCarries(tab, run, c.target);
  }
}

TEST(ServiceSearch, ZeroTargetWithoutTendonsGetsTheUnstrainedPlane) {
  ServiceTab tab("0", "0", "0");
  const ServiceTabRun run = tab.Click();
  ASSERT_TRUE(run.reported);
  EXPECT_EQ(run.search.outcome, SearchOutcome::Converged);
  EXPECT_EQ(tab.form.MemoProcurar2[0], "Eps1 = 0; Eps2 = 0; Angulo = 0; Curv 1/r (1/m) = 0");
}

TEST(ServiceSearch, TargetsNoPlaneCarriesAreRefused) {
  // Concrete stresses lie in [0, 0.85 fcd] and bar stresses within ±fyd, so no plane of the
  // 20 × 40 start-up section carries more than 0.85 fcd · b h²/8 + fyd · As lever arms.
  const double fcd = 3.0 / 1.4;
  const double most_mxx = 0.85 * fcd * 20 * 40 * 40 / 8 + kFyd * 4 * 17;
  for (const std::array<std::string, 3>& target :
       {std::array<std::string, 3>{"100", FloatToText(1.01 * most_mxx), "0"},
        {"0", "0", "-1e12"}}) {
    SCOPED_TRACE(target[1] + " " + target[2]);
    ServiceTab tab(target[0], target[1], target[2]);
    const ServiceTabRun run = tab.Click();
    EXPECT_EQ(run.search.outcome, SearchOutcome::Unreachable);
    ExpectStopped(tab, kNoPlaneCarries);
  }
}

}  // namespace
}  // namespace flexiscan
