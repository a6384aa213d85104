// `solicitacoes`: the forces of a prescribed strain plane.
#include <iostream>
#include <memory>

#include "analysis/ultimate_strain_limits.h"
#include "cli/command_registry.h"
#include "cli/commands.h"
#include "json/results_json.h"
#include "tabs/strain_state.h"

namespace flexiscan::cli {

namespace {

// Parsing only stores an action; the calculation happens when that action is run. The options and
// the option handles are captured by value, since both are needed after this function has
// returned.
void AddSolicitacoesCommand(Command app, Context& context) {
  struct Options {
    // These zeros never reach the form, because the action copies only the options that were
    // given. With --eps1 3 alone, EdtProcEps1 becomes 3 while the bottom strain and the angle keep
    // what the form already holds.
    std::string eps1 = "0", eps2 = "0", alfa = "0";
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  Command command = app.AddSubcommand(
      "solicitacoes",
      "forces (N, Mxx, Myy) and moment-vector angle of the strain plane given by the strains of\n"
      "the top and bottom fibres (per mille, compression positive) and its angle (degrees);\n"
      "prints the result line; a plane beyond the ultimate strain limits is reported with a\n"
      "warning on stderr (status 0)");
  Option eps1 = command.AddOption("--eps1", options->eps1, "strain of the top fibre (default 0)");
  Option eps2 =
      command.AddOption("--eps2", options->eps2, "strain of the bottom fibre (default 0)");
  Option alfa = command.AddOption("--alfa", options->alfa, "angle of the strain plane (default 0)");
  command.AddFlag("--json", options->json,
                  "print one JSON object (the plane, Forca, Mxx, Myy, the moment-vector angle,\n"
                  "alem_do_elu: the plane lies beyond the ultimate limits, the result line)\n"
                  "instead");
  command.WhenChosen([&context, options, eps1, eps2, alfa] {
    context.action = [&context, options, eps1, eps2, alfa] {
      // Only the options given replace the fields, as typing into the window's edits does.
      MainForm& form = context.form;
      if (eps1.Given()) form.EdtProcEps1 = options->eps1;
      if (eps2.Given()) form.EdtProcEps2 = options->eps2;
      if (alfa.Given()) form.EdtProcAlfa = options->alfa;
      // The run takes its input from the form and leaves its text there too: the message in
      // LabelStatusELU and the result line in EdtProcResult. Both are therefore read only after
      // this call.
      const StrainStateRun run =
          ButProcurarClick(context.model, form, form, form.LabelStatusELU, {});
      // Leaves before anything is printed to stdout, so a run without a result gives a script no
      // output to misread.
      if (!run.reported) return NotReported(run, form, form.LabelStatusELU);
            if (options->json)
        std::cout << StrainStateJson(context.model, run, form.EdtProcResult).dump(2) << '\n';
      else
        std::cout << form.EdtProcResult << '\n';
      // The warning goes to stderr after the result, which keeps the JSON on stdout valid.
      if (run.alem_do_elu) std::cerr << kBeyondUltimateLimits << '\n';
      return kExitOk;
    };
  });
}

[[maybe_unused]] const bool solicitacoes_registered =
    RegisterCommand(kPlaceSolicitacoes, AddSolicitacoesCommand);

}  // namespace

}  // namespace flexiscan::cli
