// "Dimensionar": how much steel the section needs for the "Verificação" tab's table of
// combinations, with its settings, in bars of the layout typed (their areas say how the steel
// is distributed) or in real bars, with the limits of NBR 6118 reported beside it.
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/reinforcement_design.h"
#include "model/design_check_form.h"
#include "model/reinforcement_design_form.h"
#include "model/section_form.h"
#include "model/section_model.h"
#include "model/ultimate_form.h"
#include "tabs/tab_run.h"

namespace flexiscan {

inline constexpr const char* kBarListInvalid =
    "Barras: use números da tabela de armaduras passivas e intervalos, como 1,2,5-8";

struct ReinforcementDesignTabRun : TabRun {
  ReinforcementDesign design;
  bool designed() const { return design.outcome == DesignOutcome::Designed; }
};

// Which bars of a table of `bars` may change, from "1,2,5-8" (blanks allowed, numbers from 1);
// an empty or blank text: every bar. Empty, with the reason in `refusal`, for any other text.
std::optional<std::vector<bool>> ParseBarList(std::string_view text, int bars,
                                              std::string& refusal);

// The click of "Dimensionar": refuses bad input (the reason in LabelStatusDimensionar),
// otherwise designs the bars with the busy status, the progress bar advanced per design
// check, and writes the memo and the final status: idle when designed, else why not. Nmax and
// Nmin of the section as typed are shown as the "ELU" tab shows them. A requested `stop` ends
// it with "Status: Cancelado" and an empty memo.
ReinforcementDesignTabRun ButDimensionarClick(SectionModel& model, const SectionForm& section,
                                              const DesignCheckForm& check,
                                              ReinforcementDesignForm& form,
                                              AxialLimitsForm& limits, const Repaint& repaint,
                                              std::stop_token stop = {});

// The memo: the multiplier, the governing combination, each changed bar, the totals and ρ,
// the notes (raised to the minimum, scanned), the NBR 6118 limits; or why there is no design.
std::vector<std::string> ReinforcementDesignLines(const Combinations& rows,
                                                  const ReinforcementDesign& design,
                                                  MemberType member, char decimal_separator);

// The designed areas in the bar table's As cells, with 17 significant digits so that the
// areas read back are those checked.
void WriteDesignedAreas(SectionForm& section, const ReinforcementDesign& design);

}  // namespace flexiscan
