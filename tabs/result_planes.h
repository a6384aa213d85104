// The strain plane behind a result shown in a tab, for the drawing of the section: an ELU
// memo line, a moment-curvature point, the service plane, the plane typed for its forces.
#pragma once

#include <optional>
#include <string>

#include "analysis/section_drawing.h"
#include "model/moment_curvature_form.h"
#include "model/section_form.h"
#include "model/service_form.h"
#include "model/strain_state_form.h"
#include "model/ultimate_form.h"

namespace flexiscan {

// The plane of a memo line that names "Eps1" and "Eps2" (and "Angulo", or else takes
// `angle`), as the ELU, moment-curvature and service memos write them ("Eps1=1.2;" or
// "Eps1 = 1.2;"); nothing for a line without them or with a value that does not read.
std::optional<StrainPlaneInput> PlaneOfMemoLine(const std::string& line, char decimal_separator,
                                                std::optional<double> angle = std::nullopt);

// The tabs of the main window, in their order.
enum class ResultTab { Ultimate, MomentCurvature, Service, StrainState, DesignCheck, Surface };

// The plane of the result shown in `tab`: of the memo line `line` (ELU, moment-curvature;
// the moment-curvature curve lies at the angle α of its tab), the service plane found, the
// strains typed in "Calcular Solicitacoes" once its result line is shown. The design check's
// planes belong to its rows (KeptChecks), not to the form.
std::optional<StrainPlaneInput> PlaneOfResult(const SectionForm& section,
                                              const UltimateForm& ultimate,
                                              const MomentCurvatureForm& moment_curvature,
                                              const ServiceForm& service,
                                              const StrainStateForm& strain_state, ResultTab tab,
                                              int line);

}  // namespace flexiscan
