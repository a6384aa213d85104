// `verificar`: the design check of a CSV table of load combinations.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/design_check_options.h"
#include "io/combinations_csv.h"
#include "tabs/design_check_tab.h"

namespace flexiscan::cli {

namespace {

struct VerificarOptions {
  DesignCheckOptions check;
  bool json = false;
};

void PrintTable(const MainForm& form) {
  const char sep = form.DecimalSeparator == ',' ? ';' : ',';
  auto print_row = [sep](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i)
      std::cout << (i ? std::string(1, sep) : "") << CsvField(cells[i], sep);
    std::cout << '\n';
  };
  print_row({kCheckColumns.begin(), kCheckColumns.end()});
  for (size_t i = 0; i < form.Combinacoes.size(); ++i) {
    std::vector<std::string> cells = CombinationCells(form.Combinacoes[i], form.DecimalSeparator);
    const std::vector<std::string>& result = form.ResultadosVerificacao[i];
    cells.insert(cells.end(), result.begin(), result.end());
    print_row(cells);
  }
}

nlohmann::json OrNull(const std::optional<double>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json OrNull(const std::optional<bool>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

void PrintJson(const MainForm& form, const std::vector<CombinationCheck>& checks) {
  nlohmann::json rows = nlohmann::json::array();
  for (size_t i = 0; i < checks.size(); ++i) {
    const Combination& row = form.Combinacoes[i];
    const CombinationCheck& c = checks[i];
    rows.push_back({{"nome", row.nome},
                    {"tipo", TypeName(row.tipo)},
                    {"N", row.N},
                    {"Mxx", row.Mxx},
                    {"Myy", row.Myy},
                    {"verificado", c.verificado},
                    {"motivo", c.motivo.empty() ? nlohmann::json(nullptr) : nlohmann::json(c.motivo)},
                    {"utilizacao", OrNull(c.utilizacao)},
                    {"NR", OrNull(c.NR)},
                    {"MRxx", OrNull(c.MRxx)},
                    {"MRyy", OrNull(c.MRyy)},
                    {"Angulo", OrNull(c.Angulo)},
                    {"Eps1", OrNull(c.Eps1)},
                    {"Eps2", OrNull(c.Eps2)},
                    {"wk_max", OrNull(c.wk_max)},
                    {"ELS-F", OrNull(c.ELS_F)},
                    {"ELS-D", OrNull(c.ELS_D)}});
  }
  std::cout << nlohmann::json{{"combinacoes", rows}}.dump(2) << '\n';
}

int RunVerificar(Context& context, const VerificarOptions& options) {
  MainForm& form = context.form;
  ApplyDesignCheckOptions(form, options.check);
  const DesignCheckTabRun run = ButVerificarClick(context.model, form, {});
  if (!run.reported) return NotReported(run, form, form.LabelStatusVerif);

  if (options.json)
    PrintJson(form, run.checks);
  else
    PrintTable(form);
  std::cerr << "Nmax (kN) = " << form.EdtNmax << '\n'
            << "Nmin (kN) = " << form.EdtNmin << '\n'
            << form.LabelPiorUtilizacao << '\n';
  return run.all_pass() ? kExitOk : kExitCheckFailed;
}

}  // namespace

void AddVerificarCommand(CLI::App& app, Context& context) {
  auto options = std::make_shared<VerificarOptions>();
  CLI::App* command = app.add_subcommand(
      "verificar",
      "design check of a table of load combinations (CSV with the columns nome, tipo, N, Mxx,\n"
      "Myy; tipo ELU for design forces, ELS for service forces): for each ELU row the\n"
      "utilisation of the ultimate envelope and the resisting point, for each ELS row the\n"
      "service plane, the largest crack width against wk,lim and the ELS-F and ELS-D checks;\n"
      "prints one CSV row per combination (or JSON). Exit status 0 when every row passes, 3\n"
      "when at least one fails (the table is printed either way)");
  AddDesignCheckOptions(*command, options->check, true);
  command->add_flag("--json", options->json,
                    "print {\"combinacoes\": [...]} with one object per row instead");
  command->callback([&context, options] {
    context.action = [&context, options] { return RunVerificar(context, *options); };
  });
}

}  // namespace flexiscan::cli
