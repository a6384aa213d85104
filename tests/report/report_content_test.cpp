// The content of the calculation report: what is printed for a given run, without Qt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "analysis/ultimate_strain_limits.h"
#include "report/report_content.h"
#include "support.h"
#include "tabs/design_check_tab.h"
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

  // The envelope: one row per point, the points' angle first, the chart with its point, the
  // design point's verdict.
  const Section& ultimate = *report.Find(kUltimateTitle);
  const std::vector<const Table*> envelope = BlocksOf<Table>(ultimate);
  ASSERT_EQ(envelope.size(), 1u);
  EXPECT_EQ(envelope[0]->rows.size(), run.points.size());
  EXPECT_EQ(envelope[0]->header.front(), "α (°)");
  EXPECT_EQ(envelope[0]->rows.front().front(), "0");
  ASSERT_EQ(BlocksOf<Figure>(ultimate).size(), 1u);
  const std::string& chart = BlocksOf<Figure>(ultimate)[0]->svg;
  EXPECT_NE(chart.find(">Md,xx (kN.cm)</text>"), std::string::npos);
  EXPECT_NE(chart.find(">Ponto de cálculo</text>"), std::string::npos);
  EXPECT_NE(chart.find("class=\"point\""), std::string::npos);
  EXPECT_NE(AllText(ultimate).find("Ponto de cálculo: η = "), std::string::npos);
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
