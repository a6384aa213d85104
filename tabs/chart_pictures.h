// The charts of the "ELU" and "Momento-Curvatura" tabs as pictures for the command line and the
// report: titled in one spelling of the unit and with a legend, where the window's captions
// are its own.
#pragma once

#include <vector>

#include "io/svg_chart.h"
#include "model/chart_form.h"

namespace flexiscan {

// The envelope of resisting moments (Mxx along x, Myy along y, as the tab charts them) and the
// design point.
SvgChart EnvelopePicture(const std::vector<ChartPoint>& envelope,
                         const std::vector<ChartPoint>& design_points, char decimal_separator);

// The moment-curvature curve: curvature along x, Mxx along y.
SvgChart MomentCurvaturePicture(const std::vector<ChartPoint>& curve, char decimal_separator);

}  // namespace flexiscan
