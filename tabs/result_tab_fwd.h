// The name of the window's result tabs, for the headers that only pass one along, so that a
// tab added to tabs/result_tab.h rebuilds only the sources that name the tabs.
#pragma once

namespace flexiscan {

enum class ResultTab;

}  // namespace flexiscan
