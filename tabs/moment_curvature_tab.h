// The "Momento-Curvatura" tab: the moment-curvature diagram, its memo and chart.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/moment_curvature.h"
#include "model/chart_form.h"
#include "model/moment_curvature_form.h"
#include "model/section_form.h"
#include "model/section_model.h"
#include "model/ultimate_form.h"
#include "tabs/tab_run.h"

namespace flexiscan {

// The curve's x axis: `Curvatura` is in 1/m (Eps1 - Eps2 in per mille over the height in cm,
// divided by 10).
inline constexpr const char* kCurvatureAxisTitle = "1/r (1/m)";

inline constexpr const char* kMomCurvResidualLine =
    "Existe momento residual na direção perpendicular!";

// The memo lines of one point: the residual-moment warning when it applies, then the data line.
void AppendMomCurvLines(const MomentCurvaturePoint& point, char decimal_separator,
                        std::vector<std::string>& memo);

// The status label after a diagram: idle, with a note when the curve was cut short.
std::string MomCurvFinalStatus(const MomentCurvatureCurve& curve, char decimal_separator);

// The curve's point that memo line `line` reports (AppendMomCurvLines writes a point's residual
// warning on a line of its own); nothing for a warning line or a line past the end.
std::optional<std::size_t> MomCurvPointOfLine(const MomentCurvatureCurve& curve, int line);

struct MomentCurvatureTabRun : TabRun {
  MomentCurvatureCurve curve;
  double angle = 0;  // degrees: the angle α of the bending plane
};

// The click of "Calcular" on the "Momento-Curvatura" tab, the axial limits shown as the "ELU"
// tab shows them; `settings` only for tests and benchmarks. Reported when the curve has at least
// one point: one cut short before its first point is no result.
MomentCurvatureTabRun ButGoMomCurvClick(SectionModel& model, const SectionForm& section,
                                        MomentCurvatureForm& form, AxialLimitsForm& limits,
                                        ChartForm& chart, const Repaint& repaint,
                                        const MomentCurvatureSettings& settings = {});

}  // namespace flexiscan
