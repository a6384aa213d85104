// The "ELU" tab: axial limits, ultimate envelope at fixed Nd, its report and chart.
#pragma once

#include "model/main_form.h"
#include "model/section_model.h"

namespace flexiscan {

// The click of "Calcular" on the "ELU" tab.
void ButGoELU(SectionModel& model, MainForm& form, const Repaint& repaint);

}  // namespace flexiscan
