// What a tab's result was computed from. The window keeps it beside each result and compares
// it with the input on screen after every change, so that no result is shown plain beside an
// input it does not belong to.
#pragma once

#include <string>

#include "model/main_form.h"
#include "model/section_model.h"
#include "tabs/result_tab_fwd.h"

namespace flexiscan {

// One text of everything the tab's "Calcular" reads: the section's tables as typed, the check
// boxes, the materials and settings, the decimal separator and the tab's own fields. Equal
// texts give the same result. Taken after a run, since some runs rewrite their fields.
std::string ResultInput(const SectionModel& model, const MainForm& form, ResultTab tab);

// Copies what the tab's "Calcular" writes on the form (memo, status, progress, result fields,
// the axial limits, and the fields it rewrites) from `from` to `to`, and nothing else: the
// chart, shared by the tabs, and every other tab's fields stay as `to` has them. The surface
// writes only its status.
void CopyResults(ResultTab tab, const MainForm& from, MainForm& to);

}  // namespace flexiscan
