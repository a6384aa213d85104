// The records of the analyses as JSON, with the keys of the command line's --json output. The
// command line prints these trees and the Python module hands them over as dicts and lists, so
// that both speak of a result by the same names.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/chart_form.h"
#include "model/combinations.h"
#include "model/section_model.h"
#include "tabs/design_check_tab.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/reinforcement_design_tab.h"
#include "tabs/service_tab.h"
#include "tabs/strain_state.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan {

// `solicitacoes`: the plane, its forces, the moment vector's angle, whether the plane lies
// beyond the ultimate limits, and the result line (EdtProcResult).
nlohmann::json StrainStateJson(const SectionModel& model, const StrainStateRun& run,
                               const std::string& result_line);

// `elu`: the limits, the status and memo, the envelope points and the design point (the first
// of SeriePonto, when there is one) with its verdict.
nlohmann::json UltimateJson(const SectionModel& model, const std::string& status,
                            const std::vector<std::string>& memo, const UltimateTabRun& run,
                            const std::vector<ChartPoint>& design_point);

// `momcurv`: the limits, the status, how the curve ended, the memo and the points.
nlohmann::json MomentCurvatureJson(const SectionModel& model, const std::string& status,
                                   const std::vector<std::string>& memo,
                                   const MomentCurvatureCurve& curve);

// `els`: the plane, the search, the crack widths, the verdicts, the NBR crack check, the status
// and the memo.
nlohmann::json ServiceJson(const ServiceTabRun& run, const std::string& status,
                           const std::vector<std::string>& memo);

// `verificar`: {"combinacoes": [...]}, one object per row checked, with wk_nbr and wk_lim when
// the ELS rows were judged on the NBR crack check.
nlohmann::json DesignCheckJson(const Combinations& rows,
                               const std::vector<CombinationCheck>& checks, bool cracks_nbr);

// `dimensionar`: whether it designed (else why, `status`), k, the areas, rho, the governing
// combination, the verdicts and the NBR 6118 limits.
nlohmann::json ReinforcementDesignJson(const Combinations& rows,
                                       const ReinforcementDesignTabRun& run,
                                       const std::string& status);

}  // namespace flexiscan
