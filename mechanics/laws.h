// Stress-strain laws. Strains in per mille, stresses in kN/cm², compression positive.
// The concrete law lives in closed form inside the concrete integrals.
#pragma once

namespace flexiscan {

// The parabola-rectangle law of the concrete: plateau 0.85·Fcd from EpsC2 on, parabola of
// exponent ExpN below it.
struct ConcreteLaw {
  double Fcd = 0;    // kN/cm²
  double EpsC2 = 0;  // per mille
  double ExpN = 0;
};

// Elastic-perfectly plastic passive steel, symmetric, without rupture strain.
struct PassiveSteel {
  double Es = 0;   // kN/cm²
  double Fyd = 0;  // kN/cm²
  // The yield strain, per mille: where the law reaches its plateau.
  double EpsYd() const { return Fyd / Es * 1000; }
};

// Bilinear tendon law with hardening. All four values are negative (tension).
struct ActiveSteel {
  double EpsPyd = 0, EpsPu = 0;  // per mille
  double Fpyd = 0, Fptd = 0;     // kN/cm²
};

double TensaoArmPas(double eps, const PassiveSteel& steel);
double TensaoArmPas(double eps, double Es, double Fyd);

// `eps` is the total strain (prestrain included). Tendons carry no compression.
double TensaoArmAtiv(double eps, const ActiveSteel& steel);
double TensaoArmAtiv(double EpsPyd, double EpsPu, double Fpyd, double Fptd, double eps);

}  // namespace flexiscan
