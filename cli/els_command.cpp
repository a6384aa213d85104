// `els`: the strain plane that carries given service forces, and the crack report.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ultimate_strain_limits.h"
#include "cli/command_registry.h"
#include "cli/commands.h"
#include "json/results_json.h"
#include "cli/nbr_crack_options.h"
#include "tabs/nbr_cracks.h"
#include "tabs/service_tab.h"

namespace flexiscan::cli {

namespace {

// The forces stay optional so that an absent one can be told from a typed 0. With `--n 500` alone,
// N becomes 500 and both moments keep the texts the form already has, from start-up or from the
// project.
struct ElsOptions {
  std::optional<std::string> n, mxx, myy;
  bool json = false;
  bool cracks_nbr = false;  // the NBR block after the memo
  NbrCrackOptions nbr;
};

// Runs the service tab's handler and turns its outcome into an exit status: 1 when refused or when
// no plane was found, 3 for a plane beyond the ultimate limits, otherwise 0. Only a refusal
// returns before the output is printed.
int RunEls(Context& context, const ElsOptions& options) {
  MainForm& form = context.form;
  if (options.n) form.EdtELSNd = *options.n;
  if (options.mxx) form.EdtELSMxx = *options.mxx;
  if (options.myy) form.EdtELSMyy = *options.myy;
  // Set before the click, because the handler's run brings the NBR crack results back with it.
  // This does not depend on --fissuracao-nbr, which only decides whether the text block is
  // printed.
  ApplyNbrCrackOptions(form.service_cracks_nbr, options.nbr);
  const ServiceTabRun run = ButCalc2Click(context.model, form, form, {});
  if (run.refused) return Refuse(form.LabelStatusProcurar2);

  // A search that found no plane is no result, but prints its memo (or JSON) saying so.
  if (options.json)
    std::cout << ServiceJson(run, form.LabelStatusProcurar2, form.MemoProcurar2).dump(2) << '\n';
  else
    for (const std::string& line : form.MemoProcurar2) std::cout << line << '\n';
  // Skipped with --json, where extra text lines would break the single JSON object on stdout.
  if (options.cracks_nbr && !options.json)
    for (const std::string& line : NbrCrackLines(run.cracks_nbr, form.DecimalSeparator))
      std::cout << line << '\n';
  // An empty status is left out, so stderr gets no blank line.
  if (!form.LabelStatusProcurar2.empty()) std::cerr << form.LabelStatusProcurar2 << '\n';
  // Tested after the output, so the memo or JSON of a search without a plane has already gone to
  // stdout when status 1 is returned.
  if (!run.reported) return Refuse(kSearchStuck);
  // The plane is a valid answer to the search and has been printed; the status alone sets it apart
  // for a script. RunCommand keeps this 3 unless flushing stdout fails, which gives 2.
  if (run.alem_do_elu) {
    std::cerr << kBeyondUltimateLimits << '\n';
    return kExitCheckFailed;
  }
  return kExitOk;
}

void AddElsCommand(Command app, Context& context) {
  // Outlives this function through the copies in the lambdas below: parsing writes the fields, and
  // RunEls reads them later.
  auto options = std::make_shared<ElsOptions>();
  Command command = app.AddSubcommand(
      "els",
      "service check: the strain plane (angle, top and bottom fibre strains, curvature) that\n"
      "carries the service forces N (kN, compression positive), Mxx and Myy (kN.cm), followed\n"
      "by the crack widths of the bars and tendons and the crack-formation (ELS-F) and\n"
      "decompression (ELS-D) checks; prints the memo lines. Only a plane whose forces match\n"
      "the targets is reported; a search that found none prints its two memo lines and exits\n"
      "with status 1, and targets that no plane can carry are refused (status 1). A plane\n"
      "beyond the ultimate strain limits is reported with a last line saying so (also on\n"
      "stderr) and exits with status 3");
  command.AddOption("--n", options->n, "service axial force N in kN (default: the tab's text, 0)")
      .TypeName("N");
  command.AddOption("--mxx", options->mxx, "service moment Mxx in kN.cm (default 0)").TypeName("M");
  command.AddOption("--myy", options->myy, "service moment Myy in kN.cm (default 0)").TypeName("M");
  command.AddFlag("--json", options->json,
                  "print one JSON object (plane, curvature, iterations, stress and crack\n"
                  "width of every bar and tendon, the two verdicts, alem_do_elu: the plane lies\n"
                  "beyond the ultimate limits, status, memo lines, fissuracao_nbr: the NBR 6118\n"
                  "crack check) instead");
  command.AddFlag("--fissuracao-nbr", options->cracks_nbr,
                  "print the NBR 6118 crack check after the memo: the plane of the cracked\n"
                  "elastic section (stage II), Acr, wk,1, wk,2 and wk of every bar and tendon in\n"
                  "tension, wk,max against the limit of Table 13.4 (or ELS-F and ELS-D at levels\n"
                  "2 and 3) and the cracking moment Mr; its verdict leaves the exit status alone");
  AddNbrCrackOptions(command, options->nbr, false);
  // `context` is taken by reference, so RunEls sees the form as LoadProject left it and not as it
  // was at registration.
  command.WhenChosen([&context, options] {
    context.action = [&context, options] { return RunEls(context, *options); };
  });
}

// Place 50 lists the command after the one at kPlaceMomCurv (40) and before verificar (60).
[[maybe_unused]] const bool els_registered = RegisterCommand(kPlaceEls, AddElsCommand);

}  // namespace

}  // namespace flexiscan::cli
