// The chart of the window (a red line series and red circles for the design point) written
// as a standalone SVG picture, for the command line.
#pragma once

#include <string>
#include <vector>

#include "model/chart_form.h"

namespace flexiscan {

struct SvgChart {
  std::vector<ChartPoint> line;    // joined in order (Serie1)
  std::vector<ChartPoint> points;  // drawn as circles (SeriePonto)
  std::string x_title, y_title;
};

std::string RenderSvg(const SvgChart& chart);

// Writes the picture through a temporary file renamed over `path`; throws
// std::runtime_error with a message naming the file when it cannot be written.
void WriteSvg(const SvgChart& chart, const std::string& path);

}  // namespace flexiscan
