#include "analysis/service.h"

namespace flexiscan {

void ButCalc2Click(SectionModel&, MainForm&) {}

}  // namespace flexiscan
