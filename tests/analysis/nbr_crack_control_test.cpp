// The NBR 6118 crack check against hand calculations: the stage-II neutral line and steel
// stress of a rectangular beam from the closed-form quadratic, both crack-width expressions,
// Acr clipped by hand, the cracking moment b h²/6 · α · fctk,inf and the refusals.
#include "analysis/nbr_crack_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "analysis/axial_limits.h"
#include "analysis/crack_areas.h"
#include "analysis/design_check.h"
#include "analysis/service.h"
#include "model/prepara_secao.h"
#include "support.h"

namespace flexiscan {
namespace {

// The service search matches forces to 1e-4 Nmax (moments times the height): a few parts in
// ten thousand of the results below.
constexpr double kSearchAccuracy = 2e-3;

// The start-up program with its polygon and passive bars replaced, prepared as the service tab
// prepares it.
struct CrackSection : test::Program {
  explicit CrackSection(const std::vector<std::vector<std::string>>& polygon = {},
                        const std::vector<std::vector<std::string>>& bars = {}) {
    if (!polygon.empty()) test::SetPolygon(form, polygon);
    if (!bars.empty()) test::SetPassiveBars(form, bars);
    Prepare();
  }
  void Prepare() {
    model.DadosCompletos = true;
    PreparaSecao(model, form, form.LabelStatusProcurar2);
    EXPECT_TRUE(model.DadosCompletos) << form.LabelStatusProcurar2;
    ComputeAxialLimits(model, kServiceTendonTensionStrain);
  }
  NbrCrackCheck Check(const Forces3& forces, const NbrCrackSettings& settings = {},
                      std::optional<PlaneStrains> service_plane = std::nullopt) const {
    return CheckCracksNbr(model, forces, service_plane, settings);
  }
};

// A 20 × 50 beam with one bar of 10.05 cm² at d = 45 cm, bent by 6250 kN.cm. In stage II
// the neutral line solves b x²/2 = αe As (d − x) and σs = αe M (d − x) / I_II with
// I_II = b x³/3 + αe As (d − x)².
TEST(CheckCracksNbr, RectangularBeamMatchesTheClosedFormStageII) {
  CrackSection beam({{"0", "0"}, {"20", "0"}, {"20", "50"}, {"0", "50"}}, {{"10", "5"}});
  beam.form.PlanArmPas.Cell(BarColumn::As, 1) = "10.05";
  beam.Prepare();
  const double b = 20, d = 45, As = 10.05, M = 6250, alfa_e = 15;
  const double x = (-alfa_e * As + std::sqrt(alfa_e * As * alfa_e * As + 2 * b * alfa_e * As * d)) / b;
  const double I = b * x * x * x / 3 + alfa_e * As * (d - x) * (d - x);
  const double sigma = alfa_e * M * (d - x) / I;  // kN/cm², tension

  const NbrCrackCheck check = beam.Check({0, M, 0});
  ASSERT_EQ(check.motivo, "");
  ASSERT_TRUE(check.x);
  EXPECT_NEAR(*check.x, x, kSearchAccuracy * x);
  ASSERT_EQ(check.barras.size(), 1u);
  const NbrBarCrack& bar = check.barras[0];
  EXPECT_NEAR(*bar.sigma, -sigma, kSearchAccuracy * sigma);
  // φ 35.8 mm: the square of 15 φ spans the width and reaches 7.5 φ above the bar.
  const double phi = std::sqrt(4 * As / 3.14159265359);  // cm
  const double Acr = b * (5 + 7.5 * phi);
  EXPECT_NEAR(bar.Acr, Acr, 1e-9 * Acr);
  EXPECT_NEAR(*bar.rho_r, As / Acr, 1e-9 * As / Acr);
  EXPECT_EQ(*bar.wk, std::min(*bar.wk1, *bar.wk2));
  EXPECT_EQ(check.wk_max, bar.wk);
}

// wk,1 = φ/(12.5 η1) · σ/Es · 3σ/fctm and wk,2 = φ/(12.5 η1) · σ/Es · (4/ρr + 45), worked by
// hand with η1 = 2.25, Es = 210 000 MPa and fctm = 2.9 MPa.
TEST(NbrCrackWidths, BothExpressionsByHand) {
  struct Case {
    double phi, sigma, rho_r, wk1, wk2;
  } cases[] = {
      {10, 250, 0.02, 0.109469, 0.103704},    // wk,2 governs
      {12.5, 100, 0.01, 0.0218938, 0.0941799},  // wk,1 governs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phi);
    const CrackWidthPair w = NbrCrackWidths(c.phi, 2.25, c.sigma, 210000, 2.9, c.rho_r);
    EXPECT_NEAR(w.wk1, c.wk1, 1e-6);
    EXPECT_NEAR(w.wk2, c.wk2, 1e-6);
  }
}

// Shoelace area of an outline.
double OutlineArea(const std::vector<Point>& p) {
  double twice = 0;
  for (size_t i = 0; i < p.size(); ++i)
    twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return std::abs(twice) / 2;
}

// Squares of 15 φ = 15 cm (φ 10 mm) clipped by hand; the regions drawn hold those areas.
TEST(CrackAreas, SquaresClippedToTheSectionAndSplitBetweenNeighbours) {
  const std::vector<Tcoord> rectangle = {{0, 0, 0}, {1, 20, 0}, {2, 20, 40}, {3, 0, 40}, {0, 0, 0}};
  const std::vector<Tcoord> l_shape = {{0, 0, 0},   {1, 40, 0},  {2, 40, 15}, {3, 15, 15},
                                       {4, 15, 40}, {5, 0, 40},  {0, 0, 0}};
  struct Case {
    const char* name;
    const std::vector<Tcoord>& polygon;
    std::vector<CrackBar> bars;
    std::vector<double> areas;
  } cases[] = {
      // [0, 11.5] × [0, 11.5] of the square [-3.5, 11.5]².
      {"corner bar", rectangle, {{4, 4, 10}}, {11.5 * 11.5}},
      // Neighbours 6 cm away: bisectors at x = 7 and x = 13, the row's strip [0, 11.5] in y.
      {"middle bar", rectangle, {{4, 4, 10}, {10, 4, 10}, {16, 4, 10}},
       {7 * 11.5, 6 * 11.5, 7 * 11.5}},
      // The square [4.5, 19.5]² less the corner [15, 19.5]² outside the L.
      {"re-entrant corner", l_shape, {{12, 12, 10}}, {15 * 15 - 4.5 * 4.5}},
      // No diameter, no square: the other bar keeps all its own.
      {"bar without area", rectangle, {{4, 4, 10}, {6, 4, 0}}, {11.5 * 11.5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> areas = CrackAreas(c.polygon, c.bars);
    const std::vector<CrackRegion> regions = CrackRegions(c.polygon, c.bars);
    ASSERT_EQ(areas.size(), c.areas.size());
    ASSERT_EQ(regions.size(), c.areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
      EXPECT_NEAR(areas[i], c.areas[i], 1e-9);
      double drawn = 0;
      for (const std::vector<Point>& piece : regions[i]) drawn += OutlineArea(piece);
      EXPECT_NEAR(drawn, c.areas[i], 1e-9);
      EXPECT_EQ(regions[i].size(), c.areas[i] > 0 ? 1u : 0u);
    }
  }
}

// NBR 6118 8.2.5 and 17.3.1: fctm = 0.3 fck^(2/3) (2.8965 MPa at C30), Mr = α fctk,inf Ic / yt,
// b h²/6 for a rectangle, along either axis of the start-up 20 × 40 section.
TEST(CheckCracksNbr, CrackingMomentOfARectangle) {
  const CrackSection section;
  const double fctm = 0.3 * std::cbrt(30.0 * 30.0), fctk_inf = 0.7 * fctm;  // MPa
  struct Case {
    double Mxx, Myy, b, h;
  } cases[] = {{1000, 0, 20, 40}, {0, -800, 40, 20}};
  for (const Case& c : cases) {
    const NbrCrackCheck check = section.Check({0, c.Mxx, c.Myy});
    const double Mr = 1.5 * fctk_inf / 10 * c.b * c.h * c.h / 6;  // kN.cm
    EXPECT_NEAR(check.fctm, fctm, 1e-12);
    EXPECT_EQ(check.alfa_forma, 1.5);
    ASSERT_TRUE(check.Mr);
    EXPECT_NEAR(*check.Mr, Mr, 1e-9 * Mr);
    EXPECT_NEAR(*check.M_Mr, std::hypot(c.Mxx, c.Myy) / Mr, 1e-9);
    EXPECT_EQ(*check.fissura, std::hypot(c.Mxx, c.Myy) > Mr);
  }
  EXPECT_NEAR(FctmNbr(60), 2.12 * std::log(1 + 0.11 * 60), 1e-12);
}

TEST(WkLimNbr, FollowsTheTableByClassAndLevel) {
  using E = ExposureClass;
  using P = PrestressLevel;
  struct Case {
    E caa;
    P level;
    std::optional<double> wk_lim;
  } cases[] = {{E::I, P::None, 0.4},     {E::II, P::None, 0.3},         {E::III, P::None, 0.3},
               {E::IV, P::None, 0.2},    {E::I, P::Partial, 0.2},       {E::IV, P::Partial, 0.2},
               {E::II, P::Limited, {}}, {E::III, P::Complete, {}}};
  for (const Case& c : cases) EXPECT_EQ(WkLimNbr(c.caa, c.level), c.wk_lim);
}

// Levels 2 and 3 judge by the service plane's strains alone; a level below the class's asks
// for a warning.
TEST(CheckCracksNbr, LevelsTwoAndThreeJudgeByTheServicePlane) {
  const CrackSection section;
  const NbrCrackSettings limited{.caa = ExposureClass::III, .protensao = PrestressLevel::Limited};
  const NbrCrackSettings partial{.caa = ExposureClass::III, .protensao = PrestressLevel::Partial};
  const Forces3 forces = {100, 1000, 0};
  // ELS-F: Eps2 >= -EpsilonELSF (0.15 at start-up); ELS-D: Eps2 >= 0.
  struct Case {
    double Eps2;
    bool ELS_F, ELS_D;
  } cases[] = {{0, true, true}, {-0.1, true, false}, {-0.2, false, false}};
  for (const Case& c : cases) {
    const NbrCrackCheck check = section.Check(forces, limited, PlaneStrains{0.5, c.Eps2});
    EXPECT_EQ(check.ELS_F, c.ELS_F);
    EXPECT_EQ(check.ELS_D, c.ELS_D);
    EXPECT_EQ(check.atende, c.ELS_F && c.ELS_D);
    EXPECT_EQ(check.wk_lim, std::nullopt);
  }
  EXPECT_EQ(section.Check(forces, limited).atende, std::nullopt);
  EXPECT_EQ(section.Check(forces, limited).aviso, "");
  EXPECT_EQ(section.Check(forces, partial).aviso,
            "Aviso: CAA III exige ao menos protensão limitada (nível 2); a escolhida é "
            "protensão parcial (nível 1)");
}

TEST(CheckCracksNbr, BarsWithoutAWidthSayWhy) {
  CrackSection section;
  section.form.PlanArmPas.Cell(BarColumn::As, 2) = "0";
  section.Prepare();
  // Bending about x: bars 1 and 2 at the bottom stretched, bar 4 at the top compressed.
  const NbrCrackCheck check = section.Check({0, 1500, 0});
  ASSERT_EQ(check.barras.size(), 4u);
  EXPECT_TRUE(check.barras[0].wk);
  EXPECT_EQ(check.barras[1].motivo, kPhiZero);
  EXPECT_EQ(check.barras[3].motivo, kBarCompressed);
  EXPECT_GT(*check.barras[3].sigma, 0);
  for (int i : {1, 3}) EXPECT_FALSE(check.barras[i].wk);
  EXPECT_EQ(check.wk_max_numero, 1);
}

TEST(CheckCracksNbr, RefusalsLeaveTheBlockEmpty) {
  CrackSection plain;
  plain.form.CheckBoxArmadPasiv = false;
  CheckBoxArmadPasivChange(plain.model, plain.form);
  plain.Prepare();
  struct Case {
    const CrackSection& section;
    Forces3 forces;
    NbrCrackSettings settings;
    const char* motivo;
  } cases[] = {
      {plain, {-10, 0, 0}, {}, kNoPlaneCarries},  // concrete alone carries no tension
      {plain, {0, 100, 0}, {.alfa_e = 0}, kAlphaENotPositive},
      {plain, {0, 100, 0}, {.eta1 = -1}, kEta1NotPositive},
  };
  for (const Case& c : cases) {
    const NbrCrackCheck check = c.section.Check(c.forces, c.settings);
    EXPECT_EQ(check.motivo, c.motivo);
    EXPECT_FALSE(check.Eps1 || check.x || check.wk_max || check.atende);
  }
}

// With --caa the ELS rows are judged on wk,NBR against the class's limit, or the one typed.
TEST(DesignCheckService, TheNbrCrackCheckJudgesTheRowWhenAsked) {
  const CrackSection section;
  const AxialLimits limits = AxialLimitsOf(section.model, kServiceTendonTensionStrain);
  const Combination row{"s", CombinationType::ELS, 0, 1500, 0};
  const double wk = *section.Check({0, 1500, 0}).wk_max;  // about 0.095 mm
  struct Case {
    ExposureClass caa;
    std::optional<double> typed;
    double wk_lim;
    bool pass;
  } cases[] = {{ExposureClass::IV, {}, 0.2, true},
               {ExposureClass::IV, wk * 0.99, wk * 0.99, false},
               {ExposureClass::I, wk * 1.01, wk * 1.01, true}};
  for (const Case& c : cases) {
    DesignCheckSettings settings{.wk_lim = c.typed.value_or(0.3),
                                 .cracks_nbr = NbrCrackSettings{.caa = c.caa},
                                 .wk_lim_overrides_class = c.typed.has_value()};
    const CombinationCheck check = CheckServiceCombination(section.model, limits, row, settings);
    EXPECT_EQ(check.verificado, c.pass) << check.motivo;
    EXPECT_EQ(check.motivo, c.pass ? "" : kNbrCrackWidthExceeded);
    EXPECT_EQ(check.wk_nbr, wk);
    EXPECT_EQ(check.wk_lim, c.wk_lim);
  }
}

}  // namespace
}  // namespace flexiscan
