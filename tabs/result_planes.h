// The records of the tabs' last runs, and the strain plane behind a result shown in a tab, for
// the drawing of the section: an envelope point, a moment-curvature point, the service plane,
// the plane typed for its forces.
#pragma once

#include <optional>

#include "analysis/section_drawing.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/result_tab_fwd.h"
#include "tabs/service_tab.h"
#include "tabs/strain_state.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan {

// What each tab's last reported run returned; empty for a tab without a result. The design
// check's records are its rows' checks (KeptChecks), kept apart.
struct TabRecords {
  std::optional<UltimateTabRun> ultimate;
  std::optional<MomentCurvatureTabRun> moment_curvature;
  std::optional<ServiceTabRun> service;
  std::optional<StrainStateRun> strain_state;
};

// The plane of the result shown in `tab`: of the envelope point or moment-curvature point that
// memo line `line` reports, the service plane found, the plane evaluated in "Calcular
// Solicitacoes". Nothing for a tab without a record or a line that reports no point.
std::optional<StrainPlaneInput> PlaneOfResult(const TabRecords& records, ResultTab tab, int line);

}  // namespace flexiscan
