// `momcurv`: the moment-curvature diagram of the section under a fixed axial force.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/command_registry.h"
#include "cli/commands.h"
#include "json/results_json.h"
#include "tabs/chart_pictures.h"
#include "tabs/moment_curvature_tab.h"

namespace flexiscan::cli {

namespace {

// An absent Nd leaves the form's text in force; a given one replaces it as typed.
struct MomCurvOptions {
  std::optional<std::string> nd;
  bool json = false;
  std::string svg;
};

int RunMomCurv(Context& context, const MomCurvOptions& options) {
  // Tested first, so a refused path costs no analysis.
  if (const int s = RefuseOutputOverInput(context, "--svg", options.svg); s != kExitOk) return s;
  MainForm& form = context.form;
  if (options.nd) form.EdtMomCurvNd = *options.nd;
  // The same form stands for four of the handler's arguments. The chart series, memo and status
  // come back through it, while the curve's points come back in the result.
  const MomentCurvatureTabRun run = ButGoMomCurvClick(context.model, form, form, form, form, {});
  // Leaves before the chart, so no SVG is written for a run that reported nothing.
  if (!run.reported) return NotReported(run, form, form.LabelStatusELS);
  WriteChartIfAsked(MomentCurvaturePicture(form.Serie1, form.DecimalSeparator), options.svg);
  if (options.json) {
    // Takes the points from run.curve; the plain output below prints the memo's lines instead.
    std::cout << MomentCurvatureJson(context.model, form.LabelStatusELS, form.MemoELS, run.curve)
                     .dump(2)
              << '\n';
    return kExitOk;
  }
  return PrintMemoAndLimits(form.MemoELS, form, form.LabelStatusELS);
}

void AddMomCurvCommand(Command app, Context& context) {
  // Shared with the lambdas below, because the parser fills it and the action reads it after this
  // function has ended.
  auto options = std::make_shared<MomCurvOptions>();
  Command command = app.AddSubcommand(
      "momcurv",
      "moment-curvature diagram under the axial force Nd (kN, compression positive): prints\n"
      "one line per plane found (strains, force, curvature in 1/m, moments in kN.cm); Nmax,\n"
      "Nmin and the final status go to stderr");
  command.AddOption("--nd", options->nd, "axial force Nd in kN (default: the tab's text, 0)")
      .TypeName("N");
  command.AddFlag("--json", options->json,
                  "print one JSON object (limits, status, memo lines, curve points) instead");
  command.AddOption("--svg", options->svg, "also write the chart to this SVG file")
      .TypeName("FILE");
  command.WhenChosen([&context, options] {
    // Stored during parsing and run afterwards; it copies the pointer, not the options.
    context.action = [&context, options] { return RunMomCurv(context, *options); };
  });
}

// Registers the command as a side effect of initialization.
[[maybe_unused]] const bool momcurv_registered = RegisterCommand(kPlaceMomCurv, AddMomCurvCommand);

}  // namespace

}  // namespace flexiscan::cli
