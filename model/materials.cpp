/*
 * Derives the concrete diagram and the design strengths and strains from the characteristic
 * values. Start-up stores the typed values, derives from them, then applies the form B diagram.
 * The summary reads the stored results and recomputes nothing, so it must follow the derivation.
 */
#include "model/materials.h"

#include <cmath>

#include "model/number_text.h"

namespace flexiscan {

namespace {

// Powers are taken as exp(y * ln x), the form in which these diagrams have always been computed.
double Power(double base, double exponent) { return std::exp(exponent * std::log(base)); }

}  // namespace

ConcreteDiagram DiagramFromFckFormA(double Fck) {
  if (Fck <= 50) return {2, 3.5, 2};
  // Keeps h positive below: above 90 the logarithm in Power would be of a negative number and give
  // NaN.
  if (Fck >= 90) return {2.6, 2.6, 1.4};
  const double h = (90 - Fck) / 100;
  return {2 + 0.085 * Power(Fck - 50, 0.53), 2.6 + 35 * Power(h, 4), 1.4 + 23.4 * Power(h, 4)};
}

ConcreteDiagram DiagramFromFckFormB(double Fck) {
  if (Fck <= 50) return {2, 3.5, 2};
  const double h = (90 - Fck) / 100;
  // Plain products, unlike Power, accept a negative h: at Fck 100, h is -0.1 and EpsCu 2.6035.
  const double h4 = h * h * h * h;
  return {2 + 0.085 * Power(Fck - 50, 0.53), 2.6 + 35 * h4, 1.4 + 23.4 * h4};
}

void ApplyDiagram(SectionModel& m, const ConcreteDiagram& diagram) {
  m.EpsC2 = diagram.EpsC2;
  m.EpsCu = diagram.EpsCu;
  m.ExpN = diagram.ExpN;
}

void DeriveDesignValues(SectionModel& m) {
  // The 10 turns MPa into kN/cm²: 30 / 1.4 / 10 = 2.143. Fpyd is already in kN/cm² and needs none.
  m.Fcd = m.Fck / m.GamaC / 10;
  m.Fyd = m.Fyk / m.GamaS / 10;
  // Uses the Fyd just computed, so it must come after it.
  m.EpsYd = m.Fyd / m.Es * 1000;
  m.EpsPyd = m.Fpyd / m.Ep * 1000;
}

void SetStartupDefaults(SectionModel& m) {
  m.Fck = 30;
  m.GamaC = 1.4;
  m.Fyk = 500;
  m.GamaS = 1.15;
  m.Es = 21000;
  m.EpsSu = -10;
  m.Fpyd = -146;
  m.Fptd = -162.6;
  m.Ep = 20000;
  m.EpsPu = -35;
  m.EtaP1 = 1.2;
  DeriveDesignValues(m);

  m.Alfa = 3;
  m.EpsErroELU = 1e-5;
  m.EpsErroMomCurv = 1e-5;
  m.EpsErroELS = 1e-5;
  m.EpsilonELSF = 0.15;
  m.RupturaArmPas = 1;
  m.RupturaTracao = 1;

  ApplyDiagram(m, DiagramFromFckFormB(m.Fck));
}

std::array<std::string, 8> MaterialSummary(const SectionModel& m, char sep) {
  auto g5 = [sep](double v) { return FormatGeneral(v, 5, sep); };
  return {
      "fck = " + FloatToText(m.Fck, sep) + " MPa",
      "fcd = " + g5(m.Fcd) + " kN/cm²",
      "n = " + g5(m.ExpN),
      "Deformações c2 e cu = " + g5(m.EpsC2) + " e " + g5(m.EpsCu),
      "fyk = " + FloatToText(m.Fyk, sep) + " MPa",
      "fyd = " + g5(m.Fyd) + " kN/cm²",
      "Es = " + g5(m.Es) + " kN/cm²",
      "Deformação Limite do Aço = " + g5(m.EpsYd),
  };
}

}  // namespace flexiscan
