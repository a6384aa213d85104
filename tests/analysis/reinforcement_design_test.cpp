// The reinforcement design against hand calculations: the stress block of a beam, the NBR 6118
// limits by their formulas, the choice of bars, a table no steel carries, and the search on
// tables whose answer is known; every answer put back into the design check.
#include "analysis/reinforcement_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "analysis/axial_limits.h"
#include "model/bar_diameters.h"
#include "model/prepara_secao.h"
#include "support.h"

namespace flexiscan {
namespace {

// The start-up materials: fck 30 MPa, γc 1.4, fyk 500 MPa, γs 1.15, Es 210 GPa.
constexpr double kSigmaCd = 0.85 * 3.0 / 1.4;  // kN/cm²
constexpr double kFyd = 50 / 1.15;             // kN/cm²

struct Section {
  test::Program p;

  // A b × h rectangle with the bars given as {x, y, As}.
  Section(double b, double h, const std::vector<std::vector<std::string>>& bars) {
    const std::string B = std::to_string(b), H = std::to_string(h);
    test::SetPolygon(p.form, {{"0", "0"}, {B, "0"}, {B, H}, {"0", H}});
    test::SetPassiveBars(p.form, bars);
    PreparaSecao(p.model, p.form, p.form.LabelStatusELU);
    EXPECT_TRUE(p.model.DadosCompletos);
    ComputeAxialLimits(p.model, p.model.EpsSu);
  }

  ReinforcementDesign Design(const Combinations& rows, MemberType member,
                             bool real_bars = false) const {
    ReinforcementDesignRequest request;
    request.rows = rows;
    request.member = member;
    request.real_bars = real_bars;
    return DesignReinforcement(p.model, request);
  }

  // The design check of `rows` with every typed area times k, as `verificar` runs it.
  std::vector<CombinationCheck> CheckAt(const Combinations& rows, double k) const {
    SectionModel m = p.model;
    for (double& area : m.AsPas) area *= k;
    ComputeAxialLimits(m, m.EpsSu);
    return CheckCombinations(m, rows, {});
  }
};

// The start-up column: 20 × 40 cm, four bars of 1 cm² at (±7, ±17) from its centre.
Section StartUpColumn() {
  return Section(20, 40, {{"3", "3", "1"}, {"17", "3", "1"}, {"17", "37", "1"}, {"3", "37", "1"}});
}

bool AllPass(const std::vector<CombinationCheck>& checks) {
  for (const CombinationCheck& check : checks)
    if (!check.verificado) return false;
  return true;
}

// A 20 × 50 beam with two bars at d = 45 cm under Md = 20000 kN.cm. With the parabola–
// rectangle law (n = 2, εc2 = 2 ‰, εcu = 3.5 ‰), the top fibre at εcu and the steel yielding
// (domain 3), the compressed block's resultant is 17/21 · b x σcd at 99/238 · x below the top
// (the 0.8095 and 0.416 of the textbooks), so Md = R (d − 99/238 x) and As = R / fyd.
TEST(ReinforcementDesign, BeamInPureBendingNeedsTheSteelOfTheStressBlock) {
  const double b = 20, h = 50, d = 45, Md = 20000;
  const Section beam(b, h, {{"5", "5", "1"}, {"15", "5", "1"}});
  const double alpha = 17.0 / 21, beta = 99.0 / 238;
  // α b σcd β x² − α b σcd d x + Md = 0, the smaller root.
  const double qa = alpha * b * kSigmaCd * beta, qb = -alpha * b * kSigmaCd * d;
  const double x = (-qb - std::sqrt(qb * qb - 4 * qa * Md)) / (2 * qa);
  const double eps_yd = kFyd / 21000 * 1000;
  ASSERT_GT(x / d, 3.5 / 13.5);            // the top at εcu, not the steel at 10 ‰
  ASSERT_LT(x / d, 3.5 / (3.5 + eps_yd));  // the steel yields
  const double As = alpha * b * kSigmaCd * x / kFyd;

  const Combinations rows = {{"flexão", CombinationType::ELU, 0, Md, 0}};
  const ReinforcementDesign design = beam.Design(rows, MemberType::Beam);
  ASSERT_EQ(design.outcome, DesignOutcome::Designed) << design.motivo;
  // k is found to 1e-4 and the block's constants are exact: 1e-3 leaves room for both.
  EXPECT_NEAR(design.As, As, 1e-3 * As);
  EXPECT_NEAR(design.k, As / 2, 1e-3 * As / 2);
  EXPECT_FALSE(design.raised_to_minimum);
  EXPECT_TRUE(design.monotone);
  EXPECT_EQ(design.governing, 0u);
  // x/d of the ultimate plane found is the block's.
  ASSERT_EQ(design.limits.back().nome, "x/d");
  EXPECT_NEAR(design.limits.back().valor, x / d, 1e-3);
  EXPECT_TRUE(design.limits.back().atende);

  // The acceptance test: the design check itself passes the answer and fails just below it.
  const std::vector<CombinationCheck> at = beam.CheckAt(rows, design.k);
  ASSERT_TRUE(at[0].utilizacao);
  EXPECT_TRUE(at[0].verificado);
  EXPECT_LE(*at[0].utilizacao, 1);
  EXPECT_NEAR(*at[0].utilizacao, 1, 2e-4);
  const std::vector<CombinationCheck> below = beam.CheckAt(rows, 0.999 * design.k);
  EXPECT_FALSE(below[0].verificado);
  EXPECT_GT(*below[0].utilizacao, 1);

  // In real bars each of the two needs As / 2 ≈ 6.1 cm²: φ 32 (8.04 cm²), φ 25 being 4.91.
  const ReinforcementDesign real = beam.Design(rows, MemberType::Beam, true);
  ASSERT_EQ(real.outcome, DesignOutcome::Designed) << real.motivo;
  for (const DesignedBar& bar : real.bars) EXPECT_EQ(bar.phi, 32);
  ASSERT_TRUE(real.eta_real_bars);
  EXPECT_LT(*real.eta_real_bars, 1);
  EXPECT_TRUE(AllPass(real.checks));
}

// One bar under 22000 kN.cm needs about 13.9 cm² by the same block: more than φ 40 (12.6 cm²).
TEST(ReinforcementDesign, ABarBeyondFortyMillimetresIsNoRealBar) {
  const Section beam(20, 50, {{"10", "5", "1"}});
  const ReinforcementDesign design =
      beam.Design({{"", CombinationType::ELU, 0, 22000, 0}}, MemberType::Beam, true);
  EXPECT_EQ(design.outcome, DesignOutcome::NoRealBars);
  EXPECT_GT(design.k, BarArea(40));
  EXPECT_NE(design.motivo.find("barra 1"), std::string::npos) << design.motivo;
}

// A column whose loads ask for little: the answer is As,min = max(0.15 Nd,max / fyd, 0.4 % Ac),
// every bar at the same fraction of it, and says that the minimum decided it.
TEST(ReinforcementDesign, ColumnWithSmallLoadsIsRaisedToTheMinimum) {
  const Section column = StartUpColumn();
  const double Ac = 800;
  for (double Nd : {200.0, 1000.0}) {
    SCOPED_TRACE(Nd);
    const double As_min = std::max(0.15 * Nd / kFyd, 0.004 * Ac);
    const ReinforcementDesign design =
        column.Design({{"", CombinationType::ELU, Nd, 300, 100}}, MemberType::Column);
    ASSERT_EQ(design.outcome, DesignOutcome::Designed) << design.motivo;
    EXPECT_TRUE(design.raised_to_minimum);
    EXPECT_NEAR(design.As_all, As_min, 1e-9 * As_min);
    EXPECT_NEAR(design.rho, As_min / Ac, 1e-9);
    for (const DesignedBar& bar : design.bars) EXPECT_NEAR(bar.As, As_min / 4, 1e-9);
    EXPECT_TRUE(design.limits[0].atende);
    EXPECT_TRUE(AllPass(column.CheckAt({{"", CombinationType::ELU, Nd, 300, 100}}, design.k)));
  }
}

// Even As,max = 8 % Ac (k = 16 for the four bars of 1 cm²) does not carry 100000 kN.cm on the
// start-up column: the failing combination is named with its η there.
TEST(ReinforcementDesign, ATableThatAsMaxDoesNotCarryIsImpossible) {
  const Section column = StartUpColumn();
  const Combinations rows = {{"leve", CombinationType::ELU, 100, 1000, 0},
                             {"pesada", CombinationType::ELU, 100, 100000, 0}};
  const ReinforcementDesign design = column.Design(rows, MemberType::Column);
  ASSERT_EQ(design.outcome, DesignOutcome::Impossible);
  EXPECT_DOUBLE_EQ(design.k_max, 0.08 * 800 / 4);
  EXPECT_EQ(design.governing, 1u);
  const std::vector<CombinationCheck> at_max = column.CheckAt(rows, design.k_max);
  ASSERT_TRUE(design.eta && at_max[1].utilizacao);
  EXPECT_GT(*design.eta, 1);
  EXPECT_NEAR(*design.eta, *at_max[1].utilizacao, 1e-9);
}

TEST(ReinforcementDesign, SmallestBarOnTheBoundaryBetweenTwoDiameters) {
  struct Case {
    double area;
    std::optional<double> phi;
  } cases[] = {
      {BarArea(16), 16},
      {std::nextafter(BarArea(16), 1e9), 20},
      {BarArea(16) * (1 + 1e-9), 20},
      {0.01, 5},
      {BarArea(40), 40},
      {BarArea(40) * (1 + 1e-9), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    EXPECT_EQ(SmallestBarFor(c.area), c.phi);
  }
}

TEST(ReinforcementDesign, LimitsOfColumnsAndBeamsByTheirFormulas) {
  // Columns (17.3.5.3): As,min = max(0.15 Nd / fyd, 0.004 Ac), As,max = 8 % Ac and 4 % Ac.
  struct Case {
    double Nd, Ac, As_min;
  } cases[] = {{0, 800, 3.2}, {-500, 800, 3.2}, {2000, 800, 0.15 * 2000 / kFyd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Nd);
    const ColumnSteelLimits limits = ColumnLimits(c.Nd, kFyd, c.Ac);
    EXPECT_DOUBLE_EQ(limits.As_min, c.As_min);
    EXPECT_DOUBLE_EQ(limits.As_max, 0.08 * c.Ac);
    EXPECT_DOUBLE_EQ(limits.As_max_outside_laps, 0.04 * c.Ac);
  }
  // Beams (17.3.5.2.1): Md,min = 0.8 W0 · 1.3 fctm, W0 = b h² / 6 of a rectangle about the axis
  // the moment turns about, fctm = 0.3 fck^(2/3) MPa up to C50, 2.12 ln(1 + 0.11 fck) above.
  Section rectangle(20, 50, {{"5", "5", "1"}});
  for (double fck : {30.0, 60.0}) {
    SCOPED_TRACE(fck);
    rectangle.p.model.Fck = fck;
    const double fctm = fck <= 50 ? 0.3 * std::pow(fck, 2.0 / 3) : 2.12 * std::log(1 + 0.11 * fck);
    const double fctk_sup = 1.3 * fctm / 10;  // kN/cm²
    EXPECT_NEAR(*MinimumMoment(rectangle.p.model, 1, 0), 0.8 * 20 * 50 * 50 / 6 * fctk_sup, 1e-9);
    EXPECT_NEAR(*MinimumMoment(rectangle.p.model, 0, -7), 0.8 * 50 * 20 * 20 / 6 * fctk_sup, 1e-9);
  }
  EXPECT_FALSE(MinimumMoment(rectangle.p.model, 0, 0));
}

// The search on tables whose least passing k is known, each sample the pass or fail of a
// worst η given as a function of k.
TEST(ReinforcementDesignSearch, LeastPassingKOfKnownTables) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::function<double(double)> worst;
    double floor, cap;
    detail::KSearch::Outcome outcome;
    double k;
    bool at_floor, monotone;
  } cases[] = {
      {"η = 0.3712 / k", [](double k) { return 0.3712 / k; }, 0, 100,
       detail::KSearch::Outcome::Found, 0.3712, false, true},
      {"needs more than the start", [](double k) { return 5.5 / k; }, 0, 100,
       detail::KSearch::Outcome::Found, 5.5, false, true},
      {"asks less than the floor", [](double k) { return 0.1 / k; }, 0.5, 100,
       detail::KSearch::Outcome::Found, 0.5, true, true},
      {"beyond the cap", [](double k) { return 100 / k; }, 0, 10,
       detail::KSearch::Outcome::AboveCap, 10, false, true},
      // Passes from 0.5 to 1 with η rising, fails from 0.15 to 0.4, passes again from 0.1 to
      // 0.15: the halving sees η rise, and the scan finds the lower band.
      {"not monotone",
       [](double k) {
         if (k < 0.1) return kInf;
         if (k <= 0.15) return 0.95;
         if (k < 0.4) return 1.1;
         return k <= 0.75 ? 0.6 : 0.9;
       },
       0, 100, detail::KSearch::Outcome::Found, 0.1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int samples = 0;
    const detail::KSearch s = detail::FindLeastK(
        [&](double k) -> std::optional<detail::KSample> {
          ++samples;
          return detail::KSample{c.worst(k) <= 1, c.worst(k)};
        },
        1, c.floor, c.cap);
    EXPECT_EQ(s.outcome, c.outcome);
    EXPECT_EQ(s.at_floor, c.at_floor);
    EXPECT_EQ(s.monotone, c.monotone);
    if (s.outcome != detail::KSearch::Outcome::Found) continue;
    // The answer passes and the step below it fails, to the accuracy asked.
    EXPECT_LE(c.worst(s.k), 1);
    EXPECT_GE(s.k, c.k);
    EXPECT_LE(s.k, c.k * (1 + kDesignAccuracy));
    if (!c.at_floor) {
      EXPECT_GT(c.worst(s.k * (1 - kDesignAccuracy)), 1);
    }
    if (c.monotone) {
      EXPECT_LE(samples, 25);
    }
  }
}

TEST(ReinforcementDesignSearch, AStopEndsTheSearch) {
  int samples = 0;
  const detail::KSearch s = detail::FindLeastK(
      [&](double k) -> std::optional<detail::KSample> {
        if (++samples > 3) return std::nullopt;
        return detail::KSample{k >= 0.3, 0.3 / k};
      },
      1, 0, 100);
  EXPECT_EQ(s.outcome, detail::KSearch::Outcome::Cancelled);
  EXPECT_EQ(samples, 4);
}

}  // namespace
}  // namespace flexiscan
