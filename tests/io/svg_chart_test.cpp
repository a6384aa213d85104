/*
 * Renders charts to SVG and reads their geometry back from the text to check it against the data.
 * ElementsWith cuts out tags, and the helpers above the tests turn them into ticks, line pixels,
 * the plot frame and the axes' origin. The tests take the scale from the ticks and the zero from
 * the axis lines, then predict where a data point must lie, so labels and line are checked against
 * one another without layout constants. The later tests cover limits, titles, legends and data
 * that cannot be drawn.
 */
#include "io/svg_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tabs/chart_pictures.h"

namespace flexiscan {
namespace {

constexpr double kPi = 3.141592653589793;

// The picture read back with plain string searches: the elements whose tag holds a marker.
struct Element {
  std::string tag = {}, content = {};  // content: the text of a <text> element
};

// The marker may stand anywhere in the tag. Elements come in document order, and a tag that held
// the marker twice would be listed twice.
std::vector<Element> ElementsWith(const std::string& svg, const std::string& marker) {
  std::vector<Element> elements;
  for (size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
    // rfind looks at the marker's own first character too, so a marker such as "<polyline" finds
    // its own bracket.
    const size_t begin = svg.rfind('<', at), end = svg.find('>', at);
    Element element{.tag = svg.substr(begin, end + 1 - begin)};
    // A self-closing tag has no content. Otherwise the content runs to the next "</", with
    // entities left as written: <text x="10">5</text> gives "5".
    if (svg[end - 1] != '/') element.content = svg.substr(end + 1, svg.find("</", end) - end - 1);
    elements.push_back(element);
  }
  return elements;
}

std::string TextAttribute(const std::string& tag, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const size_t at = tag.find(key);
  // A missing attribute gives an empty string, the same as an empty value.
  if (at == std::string::npos) return "";
  const size_t begin = at + key.size();
  return tag.substr(begin, tag.find('"', begin) - begin);
}

double Attribute(const std::string& tag, const std::string& name) {
  // stod throws on an empty string, so a missing number ends the test instead of passing as zero.
  return std::stod(TextAttribute(tag, name));
}

std::vector<std::string> Contents(const std::string& svg, const std::string& marker) {
  std::vector<std::string> texts;
  for (const Element& e : ElementsWith(svg, marker)) texts.push_back(e.content);
  return texts;
}

struct Tick {
  std::string label;
  double value, position;  // position: x of an x tick, the baseline's y of a y tick
};

// The axis letter does two jobs: it selects the class, "x-tick" or "y-tick", and names the
// attribute that holds the position.
std::vector<Tick> Ticks(const std::string& svg, const std::string& axis, char separator) {
  std::vector<Tick> ticks;
  for (const Element& e : ElementsWith(svg, "class=\"" + axis + "-tick\"")) {
    std::string number = e.content;
    // stod gets a point as its decimal mark, while the label keeps the text as drawn: "0,5" is
    // stored with the value 0.5.
    std::replace(number.begin(), number.end(), separator, '.');
    ticks.push_back({e.content, std::stod(number), Attribute(e.tag, axis)});
  }
  return ticks;
}

// Pixels per unit along the axis, positive when values grow rightwards and upwards.
double PixelsPerUnit(const std::vector<Tick>& ticks, bool upwards) {
  // The outermost ticks give the longest span, so rounding in the written positions weighs least.
  // Needs at least two ticks of different value. SVG's y grows downwards, hence the change of sign
  // for the upward axis.
  const double px = ticks.back().position - ticks.front().position;
  return (upwards ? -px : px) / (ticks.back().value - ticks.front().value);
}

struct Pixel {
  double x, y;
};

std::vector<Pixel> LinePixels(const std::string& svg) {
  // Only the first polyline is read, and a picture without one gives no pixels.
  const std::vector<Element> lines = ElementsWith(svg, "<polyline");
  if (lines.empty()) return {};
  std::istringstream in(TextAttribute(lines.front().tag, "points"));
  std::vector<Pixel> pixels;
  double x, y;
  char comma;
  while (in >> x >> comma >> y) pixels.push_back({x, y});
  return pixels;
}

struct Frame {
  double left, top, right, bottom;
};

Frame PlotFrame(const std::string& svg) {
  // at(0) throws when the frame is missing, so no test goes on with made-up limits.
  const std::string tag = ElementsWith(svg, "class=\"plot\"").at(0).tag;
  const double left = Attribute(tag, "x"), top = Attribute(tag, "y");
  return {left, top, left + Attribute(tag, "width"), top + Attribute(tag, "height")};
}

// The axes through the origin: the vertical one at x = 0, the horizontal one at y = 0.
Pixel Origin(const std::string& svg) {
  // An axis that is not found leaves NaN, which fails any EXPECT_NEAR it enters.
  Pixel origin{NAN, NAN};
  for (const Element& e : ElementsWith(svg, "class=\"axis\"")) {
    // Exact comparison works here because both ends are parsed from text: a vertical line has the
    // same number written twice.
    if (Attribute(e.tag, "x1") == Attribute(e.tag, "x2")) origin.x = Attribute(e.tag, "x1");
    if (Attribute(e.tag, "y1") == Attribute(e.tag, "y2")) origin.y = Attribute(e.tag, "y1");
  }
  return origin;
}

// Ticks a round step apart (1, 2, 2.5 or 5 × 10^k), on multiples of it, written plainly, with
// the origin's among them as "0".
void ExpectRoundTicks(const std::vector<Tick>& ticks) {
  ASSERT_GE(ticks.size(), 3u);
  const double step = ticks[1].value - ticks[0].value;
  // Scales the step to between 1 and 10: for 250 the power is 2 and the mantissa 2.5; for 0.005
  // the power is -3 and the mantissa 5.
  const double mantissa = step / std::pow(10, std::floor(std::log10(step)));
  EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
              std::abs(mantissa - 2.5) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
      << "step " << step;
  bool zero = false;
  for (const Tick& tick : ticks) {
    SCOPED_TRACE(tick.label);
    // With a step of 250, a tick at 750 gives 3, while one at 800 gives 3.2 and fails.
    EXPECT_NEAR(tick.value / step, std::round(tick.value / step), 1e-9);
    EXPECT_EQ(tick.label.find_first_of("Ee"), std::string::npos);
    // The label must be exactly "0"; "-0" or "0.0" does not count.
    zero = zero || tick.label == "0";
  }
  for (size_t i = 1; i < ticks.size(); ++i)
    EXPECT_NEAR(ticks[i].value - ticks[i - 1].value, step, 1e-9 * step);
  EXPECT_TRUE(zero);
}

std::vector<ChartPoint> Ellipse(ChartPoint centre, double a, double b) {
  std::vector<ChartPoint> points;
  // 73 points in steps of 5°: the last repeats the first and closes the line, and the four
  // extremes, such as 90° at i = 18, are among them.
  for (int i = 0; i <= 72; ++i) {
    const double t = 2 * kPi * i / 72;
    points.push_back({centre.x + a * std::cos(t), centre.y + b * std::sin(t)});
  }
  return points;
}

// A moment-curvature shape: a stiff start, then a plateau towards `top` at `end`.
std::vector<ChartPoint> Curve(double start, double top, double end) {
  std::vector<ChartPoint> points;
  // Starts at 1, so the data has no point at zero curvature: with an end of 0.05 the first x is
  // 0.00125. The axis has to supply the zero itself.
  for (int i = 1; i <= 40; ++i) {
    const double x = end * i / 40;
    points.push_back({x, start + (top - start) * (1 - std::exp(-6 * x / end))});
  }
  return points;
}

struct LayoutCase {
  const char* name;
  SvgChart chart;
};

// Shapes of data that a fixed layout gets wrong: wider than tall, taller than wide and away from
// the origin, small and large magnitudes, a curve with negative moments, the decimal comma.
const LayoutCase kCases[] = {
    {"wide envelope",
     {.kind = ChartKind::Envelope,
      .line = Ellipse({5000, 0}, 40000, 17500),
      .points = {{-20000, 3000}}}},
    {"tall envelope off the origin",
     {.kind = ChartKind::Envelope,
      .line = Ellipse({1000, 2000}, 300, 900),
      .points = {{900, 2500}}}},
    {"small moments, decimal comma",
     {.kind = ChartKind::Envelope,
      .line = Ellipse({0, 0}, 0.8, 0.3),
      .points = {{0, 0}},
      .decimal_separator = ','}},
    {"large moments", {.kind = ChartKind::Envelope, .line = Ellipse({0, 0}, 3.2e6, 1.1e6)}},
    {"curve", {.kind = ChartKind::Curve, .line = Curve(4000, 40000, 0.0187)}},
    {"curve of small curvatures", {.kind = ChartKind::Curve, .line = Curve(0, 120, 0.00042)}},
    {"curve of negative moments, decimal comma",
     {.kind = ChartKind::Curve, .line = Curve(0, -25000, 0.05), .decimal_separator = ','}},
};

TEST(RenderSvg, TicksAreRoundAndTheDataIsDrawnWhereTheyPoint) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string svg = RenderSvg(c.chart);
    const std::vector<Tick> xs = Ticks(svg, "x", c.chart.decimal_separator);
    const std::vector<Tick> ys = Ticks(svg, "y", c.chart.decimal_separator);
    ExpectRoundTicks(xs);
    ExpectRoundTicks(ys);
    if (c.chart.decimal_separator == ',') {
      std::string labels;
      for (const Tick& tick : xs) labels += tick.label + " ";
      for (const Tick& tick : ys) labels += tick.label + " ";
      EXPECT_EQ(labels.find('.'), std::string::npos) << labels;
      // Needs at least one fractional tick, so a comma case must have a range small enough to
      // produce one.
      EXPECT_NE(labels.find(','), std::string::npos) << labels;
    }
    // A failed ASSERT inside ExpectRoundTicks leaves only that helper, so the sizes are checked
    // again here before the first and last ticks are used.
    ASSERT_GE(xs.size(), 3u);
    ASSERT_GE(ys.size(), 3u);
    // Grid lines: one per tick, across the frame.
    EXPECT_EQ(ElementsWith(svg, "class=\"grid\"").size(), xs.size() + ys.size());

    // The y ticks are placed by their text baseline. A constant offset from the grid line cancels
    // in the difference between two ticks, so the scale is still right, but the zero must come
    // from the axis line.
    const double sx = PixelsPerUnit(xs, false), sy = PixelsPerUnit(ys, true);
    EXPECT_GT(sx, 0);
    EXPECT_GT(sy, 0);
    if (c.chart.kind == ChartKind::Envelope) {
      EXPECT_NEAR(sy / sx, 1, 1e-4);  // one scale: a circle is drawn as a circle
    }
    const Pixel origin = Origin(svg);
    const Tick zero =
        *std::find_if(xs.begin(), xs.end(), [](const Tick& t) { return t.value == 0; });
    EXPECT_NEAR(origin.x, zero.position, 1e-3);

    const std::vector<Pixel> pixels = LinePixels(svg);
    // No point may be dropped or merged, since pixels and data are paired by index below.
    ASSERT_EQ(pixels.size(), c.chart.line.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
      const ChartPoint p = c.chart.line[i];
      EXPECT_NEAR(pixels[i].x, origin.x + p.x * sx, 0.01);
      EXPECT_NEAR(pixels[i].y, origin.y - p.y * sy, 0.01);
    }
    const std::vector<Element> points = ElementsWith(svg, "class=\"point\"");
    ASSERT_EQ(points.size(), c.chart.points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      // x and y give the top left corner of the square, so half a side is added to reach its
      // centre, which is what must lie on the data point.
      const double side = Attribute(points[i].tag, "width");
      EXPECT_NEAR(Attribute(points[i].tag, "x") + side / 2, origin.x + c.chart.points[i].x * sx,
                  0.01);
      EXPECT_NEAR(Attribute(points[i].tag, "y") + side / 2, origin.y - c.chart.points[i].y * sy,
                  0.01);
    }
  }
}

// The pixels of the data and the origin, as a box.
Frame DataBox(const std::string& svg) {
  const Pixel origin = Origin(svg);
  // Starting from the origin makes it part of the box even when the line lies far from it: the
  // tall envelope covers x from 700 to 1300, but its box runs from 0 to 1300. The separate points
  // are not included.
  Frame box{origin.x, origin.y, origin.x, origin.y};
  for (const Pixel& p : LinePixels(svg)) {
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
           std::max(box.bottom, p.y)};
  }
  return box;
}

TEST(RenderSvg, AnEnvelopeHasTheOriginInViewAndLimitsALittleBeyondTheData) {
  for (const LayoutCase& c : kCases) {
    if (c.chart.kind != ChartKind::Envelope) continue;
    SCOPED_TRACE(c.name);
    const std::string svg = RenderSvg(c.chart);
    const Frame frame = PlotFrame(svg), data = DataBox(svg);
    EXPECT_GT(data.left, frame.left);
    EXPECT_LT(data.right, frame.right);
    EXPECT_GT(data.top, frame.top);
    EXPECT_LT(data.bottom, frame.bottom);
    // One scale for both axes leaves room to spare on one of them; the other is filled to
    // within a tenth of the frame on both sides.
    const double width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Both margins must be small, so a drawing pushed against one side does not count as filling
    // the frame. In a frame 500 px wide, each side may leave less than 50 px.
    const bool x_filled =
        data.left - frame.left < width / 10 && frame.right - data.right < width / 10;
    const bool y_filled =
        data.top - frame.top < height / 10 && frame.bottom - data.bottom < height / 10;
    EXPECT_TRUE(x_filled || y_filled);
  }
}

TEST(RenderSvg, ACurveRunsFromZeroCurvatureToItsEnd) {
  for (const LayoutCase& c : kCases) {
    if (c.chart.kind != ChartKind::Curve) continue;
    SCOPED_TRACE(c.name);
    const std::string svg = RenderSvg(c.chart);
    const Frame frame = PlotFrame(svg);
    const std::vector<Tick> xs = Ticks(svg, "x", c.chart.decimal_separator);
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs.front().label, "0");
    EXPECT_NEAR(xs.front().position, frame.left, 1e-3);
    // The x axis ends at the last curvature itself, not at the next round tick beyond it.
    EXPECT_NEAR(LinePixels(svg).back().x, frame.right, 1e-3);
    // The moments stay inside the frame, with the origin on it or inside it.
    const Frame data = DataBox(svg);
    // Equality is allowed, unlike for the envelope: when the moments have one sign, the origin may
    // lie on the frame's edge.
    EXPECT_GE(data.top, frame.top);
    EXPECT_LE(data.bottom, frame.bottom);
  }
}

TEST(RenderSvg, TheEnvelopePictureNamesItsAxesAndSeriesAndMarksTheDesignPointApart) {
  const std::string svg =
      RenderSvg(EnvelopePicture(Ellipse({0, 0}, 2000, 1000), {{500, 250}}, '.'));
  EXPECT_EQ(Contents(svg, "class=\"x-title\""), std::vector<std::string>{"Md,xx (kN.cm)"});
  EXPECT_EQ(Contents(svg, "class=\"y-title\""), std::vector<std::string>{"Md,yy (kN.cm)"});
  // Comparing the whole list also fixes the number of legend entries and their order.
  EXPECT_EQ(Contents(svg, "class=\"legend-name\""),
            (std::vector<std::string>{"Envoltória", "Ponto de cálculo"}));
  // A filled square of its own colour, not a circle like the line's.
  const std::vector<Element> line = ElementsWith(svg, "<polyline");
  const std::vector<Element> point = ElementsWith(svg, "class=\"point\"");
  ASSERT_EQ(line.size(), 1u);
  ASSERT_EQ(point.size(), 1u);
  EXPECT_EQ(point[0].tag.rfind("<rect", 0), 0u);
  EXPECT_EQ(Attribute(point[0].tag, "width"), Attribute(point[0].tag, "height"));
  EXPECT_NE(TextAttribute(point[0].tag, "fill"), "none");
  EXPECT_NE(TextAttribute(point[0].tag, "fill"), TextAttribute(line[0].tag, "stroke"));
  // Searches the whole picture, so the legend may not use a circle either.
  EXPECT_EQ(svg.find("<circle"), std::string::npos);
}

TEST(RenderSvg, TheMomentCurvaturePictureNamesItsAxesAndCurve) {
  const std::string svg = RenderSvg(MomentCurvaturePicture(Curve(0, 9000, 0.02), ','));
  EXPECT_EQ(Contents(svg, "class=\"x-title\""), std::vector<std::string>{"1/r (1/m)"});
  EXPECT_EQ(Contents(svg, "class=\"y-title\""), std::vector<std::string>{"Mxx (kN.cm)"});
  EXPECT_EQ(Contents(svg, "class=\"legend-name\""), std::vector<std::string>{"Momento-curvatura"});
  // This picture has no separate points, which is why the legend holds a single name.
  EXPECT_TRUE(ElementsWith(svg, "class=\"point\"").empty());
}

// Points without a value, or typed beyond any moment a section carries, are left out.
TEST(RenderSvg, NoDataOrPointsThatCannotBeDrawnStillGiveAnAxedPicture) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double huge = std::numeric_limits<double>::max();
  for (const ChartKind kind : {ChartKind::Envelope, ChartKind::Curve}) {
    // Three hard inputs: no points at all; points of which only {0, 0} can be drawn; and a range
    // so small that a scale nears the limit of a double, as 500 px over 1e-305 is 5e307 against a
    // maximum of about 1.8e308.
    for (const std::vector<ChartPoint>& line :
         {std::vector<ChartPoint>{},
          std::vector<ChartPoint>{{nan, 1}, {0, 0}, {0, nan}, {huge, 1}, {1, -huge}},
          std::vector<ChartPoint>{{0, 0}, {1e-305, -2e-305}}}) {
      SCOPED_TRACE(line.size());
      const std::string svg = RenderSvg({.kind = kind, .line = line});
      // The search covers the whole text, so a title, class or legend name containing these
      // letters would fail here too.
      EXPECT_EQ(svg.find("nan"), std::string::npos);
      EXPECT_EQ(svg.find("inf"), std::string::npos);
      // The ticks must still include a "0" and at least three round values, so the axes need a
      // usable range even when the data gives none.
      ExpectRoundTicks(Ticks(svg, "x", '.'));
      ExpectRoundTicks(Ticks(svg, "y", '.'));
    }
  }
}

}  // namespace
}  // namespace flexiscan
