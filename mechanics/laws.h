// Stress-strain laws. Strains in per mille, stresses in kN/cm², compression positive.
// The concrete law lives in closed form inside the concrete integrals.
#pragma once

namespace flexiscan {

// Elastic-perfectly plastic passive steel, symmetric, without rupture strain.
double TensaoArmPas(double eps, double Es, double Fyd);

// Bilinear tendon law with hardening; `eps` is the total strain (prestrain included).
// Tendons carry no compression. Fpyd, Fptd, EpsPyd and EpsPu are negative.
double TensaoArmAtiv(double EpsPyd, double EpsPu, double Fpyd, double Fptd, double eps);

}  // namespace flexiscan
