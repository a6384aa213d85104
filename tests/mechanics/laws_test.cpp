/*
 * Checks the two steel laws, stress in kN/cm² against strain in per mille, around the points where
 * one branch gives way to the next. Each law is called with loose parameters and with its material
 * struct, and both forms must agree exactly.
 */
#include "mechanics/laws.h"

#include <gtest/gtest.h>

namespace flexiscan {
namespace {

TEST(TensaoArmPas, IsElasticThenPlastic) {
  const double Es = 21000, Fyd = 500 / 1.15 / 10;
  // Yield comes at 43.478 / 21000 · 1000 = 2.0704 per mille, so 1 is elastic (21000 / 1000 = 21)
  // while 5 and -20 lie on the plateaus.
  struct Case {
    double eps, stress;
  } cases[] = {{1, 21}, {5, Fyd}, {-20, -Fyd}, {0, 0}, {Fyd / Es * 1000, Fyd}, {-1, -21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eps);
    EXPECT_DOUBLE_EQ(TensaoArmPas(c.eps, Es, Fyd), c.stress);
    EXPECT_EQ(TensaoArmPas(c.eps, PassiveSteel{Es, Fyd}), TensaoArmPas(c.eps, Es, Fyd));
  }
}

TEST(PassiveSteel, YieldsWhereTheStressReachesFyd) {
  const PassiveSteel steel{20000, 40};  // 40 / 20000 = 2 per mille
  EXPECT_DOUBLE_EQ(steel.EpsYd(), 2);
  EXPECT_DOUBLE_EQ(TensaoArmPas(steel.EpsYd(), steel), 40);
  EXPECT_DOUBLE_EQ(TensaoArmPas(-steel.EpsYd(), steel), -40);
  EXPECT_DOUBLE_EQ(TensaoArmPas(steel.EpsYd() / 2, steel), 20);
}

TEST(TensaoArmAtiv, IsBilinearInTensionOnly) {
  const double EpsPyd = -7.3, EpsPu = -35, Fpyd = -146, Fptd = -162.6;
  const double slope = (Fptd - Fpyd) / (EpsPu - EpsPyd);
  // The slope is -16.6 / -27.7 = 0.5993, and -45, past EpsPu, stays on that line: -146 - 37.7 ·
  // 0.5993 = -168.59.
  struct Case {
    double eps, stress;
  } cases[] = {{2, 0},        {0, 0},         {-5, -100},
               {-7.3, -146},  {-35, -162.6},  {-45, Fpyd + (-45 - EpsPyd) * slope}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eps);
    EXPECT_NEAR(TensaoArmAtiv(EpsPyd, EpsPu, Fpyd, Fptd, c.eps), c.stress, 1e-12);
    EXPECT_EQ(TensaoArmAtiv(c.eps, ActiveSteel{EpsPyd, EpsPu, Fpyd, Fptd}),
              TensaoArmAtiv(EpsPyd, EpsPu, Fpyd, Fptd, c.eps));
  }
  EXPECT_NEAR(TensaoArmAtiv(EpsPyd, EpsPu, Fpyd, Fptd, -45), -168.59, 0.005);
}

}  // namespace
}  // namespace flexiscan
