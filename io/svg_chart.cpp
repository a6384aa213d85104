#include "io/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "io/text_file.h"
#include "model/number_text.h"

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

std::string Number(double v) { return FormatGeneral(v, 6); }

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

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

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) +
                    "\" height=\"" + Number(kHeight) + "\" font-family=\"Verdana, sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<rect x=\"" + Number(kMargin) + "\" y=\"" + Number(kMargin) + "\" width=\"" +
         Number(plot_w) + "\" height=\"" + Number(plot_h) + "\" fill=\"none\" stroke=\"black\"/>\n";
  // Axes through the origin.
  svg += "<line x1=\"" + Number(sx(xs.low)) + "\" y1=\"" + Number(sy(0)) + "\" x2=\"" +
         Number(sx(xs.high)) + "\" y2=\"" + Number(sy(0)) + "\" stroke=\"gray\"/>\n";
  svg += "<line x1=\"" + Number(sx(0)) + "\" y1=\"" + Number(sy(ys.low)) + "\" x2=\"" +
         Number(sx(0)) + "\" y2=\"" + Number(sy(ys.high)) + "\" stroke=\"gray\"/>\n";
  // Extreme values of each axis.
  auto label = [&](double x, double y, const std::string& text, const char* anchor) {
    svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-size=\"11\" text-anchor=\"" +
           anchor + "\">" + Escape(text) + "</text>\n";
  };
  // The corner labels are pulled inwards so that the two axes' values never overlap.
  label(sx(xs.low), kHeight - kMargin + 16, Number(xs.low), "start");
  label(sx(xs.high), kHeight - kMargin + 16, Number(xs.high), "end");
  label(kMargin - 6, sy(ys.low) - 2, Number(ys.low), "end");
  label(kMargin - 6, sy(ys.high) + 11, Number(ys.high), "end");
  // Titles.
  svg += "<text x=\"" + Number(kWidth / 2) + "\" y=\"" + Number(kHeight - 20) +
         "\" font-size=\"13\" text-anchor=\"middle\">" + Escape(chart.x_title) + "</text>\n";
  svg += "<text x=\"20\" y=\"" + Number(kHeight / 2) + "\" font-size=\"13\" text-anchor=\"middle\"" +
         " transform=\"rotate(-90 20 " + Number(kHeight / 2) + ")\">" + Escape(chart.y_title) +
         "</text>\n";
  if (!chart.line.empty()) {
    svg += "<polyline fill=\"none\" stroke=\"red\" stroke-width=\"1.5\" points=\"";
    for (const ChartPoint& p : chart.line) svg += Number(sx(p.x)) + "," + Number(sy(p.y)) + " ";
    svg += "\"/>\n";
  }
  for (const ChartPoint& p : chart.points) {
    svg += "<circle cx=\"" + Number(sx(p.x)) + "\" cy=\"" + Number(sy(p.y)) +
           "\" r=\"3\" fill=\"none\" stroke=\"red\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

void WriteSvg(const SvgChart& chart, const std::string& path) {
  WriteFileAtomically(path, RenderSvg(chart));
}

}  // namespace flexiscan
