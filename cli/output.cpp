// Output shared by the commands that reproduce a tab's memo and chart.
#include <iostream>

#include "io/svg_chart.h"
#include "cli/commands.h"

namespace flexiscan::cli {

void WriteChartIfAsked(const MainForm& form, const std::string& path) {
  if (path.empty()) return;
  WriteSvg({.line = form.Serie1,
            .points = form.SeriePonto,
            .x_title = form.LabelChartX,
            .y_title = form.LabelChartYSup + " " + form.LabelChartYInf},
           path);
}

int PrintMemoAndLimits(const std::vector<std::string>& memo, const MainForm& form,
                       const std::string& status, int exit_status) {
  for (const std::string& line : memo) std::cout << line << '\n';
  std::cerr << "Nmax (kN) = " << form.EdtNmax << '\n'
            << "Nmin (kN) = " << form.EdtNmin << '\n'
            << status << '\n';
  return exit_status;
}

int NotReported(const TabRun& run, const MainForm& form, const std::string& status_message) {
  if (run.refused) return Refuse(status_message);
  return PrintMemoAndLimits({}, form, status_message, kExitRefused);
}

}  // namespace flexiscan::cli
