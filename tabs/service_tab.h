// The "Verificar Solic. ELS" tab: the strain plane that carries given service forces, and
// the crack and decompression report.
#pragma once

#include <array>
#include <string>

#include "analysis/crack_checks.h"
#include "analysis/nbr_crack_control.h"
#include "analysis/service.h"
#include "model/section_form.h"
#include "model/section_model.h"
#include "model/service_form.h"
#include "tabs/tab_run.h"

namespace flexiscan {

inline constexpr const char* kIncompleteData = "Dados incompletos";
inline constexpr const char* kMayFailUltimate = "As solicitacoes podem nao atender o ELU!";

// The search's two report lines: the plane with its curvature, and the step count.
std::array<std::string, 2> ServicePlaneLines(const ServiceSearch& search, char decimal_separator);

// Appends the crack report of the plane on the section turned to its angle to MemoProcurar2
// and returns what it printed.
CrackReport RelatorioFissuras(const SectionModel& model, const SectionForm& section,
                              ServiceForm& form, const TurnedView& turned, PlaneStrains plane,
                              double fctm);

struct ServiceTabRun : TabRun {
  ServiceSearch search;
  CrackReport cracks;
  // The plane reported lies beyond the ultimate limits: the memo ends with
  // kBeyondUltimateLimits.
  bool alem_do_elu = false;
  // The NBR 6118 crack check of the same forces with the tab's settings (service_cracks_nbr),
  // whenever the run is not refused; levels 2 and 3 judge by the plane above when it was found.
  NbrCrackCheck cracks_nbr;
};

// The click of "Calcular" on the "Verificar Solic. ELS" tab. Refused for bad input, an axial
// force beyond a limit by more than the search's own tolerance (1e-4 Nmax), a singular
// difference matrix, targets no plane carries and NBR crack settings that cannot be used (the
// reason in LabelStatusProcurar2); a search
// that found no plane (StepCap, Stalled) is no result: its memo says so. A plane beyond the
// ultimate limits is reported with a last memo line saying so. It shows no busy status.
ServiceTabRun ButCalc2Click(SectionModel& model, const SectionForm& section, ServiceForm& form,
                            const Repaint& repaint);

}  // namespace flexiscan
