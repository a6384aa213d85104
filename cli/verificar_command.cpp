// `verificar`: the design check of a CSV table of load combinations.
#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "cli/commands.h"
#include "cli/design_check_options.h"
#include "cli/nbr_crack_options.h"
#include "io/combinations_csv.h"
#include "io/terminal_text.h"
#include "json/results_json.h"
#include "tabs/design_check_tab.h"

namespace flexiscan::cli {

namespace {

struct VerificarOptions {
  DesignCheckOptions check;
  NbrCrackOptions nbr;
  bool json = false;
};

// The result cells that hold numbers, after verificado and motivo: utilizacao to wk_max.
constexpr std::size_t kFirstNumberCell = 2, kNumberCells = 8;
static_assert(std::string_view(kCheckColumns[kFirstResultColumn + kFirstNumberCell]) ==
              "utilizacao");
static_assert(
    std::string_view(kCheckColumns[kFirstResultColumn + kFirstNumberCell + kNumberCells - 1]) ==
    "wk_max");
constexpr std::size_t kNomeColumn = 0, kMotivoColumn = kFirstResultColumn + 1;
static_assert(std::string_view(kCheckColumns[kMotivoColumn]) == "motivo");

// The table on stdout: the names and reasons (text from the file) escaped for the terminal
// and kept from being read as formulas, a number without a finite value left empty.
void PrintTable(const MainForm& form, const std::vector<CombinationCheck>& checks,
                bool cracks_nbr) {
  const char sep = form.DecimalSeparator == ',' ? ';' : ',';
  // A line is written at once: a stream write per cell costs more than the rest of a row.
  std::string line;
  auto print_row = [sep, &line](const std::vector<std::string>& cells) {
    line.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i) line += sep;
      if (i == kNomeColumn || i == kMotivoColumn)
        line += CsvTextField(TerminalText(cells[i]), sep);
      else
        line += CsvField(cells[i], sep);
    }
    line += '\n';
    std::cout << line;
  };
  std::vector<std::string> header(kCheckColumns.begin(), kCheckColumns.end());
  if (cracks_nbr) header.insert(header.end(), kNbrCrackColumns.begin(), kNbrCrackColumns.end());
  print_row(header);
  for (size_t i = 0; i < form.Combinacoes.size(); ++i) {
    std::vector<std::string> cells = CombinationCells(form.Combinacoes[i], form.DecimalSeparator);
    std::vector<std::string> result = form.ResultadosVerificacao[i];
    if (i < checks.size() && result.size() == kCheckColumns.size() - kFirstResultColumn) {
      const CombinationCheck& c = checks[i];
      const std::array<std::optional<double>, kNumberCells> numbers = {
          c.utilizacao, c.NR, c.MRxx, c.MRyy, c.Angulo, c.Eps1, c.Eps2, c.wk_max};
      for (size_t k = 0; k < numbers.size(); ++k)
        if (numbers[k] && !std::isfinite(*numbers[k])) result[kFirstNumberCell + k].clear();
    }
    cells.insert(cells.end(), result.begin(), result.end());
    if (cracks_nbr) {
      cells.resize(kCheckColumns.size());
      const std::vector<std::string> nbr =
          NbrCrackCells(i < checks.size() ? checks[i] : CombinationCheck{}, form.DecimalSeparator);
      cells.insert(cells.end(), nbr.begin(), nbr.end());
    }
    print_row(cells);
  }
}

// The summary line of the form, with each name cut to kLongestEcho characters: a name of
// megabytes would bury it.
std::string WorstUtilisationLine(const MainForm& form,
                                 const std::vector<CombinationCheck>& checks) {
  Combinations rows = form.Combinacoes;
  for (Combination& row : rows) row.nome = EchoedText(row.nome);
  return WorstUtilisationText(rows, checks, form.DecimalSeparator);
}

int RunVerificar(Context& context, const VerificarOptions& options) {
  MainForm& form = context.form;
  ApplyDesignCheckOptions(form, options.check);
  if (options.nbr.caa)
    JudgeDesignCheckOnNbrCracks(form, options.nbr, options.check.wk_lim.has_value());
  const DesignCheckTabRun run = ButVerificarClick(context.model, form, form, form, {});
  if (!run.reported) return NotReported(run, form, form.LabelStatusVerif);

  // nlohmann writes a number without a finite value as null and escapes the C0 controls;
  // the direction marks and C1 controls of a name are escaped here.
  if (options.json)
    std::cout << JsonForTerminal(
                     DesignCheckJson(form.Combinacoes, run.checks, form.check_cracks_nbr_on).dump(2))
              << '\n';
  else
    PrintTable(form, run.checks, form.check_cracks_nbr_on);
  std::cerr << "Nmax (kN) = " << form.EdtNmax << '\n' << "Nmin (kN) = " << form.EdtNmin << '\n';
  PrintMessage(run.checks.size() == form.Combinacoes.size() ? WorstUtilisationLine(form, run.checks)
                                                            : form.LabelPiorUtilizacao);
  return run.all_pass() ? kExitOk : kExitCheckFailed;
}

void AddVerificarCommand(Command app, Context& context) {
  auto options = std::make_shared<VerificarOptions>();
  Command command = app.AddSubcommand(
      "verificar",
      "design check of a table of load combinations (CSV with the columns nome, tipo, N, Mxx,\n"
      "Myy; tipo ELU for design forces, ELS for service forces): for each ELU row the\n"
      "utilisation of the ultimate envelope and the resisting point, for each ELS row the\n"
      "service plane, the largest crack width against wk,lim and the ELS-F and ELS-D checks;\n"
      "prints one CSV row per combination (or JSON). Exit status 0 when every row passes, 3\n"
      "when at least one fails (the table is printed either way)");
  AddDesignCheckOptions(command, options->check, true);
  AddNbrCrackOptions(command, options->nbr, true);
  command.AddFlag("--json", options->json,
                  "print {\"combinacoes\": [...]} with one object per row instead");
  command.WhenChosen([&context, options] {
    context.action = [&context, options] { return RunVerificar(context, *options); };
  });
}

[[maybe_unused]] const bool verificar_registered =
    RegisterCommand(kPlaceVerificar, AddVerificarCommand);

}  // namespace

}  // namespace flexiscan::cli
