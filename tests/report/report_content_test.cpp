// The content of the calculation report: what is printed for a given run, without Qt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "analysis/ultimate_strain_limits.h"
#include "io/sha256.h"
#include "model/number_text.h"
#include "report/report_content.h"
#include "support.h"
#include "tabs/design_check_tab.h"
#include "tabs/reinforcement_design_tab.h"
#include "tabs/service_tab.h"
#include "tabs/strain_state.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::report {
namespace {

template <typename T>
std::vector<const T*> BlocksOf(const Section& section) {
  std::vector<const T*> found;
  for (const Block& block : section.blocks)
    if (const T* b = std::get_if<T>(&block)) found.push_back(b);
  return found;
}

std::string AllText(const Section& section) {
  std::string text;
  for (const Paragraph* p : BlocksOf<Paragraph>(section))
    for (const std::string& line : p->lines) text += line + "\n";
  return text;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string G5(double v) { return FormatGeneral(v, 5, '.'); }

// A crack width as the report prints it, to the thousandth of a millimetre.
std::string Thousandths(double wk) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", wk);
  return text;
}

struct LShapeRun : ::testing::Test {
  test::Program p;
  ReportContent report = NewReport({.project_file = "/tmp/obras/pilar-L.txt",
                                    .title = "Pilar P1",
                                    .author = "Eng. A",
                                    .date = "01/02/2025"});
  void SetUp() override {
    test::SetLShape(p.form);
    AddMaterials(report, p.model, p.form);
    AddSection(report, p.model, p.form);
  }
};

TEST_F(LShapeRun, SectionsFollowTheAnalysesRun) {
  EXPECT_EQ(report.project_name, "pilar-L.txt");
  EXPECT_EQ(report.program, std::string("Flexiscan ") + ProgramVersion());

  p.form.EdtELUNd = "300";
  const UltimateTabRun run = ButGoELU(p.model, p.form, p.form, p.form, {});
  ASSERT_TRUE(run.reported);
  // The report reads the run's record: the memo's wording does not matter.
  p.form.MemoELU.assign(p.form.MemoELU.size(), "texto reescrito");
  AddUltimate(report, p.form, run);

  std::vector<std::string> titles;
  for (const Section& s : report.sections) titles.push_back(s.title);
  EXPECT_EQ(titles, (std::vector<std::string>{kMaterialsTitle, kSectionTitle, kUltimateTitle}));
  EXPECT_EQ(report.Find(kMomentCurvatureTitle), nullptr);
  EXPECT_EQ(report.Find(kDesignCheckTitle), nullptr);

  // The section: six vertices, four bars, no tendon table; the L's area and centroid by hand:
  // 40 × 15 + 15 × 25 = 975 cm², x = y = (600 × 20 + 375 × 7.5) / 975 = 15.192 cm.
  const Section& section = *report.Find(kSectionTitle);
  const std::vector<const Table*> tables = BlocksOf<Table>(section);
  ASSERT_EQ(tables.size(), 3u);  // polygon, bars, properties
  EXPECT_EQ(tables[0]->rows.size(), 6u);
  EXPECT_EQ(tables[1]->rows.size(), 4u);
  const std::vector<std::vector<std::string>> expected = {
      {"Área", "975", "cm²"}, {"xcg", "15.192", "cm"}, {"ycg", "15.192", "cm"},
      {"As total", "4", "cm²"}};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(tables[2]->rows[i], expected[i]);
  ASSERT_EQ(BlocksOf<Figure>(section).size(), 1u);
  EXPECT_NE(BlocksOf<Figure>(section)[0]->svg.find("<svg"), std::string::npos);

  // The envelope: one row per 10° (the 121 angles of Alfa 3 from 0 to 360 give 37), the
  // points' angle first, the chart with its point, the design point's verdict.
  const Section& ultimate = *report.Find(kUltimateTitle);
  const std::vector<const Table*> envelope = BlocksOf<Table>(ultimate);
  ASSERT_EQ(envelope.size(), 1u);
  ASSERT_EQ(run.points.size(), 121u);
  EXPECT_EQ(envelope[0]->rows.size(), 37u);
  EXPECT_EQ(envelope[0]->header.front(), "α (°)");
  EXPECT_EQ(envelope[0]->rows.front().front(), "0");
  ASSERT_EQ(BlocksOf<Figure>(ultimate).size(), 1u);
  const std::string& chart = BlocksOf<Figure>(ultimate)[0]->svg;
  EXPECT_NE(chart.find(">Md,xx (kN.cm)</text>"), std::string::npos);
  EXPECT_NE(chart.find(">Ponto de cálculo</text>"), std::string::npos);
  EXPECT_NE(chart.find("class=\"point\""), std::string::npos);
  EXPECT_NE(AllText(ultimate).find("Ponto de cálculo: η = "), std::string::npos);
}

// A fine sweep keeps its report short: the table shows the first angle of every 10°, 0 to 360,
// so 37 rows whatever the step; every angle on request.
TEST_F(LShapeRun, TheEnvelopeTableShowsOneAnglePerTenDegreesUnlessAskedForAll) {
  UltimateTabRun run;
  run.reported = true;
  for (int i = 0; i <= 3600; ++i) run.points.push_back({.Angulo = 0.1 * i});  // Alfa 0.1
  for (const bool every_angle : {false, true}) {
    ReportContent content = NewReport({});
    AddUltimate(content, p.form, run, every_angle);
    const std::vector<const Table*> tables = BlocksOf<Table>(*content.Find(kUltimateTitle));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->rows.size(), every_angle ? 3601u : 37u);
    if (!every_angle) {
      for (size_t row = 0; row < 37; ++row) EXPECT_EQ(tables[0]->rows[row][0], G5(10.0 * row));
      EXPECT_NE(tables[0]->caption.find("3601"), std::string::npos);
    }
  }
}

TEST_F(LShapeRun, ARefusedAnalysisPrintsItsMessageAlone) {
  p.form.EdtELUNd = "1000000";  // far beyond what the L can carry
  const UltimateTabRun run = ButGoELU(p.model, p.form, p.form, p.form, {});
  ASSERT_TRUE(run.refused);
  AddUltimate(report, p.form, run);
  const Section& ultimate = *report.Find(kUltimateTitle);
  EXPECT_TRUE(BlocksOf<Figure>(ultimate).empty());
  EXPECT_TRUE(BlocksOf<Table>(ultimate).empty());
  EXPECT_NE(AllText(ultimate).find(p.form.LabelStatusELU), std::string::npos);
  EXPECT_FALSE(p.form.LabelStatusELU.empty());
}

TEST_F(LShapeRun, DesignCheckSummaryCountsTheFailingRowsAndTheWorst) {
  // A small moment passes, ten times the section's capacity fails; the third row is left
  // without a result, as a row changed since the run is in the window.
  p.form.Combinacoes = {{"leve", CombinationType::ELU, 0, 100, 0},
                        {"pesada", CombinationType::ELU, 0, 200000, 0},
                        {"nova", CombinationType::ELU, 0, 50, 0}};
  const DesignCheckTabRun run = ButVerificarClick(p.model, p.form, p.form, p.form, {});
  ASSERT_TRUE(run.reported);
  std::vector<std::optional<CombinationCheck>> checks(run.checks.begin(), run.checks.end());
  checks[2].reset();

  const DesignCheckSummary summary = SummariseDesignCheck(p.form.Combinacoes, checks);
  EXPECT_EQ(summary.rows, 3u);
  EXPECT_EQ(summary.checked, 2u);
  EXPECT_EQ(summary.failing, 1u);
  ASSERT_TRUE(summary.worst_utilisation);
  EXPECT_EQ(summary.worst_row, 1u);
  EXPECT_GT(*summary.worst_utilisation, 1.0);

  AddDesignCheck(report, p.form, checks, run);
  const Section& check = *report.Find(kDesignCheckTitle);
  EXPECT_NE(AllText(check).find("não atendidas: 1"), std::string::npos);
  EXPECT_NE(AllText(check).find("na linha 2 (pesada)"), std::string::npos);
  const std::vector<const Table*> tables = BlocksOf<Table>(check);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]->highlighted, (std::vector<bool>{false, true, false}));
  // The row without a result has its forces and nothing else.
  const std::vector<std::string>& fresh = tables[0]->rows[2];
  EXPECT_EQ(fresh[1], "nova");
  for (size_t c = 6; c < fresh.size(); ++c) EXPECT_EQ(fresh[c], "") << c;
}

// Every text of a report, paragraphs and table cells, for what must never be printed.
std::string EveryText(const ReportContent& report) {
  std::string text;
  for (const Section& section : report.sections) {
    text += AllText(section);
    for (const Table* table : BlocksOf<Table>(section))
      for (const auto& row : table->rows)
        for (const std::string& cell : row) text += cell + "\n";
  }
  return text;
}

// The method states the laws with the project's values, worked out here by hand from the
// start-up materials (fck 30, γc 1.4, fyk 500, γs 1.15, Es 210 GPa), with their NBR 6118 items.
TEST_F(LShapeRun, TheMethodStatesTheLawsWithTheProjectsValues) {
  AddMethod(report, p.model, p.form);
  const std::string text = AllText(*report.Find(kMethodTitle));
  const std::vector<std::string> expected = {
      "diagrama parábola-retângulo (NBR 6118, 8.2.10.1)",
      "fcd = fck/γc = 30/1.4 = " + G5(30 / 1.4) + " MPa;  σcd = 0.85 fcd = " +
          G5(0.85 * 30 / 1.4) + " MPa",
      "εc2 = 2 ‰;  εcu = 3.5 ‰;  n = 2",
      "(NBR 6118, 8.3.6)",
      "fyd = fyk/γs = 500/1.15 = " + G5(500 / 1.15) + " MPa;  Es = 210 GPa;  εyd = fyd/Es = " +
          G5(500 / 1.15 / 210000 * 1000) + " ‰",
      "εsu = 10 ‰, na barra passiva mais tracionada",
      "fctm = 0.3 fck^(2/3) = " + G5(0.3 * std::cbrt(30.0 * 30.0)) + " MPa (NBR 6118, 8.2.5",
      "(NBR 6118, 17.3.3.2",
      "menor deformação da seção ≥ −0.15 ‰",
      "em passos de 3°",
      "esbeltez e efeitos de segunda ordem",
  };
  for (const std::string& line : expected) EXPECT_NE(text.find(line), std::string::npos) << line;
  // The tendons' law only where the section has tendons.
  EXPECT_EQ(text.find("8.4.5"), std::string::npos);
  p.form.CheckBoxArmadAtiv = true;
  ReportContent with_tendons = NewReport({});
  AddMethod(with_tendons, p.model, p.form);
  EXPECT_NE(AllText(*with_tendons.Find(kMethodTitle)).find("diagrama bilinear (NBR 6118, 8.4.5)"),
            std::string::npos);
}

// Below 1e-9 of its scale a result is rounding noise and prints as 0: the L's limits are about
// a thousand kN and its size 40 cm, so 1e-7 kN and 1.8e-8 kN.cm are noise, 1e-3 kN.cm is not.
TEST_F(LShapeRun, NoiseBelowItsScalePrintsAsZero) {
  ReportContent content = NewReport({});
  AddSectionWithUltimateLimits(content, p.model, p.form);
  EXPECT_GT(content.scales.force, 1000);
  EXPECT_EQ(content.scales.length, 40);
  UltimateTabRun run;
  run.reported = true;
  run.points = {{.Angulo = 0, .Eps1 = 3.5, .Eps2 = -1e-12, .Forca = -1.29104e-7, .Mxx = 2e4,
                 .Myy = 1.7641e-8},
                {.Angulo = 10, .Eps1 = 3.5, .Eps2 = -5, .Forca = 300, .Mxx = 2e4, .Myy = 1e-3}};
  AddUltimate(content, p.form, run);
  const Table& table = *BlocksOf<Table>(*content.Find(kUltimateTitle)).at(0);
  EXPECT_EQ(table.rows[0][2], "0");
  EXPECT_EQ(table.rows[0][4], "0");
  EXPECT_EQ(table.rows[0][6], "0");
  EXPECT_EQ(table.rows[1][6], "0.001");
}

// The checker's summary comes first, on a page of its own, with each analysis's governing
// result and the overall verdict; no window text is printed; the inputs close the report.
TEST_F(LShapeRun, TheSummaryComesFirstAndTheInputsLast) {
  ReportContent content = NewReport({.project_file = "/obras/pilar L.flexiscan",
                                     .project_bytes = "Arquivo salvo do Flexiscan\r\n1\r\n"});
  AddMaterials(content, p.model, p.form);
  AddMethod(content, p.model, p.form);
  AddSectionWithUltimateLimits(content, p.model, p.form);
  p.form.EdtELUNd = "300";
  p.form.EdtELUMxx = "1000";
  AddUltimate(content, p.form, ButGoELU(p.model, p.form, p.form, p.form, {}));
  p.form.Combinacoes = {{"leve", CombinationType::ELU, 0, 100, 0},
                        {"pesada", CombinationType::ELU, 0, 200000, 0}};
  const DesignCheckTabRun check = ButVerificarClick(p.model, p.form, p.form, p.form, {});
  AddDesignCheck(content, p.form, KeptChecks(check.checks.begin(), check.checks.end()), check);
  FinishReport(content, p.model, p.form);

  EXPECT_EQ(content.project_sha256, Sha256Hex("Arquivo salvo do Flexiscan\r\n1\r\n"));
  const Section& summary = content.sections.front();
  EXPECT_EQ(summary.title, kSummaryTitle);
  EXPECT_TRUE(summary.page_break_after);
  const Table& findings = *BlocksOf<Table>(summary).at(1);  // after the section's limits
  ASSERT_EQ(findings.rows.size(), 2u);
  EXPECT_EQ(findings.rows[0][0], "ELU");
  EXPECT_EQ(findings.rows[0][2], "atende");  // 1000 kN.cm is well inside the L's envelope
  EXPECT_EQ(findings.rows[1][2], "NÃO ATENDE");
  EXPECT_EQ(findings.highlighted, (std::vector<bool>{false, true}));
  const std::string text = AllText(summary);
  EXPECT_NE(text.find("Conclusão: NÃO ATENDE"), std::string::npos);
  // The commands name the project as its file is called, quoted for the shell; a long one is
  // continued on the next line as the shell reads it.
  ASSERT_EQ(content.commands.size(), 2u);
  EXPECT_EQ(content.commands[0],
            "flexiscan-cli --project 'pilar L.flexiscan' elu --nd 300 --mxx 1000 --myy 0");
  EXPECT_EQ(content.commands[1],
            "flexiscan-cli --project 'pilar L.flexiscan' verificar --combinacoes combinacoes.csv "
            "--modo n-constante --wk-lim 0.3");
  EXPECT_NE(text.find(content.commands[0] + "\n"), std::string::npos);
  std::string joined = text;
  for (size_t at; (at = joined.find(" \\\n    ")) != std::string::npos;) joined.replace(at, 7, " ");
  EXPECT_NE(joined.find(content.commands[1] + "\n"), std::string::npos) << text;

  const std::string everything = EveryText(content);
  for (const char* window_text : {"Status:", "barra de status"})
    EXPECT_EQ(everything.find(window_text), std::string::npos) << window_text;

  const Section& appendix = content.sections.back();
  EXPECT_EQ(appendix.title, kAppendixTitle);
  const std::string inputs = AllText(appendix);
  EXPECT_NE(inputs.find("Arquivo salvo do Flexiscan\n1\n"), std::string::npos);
  EXPECT_NE(inputs.find("nome,tipo,N,Mxx,Myy\nleve,ELU,0,100,0\npesada,ELU,0,200000,0\n"),
            std::string::npos);
}

// A polygon too long to print is summarised by its size, with the digest naming the file.
TEST_F(LShapeRun, ALongPolygonIsSummarisedInTheAppendix) {
  const int n = kLargestPrintedPolygon + 4;  // a multiple of 4: vertices at x = ±10
  std::vector<std::vector<std::string>> circle;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    circle.push_back({FormatGeneral(10 * std::cos(a), 17), FormatGeneral(10 * std::sin(a), 17)});
  }
  test::SetPolygon(p.form, circle);
  ReportContent content = NewReport({.project_bytes = std::string(1000, 'x')});
  FinishReport(content, p.model, p.form);
  const std::string inputs = AllText(content.sections.back());
  EXPECT_NE(inputs.find("o polígono tem " + std::to_string(n) + " vértices, na caixa x de -10 a 10 cm"),
            std::string::npos)
      << inputs;
  // A regular n-gon of radius 10: n/2 r² sin(2π/n).
  EXPECT_NE(inputs.find("Área = " + G5(n / 2.0 * 100 * std::sin(2 * std::numbers::pi / n))),
            std::string::npos);
  EXPECT_EQ(inputs.find("xxxx"), std::string::npos);
  EXPECT_NE(inputs.find(Sha256Hex(std::string(1000, 'x'))), std::string::npos);
}

// A light table on the L-shaped column asks for less than NBR 6118's least steel: the design is
// raised to As,min = max(0.15 Nd/fyd, 0.004 Ac) = 0.004 × 975 = 3.9 cm² (0.15 × 100/43.478 =
// 0.345 is less), k = 3.9/4 over the four bars of 1 cm², and the report says so.
TEST_F(LShapeRun, TheDesignPrintsTheBarsAndTheLimitsItMeets) {
  p.form.Combinacoes = {{"leve", CombinationType::ELU, 100, 100, 0}};
  AxialLimitsForm limits;
  const ReinforcementDesignTabRun run =
      ButDimensionarClick(p.model, p.form, p.form, p.form, limits, {});
  ASSERT_TRUE(run.designed()) << p.form.LabelStatusDimensionar;
  AddReinforcementDesign(report, p.form, run);
  const Section& design = *report.Find(kReinforcementDesignTitle);
  EXPECT_NE(AllText(design).find("k elevado ao mínimo"), std::string::npos);
  const std::vector<const Table*> tables = BlocksOf<Table>(design);
  ASSERT_EQ(tables.size(), 2u);
  ASSERT_EQ(tables[0]->rows.size(), 4u);
  for (const auto& bar : tables[0]->rows) EXPECT_NEAR(std::stod(bar[3]), 3.9 / 4, 1e-4);
  const auto least = std::find_if(tables[1]->rows.begin(), tables[1]->rows.end(),
                                  [](const auto& row) { return row[0] == "As,min"; });
  ASSERT_NE(least, tables[1]->rows.end());
  EXPECT_EQ(least->back(), "atende");
}

// The design check judged on the NBR crack check prints the class's limit (the tab's when it
// overrides it) and the columns wk,NBR and wk,lim.
TEST_F(LShapeRun, DesignCheckOnTheNbrCracksPrintsTheLimitItJudgesBy) {
  p.form.Combinacoes = {{"elu", CombinationType::ELU, 0, 100, 0},
                        {"els", CombinationType::ELS, 0, 500, 0}};
  struct Case {
    bool nbr, overrides;
    ExposureClass caa;
    const char* limit;  // mm, as printed
    const char* source;
  } cases[] = {{false, false, ExposureClass::IV, "0.3", ""},
               {true, false, ExposureClass::IV, "0.2", " (NBR 6118, Tabela 13.4)"},
               {true, false, ExposureClass::I, "0.4", " (NBR 6118, Tabela 13.4)"},
               {true, true, ExposureClass::IV, "0.3", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.limit) + c.source);
    p.form.check_cracks_nbr_on = c.nbr;
    p.form.wk_lim_overrides_class = c.overrides;
    p.form.check_cracks_nbr.caa = c.caa;
    const DesignCheckTabRun run = ButVerificarClick(p.model, p.form, p.form, p.form, {});
    ASSERT_TRUE(run.reported);
    ReportContent content = NewReport({});
    const std::vector<std::optional<CombinationCheck>> checks(run.checks.begin(),
                                                              run.checks.end());
    AddDesignCheck(content, p.form, checks, run);
    const Section& check = *content.Find(kDesignCheckTitle);
    const std::string settings = BlocksOf<Paragraph>(check)[0]->lines[0];
    EXPECT_NE(settings.find(std::string("wk,lim = ") + c.limit + " mm" + c.source),
              std::string::npos) << settings;
    const Table& table = *BlocksOf<Table>(check)[0];
    const auto epsilon2 = std::find(table.header.begin(), table.header.end(), "ε2");
    ASSERT_NE(epsilon2, table.header.end());
    const size_t at = static_cast<size_t>(epsilon2 - table.header.begin()) + 1;
    ASSERT_EQ(table.numeric.size(), table.header.size());
    if (!c.nbr) {
      EXPECT_EQ(table.header.size(), 18u);
      EXPECT_EQ(table.header[at], "wk,max");
      continue;
    }
    // The width judged and its limit instead of the service report's wk,max.
    ASSERT_EQ(table.header.size(), 19u);
    EXPECT_EQ(std::count(table.header.begin(), table.header.end(), "wk,max"), 0);
    EXPECT_EQ(table.header[at], "wk,NBR");
    EXPECT_EQ(table.header[at + 1], "wk,lim");
    EXPECT_EQ(table.rows[0][at + 1], "");  // an ELU row has no crack width
    EXPECT_EQ(table.rows[1][at], Thousandths(*run.checks[1].wk_nbr));
    EXPECT_EQ(table.rows[1][at + 1], Thousandths(std::stod(c.limit)));
  }
}

// The start-up section (20 × 40, four bars of 1 cm² at (±7, ±17), fck 30) under 2500 kN.cm,
// which opens its bottom bars by a width between the limits of CAA IV and III; its NBR crack
// check in the service tab's record.
constexpr double kServiceMoment = 2500;  // kN.cm
struct NbrCracksRun {
  test::Program p;
  ServiceTabRun run;
  explicit NbrCracksRun(ExposureClass caa) {
    p.form.EdtELSNd = "0";
    p.form.EdtELSMxx = FormatGeneral(kServiceMoment, 15, '.');
    p.form.service_cracks_nbr.caa = caa;
    run = ButCalc2Click(p.model, p.form, p.form, {});
  }
  Section Service(bool with_nbr_cracks) const {
    ReportContent content = NewReport({});
    AddService(content, p.model, p.form, run, with_nbr_cracks);
    return *content.Find(kServiceTitle);
  }
};

TEST(ReportService, TheNbrCrackBlockFollowsTheServiceCheckWhenAskedFor) {
  const NbrCracksRun c(ExposureClass::II);
  ASSERT_TRUE(c.run.reported);
  const Section plain = c.Service(false), with = c.Service(true);
  EXPECT_EQ(AllText(plain).find(kNbrCracksHeading), std::string::npos);
  ASSERT_EQ(BlocksOf<Table>(plain).size(), 3u);  // the plane, the bars, ELS-F and ELS-D
  ASSERT_EQ(AllText(with).rfind(AllText(plain), 0), 0u);  // what was there stays first
  EXPECT_NE(AllText(with).find(kNbrCracksHeading), std::string::npos);
  EXPECT_NE(AllText(with).find("wk,1 = φ/(12.5 η1) · σs/Es · 3 σs/fctm"), std::string::npos);

  // One row per bar: φ of a round bar of 1 cm² (20/√π mm); the bottom two split the width at
  // x = 0 and reach 7.5 φ above their axis, Acr = 10 × (3 + 0.75 φ) cm²; the top two compressed.
  const double phi = 20 / std::sqrt(std::numbers::pi), Acr = 10 * (3 + 0.75 * phi);
  const std::vector<NbrBarCrack>& bars = c.run.cracks_nbr.barras;
  ASSERT_EQ(bars.size(), 4u);
  const Table& table = *BlocksOf<Table>(with).at(3);
  ASSERT_EQ(table.rows.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string>& row = table.rows[i];
    EXPECT_EQ(row[0], "barra " + std::to_string(i + 1));
    EXPECT_EQ(row[1], G5(phi));
    EXPECT_EQ(row[2], G5(10 * *bars[i].sigma));  // MPa
    const bool tension = i < 2;
    if (tension) {
      EXPECT_EQ(row[3], G5(Acr));
    }
    EXPECT_EQ(row[7], tension ? Thousandths(*bars[i].wk) : "");
    EXPECT_EQ(row[8], tension ? (*bars[i].wk <= 0.3 ? "atende" : "NÃO ATENDE") : "comprimida");
  }
  // Mr = α fctk,inf b h²/6 with α = 1.5 and fctk,inf = 0.7 · 0.3 · 30^(2/3) MPa.
  const double Mr = 1.5 * 0.7 * 0.3 * std::cbrt(30.0 * 30.0) / 10 * 20 * 40 * 40 / 6;
  EXPECT_NE(AllText(with).find("Mr (kN.cm) = " + G5(Mr) + "; α = 1.5; M/Mr = " + G5(kServiceMoment / Mr)),
            std::string::npos);

  // The section with one shaded region per bar.
  const std::vector<const Figure*> figures = BlocksOf<Figure>(with);
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(Count(figures[0]->svg, "crack-area"), 0u);
  EXPECT_EQ(Count(figures[1]->svg, "<polygon class=\"crack-area\""), 4u);
}

// The verdict is the class's limit of Table 13.4 against the largest width, row by row.
TEST(ReportService, TheNbrLimitIsTheClasss) {
  const struct {
    ExposureClass caa;
    double limit;
  } cases[] = {{ExposureClass::I, 0.4}, {ExposureClass::III, 0.3}, {ExposureClass::IV, 0.2}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.limit);
    const NbrCracksRun c(k.caa);
    const Section with = c.Service(true);
    const NbrCrackCheck& check = c.run.cracks_nbr;
    ASSERT_TRUE(check.wk_max);
    EXPECT_TRUE(*check.wk_max > 0.2 && *check.wk_max < 0.3) << *check.wk_max;
    const std::string text = AllText(with);
    EXPECT_NE(text.find(std::string("CAA ") + ExposureClassText(k.caa) + "; concreto armado"),
              std::string::npos);
    EXPECT_NE(text.find("wk,lim (mm) = " + G5(k.limit)), std::string::npos);
    EXPECT_NE(text.find(*check.wk_max <= k.limit ? "\nATENDE\n" : "\nNÃO ATENDE\n"),
              std::string::npos);
    const Table& table = *BlocksOf<Table>(with).at(3);
    for (size_t i = 0; i < check.barras.size(); ++i)
      EXPECT_EQ(table.highlighted[i], check.barras[i].wk && *check.barras[i].wk > k.limit);
  }
}

// A service plane beyond the ultimate strains, and the forces of such a plane, say so in bold.
TEST(ReportService, PlanesBeyondTheUltimateLimitsAreSaidInBold) {
  test::Program p;
  p.form.EdtELSNd = "0";
  p.form.EdtELSMxx = "3100";  // past the start-up section's capacity of about 3 070 kN.cm
  const ServiceTabRun service = ButCalc2Click(p.model, p.form, p.form, {});
  p.form.EdtProcEps1 = p.form.EdtProcEps2 = "-20";
  const StrainStateRun strains =
      ButProcurarClick(p.model, p.form, p.form, p.form.LabelStatusELU, {});
  ASSERT_TRUE(service.reported && service.alem_do_elu && strains.alem_do_elu);
  ReportContent report = NewReport({});
  AddService(report, p.model, p.form, service);
  AddStrainState(report, p.model, p.form, strains);
  for (const char* title : {kServiceTitle, kStrainStateTitle}) {
    SCOPED_TRACE(title);
    const std::vector<const Paragraph*> paragraphs = BlocksOf<Paragraph>(*report.Find(title));
    const auto said = std::count_if(paragraphs.begin(), paragraphs.end(), [](const Paragraph* b) {
      return b->bold && b->lines == std::vector<std::string>{kBeyondUltimateLimits};
    });
    EXPECT_EQ(said, 1);
  }
}

}  // namespace
}  // namespace flexiscan::report
