/*
 * Runs the strain-state click on a test program's form: two strains and an angle go in as text,
 * and the force, the moments and the angle of the moment vector come back as one line in
 * EdtProcResult. The tests cover the result line, the rewriting of a plane typed upside down, the
 * decimal comma, and clicks that stop early and leave the earlier result. MomentVectorAngle is
 * also tested alone.
 */
#include "tabs/strain_state.h"

#include <gtest/gtest.h>

#include "model/number_text.h"
#include "model/prepara_secao.h"
#include "support.h"

namespace flexiscan {
namespace {

struct StrainStateCase {
  const char* eps1;
  const char* eps2;
  const char* alfa;
  bool bars;
  const char* line;
};

// The row with strains 2 and 2 has no bars and puts the whole 20 × 40 section at 0.85 fcd: 800 ×
// 0.85 × 3 / 1.4 = 1457.14. The second row is the first with its strains exchanged, so the force
// stays and Mxx changes sign.
const StrainStateCase kCases[] = {
    {"3.5", "-10", "0", true, "Força=305.82; Mxx = 7753.7; Myy = 0; Angulo do Vetor Momento =0"},
    {"-10", "3.5", "0", true,
     "Força=305.82; Mxx = -7753.7; Myy = 0; Angulo do Vetor Momento =180"},
    {"3.5", "-10", "90", true,
     "Força=280.814; Mxx = 0; Myy = 3440.93; Angulo do Vetor Momento =90"},
    {"3.5", "-10", "30", true,
     "Força=148.495; Mxx = 5328.82; Myy = 942.993; Angulo do Vetor Momento =10.0352"},
    {"3.5", "-10", "300", true,
     "Força=44.5407; Mxx = 3383.54; Myy = -1506.69; Angulo do Vetor Momento =335.997"},
    {"2", "2", "0", false, "Força=1457.14; Mxx = 0; Myy = 0; Angulo do Vetor Momento =0"},
    {"0", "0", "0", true, "Força=0; Mxx = 0; Myy = 0; Angulo do Vetor Momento =0"},
};

TEST(ButProcurarClick, WritesTheResultLine) {
  for (const StrainStateCase& c : kCases) {
    SCOPED_TRACE(c.line);
    test::Program p;
    p.form.CheckBoxArmadPasiv = c.bars;
    // Must follow the assignment, since the handler works from the form's new value.
    CheckBoxArmadPasivChange(p.model, p.form);
    p.form.EdtProcEps1 = c.eps1;
    p.form.EdtProcEps2 = c.eps2;
    p.form.EdtProcAlfa = c.alfa;
    ButProcurarClick(p.model, p.form, p.form, p.form.LabelStatusELU, {});
    EXPECT_EQ(p.form.EdtProcResult, c.line);
  }
}

// The larger strain goes to Eps1. Exchanging the strains turns the plane by half a turn, so the
// angle gets 180 added, 350 + 180 = 530, and is not brought back below 360. The form's own fields
// are rewritten.
TEST(ButProcurarClick, SwapsAPlaneTypedUpsideDown) {
  test::Program p;
  p.form.EdtProcEps1 = "-10";
  p.form.EdtProcEps2 = "3.5";
  p.form.EdtProcAlfa = "350";
  ButProcurarClick(p.model, p.form, p.form, p.form.LabelStatusELU, {});
  EXPECT_EQ(p.form.EdtProcEps1, "3.5");
  EXPECT_EQ(p.form.EdtProcEps2, "-10");
  EXPECT_EQ(p.form.EdtProcAlfa, "530");

  // Equal strains are not swapped.
  p.form.EdtProcEps1 = p.form.EdtProcEps2 = "1";
  p.form.EdtProcAlfa = "45";
  ButProcurarClick(p.model, p.form, p.form, p.form.LabelStatusELU, {});
  EXPECT_EQ(p.form.EdtProcAlfa, "45");
}

TEST(ButProcurarClick, UsesTheDecimalComma) {
  test::Program p;
  p.form.DecimalSeparator = ',';
  p.form.EdtProcEps1 = "3,5";
  p.form.EdtProcEps2 = "-10";
  p.form.EdtProcAlfa = "30";
  ButProcurarClick(p.model, p.form, p.form, p.form.LabelStatusELU, {});
  EXPECT_EQ(p.form.EdtProcResult,
            "Força=148,495; Mxx = 5328,82; Myy = 942,993; Angulo do Vetor Momento =10,0352");
}

TEST(ButProcurarClick, StopsOnIncompleteTablesOrBadFields) {
  test::Program p;
  p.form.EdtProcResult = "previous";
  p.form.PlanPolyg.Cell(PolygonColumn::X, 1) = "";
  ButProcurarClick(p.model, p.form, p.form, p.form.LabelStatusELU, {});
  EXPECT_EQ(p.form.LabelStatusELU, kPolygonIncomplete);
  EXPECT_EQ(p.form.EdtProcResult, "previous");

  // A fresh program, so that the emptied cell in p cannot stop the click before the strains are
  // read.
  test::Program q;
  q.form.EdtProcResult = "previous";
  q.form.EdtProcEps2 = "x";
  EXPECT_THROW(ButProcurarClick(q.model, q.form, q.form, q.form.LabelStatusELU, {}),
               ConversionError);
  EXPECT_EQ(q.form.EdtProcResult, "previous");
}

// The first moment lies along 0 degrees and the second along 90, and results run from 0 up to 360,
// so (1, -1) gives 315 and not -45.
TEST(MomentVectorAngle, CoversEveryQuadrant) {
  // The short value of pi leaves the angle a hair below 45.
  EXPECT_NEAR(MomentVectorAngle(1, 1, 7), 45, 1e-8);
  EXPECT_LT(MomentVectorAngle(1, 1, 7), 45);
  EXPECT_NEAR(MomentVectorAngle(-1, 1, 7), 135, 1e-8);
  EXPECT_NEAR(MomentVectorAngle(-1, -1, 7), 225, 1e-8);
  EXPECT_NEAR(MomentVectorAngle(1, -1, 7), 315, 1e-8);
  // With a zero first moment the third argument comes back as it is, although the second moment is
  // not zero.
  EXPECT_EQ(MomentVectorAngle(0, -5, 7), 7);
}

}  // namespace
}  // namespace flexiscan
