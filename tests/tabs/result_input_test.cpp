// What a tab's result was computed from: every input it reads changes it, nothing else does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/result_input.h"
#include "tabs/result_tab.h"
#include "tabs/service_tab.h"
#include "tabs/strain_state.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan {
namespace {

// One edit to a fresh program and the full list of tabs it should affect. Tabs left out of the
// list are checked as well: their input must stay the same.
struct Change {
  const char* what;
  std::function<void(test::Program&)> apply;
  std::vector<ResultTab> changes;  // the tabs whose input it changes
};

constexpr ResultTab kAllTabs[] = {ResultTab::Ultimate,    ResultTab::MomentCurvature,
                                  ResultTab::Service,     ResultTab::StrainState,
                                  ResultTab::DesignCheck, ResultTab::Surface};
// Both the table of changes and the loops below go through this list, so a tab missing from
// kAllTabs would be tested by neither.
const std::vector<ResultTab> kEveryTab(std::begin(kAllTabs), std::end(kAllTabs));

TEST(ResultInput, ChangesWithWhatTheTabReadsAlone) {
  // The first rows touch what the tabs share, the section, its material and the decimal separator,
  // and so change every tab; fck is set in the model, which is why ResultInput takes the model as
  // well as the form. The later rows touch a field of one tab. The last row writes only outputs
  // and expects no change, so showing a result does not make it look out of date.
  const std::vector<Change> changes = {
      {"a bar's area", [](test::Program& p) { p.form.PlanArmPas.Cell(BarColumn::As, 2) = "10"; },
       kEveryTab},
      {"a vertex retyped as -10.0", [](test::Program& p) { p.form.PlanPolyg.Cell(PolygonColumn::X, 1) = "-10.0"; },
       kEveryTab},
      {"one row fewer", [](test::Program& p) { p.form.SpnEdtArmPas = 3; SpnEdtArmPasChange(p.form); },
       kEveryTab},
      {"the tendons switched on", [](test::Program& p) { p.form.CheckBoxArmadAtiv = true; },
       kEveryTab},
      {"fck", [](test::Program& p) { p.model.Fck = 35; }, kEveryTab},
      {"the decimal comma", [](test::Program& p) { p.form.DecimalSeparator = ','; }, kEveryTab},
      {"the ELU's Nd", [](test::Program& p) { p.form.EdtELUNd = "100"; }, {ResultTab::Ultimate}},
      {"the moment-curvature's N", [](test::Program& p) { p.form.EdtMomCurvNd = "100"; },
       {ResultTab::MomentCurvature}},
      {"the service Mxx", [](test::Program& p) { p.form.EdtELSMxx = "100"; }, {ResultTab::Service}},
      {"the typed plane", [](test::Program& p) { p.form.EdtProcEps1 = "1"; },
       {ResultTab::StrainState}},
      {"a combination", [](test::Program& p) { p.form.Combinacoes.push_back({"c", CombinationType::ELS, 1, 2, 3}); },
       {ResultTab::DesignCheck}},
      {"wk,lim", [](test::Program& p) { p.form.EdtWkLim = "0.2"; }, {ResultTab::DesignCheck}},
      {"the service tab's exposure class", [](test::Program& p) { p.form.service_cracks_nbr.caa = ExposureClass::IV; },
       {ResultTab::Service}},
      {"the design check's αe", [](test::Program& p) { p.form.check_cracks_nbr.EdtAlfaE = "10"; },
       {ResultTab::DesignCheck}},
      {"the design check judged by NBR", [](test::Program& p) { p.form.check_cracks_nbr_on = true; },
       {ResultTab::DesignCheck}},
      {"the levels", [](test::Program& p) { p.form.EdtNiveis = "21"; }, {ResultTab::Surface}},
      {"a memo or a status", [](test::Program& p) { p.form.MemoELU = {"x"}; p.form.EdtNmax = "1"; p.form.LabelStatusELU = "y"; },
       {}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Two fresh programs differ only by the change applied, and no edit carries over to the next
    // row.
    test::Program before, after;
    change.apply(after);
    for (ResultTab tab : kEveryTab) {
      const bool expected = std::find(change.changes.begin(), change.changes.end(), tab) !=
                            change.changes.end();
      // Tests both directions at once: an input the tab reads but ResultInput misses fails, and so
      // does one it includes without need.
      EXPECT_EQ(ResultInput(before.model, before.form, tab) != ResultInput(after.model, after.form, tab),
                expected)
          << static_cast<int>(tab);
    }
  }
}

// Joined without a separator, "1" and "23" give the same "123" as "12" and "3", and two different
// sections would pass for the same input.
TEST(ResultInput, CellsDoNotRunTogether) {
  test::Program a, b;
  a.form.PlanArmPas.Cell(BarColumn::X, 1) = "1";
  a.form.PlanArmPas.Cell(BarColumn::Y, 1) = "23";
  b.form.PlanArmPas.Cell(BarColumn::X, 1) = "12";
  b.form.PlanArmPas.Cell(BarColumn::Y, 1) = "3";
  EXPECT_NE(ResultInput(a.model, a.form, ResultTab::Ultimate),
            ResultInput(b.model, b.form, ResultTab::Ultimate));
}

// A result computed on the worker's copy comes back to the window's form without touching what
// was typed meanwhile: only the tab's own output, and the fields its run rewrites.
TEST(ResultInput, CopyResultsBringsTheTabsOutputAlone) {
  test::Program worker;
  worker.form.EdtELUNd = "100";
  worker.form.EdtMomCurvNd = "50";
  worker.form.EdtELSMxx = "500";
  worker.form.EdtProcEps1 = "-3";  // the more compressed fibre at the bottom: rewritten
  worker.form.EdtProcEps2 = "1";
  // All four tabs run on the one worker form, so it holds every output at the same time. Each run
  // must have reported, or the comparisons below would have no result to look at.
  ASSERT_TRUE(ButGoELU(worker.model, worker.form, worker.form, worker.form, {}).reported);
  ASSERT_TRUE(ButGoMomCurvClick(worker.model, worker.form, worker.form, worker.form, worker.form,
                                {}).reported);
  ASSERT_TRUE(ButCalc2Click(worker.model, worker.form, worker.form, {}).reported);
  ASSERT_TRUE(ButProcurarClick(worker.model, worker.form, worker.form, worker.form.LabelStatusELU,
                               {}).reported);
  // Confirms that the run exchanged the two typed strains, which is why the StrainState output
  // below includes an input field.
  ASSERT_EQ(worker.form.EdtProcEps1, "1");

  // For each tab, a sample of what its run writes, taken from the memo or result and, for some
  // tabs, from a field the run fills in or rewrites.
  const struct {
    ResultTab tab;
    std::function<std::string(const MainForm&)> output;
  } tabs[] = {
      {ResultTab::Ultimate, [](const MainForm& f) { return f.MemoELU.back() + f.EdtNmax; }},
      {ResultTab::MomentCurvature, [](const MainForm& f) { return f.MemoELS.back() + f.EdtNmin; }},
      {ResultTab::Service, [](const MainForm& f) { return f.MemoProcurar2.front(); }},
      {ResultTab::StrainState, [](const MainForm& f) { return f.EdtProcResult + f.EdtProcEps1; }},
  };
  for (const auto& t : tabs) {
    SCOPED_TRACE(static_cast<int>(t.tab));
    // A new form for each tab, so that what one copy brings cannot hide what another leaves out.
    test::Program screen;  // other values typed on every tab
    // Differs from the worker's 100, 50 and 500, so a copy that also carried another tab's typed
    // force or moment would show up as a changed input.
    screen.form.EdtELUNd = screen.form.EdtMomCurvNd = screen.form.EdtELSMxx = "7";
    std::vector<std::string> inputs;
    // Taken before the copy, as the reference for the loop at the end.
    for (ResultTab tab : kEveryTab) inputs.push_back(ResultInput(screen.model, screen.form, tab));
    CopyResults(t.tab, worker.form, screen.form);
    EXPECT_EQ(t.output(screen.form), t.output(worker.form));
    EXPECT_TRUE(screen.form.Serie1.empty());  // the chart is the window's to place
    for (size_t i = 0; i < kEveryTab.size(); ++i) {
      // The tab's own input may change, since its run can rewrite its fields, as StrainState does
      // with EdtProcEps1.
      if (kEveryTab[i] == t.tab) continue;
      EXPECT_EQ(ResultInput(screen.model, screen.form, kEveryTab[i]), inputs[i]) << i;
    }
  }
}

}  // namespace
}  // namespace flexiscan
