// Start-up state, derived materials, status-bar summary and the form's own handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "model/materials.h"
#include "model/number_text.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::Program;

// `Program` brings up a fresh model and form, so these are the values that the other tests start
// from.
TEST(StartUp, SetsTheDefaultsOfTheModel) {
  const Program p;
  const SectionModel& m = p.model;
  // Fcd, Fyd and EpsYd agree with the status-bar figures: 30 MPa is 3 kN/cm², and 3 / 1.4 =
  // 2.142857; 50 / 1.15 = 43.47826; 43.47826 / 21000 is 2.0704 per thousand. EXPECT_DOUBLE_EQ
  // leaves room for the last bits of such divisions, while EXPECT_EQ below demands the exact
  // double.
  EXPECT_DOUBLE_EQ(m.Fcd, 2.142857142857143);
  EXPECT_DOUBLE_EQ(m.Fyd, 43.47826086956522);
  EXPECT_DOUBLE_EQ(m.EpsYd, 2.070393374741201);
  EXPECT_DOUBLE_EQ(m.EpsPyd, -7.3);
  EXPECT_EQ(m.EpsSu, -10);
  EXPECT_EQ(m.Fpyd, -146);
  EXPECT_EQ(m.Fptd, -162.6);
  EXPECT_EQ(m.EpsPu, -35);
  EXPECT_EQ(m.EtaP1, 1.2);
  EXPECT_EQ(m.EpsC2, 2);
  EXPECT_EQ(m.EpsCu, 3.5);
  EXPECT_EQ(m.ExpN, 2);
  EXPECT_TRUE(m.UsaArmPas);
  EXPECT_FALSE(m.UsaArmAtiv);
  EXPECT_EQ(m.RupturaTracao, 1);
  EXPECT_EQ(m.RupturaArmPas, 1);
  EXPECT_EQ(m.Alfa, 3);
  EXPECT_EQ(m.EpsErroELU, 1e-5);
  EXPECT_EQ(m.EpsErroMomCurv, 1e-5);
  EXPECT_EQ(m.EpsErroELS, 1e-5);
  EXPECT_EQ(m.EpsilonELSF, 0.15);
  // The vertices stay in the form's table until PreparaSecao reads them into the model.
  EXPECT_TRUE(m.Polyg.empty());
  EXPECT_EQ(p.form.LabelStatusELU, "Status: Ocioso");
}

TEST(StartUp, WritesTheMaterialSummary) {
  const Program p;
  // The whole array is compared, so the order of the eight texts counts too. Numbers carry at most
  // five significant digits and no trailing zeros: 43.47826 becomes 43.478.
  const std::array<std::string, 8> expected = {
      "fck = 30 MPa", "fcd = 2.1429 kN/cm²", "n = 2", "Deformações c2 e cu = 2 e 3.5",
      "fyk = 500 MPa", "fyd = 43.478 kN/cm²", "Es = 21000 kN/cm²",
      "Deformação Limite do Aço = 2.0704"};
  EXPECT_EQ(p.form.StatusBar1, expected);
}

TEST(MaterialSummary, UsesTheDecimalSeparator) {
  Program p;
  p.form.DecimalSeparator = ',';
  // Changing the separator does not touch texts already written, so the summary has to be written
  // again.
  WriteStatusBar(p.model, p.form);
  EXPECT_EQ(p.form.StatusBar1[1], "fcd = 2,1429 kN/cm²");
  EXPECT_EQ(p.form.StatusBar1[3], "Deformações c2 e cu = 2 e 3,5");
}

// The two forms agree up to fck 70 and part at 90. There form A holds EpsC2 at 2.6 while form B
// still follows the power law. At 100 form B also keeps its fourth-power term, (90 - 100) / 100 =
// -0.1 giving 1e-4, so its EpsCu rises again to 2.6035.
TEST(ConcreteDiagram, FollowsFckInBothForms) {
  struct Case {
    double fck;
    ConcreteDiagram a, b;
  } cases[] = {
      {30, {2, 3.5, 2}, {2, 3.5, 2}},
      {50, {2, 3.5, 2}, {2, 3.5, 2}},
      {70,
       {2 + 0.085 * std::pow(20, 0.53), 2.6 + 35 * std::pow(0.2, 4), 1.4 + 23.4 * std::pow(0.2, 4)},
       {2 + 0.085 * std::pow(20, 0.53), 2.656, 1.43744}},
      {90, {2.6, 2.6, 1.4}, {2 + 0.085 * std::pow(40, 0.53), 2.6, 1.4}},
      {100, {2.6, 2.6, 1.4}, {2 + 0.085 * std::pow(50, 0.53), 2.6 + 35e-4, 1.4 + 23.4e-4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fck);
    const ConcreteDiagram a = DiagramFromFckFormA(c.fck), b = DiagramFromFckFormB(c.fck);
    EXPECT_NEAR(a.EpsC2, c.a.EpsC2, 1e-12);
    EXPECT_NEAR(a.EpsCu, c.a.EpsCu, 1e-12);
    EXPECT_NEAR(a.ExpN, c.a.ExpN, 1e-12);
    EXPECT_NEAR(b.EpsC2, c.b.EpsC2, 1e-12);
    EXPECT_NEAR(b.EpsCu, c.b.EpsCu, 1e-12);
    EXPECT_NEAR(b.ExpN, c.b.ExpN, 1e-12);
  }
  // Plain numbers check the formula without std::pow on the expected side. Five digits are enough
  // to tell form B's 2.6005 from form A's 2.6 at fck 90.
  EXPECT_NEAR(DiagramFromFckFormA(70).EpsC2, 2.41588, 1e-5);
  EXPECT_EQ(FormatGeneral(DiagramFromFckFormB(90).EpsC2, 5), "2.6005");
}

TEST(MaterialSummary, ShowsTheDiagramOfFck70) {
  Program p;
  p.model.Fck = 70;
  const ConcreteDiagram d = DiagramFromFckFormA(70);
  // The diagram's values are model fields of their own, so they are set along with Fck.
  p.model.EpsC2 = d.EpsC2;
  p.model.EpsCu = d.EpsCu;
  p.model.ExpN = d.ExpN;
  WriteStatusBar(p.model, p.form);
  EXPECT_EQ(p.form.StatusBar1[2], "n = 1.4374");
  EXPECT_EQ(p.form.StatusBar1[3], "Deformações c2 e cu = 2.4159 e 2.656");
}

TEST(MainForm, StartsWithTheDefaultTables) {
  const Program p;
  const auto& polygon = p.form.PlanPolyg;
  // The title takes row 0 of the count: 5 rows are 4 vertices, numbered from 1.
  EXPECT_EQ(polygon.RowCount(), 5);
  EXPECT_EQ(polygon.Cell(PolygonColumn::X, kTitleRow), "X (cm)");
  EXPECT_EQ(polygon.Cell(PolygonColumn::Number, 4), "4");
  EXPECT_EQ(polygon.Cell(PolygonColumn::X, 1), "-10");
  EXPECT_EQ(polygon.Cell(PolygonColumn::Y, 4), "20");
  EXPECT_EQ(p.form.PlanArmPas.Cell(BarColumn::As, kTitleRow), "As (cm²)");
  EXPECT_EQ(p.form.PlanArmPas.Cell(BarColumn::Y, 3), "17");
  EXPECT_EQ(p.form.PlanArmAtiv.RowCount(), 3);
  EXPECT_EQ(p.form.PlanArmAtiv.Cell(TendonColumn::EpsP, 2), "5");
  EXPECT_EQ(p.form.PlanArmAtiv.Cell(TendonColumn::Phi, kTitleRow), "Φ (mm)");
  EXPECT_TRUE(p.form.PassiveBlockEnabled);
  EXPECT_FALSE(p.form.ActiveBlockEnabled);
}

TEST(MainForm, ResizesAndRenumbersTables) {
  Program p;
  p.form.SpnPolyg = 6;
  // Assigning the spin value alone resizes nothing; the handler applies it to the table.
  SpnPolygChange(p.form);
  EXPECT_EQ(p.form.PlanPolyg.RowCount(), 7);
  EXPECT_EQ(p.form.PlanPolyg.Cell(PolygonColumn::Number, 6), "6");
  EXPECT_EQ(p.form.PlanPolyg.Cell(PolygonColumn::X, 5), "");
  EXPECT_EQ(p.form.PlanPolyg.Cell(PolygonColumn::X, 4), "-10");

  // Tendon rows dropped and added again come back empty but for the diameter.
  p.form.SpnEdtArmAtiv = 1;
  SpnEdtArmAtivChange(p.form);
  p.form.SpnEdtArmAtiv = 3;
  SpnEdtArmAtivChange(p.form);
  EXPECT_EQ(p.form.PlanArmAtiv.Cell(TendonColumn::X, 1), "-7");
  // Row 2 held a tendon at start-up and row 3 did not exist, so the loop covers a dropped row and
  // a new one. The "0" matters: PreparaSecao converts the diameter without a check for blanks, and
  // an empty text there throws.
  for (int row : {2, 3}) {
    EXPECT_EQ(p.form.PlanArmAtiv.Cell(TendonColumn::X, row), "");
    EXPECT_EQ(p.form.PlanArmAtiv.Cell(TendonColumn::Phi, row), "0");
  }
  EXPECT_EQ(p.form.PlanArmAtiv.Cell(TendonColumn::Phi, kTitleRow), "Φ (mm)");
}

TEST(MainForm, LargestPolygonTableIsCheap) {
  Program p;
  p.form.SpnPolyg = kMaxVertices;
  SpnPolygChange(p.form);
  EXPECT_EQ(p.form.PlanPolyg.RowCount(), kMaxVertices + 1);
  // The last row's number shows that the renumbering reaches the end of the table.
  EXPECT_EQ(p.form.PlanPolyg.Cell(PolygonColumn::Number, kMaxVertices), "1234312");
}

TEST(MainForm, PassiveCheckBoxDrivesTheRuptureFlag) {
  Program p;
  p.form.CheckBoxArmadPasiv = false;
  CheckBoxArmadPasivChange(p.model, p.form);
  EXPECT_FALSE(p.model.UsaArmPas);
  EXPECT_FALSE(p.form.PassiveBlockEnabled);
  EXPECT_EQ(p.model.RupturaArmPas, 0);
  EXPECT_EQ(p.form.PlanArmPas.Cell(BarColumn::X, 1), "-7");  // the typed bars stay

  p.form.CheckBoxArmadPasiv = true;
  CheckBoxArmadPasivChange(p.model, p.form);
  EXPECT_EQ(p.model.RupturaArmPas, 1);
  // The rupture flag needs both the check box and RupturaTracao. With the box still ticked,
  // clearing RupturaTracao turns it off, but only once the handler runs again.
  p.model.RupturaTracao = 0;
  CheckBoxArmadPasivChange(p.model, p.form);
  EXPECT_EQ(p.model.RupturaArmPas, 0);

  p.form.CheckBoxArmadAtiv = true;
  CheckBoxArmadAtivChange(p.model, p.form);
  EXPECT_TRUE(p.model.UsaArmAtiv);
  EXPECT_TRUE(p.form.ActiveBlockEnabled);
}

}  // namespace
}  // namespace flexiscan
