// The "Momento-Curvatura" tab: the moment-curvature diagram under a fixed axial force.
#pragma once

#include "model/main_form.h"
#include "model/section_model.h"

namespace flexiscan {

// The click of "Calcular" on the "Momento-Curvatura" tab.
void ButGoMomCurvClick(SectionModel& model, MainForm& form, const Repaint& repaint);

}  // namespace flexiscan
