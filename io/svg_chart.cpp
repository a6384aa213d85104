#include "io/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "io/svg_writer.h"
#include "io/text_file.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

constexpr double kWidth = 640, kHeight = 480;
// The plot's frame leaves room for the legend above it, the y tick labels and title on its
// left and the x tick labels and title below it.
constexpr double kLeft = 96, kRight = 24, kTop = 48, kBottom = 62;
constexpr double kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;

constexpr double kMinTickSpacing = 45;  // px, so that the grid never gets dense
constexpr double kCharWidth = 7.5;      // px, about a digit of the 12 px tick labels
constexpr double kTickLabelGap = 12;    // px between two x tick labels side by side
constexpr int kMinTicks = 3;
constexpr double kDataMargin = 0.05;  // of the data's span, left beyond it on each side

constexpr const char* kLineColour = "red";  // the window's colour for the line
constexpr const char* kPointColour = "blue";
constexpr const char* kGridColour = "#d9d9d9";
constexpr const char* kZeroColour = "#808080";
constexpr double kMarkerSize = 8;  // px, the side of the design point's square

struct Range {
  double low = 0, high = 0;  // starts at the origin, which every chart keeps in view
  double Span() const { return high - low; }
  void Include(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

// Far beyond any force a section carries, and small enough that the spans of the chart stay
// finite: a typed design moment of 1e308 would leave no scale to draw with.
constexpr double kLargestCoordinate = 1e300;
// Data spread over less is drawn as if it were all zero: the scale and the ticks of a span
// down in the subnormal numbers would not be finite.
constexpr double kSmallestSpan = 1e-200;

// False for a coordinate without a value, too.
bool Drawable(const ChartPoint& p) {
  return std::abs(p.x) <= kLargestCoordinate && std::abs(p.y) <= kLargestCoordinate;
}

Range RangeWithOrigin(const SvgChart& chart, double ChartPoint::*coordinate) {
  Range range;
  for (const auto* series : {&chart.line, &chart.points})
    for (const ChartPoint& p : *series)
      if (Drawable(p)) range.Include(p.*coordinate);
  return range;
}

// `range` widened about its centre to `span`.
Range Centred(const Range& range, double span) {
  const double centre = (range.low + range.high) / 2;
  return {centre - span / 2, centre + span / 2};
}

double PowerOfTen(int exponent) {
  double power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;  // exact up to 1e22
  return power;
}

// A round tick step: 1, 2, 2.5 or 5 × 10^k, ranked four to a decade. A tick is an integer
// scaled by a power of ten in one operation, so that it prints as the round number it is,
// never as 0.30000000000000004 or a zero of -1.7E-17.
struct Step {
  int rank = 0;

  int Tenths() const {
    static constexpr int kTenths[] = {10, 20, 25, 50};
    return kTenths[((rank % 4) + 4) % 4];
  }
  int Exponent() const {  // of the tenths
    return (rank >= 0 ? rank / 4 : (rank - 3) / 4) - 1;
  }
  double Tick(long long i) const {
    const double tenths = static_cast<double>(i * Tenths());
    const int e = Exponent();
    return e >= 0 ? tenths * PowerOfTen(e) : tenths / PowerOfTen(-e);
  }
  double Value() const { return Tick(1); }
};

Step SmallestStepAtLeast(double size) {
  Step step{.rank = 4 * (static_cast<int>(std::floor(std::log10(size))) - 1)};
  while (step.Value() < size) ++step.rank;
  return step;
}

// The first and last multiples of the step on the axis. The tolerance keeps a tick that lies on
// the frame, as 0 on a curve's x axis.
std::pair<double, double> TickIndices(const Range& range, const Step& step) {
  return {std::ceil(range.low / step.Value() - 1e-9), std::floor(range.high / step.Value() + 1e-9)};
}

std::vector<double> Ticks(const Range& range, const Step& step) {
  const auto [first, last] = TickIndices(range, step);
  std::vector<double> ticks;
  for (double i = first; i <= last; ++i) ticks.push_back(step.Tick(static_cast<long long>(i)));
  return ticks;
}

double TickCount(const Range& range, const Step& step) {
  const auto [first, last] = TickIndices(range, step);
  return std::max(0.0, last - first + 1);
}

std::string TickLabel(double value, char separator) { return FloatToText(value, separator); }

// The x labels stand side by side: the step leaves room for the widest one.
bool XLabelsFit(const Range& range, const Step& step, double scale, char separator) {
  size_t widest = 0;
  for (double tick : Ticks(range, step))
    widest = std::max(widest, TickLabel(tick, separator).size());
  return step.Value() * scale >= static_cast<double>(widest) * kCharWidth + kTickLabelGap;
}

// A round step at least kMinTickSpacing apart, with room for the labels on the x axis, then
// smaller while an axis would show fewer than three ticks.
Step ChooseStep(double scale, const Range* x_labels, std::initializer_list<Range> axes,
                char separator) {
  Step step = SmallestStepAtLeast(kMinTickSpacing / scale);
  while (x_labels && !XLabelsFit(*x_labels, step, scale, separator)) ++step.rank;
  auto enough = [&] {
    return std::all_of(axes.begin(), axes.end(), [&](const Range& axis) {
      return TickCount(axis, step) >= kMinTicks;
    });
  };
  while (!enough()) --step.rank;
  return step;
}

struct Axis {
  Range shown;
  Step step;
  double scale = 1;  // px per unit
};

struct Layout {
  Axis x, y;
  double X(double v) const { return kLeft + (v - x.shown.low) * x.scale; }
  double Y(double v) const { return kTop + (y.shown.high - v) * y.scale; }
};

// One scale on both axes, so that a circle stays a circle: the axis with room to spare shows
// more about the centre of its data. The step is shared, so the grid is square.
Layout EnvelopeLayout(const SvgChart& chart) {
  Range x = RangeWithOrigin(chart, &ChartPoint::x), y = RangeWithOrigin(chart, &ChartPoint::y);
  const double margin = kDataMargin * std::max(x.Span(), y.Span());
  if (margin > kSmallestSpan) {
    x = {x.low - margin, x.high + margin};
    y = {y.low - margin, y.high + margin};
  } else {
    x = y = {-1, 1};
  }
  const double scale = std::min(kPlotWidth / x.Span(), kPlotHeight / y.Span());
  x = Centred(x, kPlotWidth / scale);
  y = Centred(y, kPlotHeight / scale);
  const Step step = ChooseStep(scale, &x, {x, y}, chart.decimal_separator);
  return {.x = {x, step, scale}, .y = {y, step, scale}};
}

// The abscissa from 0 to the end of the line; room beyond the data on the ordinate, except on
// the side where it starts at the origin.
Layout CurveLayout(const SvgChart& chart) {
  Range x = RangeWithOrigin(chart, &ChartPoint::x), y = RangeWithOrigin(chart, &ChartPoint::y);
  if (x.Span() < kSmallestSpan) x = {0, 1};
  const double margin = kDataMargin * y.Span();
  if (y.high > 0) y.high += margin;
  if (y.low < 0) y.low -= margin;
  if (y.Span() < kSmallestSpan) y = {0, 1};
  const double x_scale = kPlotWidth / x.Span(), y_scale = kPlotHeight / y.Span();
  const char separator = chart.decimal_separator;
  return {.x = {x, ChooseStep(x_scale, &x, {x}, separator), x_scale},
          .y = {y, ChooseStep(y_scale, nullptr, {y}, separator), y_scale}};
}

std::string LineElement(double x1, double y1, double x2, double y2, const std::string& attributes) {
  return "<line x1=\"" + SvgNumber(x1) + "\" y1=\"" + SvgNumber(y1) + "\" x2=\"" + SvgNumber(x2) +
         "\" y2=\"" + SvgNumber(y2) + "\" " + attributes + "/>\n";
}

std::string TextElement(double x, double y, const std::string& text,
                        const std::string& attributes) {
  return "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" " + attributes + ">" +
         SvgEscape(text) + "</text>\n";
}

std::string Square(double cx, double cy, const std::string& attributes) {
  return "<rect x=\"" + SvgNumber(cx - kMarkerSize / 2) + "\" y=\"" +
         SvgNumber(cy - kMarkerSize / 2) + "\" width=\"" + SvgNumber(kMarkerSize) + "\" height=\"" +
         SvgNumber(kMarkerSize) + "\" " + attributes + "/>\n";
}

std::string LineStyle() {
  return std::string("fill=\"none\" stroke=\"") + kLineColour +
         "\" stroke-width=\"1.5\" stroke-linejoin=\"round\"";
}

std::string PointStyle() { return std::string("fill=\"") + kPointColour + "\""; }

// The grid at the ticks, their labels, and the axes through the origin over the grid.
std::string GridLines(const Layout& layout, char separator) {
  const double right = kLeft + kPlotWidth, bottom = kTop + kPlotHeight;
  const std::string grid = std::string("class=\"grid\" stroke=\"") + kGridColour + "\"";
  std::string svg;
  for (double tick : Ticks(layout.x.shown, layout.x.step)) {
    svg += LineElement(layout.X(tick), kTop, layout.X(tick), bottom, grid);
    svg += TextElement(layout.X(tick), bottom + 16, TickLabel(tick, separator),
                       "class=\"x-tick\" font-size=\"12\" text-anchor=\"middle\"");
  }
  for (double tick : Ticks(layout.y.shown, layout.y.step)) {
    svg += LineElement(kLeft, layout.Y(tick), right, layout.Y(tick), grid);
    svg += TextElement(kLeft - 6, layout.Y(tick) + 4, TickLabel(tick, separator),
                       "class=\"y-tick\" font-size=\"12\" text-anchor=\"end\"");
  }
  const std::string zero = std::string("class=\"axis\" stroke=\"") + kZeroColour + "\"";
  svg += LineElement(kLeft, layout.Y(0), right, layout.Y(0), zero);
  svg += LineElement(layout.X(0), kTop, layout.X(0), bottom, zero);
  return svg;
}

std::string Titles(const SvgChart& chart) {
  const double middle_y = kTop + kPlotHeight / 2;
  return TextElement(kLeft + kPlotWidth / 2, kHeight - 16, chart.x_title,
                     "class=\"x-title\" font-size=\"14\" text-anchor=\"middle\"") +
         TextElement(20, middle_y, chart.y_title,
                     "class=\"y-title\" font-size=\"14\" text-anchor=\"middle\" "
                     "transform=\"rotate(-90 20 " +
                         SvgNumber(middle_y) + ")\"");
}

std::string Series(const SvgChart& chart, const Layout& layout) {
  std::string svg;
  if (!chart.line.empty()) {
    svg += "<polyline class=\"line\" " + LineStyle() + " points=\"";
    for (const ChartPoint& p : chart.line)
      if (Drawable(p)) svg += SvgNumber(layout.X(p.x)) + "," + SvgNumber(layout.Y(p.y)) + " ";
    svg += "\"/>\n";
  }
  for (const ChartPoint& p : chart.points)
    if (Drawable(p)) svg += Square(layout.X(p.x), layout.Y(p.y), "class=\"point\" " + PointStyle());
  return svg;
}

size_t CharacterCount(const std::string& utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Above the frame, left to right: a sample of each series that has points, and its name.
std::string Legend(const SvgChart& chart) {
  constexpr double kBaseline = 26, kSample = 24, kEntryGap = 24;
  std::string svg = "<g class=\"legend\" font-size=\"13\">\n";
  double x = kLeft;
  auto entry = [&](const std::string& sample, const std::string& name) {
    svg += sample;
    svg += TextElement(x + kSample + 6, kBaseline, name, "class=\"legend-name\"");
    x += kSample + 6 + static_cast<double>(CharacterCount(name)) * kCharWidth + kEntryGap;
  };
  if (!chart.line.empty())
    entry(LineElement(x, kBaseline - 4, x + kSample, kBaseline - 4, LineStyle()), chart.line_name);
  if (!chart.points.empty())
    entry(Square(x + kSample / 2, kBaseline - 4, PointStyle()), chart.points_name);
  return svg + "</g>\n";
}

}  // namespace

std::string RenderSvg(const SvgChart& chart) {
  const Layout layout =
      chart.kind == ChartKind::Envelope ? EnvelopeLayout(chart) : CurveLayout(chart);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + SvgNumber(kWidth) +
                    "\" height=\"" + SvgNumber(kHeight) +
                    "\" font-family=\"Verdana, sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += GridLines(layout, chart.decimal_separator);
  svg += "<rect class=\"plot\" x=\"" + SvgNumber(kLeft) + "\" y=\"" + SvgNumber(kTop) +
         "\" width=\"" + SvgNumber(kPlotWidth) + "\" height=\"" + SvgNumber(kPlotHeight) +
         "\" fill=\"none\" stroke=\"black\"/>\n";
  svg += Titles(chart);
  svg += Series(chart, layout);
  svg += Legend(chart);
  svg += "</svg>\n";
  return svg;
}

void WriteSvg(const SvgChart& chart, const std::string& path) {
  WriteFileAtomically(path, RenderSvg(chart));
}

}  // namespace flexiscan
