// The equilibrium search of the service check, run directly and through the tab's click.
#include "analysis/service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/axial_limits.h"
#include "analysis/service_fixtures.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"
#include "support.h"
#include "tabs/service_tab.h"

namespace flexiscan {
namespace {

using test::ServiceTab;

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

}  // namespace
}  // namespace flexiscan
