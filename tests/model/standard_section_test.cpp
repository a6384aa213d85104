#include "model/standard_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "model/prepara_secao.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::Program;

constexpr double kPi = 3.141592653589793;

// The section through the tables, as the command line and the window put it there: the
// program's own preamble (its crossing check included) reads it back.
SectionModel ReadThroughTheTables(const StandardSection& section) {
  Program p;
  FillSectionTables(TableRows(section, '.'), p.model, p.form);
  std::string label;
  PreparaSecao(p.model, p.form, label);
  EXPECT_TRUE(p.model.DadosCompletos) << label;
  return p.model;
}

struct ShapeCase {
  const char* name;
  StandardSectionInput input;
  double area;          // closed form, cm²
  double left, bottom;  // the least x and y: minus the exact centroid's distance to the faces
};

std::vector<ShapeCase> ShapeCases() {
  using S = StandardShape;
  const double sin5 = std::sin(2 * kPi / 72);
  return {
      // 20 × 40: 800 cm², the centroid in the middle.
      {"retângulo", {.shape = S::Rectangle, .b = 20, .h = 40}, 800, -10, -20},
      // D 60 as the inscribed 72-gon: n/2 R² sin(2π/n); its lowest vertex at -R sin(90°) = -30.
      {"circular", {.shape = S::Circle, .d = 60}, 36 * 900 * sin5, -30, -30},
      // D 60, Di 30: the difference of the two 72-gons, n/2 (R² - Ri²) sin(2π/n).
      {"circular vazada",
       {.shape = S::HollowCircle, .d = 60, .di = 30},
       36 * (900 - 225) * sin5,
       -30,
       -30},
      // 40 × 60 with walls of 10 and 8: 2400 - (40 - 2·8)(60 - 2·10) = 2400 - 24·40 = 1440.
      {"caixão", {.shape = S::Box, .b = 40, .h = 60, .wall_b = 10, .wall_h = 8}, 1440, -20, -30},
      // bf 60, hf 10, bw 20, h 50: web 20·40 = 800 with its centroid at 20 from the bottom,
      // flange 60·10 = 600 at 45: A = 1400, yc = (800·20 + 600·45)/1400 = 43000/1400.
      {"T", {.shape = S::T, .h = 50, .bf = 60, .hf = 10, .bw = 20}, 1400, -30, -43000.0 / 1400},
      // b 50, h 40, legs 10 (along b) and 15 (along h): 50·10 = 500 at (25, 5), 15·30 = 450 at
      // (7.5, 25): A = 950, xc = (12500 + 3375)/950, yc = (2500 + 11250)/950.
      {"L",
       {.shape = S::L, .b = 50, .h = 40, .wall_b = 10, .wall_h = 15},
       950,
       -15875.0 / 950,
       -13750.0 / 950},
      // bf 60, hf 10, bw 15, h 80, bfi 40, hfi 15: 600 at 7.5, 15·55 = 825 at 42.5, 600 at 75:
      // A = 2025, yc = (4500 + 35062.5 + 45000)/2025.
      {"I",
       {.shape = S::I, .h = 80, .bf = 60, .hf = 10, .bw = 15, .bfi = 40, .hfi = 15},
       2025,
       -30,
       -84562.5 / 2025},
  };
}

TEST(StandardSection, AreaAndCentroidOfEveryShapeAsTheirClosedForms) {
  for (const ShapeCase& c : ShapeCases()) {
    SCOPED_TRACE(c.name);
    const StandardSection section = MakeStandardSection(c.input);
    ASSERT_FALSE(section.refusal) << section.refusal->text;
    EXPECT_NEAR(section.polygon_area, c.area, 1e-12 * c.area);
    double left = 0, bottom = 0;
    for (const Point& p : section.polygon)
      left = std::min(left, p.x), bottom = std::min(bottom, p.y);
    EXPECT_NEAR(left, c.left, 1e-12);
    EXPECT_NEAR(bottom, c.bottom, 1e-12);
    // Through the tables and the program's preamble: accepted, the same area, the centroid at
    // the origin.
    const SectionModel m = ReadThroughTheTables(section);
    EXPECT_NEAR(m.Area, c.area, 1e-12 * c.area);
    EXPECT_NEAR(m.Xcg, 0, 1e-12);
    EXPECT_NEAR(m.Ycg, 0, 1e-12);
    EXPECT_EQ(m.ArmPas.size(), section.bars.size());
  }
}

TEST(StandardSection, TheHollowShapesAreOneOutlineWithACutThatTheCrossingCheckAccepts) {
  // The hollow circle: the outer 72-gon counter-clockwise from (30, 0) back to it, the cut to
  // (15, 0), the inner 72-gon clockwise back to (15, 0): 2·72 + 2 vertices.
  const StandardSection hollow =
      MakeStandardSection({.shape = StandardShape::HollowCircle, .d = 60, .di = 30});
  ASSERT_EQ(hollow.polygon.size(), 146u);
  EXPECT_EQ(hollow.polygon[0], (Point{30, 0}));
  EXPECT_EQ(hollow.polygon[18], (Point{0, 30}));  // exact at 90°
  EXPECT_EQ(hollow.polygon[72], (Point{30, 0}));
  EXPECT_EQ(hollow.polygon[73], (Point{15, 0}));
  EXPECT_EQ(hollow.polygon[74].x, hollow.polygon[144].x);  // clockwise: mirror images
  EXPECT_EQ(hollow.polygon[74].y, -hollow.polygon[144].y);
  EXPECT_LT(hollow.polygon[74].y, 0);
  EXPECT_EQ(hollow.polygon[145], (Point{15, 0}));
  const double outer = 36 * 900 * std::sin(2 * kPi / 72), inner = 36 * 225 * std::sin(2 * kPi / 72);
  EXPECT_NEAR(ReadThroughTheTables(hollow).Area, outer - inner, 1e-12 * outer);

  // The box 40 × 60, walls 10 (top and bottom) and 8 (sides): the outer rectangle from the
  // middle of its right side, the cut to (12, 0), the hole 24 × 40 clockwise.
  const StandardSection box = MakeStandardSection(
      {.shape = StandardShape::Box, .b = 40, .h = 60, .wall_b = 10, .wall_h = 8});
  const std::vector<Point> expected = {{20, 0},    {20, 30},  {-20, 30}, {-20, -30},
                                       {20, -30},  {20, 0},   {12, 0},   {12, -20},
                                       {-12, -20}, {-12, 20}, {12, 20},  {12, 0}};
  EXPECT_EQ(box.polygon, expected);
  EXPECT_EQ(ReadThroughTheTables(box).Area, 60 * 40 - 40 * 24);
}

TEST(StandardSection, BarsOfARectangleWorkedOutByHand) {
  // 20 × 40, c 2.5 cm, φt 5 mm, φ 16 mm: the axes at 2.5 + 0.5 + 0.8 = 3.8 cm from the faces,
  // x = ±(10 - 3.8) = ±6.2, y = ±(20 - 3.8) = ±16.2; 2 bars along b and 3 along h (corners
  // counted): the corners and the middle of each side, counter-clockwise from the bottom left.
  // As = π 1.6²/4 = 2.0106193 cm² each. Clear spacings 12.4 - 1.6 and 16.2 - 1.6 cm: no warning.
  const StandardSection section = MakeStandardSection({.shape = StandardShape::Rectangle,
                                                       .b = 20,
                                                       .h = 40,
                                                       .cover = 2.5,
                                                       .stirrup = 5,
                                                       .bars_b = 2,
                                                       .bars_h = 3});
  ASSERT_FALSE(section.refusal);
  const std::vector<Point> expected = {{-6.2, -16.2}, {6.2, -16.2}, {6.2, 0},
                                       {6.2, 16.2},   {-6.2, 16.2}, {-6.2, 0}};
  ASSERT_EQ(section.bars.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(section.bars[i].centre.x, expected[i].x, 1e-14) << i;
    EXPECT_NEAR(section.bars[i].centre.y, expected[i].y, 1e-14) << i;
    EXPECT_DOUBLE_EQ(section.bars[i].area, kPi * 1.6 * 1.6 / 4) << i;
  }
  EXPECT_TRUE(section.warnings.empty());
  // The tables' text, as typed: 15 digits.
  const SectionTableRows rows = TableRows(section, ',');
  EXPECT_EQ(rows.polygon[0], (std::array<std::string, 2>{"-10", "-20"}));
  EXPECT_EQ(rows.bars[0], (std::array<std::string, 3>{"-6,2", "-16,2", "2,01061929829747"}));
  EXPECT_EQ(rows.bars[2][1], "0");
}

TEST(StandardSection, BarsOfACircleOnTheTrueCircleAndOfATBeamInLayers) {
  // D 60 with 12 φ20: radius 30 - 2.5 - 0.5 - 1 = 26 from the true circle, the first bar on +x,
  // the fourth at 90°.
  const StandardSection circle = MakeStandardSection(
      {.shape = StandardShape::Circle, .d = 60, .bar_diameter = 20, .bars = 12});
  ASSERT_EQ(circle.bars.size(), 12u);
  EXPECT_EQ(circle.bars[0].centre, (Point{26, 0}));
  EXPECT_EQ(circle.bars[3].centre, (Point{0, 26}));
  for (const StandardBar& bar : circle.bars)
    EXPECT_NEAR(std::hypot(bar.centre.x, bar.centre.y), 26, 1e-13);
  // 1 - 72/(2π) sin(2π/72) = 0.127 % of the circle's area.
  EXPECT_NE(circle.approximation.find("área 0.127 % menor"), std::string::npos)
      << circle.approximation;

  // T bf 60, hf 10, bw 20, h 50 (yc = 43000/1400 from the bottom), φ 16 at 3.8 cm: 3 bars at
  // the bottom across bw (x = -6.2, 0, 6.2), 2 at the top across bf (x = ±26.2, right first),
  // 1 on each side of the web halfway up (x = ±6.2, y = 25).
  const StandardSection beam = MakeStandardSection({.shape = StandardShape::T,
                                                    .h = 50,
                                                    .bf = 60,
                                                    .hf = 10,
                                                    .bw = 20,
                                                    .bottom_layer = 3,
                                                    .top_layer = 2,
                                                    .side_bars = 1});
  ASSERT_FALSE(beam.refusal) << beam.refusal->text;
  const double yc = 43000.0 / 1400;
  const std::vector<Point> expected = {{-6.2, 3.8 - yc}, {0, 3.8 - yc},     {6.2, 3.8 - yc},
                                       {6.2, 25 - yc},   {26.2, 46.2 - yc}, {-26.2, 46.2 - yc},
                                       {-6.2, 25 - yc}};
  ASSERT_EQ(beam.bars.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(beam.bars[i].centre.x, expected[i].x, 1e-13) << i;
    EXPECT_NEAR(beam.bars[i].centre.y, expected[i].y, 1e-13) << i;
  }
}

TEST(StandardSection, Warnings) {
  struct Case {
    const char* name;
    StandardSectionInput input;
    SectionInput warned;
    const char* text;
  };
  const Case cases[] = {
      {"4 barras no círculo",
       {.shape = StandardShape::Circle, .bars = 4},
       SectionInput::Bars,
       "NBR 6118 18.4.2.1"},
      {"φ 17",
       {.shape = StandardShape::Rectangle, .bar_diameter = 17},
       SectionInput::BarDiameter,
       "não é da série usual"},
      // 6 bars across 12.4 cm: 2.48 cm between axes, 0.88 cm clear.
      {"espaçamento",
       {.shape = StandardShape::Rectangle, .bars_b = 6},
       SectionInput::B,
       "Espaçamento livre de 0.88 cm entre as barras das faces ao longo de b, abaixo de "
       "max(20 mm, φ) = 2 cm (NBR 6118 18.3.2.2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StandardSection section = MakeStandardSection(c.input);
    ASSERT_FALSE(section.refusal);
    ASSERT_EQ(section.warnings.size(), 1u);
    EXPECT_EQ(section.warnings[0].input, c.warned);
    EXPECT_NE(section.warnings[0].text.find(c.text), std::string::npos) << section.warnings[0].text;
  }
}

TEST(StandardSection, Refusals) {
  using S = StandardShape;
  using I = SectionInput;
  struct Case {
    const char* name;
    StandardSectionInput input;
    SectionInput input_named;
    const char* text;
  };
  const Case cases[] = {
      {"b nula", {.shape = S::Rectangle, .b = 0}, I::B, "A largura b precisa ser maior que zero"},
      {"h negativa", {.shape = S::Box, .h = -40}, I::H, "A altura h precisa ser maior que zero"},
      {"Di = D",
       {.shape = S::HollowCircle, .d = 60, .di = 60},
       I::Di,
       "O diâmetro interno Di = 60 cm precisa ser menor que o externo D = 60 cm"},
      {"paredes de b/2",
       {.shape = S::Box, .b = 20, .wall_h = 10},
       I::WallH,
       "a espessura precisa ser menor que b/2 = 10 cm"},
      {"hf = h", {.shape = S::T, .h = 40, .hf = 40}, I::Hf, "precisa ser menor que a altura h"},
      {"bw > bf", {.shape = S::T, .bf = 60, .bw = 70}, I::Bw, "não pode exceder a da mesa, 60 cm"},
      {"mesas tomam h",
       {.shape = S::I, .h = 40, .hf = 20, .hfi = 20},
       I::Hf,
       "a alma precisa de altura"},
      {"aba de L",
       {.shape = S::L, .h = 40, .wall_b = 40},
       I::WallB,
       "menor que a altura h = 40 cm"},
      {"2 lados", {.shape = S::Circle, .sides = 2}, I::Sides, "entre 3 e 3600"},
      {"1 barra por face", {.shape = S::Rectangle, .bars_b = 1}, I::BarsB, "pelo menos 2"},
      {"bitola nula", {.shape = S::Rectangle, .bar_diameter = 0}, I::BarDiameter, "maior que zero"},
      {"área negativa",
       {.shape = S::Rectangle, .bar_by_area = true, .bar_area = -1},
       I::BarArea,
       "maior que zero"},
      {"cobrimento negativo", {.shape = S::Rectangle, .cover = -1}, I::Cover, "entre 0 e"},
      {"nenhuma barra",
       {.shape = S::T, .bottom_layer = 0, .top_layer = 0},
       I::BottomLayer,
       "Nenhuma barra"},
      // 20 × 40 with φ16 at 3.8 cm from the faces: b has to exceed 7.6 cm.
      {"sem lugar",
       {.shape = S::Rectangle, .b = 7.6},
       I::B,
       "o eixo das barras fica a 3.8 cm das faces: b = 7.6 cm não deixa lugar para elas"},
      {"parede fina",
       {.shape = S::Box, .b = 40, .h = 60, .wall_b = 7},
       I::WallB,
       "a parede ao longo de b, de 7 cm, não comporta as barras (precisa de pelo menos 7.6 cm)"},
      {"mesa fina", {.shape = S::T, .hf = 6}, I::Hf, "a mesa hf"},
      // 9 bars across 20 - 2·3.8 = 12.4 cm: 1.55 cm between axes, under φ 1.6.
      {"sobrepostas em b",
       {.shape = S::Rectangle, .bars_b = 9},
       I::B,
       "As barras das faces ao longo de b se sobrepõem: 1.55 cm entre eixos, menos que φ = 16 "
       "mm; aumente b ou reduza o número de barras"},
      // 82 φ20 on a radius of 30 - 4 = 26 cm: chords of 2·26·sin(π/82) = 1.99 cm.
      {"sobrepostas no círculo",
       {.shape = S::Circle, .d = 60, .bar_diameter = 20, .bars = 82},
       I::D,
       "aumente D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StandardSection section = MakeStandardSection(c.input);
    ASSERT_TRUE(section.refusal);
    EXPECT_EQ(section.refusal->input, c.input_named);
    EXPECT_NE(section.refusal->text.find(c.text), std::string::npos) << section.refusal->text;
    EXPECT_TRUE(section.polygon.empty());
    EXPECT_TRUE(section.bars.empty());
  }
  // Bars that touch do not overlap: b = 7.6 + 1.6 puts the two along b φ apart, 0 cm clear.
  const StandardSection touching = MakeStandardSection({.shape = S::Rectangle, .b = 9.2});
  ASSERT_FALSE(touching.refusal) << touching.refusal->text;
  ASSERT_EQ(touching.warnings.size(), 1u);
  EXPECT_NE(touching.warnings[0].text.find("Espaçamento livre de 0 cm"), std::string::npos)
      << touching.warnings[0].text;
}

}  // namespace
}  // namespace flexiscan
