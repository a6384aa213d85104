/*
 * Builds a small section drawing in centimetres, renders it to SVG and checks the written text by
 * plain string search. The corner and bar order set up in Rectangle carries through: SectionPoints
 * and Attributes return pixels in document order, and the tests pair them with the known
 * centimetres by index. The scale is measured from the picture itself, so margins need not be
 * known. The helpers rely on the renderer's spelling: class comes first in a circle or polygon
 * tag, and values stand in double quotes.
 */
#include "io/section_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "io/text_file.h"
#include "support.h"

namespace flexiscan {
namespace {

// A 20 × 40 rectangle with four bars of radius 0.5 cm, drawn in the coordinates typed.
SectionDrawing Rectangle(double width = 20, double height = 40) {
  SectionDrawing d;
  // Counter-clockwise from the lower left, so corners 0 and 1 span the width and corners 0 and 3
  // the height.
  const double w = width / 2, h = height / 2;
  d.shapes.emplace_back(
      PolygonShape{ShapeRole::Section, {{-w, -h}, {w, -h}, {w, h}, {-w, h}}, true});
  // The bars follow the order of the corners and keep these positions whatever the size passed in.
  // They become shapes[1] to shapes[4], right after the section.
  for (const Point bar : {Point{-7, -17}, Point{7, -17}, Point{7, 17}, Point{-7, 17}})
    d.shapes.emplace_back(CircleShape{ShapeRole::Bar, bar, 0.5});
  d.shapes.emplace_back(MarkerShape{ShapeRole::Centroid, {0, 0}});
  d.shapes.emplace_back(LabelShape{ShapeRole::ScaleBar, {0, -h}, "5 cm", TextSide::Below});
  // Adding a shape does not widen the bounds, so this runs after the last one. A shape that a test
  // appends later is not counted in them.
  for (const Shape& s : d.shapes) d.bounds.Include(BoundsOf(s));
  return d;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The numbers of attribute `name` of every element that starts with `element`.
std::vector<double> Attributes(const std::string& svg, const std::string& element,
                               const std::string& name) {
  std::vector<double> values;
  // The leading space stops "width" from matching inside "stroke-width".
  const std::string attribute = " " + name + "=\"";
  for (size_t at = svg.find(element); at != std::string::npos; at = svg.find(element, at + 1)) {
    const std::string tag = svg.substr(at, svg.find('>', at) - at);
    const size_t value = tag.find(attribute);
    // An element without the attribute is skipped, so the result can be shorter than the list of
    // elements. stod stops at the closing quote.
    if (value != std::string::npos) values.push_back(std::stod(tag.substr(value + attribute.size())));
  }
  return values;
}

struct PixelPoint {
  double x, y;
};

std::vector<PixelPoint> SectionPoints(const std::string& svg) {
  const size_t at = svg.find("<polygon class=\"section\"");
  // 8 is the length of points=" and moves begin to the first digit.
  const size_t begin = svg.find("points=\"", at) + 8;
  std::istringstream in(svg.substr(begin, svg.find('"', begin) - begin));
  std::vector<PixelPoint> points;
  double x, y;
  // Takes up the comma within a pair; the space between pairs is skipped by the stream, and the
  // first failed read ends the loop.
  char comma;
  while (in >> x >> comma >> y) points.push_back({x, y});
  return points;
}

TEST(RenderSectionSvg, OneElementPerShapeWithOneScaleAndYUp) {
  const std::string svg = RenderSectionSvg(Rectangle(), 800);
  // rfind from position 0 can only match at the start, which makes this a "starts with" test.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_EQ(Count(svg, "<svg"), 1u);
  EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));
  EXPECT_EQ(Count(svg, "<circle class=\"bar\""), 4u);
  EXPECT_EQ(Count(svg, "<polygon class=\"section\""), 1u);
  EXPECT_EQ(Attributes(svg, "<svg", "width"), std::vector<double>{800});

  const std::vector<PixelPoint> corners = SectionPoints(svg);
  ASSERT_EQ(corners.size(), 4u);
  const double px_width = corners[1].x - corners[0].x;
  const double px_height = corners[0].y - corners[3].y;  // y = -20 lies below y = 20
  EXPECT_GT(px_height, 0);
  EXPECT_NEAR(px_width / 20, px_height / 40, 0.01);  // one scale on both axes
  const double scale = px_height / 40;

  const std::vector<double> cx = Attributes(svg, "<circle class=\"bar\"", "cx");
  const std::vector<double> cy = Attributes(svg, "<circle class=\"bar\"", "cy");
  const std::vector<double> r = Attributes(svg, "<circle class=\"bar\"", "r");
  ASSERT_EQ(cx.size(), 4u);
  EXPECT_NEAR(cx[1] - cx[0], 14 * scale, 0.01);
  EXPECT_NEAR(cy[0] - cy[3], 34 * scale, 0.01);  // the bar at y = 17 above the one at -17
  EXPECT_NEAR(r[0], 0.5 * scale, 0.01);
  // The drawing is centred in the width.
  EXPECT_NEAR(corners[0].x + corners[1].x, 800, 0.01);
  // The pixel size is the inverse of the scale, in cm per pixel. The tolerance is relative because
  // the scale comes from written coordinates.
  EXPECT_NEAR(SectionSvgPixelSize(Rectangle().bounds, 800), 1 / scale, 1e-4 / scale);
}

TEST(RenderSectionSvg, ATallSectionFitsASquareOfTheWidth) {
  const std::string svg = RenderSectionSvg(Rectangle(20, 1000), 600);
  const std::vector<PixelPoint> corners = SectionPoints(svg);
  ASSERT_EQ(corners.size(), 4u);
  // The limit of 600 px is for the section alone; the whole picture may be up to 800 px high.
  EXPECT_LE(corners[0].y - corners[3].y, 600);
  EXPECT_LE(Attributes(svg, "<svg", "height")[0], 800);
  // Bars of 0.5 cm at 0.5 px/cm would vanish: they keep a radius of 2.5 px (5 px across).
  for (const double r : Attributes(svg, "<circle class=\"bar\"", "r")) EXPECT_EQ(r, 2.5);
}

TEST(RenderSectionSvg, CaptionsAndLabelsAreEscaped) {
  SectionDrawing d = Rectangle();
  d.captions.push_back({ShapeRole::Legend, "Angulo=30; Eps1=3.5; Eps2=-10"});
  d.captions.push_back({ShapeRole::Message, "a < b & c > d"});
  // Placed at the origin, inside the rectangle, so the bounds computed earlier still hold.
  d.shapes.emplace_back(LabelShape{ShapeRole::VertexNumber, {0, 0}, "<1>", TextSide::Above});
  const std::string svg = RenderSectionSvg(d);
  EXPECT_NE(svg.find(">Angulo=30; Eps1=3.5; Eps2=-10</text>"), std::string::npos);
  EXPECT_NE(svg.find(">a &lt; b &amp; c &gt; d</text>"), std::string::npos);
  EXPECT_NE(svg.find(">&lt;1&gt;</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<1>"), std::string::npos);
}

TEST(RenderSectionSvg, AKeyNamesTheRolesDrawn) {
  SectionDrawing d = Rectangle();
  // shapes[1] is the first bar. The other three keep their role, so the key must name both kinds,
  // while the neutral axis, which is not drawn, must stay out.
  std::get<CircleShape>(d.shapes[1]).role = ShapeRole::YieldedBar;
  const std::string svg = RenderSectionSvg(d);
  EXPECT_NE(svg.find(">barra escoando</text>"), std::string::npos);
  EXPECT_NE(svg.find(">barra</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">linha neutra</text>"), std::string::npos);
}

TEST(RenderSectionSvg, OutlinesAreThinnedToAPixel) {
  SectionDrawing d;
  PolygonShape circle{ShapeRole::Section, {}, true};
  for (int i = 0; i < 100000; ++i) {
    const double a = 2 * 3.141592653589793 * i / 100000;
    circle.points.push_back({30 * std::cos(a), 30 * std::sin(a)});
  }
  d.shapes.emplace_back(circle);
  for (const Shape& s : d.shapes) d.bounds.Include(BoundsOf(s));
  const std::string svg = RenderSectionSvg(d, 800);
  // 60π cm at about 11 px/cm: some 2 000 points rather than 100 000.
  EXPECT_LT(SectionPoints(svg).size(), 2500u);
  // The lower limit catches thinning that is too coarse: 1 500 points on about 2 070 px of outline
  // would lie 1.4 px apart.
  EXPECT_GT(SectionPoints(svg).size(), 1500u);
}

TEST(WriteSectionSvg, WritesTheRenderedText) {
  const std::string path = ::testing::TempDir() + "section.svg";
  WriteSectionSvg(Rectangle(), path, 500);
  // Compares two separate renderings, so equal drawings must give identical text.
  EXPECT_EQ(test::ReadFile(path), RenderSectionSvg(Rectangle(), 500));
  EXPECT_THROW(WriteSectionSvg(Rectangle(), ::testing::TempDir() + "missing/section.svg"),
               FileError);
}

}  // namespace
}  // namespace flexiscan
