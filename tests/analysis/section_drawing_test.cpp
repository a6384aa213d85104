#include "analysis/section_drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/number_text.h"
#include "model/prepara_secao.h"
#include "support.h"

namespace flexiscan {
namespace {

using ::testing::ElementsAre;

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-9;

template <typename T>
std::vector<T> ShapesOf(const SectionDrawing& d, ShapeRole role) {
  std::vector<T> found;
  for (const Shape& shape : d.shapes)
    if (const T* s = std::get_if<T>(&shape); s && s->role == role) found.push_back(*s);
  return found;
}

std::vector<Point> FilledSection(const SectionDrawing& d) {
  for (const PolygonShape& p : ShapesOf<PolygonShape>(d, ShapeRole::Section))
    if (p.filled) return p.points;
  return {};
}

// The polygon's outline, filled or not.
std::vector<Point> SectionOutline(const SectionDrawing& d) {
  const std::vector<PolygonShape> section = ShapesOf<PolygonShape>(d, ShapeRole::Section);
  return section.empty() ? std::vector<Point>{} : section.back().points;
}

double Area(const std::vector<Point>& p) {
  double twice = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

std::vector<std::string> CaptionTexts(const SectionDrawing& d) {
  std::vector<std::string> texts;
  for (const Caption& c : d.captions) texts.push_back(c.text);
  return texts;
}

void ExpectPoint(Point actual, Point expected, double tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

// The start-up rectangle, 20 × 40, moved by (dx, dy) in the tables.
void MoveStartUpSection(MainForm& form, double dx, double dy) {
  auto shift = [](std::string& cell, double by) { cell = FloatToText(ParseNumber(cell) + by); };
  for (int row = 1; row <= 4; ++row) {
    shift(form.PlanPolyg.Cell(PolygonColumn::X, row), dx);
    shift(form.PlanPolyg.Cell(PolygonColumn::Y, row), dy);
    shift(form.PlanArmPas.Cell(BarColumn::X, row), dx);
    shift(form.PlanArmPas.Cell(BarColumn::Y, row), dy);
  }
}

TEST(DrawSection, TheStartUpSectionInTypedCoordinates) {
  // Moved, so that typed and centroidal coordinates differ.
  for (const Point shift : {Point{0, 0}, Point{30, 50}}) {
    SCOPED_TRACE(shift.x);
    test::Program p;
    MoveStartUpSection(p.form, shift.x, shift.y);
    const SectionDrawing d = DrawSection(p.model, p.form, std::nullopt);

    const std::vector<Point> polygon = FilledSection(d);
    ASSERT_EQ(polygon.size(), 4u);
    const Point corners[] = {{-10, -20}, {10, -20}, {10, 20}, {-10, 20}};
    for (size_t i = 0; i < 4; ++i)
      ExpectPoint(polygon[i], {corners[i].x + shift.x, corners[i].y + shift.y});

    const std::vector<CircleShape> bars = ShapesOf<CircleShape>(d, ShapeRole::Bar);
    ASSERT_EQ(bars.size(), 4u);
    const Point typed[] = {{-7, -17}, {7, -17}, {7, 17}, {-7, 17}};
    for (size_t i = 0; i < 4; ++i) {
      ExpectPoint(bars[i].centre, {typed[i].x + shift.x, typed[i].y + shift.y});
      EXPECT_NEAR(bars[i].radius, std::sqrt(1 / kPi), 1e-12);  // a round bar of 1 cm²
    }

    const std::vector<MarkerShape> centroid = ShapesOf<MarkerShape>(d, ShapeRole::Centroid);
    ASSERT_EQ(centroid.size(), 1u);
    ExpectPoint(centroid[0].at, shift);
    // The centroidal axes pass through it, one horizontal, one vertical.
    const std::vector<PolylineShape> axes = ShapesOf<PolylineShape>(d, ShapeRole::Axis);
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_NEAR(axes[0].points[0].y, shift.y, kTol);
    EXPECT_NEAR(axes[0].points[1].y, shift.y, kTol);
    EXPECT_NEAR(axes[1].points[0].x, shift.x, kTol);
    EXPECT_NEAR(axes[1].points[1].x, shift.x, kTol);

    // Nothing of a plane, no caption: the section is accepted.
    EXPECT_TRUE(ShapesOf<PolygonShape>(d, ShapeRole::CompressedZone).empty());
    EXPECT_TRUE(ShapesOf<PolylineShape>(d, ShapeRole::NeutralLine).empty());
    EXPECT_TRUE(d.captions.empty());

    // Bars are painted over the section's fill.
    size_t fill = d.shapes.size(), first_bar = d.shapes.size();
    for (size_t i = 0; i < d.shapes.size(); ++i) {
      if (const auto* s = std::get_if<PolygonShape>(&d.shapes[i]); s && s->filled && fill > i)
        fill = i;
      if (const auto* s = std::get_if<CircleShape>(&d.shapes[i]); s && first_bar > i) first_bar = i;
    }
    EXPECT_LT(fill, first_bar);
    EXPECT_LE(d.bounds.min_x, -10 + shift.x);
    EXPECT_GE(d.bounds.max_y, 20 + shift.y);
  }
}

// Each bar of the start-up section (φ = 20/√π mm, 1 cm²) reaches h = 0.75 φ cm; the squares of
// the bars 14 cm apart overlap and split at the section's middle line: bar 1, at (−7, −17)
// before the shift, keeps [−10, 0] × [−20, −17 + h], the others its mirror images.
TEST(DrawSection, CrackAreasShadedOnePerBarInTypedCoordinates) {
  const Point shift{30, 50};
  test::Program p;
  MoveStartUpSection(p.form, shift.x, shift.y);
  const DrawableSection section = ReadDrawableSection(p.model, p.form);
  const double phi = 20 / std::sqrt(kPi), h = 0.75 * phi;
  const std::vector<double> bar_phi(4, phi);
  DrawingOptions options;
  options.crack_areas = CrackAreaShadings(section, bar_phi, {});
  ASSERT_EQ(options.crack_areas.size(), 4u);
  const double sx[] = {-1, 1, 1, -1}, sy[] = {-1, -1, 1, 1};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(options.crack_areas[i].region.size(), 1u);
    const BoundingBox box = BoundsOf(options.crack_areas[i].region[0]);
    const double x_near = 0, x_far = 10 * sx[i], y_far = 20 * sy[i], y_near = sy[i] * (17 - h);
    EXPECT_NEAR(box.min_x, std::min(x_near, x_far) + shift.x, kTol);
    EXPECT_NEAR(box.max_x, std::max(x_near, x_far) + shift.x, kTol);
    EXPECT_NEAR(box.min_y, std::min(y_near, y_far) + shift.y, kTol);
    EXPECT_NEAR(box.max_y, std::max(y_near, y_far) + shift.y, kTol);
    EXPECT_NEAR(Area(options.crack_areas[i].region[0]), 10 * (3 + h), 1e-9);
    EXPECT_EQ(options.crack_areas[i].label, std::to_string(i + 1));
  }

  const SectionDrawing d = DrawSection(section, std::nullopt, options);
  EXPECT_EQ(ShapesOf<PolygonShape>(d, ShapeRole::CrackArea).size(), 4u);
  EXPECT_EQ(ShapesOf<LabelShape>(d, ShapeRole::CrackArea).size(), 4u);
  // Over the section's fill, under its outline.
  const auto role_at = [&](size_t i) {
    return std::visit([](const auto& s) { return s.role; }, d.shapes[i]);
  };
  EXPECT_EQ(role_at(0), ShapeRole::Section);
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(role_at(i), ShapeRole::CrackArea);
  EXPECT_EQ(role_at(5), ShapeRole::Section);

  // Diameters that are not the bars drawn shade nothing; no shading, no crack area.
  EXPECT_TRUE(CrackAreaShadings(section, std::vector<double>(3, phi), {}).empty());
  EXPECT_TRUE(CrackAreaShadings(section, bar_phi, std::vector<double>(1, phi)).empty());
  const SectionDrawing plain = DrawSection(section, std::nullopt);
  EXPECT_TRUE(ShapesOf<PolygonShape>(plain, ShapeRole::CrackArea).empty());
  EXPECT_EQ(plain.shapes.size() + 8, d.shapes.size());
}

TEST(DrawSection, ScaleBarIsARoundLengthAboutAFifthOfTheWidth) {
  struct Case {
    double width, length;
  } cases[] = {{20, 5}, {40, 10}, {60, 10}, {7.5, 2}, {1000, 200}, {3, 0.5}, {0, 1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ScaleBarLength(c.width), c.length) << c.width;

  test::Program p;
  const SectionDrawing d = DrawSection(p.model, p.form, std::nullopt);
  const std::vector<PolylineShape> bar = ShapesOf<PolylineShape>(d, ShapeRole::ScaleBar);
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_NEAR(bar[0].points.back().x - bar[0].points.front().x, 5, kTol);
  const std::vector<LabelShape> label = ShapesOf<LabelShape>(d, ShapeRole::ScaleBar);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0].text, "5 cm");
  // Below the section.
  EXPECT_LT(bar[0].points[1].y, -20);
}

// Planes on the start-up rectangle (x from -10 to 10, y from -20 to 20), the neutral line and
// the compressed zone found by hand.
TEST(DrawSection, NeutralLineAndCompressedZoneOfKnownPlanes) {
  const double depth = 40 * 3.5 / 13.5;  // of the neutral line of 3.5 / -10 over 40 cm
  struct Case {
    const char* name;
    StrainPlaneInput plane;
    Point line_point;      // a point of the neutral line
    Point line_direction;  // its direction
    double compressed_area;
    const char* legend;
  } cases[] = {
      {"horizontal",
       {0, 3.5, -10},
       {0, 20 - depth},
       {1, 0},
       20 * depth,
       "Angulo=0; Eps1=3.5; Eps2=-10"},
      // Turned by 90°, "top" is the greatest x: the line is vertical, 20 cm wide.
      {"vertical",
       {90, 3.5, -10},
       {10 - 20 * 3.5 / 13.5, 0},
       {0, 1},
       40 * 20 * 3.5 / 13.5,
       "Angulo=90; Eps1=3.5; Eps2=-10"},
      // Typed upside down: the tab turns it by 180° and exchanges the strains.
      {"swapped",
       {0, -10, 3.5},
       {0, -20 + depth},
       {1, 0},
       20 * depth,
       "Angulo=180; Eps1=3.5; Eps2=-10"},
      // At 45° the top is the corner (10, 20) and the turned height 30·√2; the compressed zone
      // is the right triangle at that corner with legs √2 times the neutral line's depth.
      {"corner",
       {45, 3.5, -10},
       {10 - 60 * 3.5 / 13.5, 20},
       {1, -1},
       std::pow(60 * 3.5 / 13.5, 2) / 2,
       "Angulo=45; Eps1=3.5; Eps2=-10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Program p;
    const SectionDrawing d = DrawSection(p.model, p.form, c.plane);

    const std::vector<PolylineShape> line = ShapesOf<PolylineShape>(d, ShapeRole::NeutralLine);
    ASSERT_EQ(line.size(), 1u);
    ASSERT_EQ(line[0].points.size(), 2u);
    const Point a = line[0].points[0], b = line[0].points[1];
    for (const Point end : {a, b}) {
      // Both ends on the line: their offset from its point is along its direction.
      const double cross = (end.x - c.line_point.x) * c.line_direction.y -
                           (end.y - c.line_point.y) * c.line_direction.x;
      EXPECT_NEAR(cross, 0, 1e-9);
    }
    // It crosses the whole section (and a little beyond).
    EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 20);

    const std::vector<PolygonShape> zone = ShapesOf<PolygonShape>(d, ShapeRole::CompressedZone);
    ASSERT_EQ(zone.size(), 1u);
    EXPECT_NEAR(Area(zone[0].points), c.compressed_area, 1e-9);
    EXPECT_THAT(CaptionTexts(d), ElementsAre(c.legend));
  }
}

TEST(DrawSection, UniformAndWhollyCompressedPlanesHaveNoNeutralLine) {
  struct Case {
    StrainPlaneInput plane;
    double compressed_area;
  } cases[] = {
      {{0, 1, 1}, 800},      // uniform compression
      {{30, -1, -1}, 0},     // uniform tension
      {{0, 3.5, 0.5}, 800},  // the line 46.7 cm below the top, outside the picture
      {{0, -0.5, -3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane.Eps1);
    test::Program p;
    const SectionDrawing d = DrawSection(p.model, p.form, c.plane);
    EXPECT_TRUE(ShapesOf<PolylineShape>(d, ShapeRole::NeutralLine).empty());
    const std::vector<PolygonShape> zone = ShapesOf<PolygonShape>(d, ShapeRole::CompressedZone);
    EXPECT_NEAR(zone.empty() ? 0 : Area(zone[0].points), c.compressed_area, 1e-9);
  }
}

TEST(DrawSection, LineOfEpsC2OnlyWhereTheSectionReachesIt) {
  test::Program p;  // εc2 = 2 per mille at fck 30
  ASSERT_DOUBLE_EQ(p.model.EpsC2, 2);
  const SectionDrawing d = DrawSection(p.model, p.form, StrainPlaneInput{0, 3.5, -10});
  const std::vector<PolylineShape> line = ShapesOf<PolylineShape>(d, ShapeRole::EpsC2Line);
  ASSERT_EQ(line.size(), 1u);
  for (const Point end : line[0].points) EXPECT_NEAR(end.y, 20 - 40 * 1.5 / 13.5, 1e-9);

  for (const StrainPlaneInput plane : {StrainPlaneInput{0, 1.5, -10}, StrainPlaneInput{0, 1, 1}}) {
    const SectionDrawing below = DrawSection(p.model, p.form, plane);
    EXPECT_TRUE(ShapesOf<PolylineShape>(below, ShapeRole::EpsC2Line).empty());
  }
}

// εyd = 500 / 1.15 / 10 / 21000 · 1000 = 2.0704 per mille; the bars of the start-up section lie
// 3 cm (top pair, rows 3 and 4) and 37 cm (bottom pair, rows 1 and 2) below the top.
TEST(DrawSection, BarsBeyondTheYieldStrainChangeRole) {
  struct Case {
    double eps1, eps2;
    bool top_yields, bottom_yields;
  } cases[] = {
      {3.5, -10, true, true},  // 2.49 and -8.99
      {2, -2, false, false},   // 1.7 and -1.7
      {3.5, -1, true, false},  // 3.16 and -0.66
      {0, -2.3, false, true},  // -0.17 and -2.13
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eps2);
    test::Program p;
    const SectionDrawing d = DrawSection(p.model, p.form, StrainPlaneInput{0, c.eps1, c.eps2});
    std::vector<Point> yielded, elastic;
    for (const CircleShape& bar : ShapesOf<CircleShape>(d, ShapeRole::YieldedBar))
      yielded.push_back(bar.centre);
    for (const CircleShape& bar : ShapesOf<CircleShape>(d, ShapeRole::Bar))
      elastic.push_back(bar.centre);
    const size_t expected_yielded = 2 * c.top_yields + 2 * c.bottom_yields;
    ASSERT_EQ(yielded.size(), expected_yielded);
    ASSERT_EQ(elastic.size(), 4 - expected_yielded);
    for (const Point bar : yielded) EXPECT_EQ(bar.y > 0 ? c.top_yields : c.bottom_yields, true);
  }
}

// The start-up tendons (rows at y = -17, 37 cm below the top, 1 cm², εp 5 per mille); the tendon
// steel yields at Fpyd / Ep = -146 / 20000 = -7.3 per mille of total strain.
TEST(DrawSection, TendonsInTensionBeyondTheirYieldChangeRole) {
  struct Case {
    double eps1, eps2;
    bool yields;
  } cases[] = {
      {3.5, -10, true},  // -8.99 - 5 = -13.99
      {0, -1, false},    // -0.925 - 5 = -5.925
      {0, -3, true},     // -2.775 - 5 = -7.775
      {3.5, 1, false},   // compressed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eps2);
    test::Program p;
    p.form.CheckBoxArmadAtiv = true;
    CheckBoxArmadAtivChange(p.model, p.form);
    const SectionDrawing d = DrawSection(p.model, p.form, StrainPlaneInput{0, c.eps1, c.eps2});
    const std::vector<CircleShape> yielded = ShapesOf<CircleShape>(d, ShapeRole::YieldedTendon);
    const std::vector<CircleShape> plain = ShapesOf<CircleShape>(d, ShapeRole::Tendon);
    EXPECT_EQ(yielded.size(), c.yields ? 2u : 0u);
    EXPECT_EQ(plain.size(), c.yields ? 0u : 2u);
    for (const auto* list : {&yielded, &plain})
      for (const CircleShape& t : *list) EXPECT_NEAR(t.radius, std::sqrt(1 / kPi), 1e-12);
  }
}

TEST(DrawSection, TendonsAndBarsOnlyWhenTheirBlockIsUsed) {
  test::Program p;
  p.form.CheckBoxArmadPasiv = false;
  CheckBoxArmadPasivChange(p.model, p.form);
  const SectionDrawing d = DrawSection(p.model, p.form, StrainPlaneInput{0, 3.5, -10});
  for (ShapeRole role :
       {ShapeRole::Bar, ShapeRole::YieldedBar, ShapeRole::Tendon, ShapeRole::YieldedTendon})
    EXPECT_TRUE(ShapesOf<CircleShape>(d, role).empty());
}

TEST(DrawSection, CrossingPolygonShowsTheTwoEdges) {
  test::Program p;
  // A bow tie: edge 2 joins (10, -20) to (-10, 20), edge 4 joins (10, 20) to (-10, -20).
  test::SetPolygon(p.form, {{"-10", "-20"}, {"10", "-20"}, {"-10", "20"}, {"10", "20"}});
  const SectionDrawing d = DrawSection(p.model, p.form, StrainPlaneInput{0, 3.5, -10});

  const std::vector<PolylineShape> edges = ShapesOf<PolylineShape>(d, ShapeRole::CrossingEdge);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_THAT(edges[0].points, ElementsAre(Point{10, -20}, Point{-10, 20}));
  EXPECT_THAT(edges[1].points, ElementsAre(Point{10, 20}, Point{-10, -20}));
  std::vector<std::string> numbers;
  for (const LabelShape& l : ShapesOf<LabelShape>(d, ShapeRole::CrossingEdge))
    numbers.push_back(l.text);
  EXPECT_THAT(numbers, ElementsAre("2", "4"));
  EXPECT_THAT(CaptionTexts(d), ElementsAre("O polígono se cruza: arestas 2 e 4"));
  // The outline is still drawn; no centroid and no plane on a section that is none.
  EXPECT_EQ(FilledSection(d).size(), 4u);
  EXPECT_TRUE(ShapesOf<MarkerShape>(d, ShapeRole::Centroid).empty());
  EXPECT_TRUE(ShapesOf<PolylineShape>(d, ShapeRole::NeutralLine).empty());
  EXPECT_EQ(ShapesOf<CircleShape>(d, ShapeRole::Bar).size(), 4u);
}

// The message the analyses refuse with, from PreparaSecao's label or the cell error it throws.
std::string PreparaSecaoMessage(test::Program& p) {
  std::string label;
  try {
    PreparaSecao(p.model, p.form, label);
  } catch (const CellError& error) {
    return error.what();
  }
  return p.model.DadosCompletos ? "" : label;
}

TEST(DrawSection, UnreadableTablesDrawWhatReadsAndNeverThrow) {
  struct Case {
    const char* name;
    void (*edit)(MainForm&);
    size_t vertices, bars;
    bool filled;  // only a polygon whose rows all read
  } cases[] = {
      {"polygon cell empty", [](MainForm& f) { f.PlanPolyg.Cell(PolygonColumn::Y, 2).clear(); }, 3,
       4, false},
      {"polygon cell not a number",
       [](MainForm& f) { f.PlanPolyg.Cell(PolygonColumn::X, 3) = "1,5"; }, 3, 4, false},
      {"bar area empty", [](MainForm& f) { f.PlanArmPas.Cell(BarColumn::As, 1).clear(); }, 4, 3,
       true},
      {"bar cell not a number", [](MainForm& f) { f.PlanArmPas.Cell(BarColumn::Y, 4) = "abc"; }, 4,
       3, true},
      {"empty cells in both tables",
       [](MainForm& f) {
         f.PlanArmPas.Cell(BarColumn::X, 2).clear();
         f.PlanPolyg.Cell(PolygonColumn::X, 1).clear();
       },
       3, 3, false},
      {"bad cell after a bad polygon",
       [](MainForm& f) {
         f.PlanArmPas.Cell(BarColumn::X, 2) = "?";
         f.PlanPolyg.Cell(PolygonColumn::X, 4) = "x";
       },
       3, 3, false},
      {"all on one line",
       [](MainForm& f) {
         test::SetPolygon(f, {{"0", "0"}, {"1", "1"}, {"2", "2"}});
       },
       3, 4, true},
      {"rows added, not filled",
       [](MainForm& f) {
         f.SpnPolyg = 6;
         SpnPolygChange(f);
       },
       4, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Program p;
    c.edit(p.form);
    const SectionDrawing d = DrawSection(p.model, p.form, StrainPlaneInput{0, 3.5, -10});
    EXPECT_EQ(SectionOutline(d).size(), c.vertices);
    EXPECT_EQ(FilledSection(d).size(), c.filled ? c.vertices : 0);
    EXPECT_EQ(ShapesOf<CircleShape>(d, ShapeRole::Bar).size() +
                  ShapesOf<CircleShape>(d, ShapeRole::YieldedBar).size(),
              c.bars);
    const std::string refusal = PreparaSecaoMessage(p);
    ASSERT_NE(refusal, "");
    ASSERT_FALSE(d.captions.empty());
    EXPECT_EQ(d.captions.back().role, ShapeRole::Message);
    EXPECT_EQ(d.captions.back().text, refusal);
  }
}

TEST(DrawSection, VertexNumbersStandOutsideTheirCorner) {
  test::Program p;
  test::SetLShape(p.form);  // (0,0) (40,0) (40,15) (15,15) (15,40) (0,40)
  const SectionDrawing plain = DrawSection(p.model, p.form, std::nullopt);
  EXPECT_TRUE(ShapesOf<LabelShape>(plain, ShapeRole::VertexNumber).empty());

  const SectionDrawing d = DrawSection(p.model, p.form, std::nullopt, {.number_vertices = true});
  const std::vector<LabelShape> numbers = ShapesOf<LabelShape>(d, ShapeRole::VertexNumber);
  ASSERT_EQ(numbers.size(), 6u);
  const TextSide expected[] = {TextSide::BelowLeft,  TextSide::BelowRight, TextSide::AboveRight,
                               TextSide::AboveRight,  // the inner corner
                               TextSide::AboveRight, TextSide::AboveLeft};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(numbers[i].text, std::to_string(i + 1));
    EXPECT_EQ(numbers[i].side, expected[i]) << i;
  }
  ExpectPoint(numbers[3].at, {15, 15});

  // Typed clockwise, the numbers still go outwards.
  test::SetPolygon(p.form, {{"0", "0"}, {"0", "10"}, {"10", "10"}, {"10", "0"}});
  const SectionDrawing cw = DrawSection(p.model, p.form, std::nullopt, {.number_vertices = true});
  const std::vector<LabelShape> cw_numbers = ShapesOf<LabelShape>(cw, ShapeRole::VertexNumber);
  ASSERT_EQ(cw_numbers.size(), 4u);
  EXPECT_EQ(cw_numbers[0].side, TextSide::BelowLeft);
  EXPECT_EQ(cw_numbers[2].side, TextSide::AboveRight);
}

// A regular polygon of `n` vertices, radius 30 cm, typed into the tables.
void SetRegularPolygon(MainForm& form, int n) {
  form.SpnPolyg = n;
  SpnPolygChange(form);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    form.PlanPolyg.Cell(PolygonColumn::X, i + 1) = FormatGeneral(30 * std::cos(a), 15);
    form.PlanPolyg.Cell(PolygonColumn::Y, i + 1) = FormatGeneral(30 * std::sin(a), 15);
  }
}

TEST(DrawSection, PixelSizeThinsTheOutlineAndKeepsItsExtent) {
  test::Program p;
  SetRegularPolygon(p.form, 20000);
  const SectionDrawing full = DrawSection(p.model, p.form, StrainPlaneInput{30, 3.5, -10});
  const SectionDrawing thin = DrawSection(p.model, p.form, StrainPlaneInput{30, 3.5, -10},
                                          {.number_vertices = true, .pixel_size = 0.1});
  EXPECT_EQ(FilledSection(full).size(), 20000u);
  // A circumference of 60π cm in steps of at least 0.1 cm (the vertices are 0.0094 cm apart).
  const size_t kept = FilledSection(thin).size();
  EXPECT_LE(kept, static_cast<size_t>(60 * kPi / 0.1) + 4);
  EXPECT_GE(kept, static_cast<size_t>(60 * kPi / 0.11));
  const BoundingBox a = BoundsOf(FilledSection(full)), b = BoundsOf(FilledSection(thin));
  EXPECT_EQ(a.min_x, b.min_x);
  EXPECT_EQ(a.max_x, b.max_x);
  EXPECT_EQ(a.min_y, b.min_y);
  EXPECT_EQ(a.max_y, b.max_y);
  // Too many vertices to number even after thinning.
  EXPECT_GT(kept, kMaxNumberedVertices);
  EXPECT_TRUE(ShapesOf<LabelShape>(thin, ShapeRole::VertexNumber).empty());
  // The compressed zone of the thinned outline has nearly the same area.
  const double area_full = Area(ShapesOf<PolygonShape>(full, ShapeRole::CompressedZone)[0].points);
  const double area_thin = Area(ShapesOf<PolygonShape>(thin, ShapeRole::CompressedZone)[0].points);
  EXPECT_NEAR(area_thin, area_full, 1e-3 * area_full);
}

TEST(SimplifyForPixels, DropsPointsWithinAPixelOfTheLastKept) {
  std::vector<Point> points;
  for (int i = 0; i < 1000; ++i) points.push_back({i * 0.01, std::sin(i * 0.01)});
  points.push_back({9.985, -1.5});  // the least y, within a pixel of the point before it
  // The first points of least and greatest x and y.
  std::vector<size_t> extremes(4, 0);
  for (size_t i = 1; i < points.size(); ++i) {
    if (points[i].x < points[extremes[0]].x) extremes[0] = i;
    if (points[i].x > points[extremes[1]].x) extremes[1] = i;
    if (points[i].y < points[extremes[2]].y) extremes[2] = i;
    if (points[i].y > points[extremes[3]].y) extremes[3] = i;
  }
  for (const double pixel : {0.0, 0.05, 0.5}) {
    SCOPED_TRACE(pixel);
    const std::vector<size_t> kept = PixelSimplifiedIndices(points, pixel);
    const std::vector<Point> simplified = SimplifyForPixels(points, pixel);
    ASSERT_EQ(simplified.size(), kept.size());
    ASSERT_EQ(kept.front(), 0u);
    if (pixel == 0) {
      EXPECT_EQ(simplified.size(), points.size());
    }
    for (size_t k = 1; k < kept.size(); ++k) {
      const Point a = points[kept[k - 1]], b = points[kept[k]];
      const bool extreme = std::find(extremes.begin(), extremes.end(), kept[k]) != extremes.end();
      if (!extreme) {
        EXPECT_GE(std::hypot(b.x - a.x, b.y - a.y), pixel);
      }
      // Every point dropped in between lies within a pixel of the point kept before it.
      for (size_t i = kept[k - 1] + 1; i < kept[k]; ++i)
        EXPECT_LT(std::hypot(points[i].x - a.x, points[i].y - a.y), pixel);
    }
    for (size_t e : extremes) EXPECT_NE(std::find(kept.begin(), kept.end(), e), kept.end());
    const BoundingBox all = BoundsOf(points), thin = BoundsOf(simplified);
    EXPECT_EQ(all.min_y, thin.min_y);
    EXPECT_EQ(all.max_y, thin.max_y);
    EXPECT_EQ(all.max_x, thin.max_x);
  }
}

TEST(ClipToHalfPlane, NonConvexPolygonCutInTwoPieces) {
  // A U of 30 × 20 with a notch 10 wide down to y = 8; above y = 10 stand its two arms.
  const std::vector<Point> u = {{0, 0},  {30, 0}, {30, 20}, {20, 20},
                                {20, 8}, {10, 8}, {10, 20}, {0, 20}};
  struct Case {
    double a, b, c, area;
  } cases[] = {
      {0, 1, -10, 2 * 10 * 10},          // y ≥ 10: the arms
      {0, -1, 10, 30 * 8 + 2 * 10 * 2},  // y ≤ 10: the base and the arms' feet
      {1, 0, -25, 5 * 20},               // x ≥ 25
      {0, 1, 5, 30 * 20 - 10 * 12},      // all of it
      {0, 1, -30, 0},                    // none of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    EXPECT_NEAR(Area(ClipToHalfPlane(u, c.a, c.b, c.c)), c.area, 1e-9);
  }
}

TEST(ClipLineToBox, EndsOnTheBoxOrNothing) {
  const BoundingBox box{0, 0, 10, 20, false};
  const std::optional<Segment> diagonal = ClipLineToBox(1, -1, 0, box);  // y = x
  ASSERT_TRUE(diagonal);
  ExpectPoint(diagonal->from, {0, 0});
  ExpectPoint(diagonal->to, {10, 10});
  EXPECT_FALSE(ClipLineToBox(0, 1, -25, box));  // y = 25
  EXPECT_FALSE(ClipLineToBox(0, 0, 1, box));
}

}  // namespace
}  // namespace flexiscan
