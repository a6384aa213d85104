// The "Verificar Solic. ELS" tab: the strain plane that carries given service forces, and
// the crack and decompression report.
#pragma once

#include "model/main_form.h"
#include "model/section_model.h"

namespace flexiscan {

// The click of "Calcular" on the "Verificar Solic. ELS" tab.
void ButCalc2Click(SectionModel& model, MainForm& form);

}  // namespace flexiscan
