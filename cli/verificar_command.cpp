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

// The table on stdout, a row as soon as it is checked, so that printing goes on while the
// other threads check: the names and reasons (text from the file) escaped for the terminal
// and kept from being read as formulas, a number without a finite value left empty.
class TablePrinter {
 public:
  explicit TablePrinter(const MainForm& form)
      : form_(form), sep_(form.DecimalSeparator == ',' ? ';' : ',') {}

  // The next row, whose result cells are on the form; `check` is empty for a row left
  // unchecked.
  void PrintNextRow(const CombinationCheck* check) {
    const std::size_t i = printed_;
    if (i == 0) PrintHeader();
    std::vector<std::string> cells = CombinationCells(form_.Combinacoes[i], form_.DecimalSeparator);
    std::vector<std::string> result = form_.ResultadosVerificacao[i];
    if (check && result.size() == kCheckColumns.size() - kFirstResultColumn) {
      const CombinationCheck& c = *check;
      const std::array<std::optional<double>, kNumberCells> numbers = {
          c.utilizacao, c.NR, c.MRxx, c.MRyy, c.Angulo, c.Eps1, c.Eps2, c.wk_max};
      for (size_t k = 0; k < numbers.size(); ++k)
        if (numbers[k] && !std::isfinite(*numbers[k])) result[kFirstNumberCell + k].clear();
    }
    cells.insert(cells.end(), result.begin(), result.end());
    if (form_.check_cracks_nbr_on) {
      cells.resize(kCheckColumns.size());
      const std::vector<std::string> nbr =
          NbrCrackCells(check ? *check : CombinationCheck{}, form_.DecimalSeparator);
      cells.insert(cells.end(), nbr.begin(), nbr.end());
    }
    PrintLine(cells);
    ++printed_;
  }

  // The rows not printed yet: none, when every row was checked.
  void Finish(const std::vector<CombinationCheck>& checks) {
    while (printed_ < form_.Combinacoes.size())
      PrintNextRow(printed_ < checks.size() ? &checks[printed_] : nullptr);
  }

 private:
  void PrintHeader() {
    std::vector<std::string> header(kCheckColumns.begin(), kCheckColumns.end());
    if (form_.check_cracks_nbr_on)
      header.insert(header.end(), kNbrCrackColumns.begin(), kNbrCrackColumns.end());
    PrintLine(header);
  }

  // A line is written at once: a stream write per cell costs more than the rest of a row.
  void PrintLine(const std::vector<std::string>& cells) {
    line_.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i) line_ += sep_;
      if (i == kNomeColumn || i == kMotivoColumn)
        line_ += CsvTextField(TerminalText(cells[i]), sep_);
      else
        line_ += CsvField(cells[i], sep_);
    }
    line_ += '\n';
    std::cout << line_;
  }

  const MainForm& form_;
  const char sep_;
  std::size_t printed_ = 0;
  std::string line_;
};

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
  TablePrinter table(form);
  RowDone print_row;
  if (!options.json)
    print_row = [&table](std::size_t, const CombinationCheck& check) {
      table.PrintNextRow(&check);
    };
  const DesignCheckTabRun run = ButVerificarClick(context.model, form, form, form, {}, {}, print_row);
  if (!run.reported) return NotReported(run, form, form.LabelStatusVerif);

  // nlohmann writes a number without a finite value as null and escapes the C0 controls;
  // the direction marks and C1 controls of a name are escaped here.
  if (options.json)
    std::cout << JsonForTerminal(
                     DesignCheckJson(form.Combinacoes, run.checks, form.check_cracks_nbr_on).dump(2))
              << '\n';
  else
    table.Finish(run.checks);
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
