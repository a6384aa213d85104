#include "analysis/moment_curvature.h"

namespace flexiscan {

void ButGoMomCurvClick(SectionModel&, MainForm&, const Repaint&) {}

}  // namespace flexiscan
