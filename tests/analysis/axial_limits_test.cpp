/*
 * Checks the axial limits Nmax and Nmin, and the fields written from them, against hand-built sums
 * of bar, concrete and tendon forces. The start-up section is tried as it stands, then without
 * bars, then with tendons added. Each test runs the whole stage that the tabs use, so parsing,
 * refusal messages and number formatting are covered along with the formulas.
 */
#include "analysis/axial_limits.h"

#include <gtest/gtest.h>

#include "model/number_text.h"
#include "support.h"
#include "tabs/axial_limits_stage.h"

namespace flexiscan {
namespace {

// Design strengths in kN/cm²: 30 MPa gives about 2.143 and 500 MPa about 43.48, the division by 10
// converting from MPa.
const double kFcd = 30 / 1.4 / 10, kFyd = 500 / 1.15 / 10;

TEST(AxialLimits, StartUpSection) {
  test::Program p;
  RunAxialLimitsStage(p.model, p.form, p.form, p.form.EdtELUNd, p.form.LabelStatusELU);
  EXPECT_TRUE(p.model.DadosCompletos);
  EXPECT_EQ(p.model.AsTotal, 4);
  // Bars at EpsC2 = 2 ‰ are still elastic: 21000 × 0.002 = 42 kN/cm².
  EXPECT_DOUBLE_EQ(p.model.Nmax, 42.0 * 4 + 800 * 0.85 * kFcd);
  // Concrete adds nothing in tension: 4 cm² of bars alone give -173.913 kN.
  EXPECT_DOUBLE_EQ(p.model.Nmin, -kFyd * 4);
  EXPECT_EQ(p.form.EdtNmax, FormatGeneral(p.model.Nmax, 8));
  EXPECT_EQ(p.form.EdtNmin, "-173.91304");
}

TEST(AxialLimits, WithoutReinforcementOnlyTheConcreteCounts) {
  test::Program p;
  p.form.CheckBoxArmadPasiv = false;
  CheckBoxArmadPasivChange(p.model, p.form);
  // Text that is no number would raise an error if the switched-off bars were still parsed.
  p.form.PlanArmPas.Cell(BarColumn::As, 1) = "not read";
  p.form.EdtMomCurvNd = "-1";
  p.form.DecimalSeparator = ',';
  RunAxialLimitsStage(p.model, p.form, p.form, p.form.EdtMomCurvNd, p.form.LabelStatusELS,
                      &p.form.EdtAlfaELS);
  EXPECT_EQ(p.model.AsTotal, 0);
  EXPECT_EQ(p.model.Nmin, 0);
  EXPECT_DOUBLE_EQ(p.model.Nmax, 800 * 0.85 * kFcd);
  // Without steel Nmin is 0, so the requested -1 already lies beyond the tension limit.
  EXPECT_EQ(p.form.LabelStatusELS, "Ruptura por tração atingida. Força de tração máxima=0");
  EXPECT_EQ(p.form.EdtNmax, "1457,1429");
}

TEST(AxialLimits, TendonsAddTheirStressesAtTheLimits) {
  test::Program p;
  p.form.CheckBoxArmadAtiv = true;
  CheckBoxArmadAtivChange(p.model, p.form);
  RunAxialLimitsStage(p.model, p.form, p.form, p.form.EdtELUNd, p.form.LabelStatusELU);
  // Prestrain −5: at EpsC2 the total −3 is elastic (−60 kN/cm²); at EpsSu the total −15
  // lies on the hardening branch.
  const double hardening = -146 + (-15 + 7.3) * (-162.6 + 146) / (-35 + 7.3);
  // The tendons lower the compression limit: 168 + 1457.14 - 2 × 60 = 1505.14 kN.
  EXPECT_DOUBLE_EQ(p.model.Nmax, 42.0 * 4 + 800 * 0.85 * kFcd + 2 * (-3 * -146 / -7.3));
  EXPECT_DOUBLE_EQ(p.model.Nmin, -kFyd * 4 + 2 * hardening);

  ComputeAxialLimits(p.model, -10);  // the service stage's constant
  EXPECT_DOUBLE_EQ(p.model.Nmin, -kFyd * 4 + 2 * hardening);
}

}  // namespace
}  // namespace flexiscan
