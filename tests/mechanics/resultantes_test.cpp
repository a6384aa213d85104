/*
 * Compares the force and moments of strain planes on the start-up section with known numbers, then
 * the working values that the evaluation leaves in the model. ResultantesPlano does this in one
 * call; the last two tests run the steps singly, where the section is turned first, then the
 * strains are set and cleaned, the neutral line located and the force and moments summed.
 */
#include "mechanics/detail/model_steps.h"
#include "mechanics/resultantes.h"

#include <gtest/gtest.h>

#include "model/prepara_secao.h"
#include "support.h"

namespace flexiscan {
namespace {

// The checkbox handler runs before PreparaSecao, so that the section is prepared with the choice
// of bars already made.
struct Prepared : test::Program {
  explicit Prepared(bool with_bars = true) {
    form.CheckBoxArmadPasiv = with_bars;
    CheckBoxArmadPasivChange(model, form);
    std::string label;
    PreparaSecao(model, form, label);
  }
};

TEST(ResultantesPlano, StartUpSectionPlanes) {
  const double fyd = 500 / 1.15 / 10, sigma_cd = 0.85 * 30 / 1.4 / 10;
  struct Case {
    const char* name;
    bool bars;
    double angle, eps1, eps2;
    double force, mxx, myy, tolerance;
  } cases[] = {
      // The uniform plane reaches the concrete as a gradient of EpsC2 per 1e7 cm.
      {"uniform EpsC2 without bars", false, 0, 2, 2, sigma_cd * 800, 0, 0, 1e-6},
      {"3.5/-10 without bars", false, 0, 3.5, -10, 305.82, 4797.18, 0, 0.005},
      {"3.5/-10 with bars", true, 0, 3.5, -10, 305.82, 7753.7, 0, 0.005},
      {"3.5/-10 at 90", true, 90, 3.5, -10, 280.814, 0, 3440.93, 0.0005},
      {"3.5/-10 at 30", true, 30, 3.5, -10, 148.495, 5328.82, 942.993, 0.0005},
      {"zero strain", true, 0, 0, 0, 0, 0, 0, 0},
      {"uniform tension", true, 0, -10, -10, -4 * fyd, 0, 0, 1e-12},
      {"1e-10 is zero", true, 0, 1e-10, 1e-10, 0, 0, 0, 0},
  };
  // Moments get ten times the tolerance of the force: 0.005 allows 0.05 on 7753.7. A zero
  // tolerance demands exact zeros.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepared p(c.bars);
    ResultantesPlano(p.model, c.angle, c.eps1, c.eps2);
    EXPECT_NEAR(p.model.Forca, c.force, c.tolerance);
    EXPECT_NEAR(p.model.Mxx, c.mxx, c.tolerance * 10);
    EXPECT_NEAR(p.model.Myy, c.myy, c.tolerance * 10);
  }
}

TEST(ResultantesPlano, LeavesTheWorkingValues) {
  Prepared p(false);
  ResultantesPlano(p.model, 0, 3.5, -10);
  // The strain falls 13.5 per mille over 40 cm, so it is zero 10.37 cm below the top, and the
  // fibre at EpsC2 = 2 lies 5.93 cm above that.
  EXPECT_NEAR(p.model.XLN, 40 * 3.5 / 13.5, 1e-12);
  EXPECT_NEAR(p.model.DistC2, 40 * 2 / 13.5, 1e-12);
  EXPECT_NEAR(p.model.XLN, 10.3704, 5e-5);
  EXPECT_EQ(p.model.Altura, 40);

  // Equal strains have no neutral line, so a depth of 1e7 cm stands for infinity.
  ResultantesPlano(p.model, 0, 2, 2);
  EXPECT_EQ(p.model.XLN, 1e7);
  EXPECT_EQ(p.model.DistC2, 1e7);

  // Both strains fall under the 1e-9 cut, and the zero plane gives a depth of 0 instead of 1e7.
  ResultantesPlano(p.model, 0, 1e-10, -1e-10);
  EXPECT_EQ(p.model.Eps1, 0);
  EXPECT_EQ(p.model.Eps2, 0);
  EXPECT_EQ(p.model.XLN, 0);
}

TEST(ResultantesPlano, BarsOfTheUpperRowYieldInCompression) {
  Prepared p;
  ResultantesPlano(p.model, 0, 3.5, -10);
  // Bars at y = ±17: strains 3.5 − 13.5·3/40 and 3.5 − 13.5·37/40.
  EXPECT_NEAR(p.model.EpsArmPas[2], 3.5 - 13.5 * 3 / 40, 1e-12);
  EXPECT_NEAR(p.model.EpsArmPas[0], 3.5 - 13.5 * 37 / 40, 1e-12);
  EXPECT_DOUBLE_EQ(p.model.DistArmPas[0], 37);
}

TEST(ResultantesPlano, StepsCanBeCombinedByTheCaller) {
  // The uniform-tension boundary plane: bars only, no concrete integral, no rounding.
  Prepared p;
  TurnWorkingSection(p.model, 0);
  p.model.Eps1 = p.model.Eps2 = -10;
  detail::LocateNeutralLine(p.model);
  detail::SumAxialForce(p.model, false);
  EXPECT_DOUBLE_EQ(p.model.Forca, -4 * 500 / 1.15 / 10);

  // Rounding can be left out while the 1e-9 cut stays.
  p.model.Eps1 = 1.0 / 3;
  p.model.Eps2 = 5e-10;
  detail::CleanStrains(p.model, false);
  EXPECT_EQ(p.model.Eps1, 1.0 / 3);
  EXPECT_EQ(p.model.Eps2, 0);
  p.model.Eps1 = 1.0 / 3;
  detail::CleanStrains(p.model);
  EXPECT_EQ(p.model.Eps1, 0.33333333);
}

TEST(ResultantesPlano, ResidueOfTheTwoPisIsCutAt90Degrees) {
  Prepared p;
  TurnWorkingSection(p.model, 90);
  p.model.Eps1 = 3.5;
  p.model.Eps2 = -10;
  detail::CleanStrains(p.model);
  detail::LocateNeutralLine(p.model);
  detail::SumAxialForce(p.model);
  detail::SumTurnedMoments(p.model);
  detail::TurnMomentsBack(p.model);
  // The residue must be nonzero here, or the zero below would not prove that CutMoments removed
  // it.
  EXPECT_NE(p.model.Mxx, 0);
  EXPECT_LT(std::abs(p.model.Mxx), 1e-6);
  detail::CutMoments(p.model, 1e-6);
  EXPECT_EQ(p.model.Mxx, 0);
}

}  // namespace
}  // namespace flexiscan
