#include "io/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "io/svg_writer.h"
#include "io/text_file.h"

namespace flexiscan {

namespace {

constexpr double kWidth = 640, kHeight = 480, kMargin = 70;

struct Range {
  double low = 0, high = 0;
  void Include(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  double Span() const { return high > low ? high - low : 1; }
};

}  // namespace

std::string RenderSvg(const SvgChart& chart) {
  Range xs, ys;  // the origin is always in view
  for (const auto* series : {&chart.line, &chart.points}) {
    for (const ChartPoint& p : *series) {
      xs.Include(p.x);
      ys.Include(p.y);
    }
  }
  const double plot_w = kWidth - 2 * kMargin, plot_h = kHeight - 2 * kMargin;
  auto sx = [&](double x) { return kMargin + (x - xs.low) / xs.Span() * plot_w; };
  auto sy = [&](double y) { return kHeight - kMargin - (y - ys.low) / ys.Span() * plot_h; };

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + SvgNumber(kWidth) +
                    "\" height=\"" + SvgNumber(kHeight) +
                    "\" font-family=\"Verdana, sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<rect x=\"" + SvgNumber(kMargin) + "\" y=\"" + SvgNumber(kMargin) + "\" width=\"" +
         SvgNumber(plot_w) + "\" height=\"" + SvgNumber(plot_h) +
         "\" fill=\"none\" stroke=\"black\"/>\n";
  // Axes through the origin.
  svg += "<line x1=\"" + SvgNumber(sx(xs.low)) + "\" y1=\"" + SvgNumber(sy(0)) + "\" x2=\"" +
         SvgNumber(sx(xs.high)) + "\" y2=\"" + SvgNumber(sy(0)) + "\" stroke=\"gray\"/>\n";
  svg += "<line x1=\"" + SvgNumber(sx(0)) + "\" y1=\"" + SvgNumber(sy(ys.low)) + "\" x2=\"" +
         SvgNumber(sx(0)) + "\" y2=\"" + SvgNumber(sy(ys.high)) + "\" stroke=\"gray\"/>\n";
  // Extreme values of each axis.
  auto label = [&](double x, double y, const std::string& text, const char* anchor) {
    svg += "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) +
           "\" font-size=\"11\" text-anchor=\"" + anchor + "\">" + SvgEscape(text) + "</text>\n";
  };
  // The corner labels are pulled inwards so that the two axes' values never overlap.
  label(sx(xs.low), kHeight - kMargin + 16, SvgNumber(xs.low), "start");
  label(sx(xs.high), kHeight - kMargin + 16, SvgNumber(xs.high), "end");
  label(kMargin - 6, sy(ys.low) - 2, SvgNumber(ys.low), "end");
  label(kMargin - 6, sy(ys.high) + 11, SvgNumber(ys.high), "end");
  // Titles.
  svg += "<text x=\"" + SvgNumber(kWidth / 2) + "\" y=\"" + SvgNumber(kHeight - 20) +
         "\" font-size=\"13\" text-anchor=\"middle\">" + SvgEscape(chart.x_title) + "</text>\n";
  svg += "<text x=\"20\" y=\"" + SvgNumber(kHeight / 2) +
         "\" font-size=\"13\" text-anchor=\"middle\"" + " transform=\"rotate(-90 20 " +
         SvgNumber(kHeight / 2) + ")\">" + SvgEscape(chart.y_title) + "</text>\n";
  if (!chart.line.empty()) {
    svg += "<polyline fill=\"none\" stroke=\"red\" stroke-width=\"1.5\" points=\"";
    for (const ChartPoint& p : chart.line)
      svg += SvgNumber(sx(p.x)) + "," + SvgNumber(sy(p.y)) + " ";
    svg += "\"/>\n";
  }
  for (const ChartPoint& p : chart.points) {
    svg += "<circle cx=\"" + SvgNumber(sx(p.x)) + "\" cy=\"" + SvgNumber(sy(p.y)) +
           "\" r=\"3\" fill=\"none\" stroke=\"red\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

void WriteSvg(const SvgChart& chart, const std::string& path) {
  WriteFileAtomically(path, RenderSvg(chart));
}

}  // namespace flexiscan
