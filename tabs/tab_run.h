// What every tab's click handler returns: whether it put a result on the form. The command line
// judges success by it alone; the window, which shows the form, ignores it.
#pragma once

#include <functional>

namespace flexiscan {

// Called by an analysis where the window must repaint a status label or progress bar while
// the analysis keeps the thread busy. It never processes input events.
using Repaint = std::function<void()>;

struct TabRun {
  // A result is on the form (memo, chart, result line). False: refused or no result, said in
  // the tab's status label (and its memo, for a run that found nothing).
  bool reported = false;
  // Not reported because the input was refused before anything ran: the status label holds
  // the reason, and the memo and chart are as they were.
  bool refused = false;
};

}  // namespace flexiscan
