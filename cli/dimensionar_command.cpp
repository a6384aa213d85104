// `dimensionar`: how much steel the section needs for a CSV table of load combinations.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "cli/commands.h"
#include "cli/design_check_options.h"
#include "cli/nbr_crack_options.h"
#include "io/project_file.h"
#include "io/terminal_text.h"
#include "json/results_json.h"
#include "tabs/reinforcement_design_tab.h"

namespace flexiscan::cli {

namespace {

// What the command line gave, kept as text where the handler takes text. The defaults hold when an
// option is absent: a column, an empty bar list, areas rather than real bars, text output and no
// project saved.
struct DimensionarOptions {
  DesignCheckOptions check;
  NbrCrackOptions nbr;
  std::string element = "pilar";
  std::string bars;
  bool real_bars = false;
  bool json = false;
  std::string save;
};

// Fills the form from the options, runs the tab's handler once, then saves and prints from what
// the run left in `run` and `design`.
int RunDimensionar(Context& context, const DimensionarOptions& options) {
  // Comes before ApplyDesignCheckOptions, so a clash between the output and an input ends the
  // command before the table is read.
  if (const int status =
          RefuseOutputOverInput(context, "--salvar-projeto", options.save,
                                {{"--combinacoes", options.check.combinations_path}});
      status != kExitOk)
    return status;
  MainForm& form = context.form;
  ApplyDesignCheckOptions(form, options.check);
  // Whether --wk-lim was typed is passed separately, since the form holds a limit text either way.
  // It has to follow ApplyDesignCheckOptions, which sets that text.
  if (options.nbr.caa)
    JudgeDesignCheckOnNbrCracks(form, options.nbr, options.check.wk_lim.has_value());
  ReinforcementDesignForm design;
  design.ElementoViga = options.element == "viga";
  design.EdtBarras = options.bars;
  design.CheckBitolas = options.real_bars;
  // `form` fills several of the handler's roles, while `design` brings the tab's own settings in
  // and takes the memo and status out.
  const ReinforcementDesignTabRun run =
      ButDimensionarClick(context.model, form, form, design, form, {});
  // Returns before the save, so a run that reported nothing writes no project.
  if (!run.reported) return NotReported(run, form, design.LabelStatusDimensionar);

  // The project first: a file error leaves stdout empty.
  if (run.designed() && !options.save.empty()) {
    // The areas go into a copy, so context.form keeps those that were typed and only the saved
    // file has the designed ones. A run that reported but found no design skips this block even
    // with --salvar-projeto.
    MainForm designed = form;
    WriteDesignedAreas(designed, run.design);
    GravaProjeto(context.model, designed, options.save);
  }
  if (options.json) {
    const nlohmann::json json = ReinforcementDesignJson(form.Combinacoes, run, design.LabelStatusDimensionar);
    std::cout << JsonForTerminal(json.dump(2)) << '\n';
  } else {
    for (const std::string& line : design.MemoDimensionamento)
      std::cout << TerminalText(line) << '\n';
  }
  // The status goes to stderr in both formats, which leaves stdout with the memo or the JSON
  // alone.
  PrintMessage(design.LabelStatusDimensionar);
  // A table that no steel can carry is still reported: its memo or JSON is printed, yet the exit
  // status is 1.
  return run.designed() ? kExitOk : kExitRefused;
}

void AddDimensionarCommand(Command app, Context& context) {
  // Shared, because the options are filled during parsing and read by the action, both after this
  // function has returned. Each lambda holds its own pointer, so the object lives as long as the
  // action does.
  auto options = std::make_shared<DimensionarOptions>();
  Command command = app.AddSubcommand(
      "dimensionar",
      "reinforcement design for a CSV table of load combinations, as verificar takes it: the\n"
      "least multiple k of the areas typed for the chosen bars (they give how the steel is\n"
      "distributed) with which every ELU row has utilisation at most 1 and every ELS row\n"
      "passes, found to 1e-4 of k and raised to the NBR 6118 minimum where the table asks for\n"
      "less; prints k, each bar's area, the total, rho = As/Ac, the governing combination and\n"
      "the limits of NBR 6118 for a column or a beam (or JSON). Exit status 0 designed, 1\n"
      "impossible (As,max does not carry the table, or a bar needs more than 40 mm) or\n"
      "refused");
  AddDesignCheckOptions(command, options->check, true);
  AddNbrCrackOptions(command, options->nbr, true);
  command
      .AddOption("--elemento", options->element,
                 "pilar (a column's limits, the default) or viga (a beam's: Md,min, x/d)")
      .TypeName("pilar|viga")
      .OneOf({"pilar", "viga"});
  command
      .AddOption("--barras", options->bars,
                 "the bars whose areas change, numbered as the bar table (1,2,5-8); every\n"
                 "bar by default")
      .TypeName("LISTA");
  command.AddFlag("--bitolas", options->real_bars,
                  "real bars: for each changed bar the smallest usual diameter (5 to 40 mm)\n"
                  "with at least the area required (one for the bars typed with the same\n"
                  "area), checked again and moved up where a row still fails");
  command.AddFlag("--json", options->json,
                  "print the design as JSON (k, As_total, rho, barras, governante, eta,\n"
                  "limites) instead");
  command
      .AddOption("--salvar-projeto", options->save,
                 "write the project with the designed areas (the real bars' with --bitolas)\n"
                 "to FILE")
      .TypeName("FILE");
  // Being chosen only stores the action. The run itself waits until the project is loaded, so the
  // options given here override the form's values from the project.
  command.WhenChosen([&context, options] {
    context.action = [&context, options] { return RunDimensionar(context, *options); };
  });
}

// Place 70 puts the command between verificar (60) and secao (80) in --help.
[[maybe_unused]] const bool dimensionar_registered =
    RegisterCommand(kPlaceDimensionar, AddDimensionarCommand);

}  // namespace

}  // namespace flexiscan::cli
