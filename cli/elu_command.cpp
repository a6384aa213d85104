// `elu`: the axial limits and the ultimate envelope of design moments at fixed Nd.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "cli/commands.h"
#include "json/results_json.h"
#include "tabs/chart_pictures.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::cli {

namespace {

// The numbers stay as typed text, and one not given stays empty, so the form's own text for that
// field is kept.
struct EluOptions {
  std::optional<std::string> nd, mxx, myy;
  bool json = false;
  std::string svg;
};

int RunElu(Context& context, const EluOptions& options) {
  // Tested before the form is changed or an analysis runs, so a refused path leaves no work done.
  if (const int s = RefuseOutputOverInput(context, "--svg", options.svg); s != kExitOk) return s;
  MainForm& form = context.form;
  if (options.nd) form.EdtELUNd = *options.nd;
  if (options.mxx) form.EdtELUMxx = *options.mxx;
  if (options.myy) form.EdtELUMyy = *options.myy;
  // One MainForm fills three of the handler's arguments, and the results are read back from its
  // fields below: the chart series, the memo and the status label.
  const UltimateTabRun run = ButGoELU(context.model, form, form, form, {});
  // Returning here skips the chart as well, so a run that reported nothing writes no SVG.
  if (!run.reported) return NotReported(run, form, form.LabelStatusELU);
  WriteChartIfAsked(EnvelopePicture(form.Serie1, form.SeriePonto, form.DecimalSeparator),
                    options.svg);
  // Replaces the memo on stdout; the chart above is written in either mode.
  if (options.json) {
    std::cout << UltimateJson(context.model, form.LabelStatusELU, form.MemoELU, run,
                              form.SeriePonto)
                     .dump(2)
              << '\n';
    return kExitOk;
  }
  return PrintMemoAndLimits(form.MemoELU, form, form.LabelStatusELU);
}

void AddEluCommand(Command app, Context& context) {
  // The parser stores into these fields and the action reads them after this function has
  // returned; the shared pointer in both lambdas keeps them alive.
  auto options = std::make_shared<EluOptions>();
  Command command = app.AddSubcommand(
      "elu",
      "ultimate limit state: the axial resistances Nmax and Nmin and, for the design axial\n"
      "force Nd (kN, compression positive), the envelope of design moments swept over the\n"
      "neutral-line angle; prints one memo line per angle that converged (angle, strains,\n"
      "relative depth x/h or x/d, force, Mxx, Myy in kN.cm); Nmax, Nmin and the final status\n"
      "go to stderr");
  command.AddOption("--nd", options->nd, "design axial force Nd in kN (default: the tab's text, 0)")
      .TypeName("N");
  command.AddOption("--mxx", options->mxx, "design moment Mxx of the design point in kN.cm")
      .TypeName("M");
  command.AddOption("--myy", options->myy, "design moment Myy of the design point in kN.cm")
      .TypeName("M");
  command.AddFlag("--json", options->json,
                  "print one JSON object (limits, status, memo lines, envelope points, design\n"
                  "point) instead");
  command
      .AddOption("--svg", options->svg,
                 "also write the chart of the envelope and the design point to this SVG file")
      .TypeName("FILE");
  // Parsing only stores the action, which runs the analysis when it is called later. The context
  // is held by reference and has to outlive it.
  command.WhenChosen([&context, options] {
    context.action = [&context, options] { return RunElu(context, *options); };
  });
}

// Initializing this constant is what runs the registration; its value is not read, hence the
// attribute.
[[maybe_unused]] const bool elu_registered = RegisterCommand(kPlaceElu, AddEluCommand);

}  // namespace

}  // namespace flexiscan::cli
