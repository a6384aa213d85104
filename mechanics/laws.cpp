/*
 * Gives steel stress from strain, one branch per segment of each law; the loose-number overloads
 * pack their arguments into a struct and forward, so each law is written once.
 */
#include "mechanics/laws.h"

namespace flexiscan {

double TensaoArmPas(double eps, const PassiveSteel& steel) {
  const double eps_yd = steel.EpsYd();
  if (eps > eps_yd) return steel.Fyd;
  if (eps < -eps_yd) return -steel.Fyd;
  return steel.Es * eps / 1000;
}

double TensaoArmPas(double eps, double Es, double Fyd) { return TensaoArmPas(eps, {Es, Fyd}); }

double TensaoArmAtiv(double eps, const ActiveSteel& s) {
  if (eps >= 0) return 0;
  // EpsPyd is negative, so strains from it up to 0 are still elastic.
  if (eps >= s.EpsPyd) return eps * s.Fpyd / s.EpsPyd;
  return s.Fpyd + (eps - s.EpsPyd) * (s.Fptd - s.Fpyd) / (s.EpsPu - s.EpsPyd);
}

double TensaoArmAtiv(double EpsPyd, double EpsPu, double Fpyd, double Fptd, double eps) {
  return TensaoArmAtiv(eps, {EpsPyd, EpsPu, Fpyd, Fptd});
}

}  // namespace flexiscan
