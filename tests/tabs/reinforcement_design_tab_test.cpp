// "Dimensionar": the list of bars that change, the click's refusals, and the designed areas
// written back into the bar table exactly as checked.
#include "tabs/reinforcement_design_tab.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include "model/prepara_secao.h"
#include "support.h"
#include "tabs/design_check_tab.h"
#include "tabs/status_texts.h"

namespace flexiscan {
namespace {

// Bar numbers start at 1 while the flags start at 0, so "5-8" sets flags 4 to 7. Blank text means
// that all bars may change, spaces are ignored, and a bar named twice is simply set once. A
// malformed list and a bar beyond the table get different messages.
TEST(ReinforcementDesignTab, ListOfBars) {
  struct Case {
    const char* text;
    std::vector<bool> changes;  // empty: refused
    const char* refusal;
  } cases[] = {
      {"", {true, true, true, true, true, true, true, true}, ""},
      {"  ", {true, true, true, true, true, true, true, true}, ""},
      {"1,2,5-8", {true, true, false, false, true, true, true, true}, ""},
      {" 3 - 4 , 3", {false, false, true, true, false, false, false, false}, ""},
      {"0", {}, kBarListInvalid},
      {"3-2", {}, kBarListInvalid},
      {"1,,2", {}, kBarListInvalid},
      {"1;2", {}, kBarListInvalid},
      {"-2", {}, kBarListInvalid},
      {"2-x", {}, kBarListInvalid},
      {"1,9", {}, "Barras: a barra 9 não existe (a tabela tem 8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string refusal;
    const std::optional<std::vector<bool>> changes = ParseBarList(c.text, 8, refusal);
    // Compared for accepted lists too, where the text must stay empty.
    EXPECT_EQ(refusal, c.refusal);
    if (c.changes.empty()) {
      // A refusal is an empty optional, not a list in which no bar changes.
      EXPECT_FALSE(changes);
    } else {
      EXPECT_EQ(changes, c.changes);
    }
  }
}

TEST(ReinforcementDesignTab, RefusesWhatCannotBeDesigned) {
  struct Case {
    const char* name;
    Combinations rows;
    const char* bars;
    bool passive;
    std::string label;
  } cases[] = {
      {"no combinations", {}, "", true, kNoCombinations},
      {"a bar that is not there",
       {{"a", CombinationType::ELU, 0, 1000, 0}},
       "5",
       true,
       "Barras: a barra 5 não existe (a tabela tem 4)"},
      {"no passive bars", {{"a", CombinationType::ELU, 0, 1000, 0}}, "", false, kNoPassiveBars},
  };
  // The start-up table has four bars, so 5 is the first number that does not exist. The last case
  // has a valid combination and a blank list, which leaves the switched-off bars as its only
  // reason for refusal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Program p;
    p.form.CheckBoxArmadPasiv = c.passive;
    CheckBoxArmadPasivChange(p.model, p.form);
    p.form.Combinacoes = c.rows;
    ReinforcementDesignForm form;
    form.EdtBarras = c.bars;
    const ReinforcementDesignTabRun run =
        ButDimensionarClick(p.model, p.form, p.form, form, p.form, {});
    EXPECT_TRUE(run.refused);
    EXPECT_FALSE(run.reported);
    EXPECT_EQ(form.LabelStatusDimensionar, c.label);
    EXPECT_TRUE(form.MemoDimensionamento.empty());
  }
}

// A stop asked for before the first design check ends the run with nothing on the form.
TEST(ReinforcementDesignTab, AStopLeavesNoDesign) {
  test::Program p;
  p.form.Combinacoes = {{"a", CombinationType::ELU, 100, 8000, 0}};
  ReinforcementDesignForm form;
  std::stop_source stop;
  // Requested before the click, so the outcome does not depend on timing.
  stop.request_stop();
  const ReinforcementDesignTabRun run =
      ButDimensionarClick(p.model, p.form, p.form, form, p.form, {}, stop.get_token());
  // A stop is a third outcome beside a report and a refusal: both flags stay false and the status
  // text tells it apart.
  EXPECT_FALSE(run.reported);
  EXPECT_FALSE(run.refused);
  EXPECT_EQ(form.LabelStatusDimensionar, kStatusCancelled);
  EXPECT_TRUE(form.MemoDimensionamento.empty());
}

// The areas written into the table read back as the very numbers the design checked, in
// either decimal separator; the bars kept keep their text.
TEST(ReinforcementDesignTab, DesignedAreasReadBackExactly) {
  for (char sep : {'.', ','}) {
    SCOPED_TRACE(sep);
    test::Program p;
    p.form.DecimalSeparator = sep;
    // The limit is typed with the same separator as the form under test.
    p.form.EdtWkLim = sep == ',' ? "0,3" : "0.3";
    p.form.Combinacoes = {{"a", CombinationType::ELU, 100, 8000, 0}};
    ReinforcementDesignForm form;
    // Bar 4 is left out, so its cell must still hold the text "1" at the end.
    form.EdtBarras = "1-3";
    const ReinforcementDesignTabRun run =
        ButDimensionarClick(p.model, p.form, p.form, form, p.form, {});
    ASSERT_TRUE(run.designed()) << form.LabelStatusDimensionar;
    EXPECT_EQ(form.LabelStatusDimensionar, "Status: Ocioso");
    ASSERT_EQ(run.design.bars.size(), 3u);
    WriteDesignedAreas(p.form, run.design);
    std::string label;
    // Reads the table's text back into the model, so the areas compared below come from the
    // written cells and not from what the design run left in AsPas.
    PreparaSecao(p.model, p.form, label);
    // The comparison is exact, with no tolerance: an area written with too few digits would fail.
    // Bar numbers start at 1, so bar 3 is found at AsPas[2].
    for (const DesignedBar& bar : run.design.bars)
      EXPECT_EQ(p.model.AsPas[static_cast<size_t>(bar.numero - 1)], bar.As);
    EXPECT_EQ(p.form.PlanArmPas.Cell(BarColumn::As, 4), "1");
  }
}

}  // namespace
}  // namespace flexiscan
