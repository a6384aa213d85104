/*
 * Fills a chart description from points the caller already has, fixing the axis titles and legend
 * names; nothing is computed or drawn here.
 */
#include "tabs/chart_pictures.h"

#include "tabs/moment_curvature_tab.h"

namespace flexiscan {

SvgChart EnvelopePicture(const std::vector<ChartPoint>& envelope,
                         const std::vector<ChartPoint>& design_points, char decimal_separator) {
  return {.kind = ChartKind::Envelope,
          .line = envelope,
          .points = design_points,
          .x_title = "Md,xx (kN.cm)",
          .y_title = "Md,yy (kN.cm)",
          .line_name = "Envoltória",
          .points_name = "Ponto de cálculo",
          .decimal_separator = decimal_separator};
}

SvgChart MomentCurvaturePicture(const std::vector<ChartPoint>& curve, char decimal_separator) {
  // The separate points and their legend name stay at their defaults, as this chart has a line
  // alone.
  return {.kind = ChartKind::Curve,
          .line = curve,
          .x_title = kCurvatureAxisTitle,
          .y_title = "Mxx (kN.cm)",
          .line_name = "Momento-curvatura",
          .decimal_separator = decimal_separator};
}

}  // namespace flexiscan
