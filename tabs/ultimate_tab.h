// The "ELU" tab: axial limits, ultimate envelope at fixed Nd, its report and chart.
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/ultimate_envelope.h"
#include "model/chart_form.h"
#include "model/section_form.h"
#include "model/section_model.h"
#include "model/ultimate_form.h"
#include "tabs/tab_run.h"

namespace flexiscan {

inline constexpr const char* kAlfaNotPositive =
    "Passo angular inválido: Alfa deve ser maior que zero. Alfa=";
inline constexpr const char* kAlfaTooSmall =
    "Passo angular pequeno demais para avançar o ângulo. Alfa=";

// Refuses an angular step with which a sweep would never reach its end: the message and the
// step in `status_label`, DadosCompletos cleared. True when refused.
bool RefuseAngularStep(SectionModel& model, std::string& status_label, char decimal_separator);

// The memo line of one envelope point: the angle with up to 15 digits, the rest with 5.
std::string EnvelopeMemoLine(const EnvelopePoint& point, char decimal_separator);

// The final status: idle, with a note when some angles gave up their search.
std::string FinalStatusELU(int unconverged_angles);

// The line under the chart: "Ponto de cálculo: η = 0.84213, dentro da envoltória", or, where
// η is not defined (the envelope leaves the origin out, or its slice was not found), whether the
// point lies inside and why η is missing.
std::string DesignPointText(const CombinationCheck& check, char decimal_separator);

struct UltimateTabRun : TabRun {
  std::vector<EnvelopePoint> points;  // the points reported, in angle order
  // The design point (Nd, Mxx, Myy) judged at constant N exactly as the design check judges an
  // ELU combination: `utilizacao` is η, `verificado` whether it lies inside the envelope. Set
  // whenever the envelope was swept to its end.
  std::optional<CombinationCheck> design_point;
  ChartPoint design_moments;  // (Mxx, Myy) of the design point, kN.cm
  int unconverged_angles = 0;  // angles that gave up their search: no point
  bool cancelled = false;      // stopped on request: the points found so far
};

// The click of "Calcular" on the "ELU" tab. Reported when the envelope has at least one point.
// A requested `stop` ends the sweep with "Status: Cancelado", keeping the points found so far.
UltimateTabRun ButGoELU(SectionModel& model, const SectionForm& section, UltimateForm& form,
                        ChartForm& chart, const Repaint& repaint, std::stop_token stop = {});

}  // namespace flexiscan
