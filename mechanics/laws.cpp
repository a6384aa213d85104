#include "mechanics/laws.h"

namespace flexiscan {

double TensaoArmPas(double eps, double Es, double Fyd) {
  const double eps_yd = Fyd / Es * 1000;
  if (eps > eps_yd) return Fyd;
  if (eps < -eps_yd) return -Fyd;
  return Es * eps / 1000;
}

double TensaoArmAtiv(double EpsPyd, double EpsPu, double Fpyd, double Fptd, double eps) {
  if (eps >= 0) return 0;
  if (eps >= EpsPyd) return eps * Fpyd / EpsPyd;
  return Fpyd + (eps - EpsPyd) * (Fptd - Fpyd) / (EpsPu - EpsPyd);
}

}  // namespace flexiscan
