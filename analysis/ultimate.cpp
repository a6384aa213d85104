/*
 * Defines the tab's click handler with an empty body, changing nothing.
 */
#include "analysis/ultimate.h"

namespace flexiscan {

void ButGoELU(SectionModel&, MainForm&, const Repaint&) {}

}  // namespace flexiscan
