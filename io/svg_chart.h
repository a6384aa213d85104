// A chart of the window (a line series and the design point) written as a standalone SVG
// picture, for the command line and the report. The picture is read by engineers on paper, so
// it does not distort: an envelope of moments keeps one scale on both axes, every axis carries
// round ticks on a light grid, and a legend names the series.
#pragma once

#include <string>
#include <vector>

#include "model/chart_form.h"

namespace flexiscan {

enum class ChartKind {
  // Two moments against each other: one scale on both axes, the origin in view, the limits a
  // little beyond the data.
  Envelope,
  // A quantity along a positive abscissa: the x axis from 0 to the end of the line, the y axis
  // with the origin in view.
  Curve,
};

struct SvgChart {
  ChartKind kind = ChartKind::Envelope;
  std::vector<ChartPoint> line = {};    // joined in order, a red line
  std::vector<ChartPoint> points = {};  // each a blue filled square (the design point)
  std::string x_title = {}, y_title = {};
  // The legend: a series without points has no entry.
  std::string line_name = {}, points_name = {};
  char decimal_separator = '.';  // of the tick labels
};

std::string RenderSvg(const SvgChart& chart);

// Writes the picture through a temporary file renamed over `path`; throws
// std::runtime_error with a message naming the file when it cannot be written.
void WriteSvg(const SvgChart& chart, const std::string& path);

}  // namespace flexiscan
