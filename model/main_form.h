// The controls of the main window as plain data: the parts of every tab, and of the surface's
// window, together. Each click handler takes only the parts it reads and writes, so the
// window, the command line and the tests run the same code on this one record; the Qt window
// only mirrors these fields.
#pragma once

#include "model/chart_form.h"
#include "model/design_check_form.h"
#include "model/moment_curvature_form.h"
#include "model/reinforcement_design_form.h"
#include "model/section_form.h"
#include "model/section_model.h"
#include "model/service_form.h"
#include "model/strain_state_form.h"
#include "model/surface_form.h"
#include "model/ultimate_form.h"

namespace flexiscan {

// The window's whole form, as the window, the report and the project file see it.
struct MainForm : SectionForm,
                  ChartForm,
                  UltimateForm,
                  MomentCurvatureForm,
                  ServiceForm,
                  StrainStateForm,
                  DesignCheckForm,
                  ReinforcementDesignForm,
                  SurfaceForm {};

// Creation of the main window: check boxes, model defaults, status label, status bar.
void FormCreate(SectionModel& model, MainForm& form);

}  // namespace flexiscan
