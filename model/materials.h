// Derived material values and the status-bar summary of the materials.
#pragma once

#include <array>
#include <string>

#include "model/section_model.h"

namespace flexiscan {

struct ConcreteDiagram {
  double EpsC2, EpsCu, ExpN;
};

// The materials dialog's rule: three cases, Fck >= 90 giving (2.6, 2.6, 1.4).
ConcreteDiagram DiagramFromFckFormA(double Fck);

// The rule of start-up and of an opened project: two cases, the formulas for all Fck > 50.
ConcreteDiagram DiagramFromFckFormB(double Fck);

// EpsC2, EpsCu and ExpN of the model := those of `diagram`.
void ApplyDiagram(SectionModel& model, const ConcreteDiagram& diagram);

// Fcd, Fyd, EpsYd and EpsPyd from the typed materials.
void DeriveDesignValues(SectionModel& model);

// The start-up materials, settings and flags.
void SetStartupDefaults(SectionModel& model);

// The eight texts of the status bar's material summary, panel 0 first.
std::array<std::string, 8> MaterialSummary(const SectionModel& model, char decimal_separator);

}  // namespace flexiscan
