// The "Verificação" tab's click: refusals, the result cells and the summary line.
#include "tabs/design_check_tab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support.h"
#include "tabs/nbr_cracks.h"
#include "tabs/status_texts.h"

namespace flexiscan {
namespace {

TEST(DesignCheckTab, RefusesWhatCannotBeChecked) {
  struct Case {
    const char* name;
    Combinations rows;
    const char* wk_lim;
    std::string label;
  } cases[] = {
      {"no combinations", {}, "0.3", kNoCombinations},
      {"negative limit", {{"a", CombinationType::ELS, 0, 100, 0}}, "-0.1", kWkLimInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Program p;
    p.form.Combinacoes = c.rows;
    p.form.EdtWkLim = c.wk_lim;
    p.form.ResultadosVerificacao = {{"kept"}};
    const DesignCheckTabRun run = ButVerificarClick(p.model, p.form, p.form, p.form, {});
    EXPECT_TRUE(run.refused);
    EXPECT_FALSE(run.reported);
    EXPECT_EQ(p.form.LabelStatusVerif, c.label);
    EXPECT_EQ(p.form.ResultadosVerificacao, (std::vector<std::vector<std::string>>{{"kept"}}));
  }
}

TEST(DesignCheckTab, WritesTheResultCellsAndTheWorstUtilisation) {
  test::Program p;
  p.form.DecimalSeparator = ',';
  p.form.EdtWkLim = "10";
  p.form.Combinacoes = {{"leve", CombinationType::ELU, 0, 0, 0},
                        {"", CombinationType::ELU, 5000, 0, 0},
                        {"serviço", CombinationType::ELS, 0, 500, 0}};
  std::vector<std::string> repainted;
  std::vector<int> progress;
  // Each row is handed on as taken, in order, its result cells already on the form.
  std::vector<std::string> taken;
  const auto row_taken = [&](std::size_t done, const CombinationCheck& check) {
    ASSERT_EQ(p.form.ResultadosVerificacao.size(), done);
    taken.push_back(p.form.ResultadosVerificacao.back()[0] + (check.verificado ? "+" : "-"));
  };
  const DesignCheckTabRun run = ButVerificarClick(
      p.model, p.form, p.form, p.form,
      [&] {
        repainted.push_back(p.form.LabelStatusVerif);
        progress.push_back(p.form.ProgressBarVerif);
      },
      {}, row_taken);
  ASSERT_TRUE(run.reported);
  EXPECT_EQ(taken, (std::vector<std::string>{"sim+", "nao-", "sim+"}));
  EXPECT_FALSE(run.all_pass());
  EXPECT_EQ(repainted.front(), kStatusBusy);
  EXPECT_EQ(p.form.LabelStatusVerif, kStatusIdle);
  EXPECT_EQ(progress.back(), 100);
  ASSERT_EQ(p.form.ResultadosVerificacao.size(), 3u);
  EXPECT_EQ(p.form.ResultadosVerificacao[0],
            (std::vector<std::string>{"sim", "", "0", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(p.form.ResultadosVerificacao[1],
            (std::vector<std::string>{"nao", kNdOutsideLimits, "", "", "", "", "", "", "", "", "",
                                      ""}));
  const std::vector<std::string>& service = p.form.ResultadosVerificacao[2];
  EXPECT_EQ(service[0], "sim");
  EXPECT_EQ(service[6], "0");  // the plane's angle: the moment about x bends it horizontally
  EXPECT_NE(service[9].find(','), std::string::npos);  // wk_max in the locale's form
  EXPECT_EQ(service[10], "nao");                       // cracked: ELS-F fails, not required
  EXPECT_EQ(p.form.LabelPiorUtilizacao, "3 combinações, 1 não verificada; maior utilização η = 0 (leve)");
  EXPECT_EQ(p.form.EdtNmax, "1625,1429");
}

// With the NBR crack check on, the ELS rows carry wk_nbr and the limit of their class
// (Table 13.4, reinforced concrete: 0.3 mm for CAA II, 0.2 mm for CAA IV); ELU rows leave
// both empty, and the CSV of results gains the two columns.
TEST(DesignCheckTab, TheNbrCrackCheckAddsItsColumns) {
  const struct {
    ExposureClass caa;
    const char* wk_lim;
  } cases[] = {{ExposureClass::II, "0.3"}, {ExposureClass::IV, "0.2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wk_lim);
    test::Program p;
    p.form.EdtWkLim = "10";  // not used: the class gives the limit
    p.form.check_cracks_nbr_on = true;
    p.form.check_cracks_nbr.caa = c.caa;
    p.form.Combinacoes = {{"u", CombinationType::ELU, 0, 100, 0},
                          {"s", CombinationType::ELS, 0, 500, 0}};
    ASSERT_TRUE(ButVerificarClick(p.model, p.form, p.form, p.form, {}).reported);
    const auto& results = p.form.ResultadosVerificacao;
    const std::size_t wk_nbr = kCheckColumns.size() - kFirstResultColumn;
    ASSERT_EQ(results[1].size(), wk_nbr + 2);
    EXPECT_EQ(results[0][wk_nbr] + results[0][wk_nbr + 1], "");
    EXPECT_NE(results[1][wk_nbr], "");
    EXPECT_EQ(results[1][wk_nbr + 1], c.wk_lim);
    const std::string csv = CheckResultsCsv(p.form, p.form);
    const std::string header = csv.substr(0, csv.find('\n'));
    EXPECT_EQ(header.substr(header.rfind(",ELS-D")), ",ELS-D,wk_nbr,wk_lim");
    EXPECT_EQ(csv.substr(csv.rfind(',', csv.size() - 2)), std::string(",") + c.wk_lim + "\n");
  }
}

// The window's table of one check: a bar in tension with its widths against the limit, a
// compressed bar with its reason, a tendon named as such.
TEST(DesignCheckTab, NbrCrackTableRowsShowEachBar) {
  auto bar = [](int numero, double phi, double acr, double sigma) {
    NbrBarCrack b;
    b.numero = numero;
    b.phi = phi;
    b.Acr = acr;
    b.sigma = sigma;
    return b;
  };
  auto widths = [](NbrBarCrack b, double rho_r, double wk1, double wk2) {
    b.rho_r = rho_r;
    b.wk1 = wk1;
    b.wk2 = wk2;
    b.wk = std::min(wk1, wk2);
    return b;
  };
  NbrCrackCheck check;
  check.Eps1 = 0.5;
  check.wk_lim = 0.3;
  NbrBarCrack compressed = bar(2, 10, 50, 3);
  compressed.motivo = kBarCompressed;
  check.barras = {widths(bar(1, 10, 50, -20), 0.0157, 0.12, 0.35), compressed};
  check.cabos = {widths(bar(1, 12.7, 80, -10), 0.012, 0.4, 0.5)};
  using Row = std::vector<std::string>;
  EXPECT_EQ(NbrCrackTableRows(check, ','),
            (std::vector<Row>{
                {"1", "10", "-20", "50", "0,0157", "0,12", "0,35", "0,12", "0,3", "atende"},
                {"2", "10", "3", "50", "", "", "", "", "0,3", kBarCompressed},
                {"cabo 1", "12,7", "-10", "80", "0,012", "0,4", "0,5", "0,4", "0,3",
                 "não atende"}}));
  check.Eps1.reset();  // no stage-II plane: no rows
  EXPECT_TRUE(NbrCrackTableRows(check, '.').empty());
}

TEST(DesignCheckTab, CombinationCellsUseEightDigits) {
  EXPECT_EQ(CombinationCells({"C 1", CombinationType::ELS, 1234.56789, -1e-7, 0}, ','),
            (std::vector<std::string>{"C 1", "ELS", "1234,5679", "-1E-7", "0"}));
}

// Rows sort with their result cells and kept checks; rows without a value come last either way.
TEST(DesignCheckTab, RowsSortByAnyColumnWithTheirResults) {
  DesignCheckForm form;
  form.Combinacoes = {{"b", CombinationType::ELU, 10, 0, 0},
                      {"a", CombinationType::ELS, 30, 0, 0},
                      {"d", CombinationType::ELU, 20, 0, 0},
                      {"c", CombinationType::ELU, 40, 0, 0}};
  form.ResultadosVerificacao = {{"rb"}, {"ra"}, {}, {"rc"}};
  auto check = [](double eta) {
    CombinationCheck c;
    c.utilizacao = eta;
    return std::optional<CombinationCheck>(c);
  };
  KeptChecks kept = {check(0.9), CombinationCheck{}, std::nullopt, check(1.2)};
  auto names = [&form] {
    std::string order;
    for (const Combination& row : form.Combinacoes) order += row.nome;
    return order;
  };
  const struct {
    std::size_t column;
    bool descending;
    const char* order;
  } cases[] = {
      {7, false, "bcad"},  // η: a (ELS, no η) and d (no check) last, in their order
      {7, true, "cbad"},
      {0, false, "abcd"},
      {2, true, "cadb"},
      {1, false, "cdba"},  // ELU before ELS, equal tipos in their order
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    SortCombinations(form, kept, c.column, c.descending);
    EXPECT_EQ(names(), c.order);
    for (std::size_t i = 0; i < form.Combinacoes.size(); ++i) {
      const std::string& name = form.Combinacoes[i].nome;
      // Each row's result and check went with it.
      EXPECT_EQ(form.ResultadosVerificacao[i].empty(), name == "d") << name;
      if (!form.ResultadosVerificacao[i].empty()) {
        EXPECT_EQ(form.ResultadosVerificacao[i][0], "r" + name);
      }
      EXPECT_EQ(kept[i].has_value(), name != "d") << name;
      if (name == "b") {
        EXPECT_EQ(kept[i]->utilizacao, 0.9);
      }
    }
  }
}

}  // namespace
}  // namespace flexiscan
