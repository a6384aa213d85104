// Crack widths, crack formation and decompression at a given strain plane.
#include "analysis/crack_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/crack_checks_fixtures.h"

namespace flexiscan {
namespace {

using test::UniformPlane;

// Start-up materials: Es = 21000, Ep = 20000, EtaP1 = 1.2, Fck = 30 MPa, Fpyd = -146,
// EpsPyd = -7.3 (the tendon law is linear up to there).
constexpr double kEs = 21000, kEp = 20000, kEtaP1 = 1.2;
// Works out at 20, which is kEp / 1000, so both constants describe the same straight line.
constexpr double kTendonYieldSlope = -146 / -7.3;  // kN/cm² per mille

// Holds only down to -7.3 per mille; the tests go no further than -5.5. A tendon with no tensile
// strain left carries no stress.
double TendonStressBelowYield(double eps) { return eps < 0 ? eps * kTendonYieldSlope : 0; }

TEST(FctmELS, UsesTheDecimalExponent) {
  // Strength goes in as MPa and the result comes out in kN/cm², hence the factor 0.03 where the
  // formula in MPa has 0.3.
  const double fctm = *FctmELS(30);
  EXPECT_NEAR(fctm, 0.03 * std::pow(30.0, 0.666667), 1e-14);
  EXPECT_NEAR(fctm, 0.2896, 1e-4);
  // 0.666667 is not 2/3: the difference shows in the seventh digit.
  EXPECT_GT(std::abs(fctm - 0.03 * std::cbrt(30.0 * 30.0)), 1e-8);
}

TEST(FctmELS, RefusesAStrengthThatIsNotPositive) {
  // Infinity is refused as well, although it is positive, and so is NaN.
  for (double fck : {0.0, -30.0, std::nan(""), double{INFINITY}}) {
    SCOPED_TRACE(fck);
    EXPECT_FALSE(FctmELS(fck).has_value());
  }
}

TEST(BarCrackWidths, WorkedExampleOfA1cm2BarAt20kNcm2) {
  // The strain in per mille that gives exactly -20 kN/cm² on the elastic branch, about -0.952. The
  // plane is uniform, so the bar's ordinate does not matter.
  UniformPlane plane(-20 / kEs * 1000);
  plane.AddBar(0, 1);
  const std::vector<CrackWidth> widths = plane.Bars();
  ASSERT_EQ(widths.size(), 1u);
  // The bar is known only by its area, so its diameter is that of the equal circle, with the 10
  // turning cm into mm.
  const double diameter = 10 * std::sqrt(4 / std::numbers::pi);  // 11.28 mm
  EXPECT_NEAR(widths[0].stress, -20, 1e-12);
  // The 60 is three times the stress of 20. In numbers: 11.28 / 28.125 × 20 / 21000 × 60 / 0.2896
  // gives 0.0792.
  EXPECT_NEAR(widths[0].width, diameter / 28.125 * 20 / kEs * 60 / plane.fctm, 1e-9);
  EXPECT_NEAR(widths[0].width, 0.0792, 5e-5);
}

// Bars that cannot crack must still report their stress, with a width of exactly 0. An area of
// zero or less has no usable diameter, and a negative one would put NaN into the square root. At 3
// per mille the elastic stress would be 63 kN/cm², so the last case expects the yield stress of
// 43.48 instead.
TEST(BarCrackWidths, CompressedAndAreaLessBarsDoNotCrack) {
  struct Case {
    const char* name;
    double eps, area, stress;
  } cases[] = {
      {"compressed bar keeps its stress", 0.5, 1, 0.5 * kEs / 1000},
      {"bar of area 0 in tension", -0.5, 0, -0.5 * kEs / 1000},
      {"bar of negative area", -0.5, -1, -0.5 * kEs / 1000},
      {"yielded compressed bar", 3, 2, 500 / 1.15 / 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UniformPlane plane(c.eps);
    plane.AddBar(0, c.area);
    const std::vector<CrackWidth> widths = plane.Bars();
    EXPECT_NEAR(widths[0].stress, c.stress, 1e-12);
    EXPECT_EQ(widths[0].width, 0);
  }
}

TEST(BarCrackWidths, StrainFollowsTheDepthBelowTheTopFibre) {
  UniformPlane plane(0);
  // The strain is linear over the 40 cm height: at y = 10 the depth is 10 and 1 - 2 × 10 / 40 =
  // 0.5, at y = -10 the depth is 30 and the strain is -0.5.
  plane.SetPlane(1, -1);
  plane.AddBar(10, 2);   // a quarter of the height down: +0.5
  plane.AddBar(-10, 2);  // three quarters down: -0.5
  const std::vector<CrackWidth> widths = plane.Bars();
  const double sigma = -0.5 * kEs / 1000;
  EXPECT_DOUBLE_EQ(widths[0].stress, -sigma);
  EXPECT_DOUBLE_EQ(widths[1].stress, sigma);
  const double diameter = 10 * std::sqrt(8 / std::numbers::pi);
  EXPECT_EQ(widths[0].width, 0);
  // The stress of -10.5 enters twice, so the signs cancel and the width is positive, about 0.031.
  EXPECT_NEAR(widths[1].width, diameter / 28.125 * sigma / kEs * 3 * sigma / plane.fctm, 1e-12);
}

TEST(TendonCrackWidths, UseTheStressChangeFromThePrestressedState) {
  struct Case {
    const char* name;
    double eps, diameter;
    bool cracks;
  } cases[] = {
      {"tendon in the tensioned zone", -0.5, 10, true},
      {"tendon of diameter 0", -0.5, 0, false},
      {"tendon in the compressed zone, still in tension overall", 0.5, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UniformPlane plane(c.eps);
    // The fixture stores the prestrain with its sign reversed, so 5 here means -5 per mille in the
    // model.
    plane.AddTendon(0, 5, c.diameter);
    const std::vector<CrackWidth> widths = plane.Tendons();
    // With a slope of 20, the tensioned case goes from -100 to -110, a change of -10. The
    // compressed case goes from -100 to -90: the tendon is still in tension, but the change of +10
    // opens no crack.
    const double change = TendonStressBelowYield(c.eps - 5) - TendonStressBelowYield(-5);
    EXPECT_NEAR(widths[0].stress, change, 1e-9);
    const double expected =
        c.cracks ? c.diameter / (12.5 * kEtaP1) * change / kEp * 3 * change / plane.fctm : 0;
    EXPECT_NEAR(widths[0].width, expected, 1e-12);
  }
}

// Formation allows a least strain down to -0.15 and decompression down to 0, both inclusive. The
// values just past each limit, -0.1500001 and -1e-12, show that no tolerance is applied.
TEST(CheckCracks, LimitsAreSatisfiedWhenReachedExactly) {
  struct Case {
    double eps2;
    bool formation, decompression;
  } cases[] = {
      {-0.15, true, false}, {0, true, true}, {0.2, true, true},
      {-0.1500001, false, false}, {-1e-12, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eps2);
    UniformPlane plane(0);
    // The top stays at 1, so the second strain is the smallest in the section in every case.
    plane.SetPlane(1, c.eps2);
    const CrackReport report = plane.Check();
    EXPECT_EQ(report.formation_ok, c.formation);
    EXPECT_EQ(report.decompression_ok, c.decompression);
  }
}

TEST(CrackReportLines, WithoutReinforcement) {
  UniformPlane plane(0);
  // Exactly -0.15 meets the formation limit and misses decompression, so one report shows both the
  // passing and the failing wording.
  plane.SetPlane(1, -0.15);
  const CrackReport report = plane.Check();
  const std::vector<std::string> expected = {
      "",
      "ESTADO-LIMITE DE SERVIÇO: ABERTURA DE FISSURAS",
      "",
      "   Nao ha armadura passiva para calculo da abertura de fissura",
      "   Nao ha armadura ativa para calculo da abertura de fissura",
      "",
      "",
      "ESTADO-LIMITE DE FORMACAO DE FISSURAS",
      "Menor deformacao que ocorre na secao = -0.15",
      "Menor deformacao permitida = -0.15",
      "ELS-F: ATENDIDA.",
      "",
      "",
      "ESTADO-LIMITE DE DESCOMPRESSAO",
      "Menor deformacao que ocorre na secao = -0.15",
      "Menor deformacao permitida = 0",
      "ELS-D: NAO ATENDIDA.",
      "",
  };
  // Compares the whole list, so blank lines, their order and the unaccented text are all part of
  // what is fixed here.
  EXPECT_EQ(CrackReportLines(plane.m, report, '.'), expected);
}

}  // namespace
}  // namespace flexiscan
