/*
 * Checks how PreparaSecao turns the form's tables into the section held by the model. It first
 * looks for empty cells in the enabled tables, then converts the texts, and it refuses outlines
 * that cross themselves or enclose no area. Accepted input leaves a closed, counter-clockwise
 * polygon, its area and centroid, and copies of the points relative to that centroid. Refusals
 * come back through DadosCompletos and the label, whereas a cell that is not a number throws. The
 * check boxes act through their handlers, which therefore run before PreparaSecao.
 */
#include "model/prepara_secao.h"

#include <gtest/gtest.h>

#include "model/number_text.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::Program;

TEST(PreparaSecao, ReadsTheStartUpSection) {
  Program p;
  // A label with known text shows that a successful run writes nothing to it.
  std::string label = "untouched";
  PreparaSecao(p.model, p.form, label);
  const SectionModel& m = p.model;
  EXPECT_TRUE(m.DadosCompletos);
  EXPECT_EQ(label, "untouched");
  EXPECT_EQ(m.Area, 800);
  EXPECT_EQ(m.Xcg, 0);
  EXPECT_EQ(m.Ycg, 0);
  // Four typed vertices give five points, because the first one, (-10, -20), is repeated at the
  // end to close the outline.
  ASSERT_EQ(m.Polyg.size(), 5u);
  EXPECT_EQ(m.Polyg[4].index, 4);
  EXPECT_EQ(m.Polyg[4].x, -10);
  EXPECT_EQ(m.Polyg[4].y, -20);
  EXPECT_EQ(m.PolygCG.size(), 5u);
  EXPECT_EQ(m.ArmPasCG.size(), 4u);
  EXPECT_EQ(m.AsPas, std::vector<double>(4, 1.0));
  EXPECT_EQ(m.DistArmPas.size(), 4u);
  EXPECT_TRUE(m.ArmAtiv.empty());  // tendons disabled
}

TEST(PreparaSecao, MovesEverythingToTheCentroid) {
  Program p;
  // The triangle has area 6·3/2 = 9 and its centroid at (2, 1), so the vertex at the origin moves
  // to (-2, -1) and the bar at (1, 1) to (-1, 0).
  test::SetPolygon(p.form, {{"0", "0"}, {"6", "0"}, {"0", "3"}});
  test::SetPassiveBars(p.form, {{"1", "1", "2"}});
  p.form.CheckBoxArmadAtiv = true;
  CheckBoxArmadAtivChange(p.model, p.form);
  p.form.PlanArmAtiv.Cell(TendonColumn::EpsP, 1) = "5";
  std::string label;
  PreparaSecao(p.model, p.form, label);
  const SectionModel& m = p.model;
  EXPECT_EQ(m.Area, 9);
  EXPECT_DOUBLE_EQ(m.PolygCG[0].x, -2);
  EXPECT_DOUBLE_EQ(m.PolygCG[0].y, -1);
  EXPECT_DOUBLE_EQ(m.ArmPasCG[0].x, -1);
  EXPECT_DOUBLE_EQ(m.ArmPasCG[0].y, 0);
  // The typed prestrain changes sign on the way in: "5" is stored as -5.
  EXPECT_EQ(m.EpsPAtiv, (std::vector<double>{-5, -5}));
  EXPECT_EQ(m.PhiAtiv, (std::vector<double>{0, 0}));
  EXPECT_DOUBLE_EQ(m.ArmAtivCG[1].x, 5);
  EXPECT_DOUBLE_EQ(m.ArmAtivCG[1].y, -18);
}

// An empty cell in one table does not stop the check of the next, so with several incomplete
// tables the last message stays in the label. A disabled table is passed over.
TEST(PreparaSecao, ReportsTheLastIncompleteTable) {
  struct Case {
    const char* name;
    bool empty_polygon, empty_passive, empty_active, passive_on;
    const char* message;
  } cases[] = {
      {"polygon", true, false, false, true, kPolygonIncomplete},
      {"passive", false, true, false, true, kPassiveIncomplete},
      {"polygon then passive", true, true, false, true, kPassiveIncomplete},
      {"all three", true, true, true, true, kActiveIncomplete},
      {"passive disabled", false, true, false, false, "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    p.form.CheckBoxArmadAtiv = true;
    CheckBoxArmadAtivChange(p.model, p.form);
    p.form.CheckBoxArmadPasiv = c.passive_on;
    CheckBoxArmadPasivChange(p.model, p.form);
    if (c.empty_polygon) p.form.PlanPolyg.Cell(PolygonColumn::Y, 3) = "";
    if (c.empty_passive) p.form.PlanArmPas.Cell(BarColumn::As, 4) = "";
    if (c.empty_active) p.form.PlanArmAtiv.Cell(TendonColumn::EpsP, 1) = "";
    std::string label = "before";
    PreparaSecao(p.model, p.form, label);
    EXPECT_EQ(label, c.message);
    // Only the case that expects the starting label counts as complete.
    EXPECT_EQ(p.model.DadosCompletos, std::string(c.message) == "before");
    if (!p.model.DadosCompletos) {
      EXPECT_TRUE(p.model.Polyg.empty());  // nothing re-sized
    }
  }
}

// The blank diameter passes the check for empty cells and fails later, in the conversion.
// DadosCompletos is already true by then, so after an exception it does not mean that the section
// was read.
TEST(PreparaSecao, DiameterColumnIsNotChecked) {
  Program p;
  p.form.CheckBoxArmadAtiv = true;
  CheckBoxArmadAtivChange(p.model, p.form);
  p.form.PlanArmAtiv.Cell(TendonColumn::Phi, 2) = "";
  std::string label;
  EXPECT_THROW(PreparaSecao(p.model, p.form, label), ConversionError);
  EXPECT_TRUE(p.model.DadosCompletos);
  EXPECT_EQ(label, "");
}

TEST(PreparaSecao, BlankOrNonFiniteCellIsAConversionError) {
  // A single blank is not an empty cell, so it gets as far as the conversion, as the other texts
  // do. "1e400" exceeds the range of a double.
  for (const char* text : {" ", "abc", "inf", "nan", "1e400"}) {
    SCOPED_TRACE(text);
    Program p;
    p.form.PlanPolyg.Cell(PolygonColumn::X, 2) = text;
    std::string label;
    EXPECT_THROW(PreparaSecao(p.model, p.form, label), ConversionError);
  }
}

// The error names the table, the row and the column's title, and carries the cell for the
// window to select.
TEST(PreparaSecao, ABadCellIsNamedByItsPlace) {
  Program p;
  p.form.CheckBoxArmadAtiv = true;
  CheckBoxArmadAtivChange(p.model, p.form);
  struct Case {
    Grid* grid;
    int column, row;
    SectionTable table;
  } cases[] = {
      {&p.form.PlanPolyg, static_cast<int>(PolygonColumn::Y), 3, SectionTable::Polygon},
      {&p.form.PlanArmPas, static_cast<int>(BarColumn::As), 2, SectionTable::PassiveBars},
      {&p.form.PlanArmAtiv, static_cast<int>(TendonColumn::EpsP), 1, SectionTable::Tendons},
  };
  // Indexed by the value of SectionTable, so the names follow the order of that enumeration.
  const char* names[] = {"Polígono", "Armadura passiva", "Armadura ativa"};
  for (const Case& c : cases) {
    const std::string kept = c.grid->Cell(c.column, c.row);
    // Not empty, so the cell passes the completeness check and fails as a number.
    c.grid->Cell(c.column, c.row) = "1;5";
    std::string label;
    try {
      PreparaSecao(p.model, p.form, label);
      ADD_FAILURE() << "no error";
    } catch (const CellError& error) {
      EXPECT_EQ(error.table, c.table);
      EXPECT_EQ(error.row, c.row);
      EXPECT_EQ(error.column, c.column);
      EXPECT_EQ(std::string(error.what()),
                std::string(names[static_cast<int>(c.table)]) + ", linha " +
                    std::to_string(c.row) + ", coluna " + c.grid->Cell(c.column, kTitleRow) +
                    ": '1;5' não é um número válido");
    }
    c.grid->Cell(c.column, c.row) = kept;
  }
}

TEST(PreparaSecao, KeepsTheArraysOfADisabledReinforcement) {
  Program p;
  std::string label;
  PreparaSecao(p.model, p.form, label);
  p.form.CheckBoxArmadPasiv = false;
  CheckBoxArmadPasivChange(p.model, p.form);
  // The table now has one blank row, yet the run succeeds and the four bars of the first run
  // remain. Code that uses the arrays has to look at UsaArmPas, not at their size.
  test::SetPassiveBars(p.form, {{"", "", ""}});
  PreparaSecao(p.model, p.form, label);
  EXPECT_TRUE(p.model.DadosCompletos);
  EXPECT_EQ(p.model.ArmPasCG.size(), 4u);
}

// Three points on a line and three equal points both enclose nothing. They are reported in the
// label, without an exception.
TEST(PreparaSecao, RefusesAPolygonWithoutArea) {
  for (auto rows : {std::vector<std::vector<std::string>>{{"0", "0"}, {"1", "1"}, {"2", "2"}},
                    std::vector<std::vector<std::string>>{{"5", "5"}, {"5", "5"}, {"5", "5"}}}) {
    Program p;
    test::SetPolygon(p.form, rows);
    std::string label;
    PreparaSecao(p.model, p.form, label);
    EXPECT_FALSE(p.model.DadosCompletos);
    EXPECT_EQ(label, kPolygonWithoutArea);
  }
}

TEST(PreparaSecao, TakesAClockwisePolygonCounterClockwise) {
  Program p;
  test::SetPolygon(p.form, {{"-10", "-20"}, {"-10", "20"}, {"10", "20"}, {"10", "-20"}});
  std::string label;
  PreparaSecao(p.model, p.form, label);
  ASSERT_TRUE(p.model.DadosCompletos);
  // Typed clockwise, the outline has a signed area of -800; the stored one is positive and still
  // closed.
  EXPECT_EQ(p.model.Area, 800);
  EXPECT_EQ(p.model.Polyg.back().x, p.model.Polyg.front().x);
  EXPECT_EQ(p.model.Polyg.back().y, p.model.Polyg.front().y);
}

TEST(PreparaSecao, RefusesAPolygonThatCrossesItself) {
  // The diagonals (0,0)-(10,10) and (10,4)-(0,10) cross; the symmetric bow-tie has no net area
  // but is refused for its crossing.
  for (auto rows :
       {std::vector<std::vector<std::string>>{{"0", "0"}, {"10", "10"}, {"10", "4"}, {"0", "10"}},
        std::vector<std::vector<std::string>>{
            {"0", "0"}, {"10", "10"}, {"10", "0"}, {"0", "10"}}}) {
    Program p;
    test::SetPolygon(p.form, rows);
    std::string label;
    PreparaSecao(p.model, p.form, label);
    EXPECT_FALSE(p.model.DadosCompletos);
    // Edges are numbered from 1 by their first vertex: edge 1 joins vertices 1 and 2, edge 3 joins
    // 3 and 4.
    EXPECT_EQ(label, "O polígono se cruza: arestas 1 e 3");
  }
  EXPECT_EQ(PolygonCrossingMessage(2, 11), "O polígono se cruza: arestas 2 e 11");
}

// A 40 × 40 box with a 20 × 20 hole, joined to the outside by a slit of zero width; the hole
// runs the other way round.
const std::vector<std::vector<std::string>> kBoxWithSlit = {
    {"0", "0"},   {"40", "0"},  {"40", "40"}, {"0", "40"},  {"0", "10"}, {"10", "10"},
    {"10", "30"}, {"30", "30"}, {"30", "10"}, {"10", "10"}, {"0", "10"}};

// The slit runs along (0,10)-(10,10) once each way. Its edges overlap without crossing, so the
// check has to let them pass. The hole's opposite direction makes its 400 count as negative in the
// area.
TEST(PreparaSecao, KeepsAHollowSectionDrawnWithASlit) {
  Program p;
  test::SetPolygon(p.form, kBoxWithSlit);
  std::string label;
  PreparaSecao(p.model, p.form, label);
  ASSERT_TRUE(p.model.DadosCompletos);
  EXPECT_DOUBLE_EQ(p.model.Area, 1600 - 400);
  EXPECT_DOUBLE_EQ(p.model.Xcg, 20);
  EXPECT_DOUBLE_EQ(p.model.Ycg, 20);
}

TEST(PreparaSecao, KeepsAHollowSectionWithASlitTypedClockwise) {
  Program p;
  // Reading the rows backwards turns both rings, so the hole still runs against the outside and
  // the results stay the same.
  test::SetPolygon(p.form, {kBoxWithSlit.rbegin(), kBoxWithSlit.rend()});
  std::string label = "before";
  PreparaSecao(p.model, p.form, label);
  ASSERT_TRUE(p.model.DadosCompletos);
  EXPECT_EQ(label, "before");
  EXPECT_DOUBLE_EQ(p.model.Area, 1600 - 400);
  EXPECT_DOUBLE_EQ(p.model.Xcg, 20);
  EXPECT_DOUBLE_EQ(p.model.Ycg, 20);
}

}  // namespace
}  // namespace flexiscan
