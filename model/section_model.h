// The one shared state of the program: section, materials, settings, flags and the working
// values that the mechanics leave behind. Units: cm, cm², kN, kN.cm, kN/cm², strains in
// per mille; compression positive. The tensile quantities of the active steel are negative.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/point.h"

namespace flexiscan {

struct SectionModel {
  // Materials (typed values and their derivations).
  double Fck = 0;     // MPa
  double GamaC = 0;   // concrete partial factor
  double Fcd = 0;     // kN/cm², Fck / GamaC / 10
  double Fyk = 0;     // MPa
  double GamaS = 0;   // steel partial factor
  double Fyd = 0;     // kN/cm², Fyk / GamaS / 10
  double Es = 0;      // kN/cm²
  double EpsYd = 0;   // per mille, Fyd / Es * 1000
  double EpsSu = 0;   // per mille, negative
  double Fpyd = 0;    // kN/cm², negative
  double Fptd = 0;    // kN/cm², negative
  double Ep = 0;      // kN/cm²
  double EpsPu = 0;   // per mille, negative
  double EpsPyd = 0;  // per mille, negative, Fpyd / Ep * 1000
  double EtaP1 = 0;   // bond coefficient of the tendons
  double EpsC2 = 0;   // per mille, end of the parabola
  double EpsCu = 0;   // per mille, ultimate concrete strain
  double ExpN = 0;    // exponent of the parabola

  // Settings.
  double Alfa = 0;  // degrees, angular step of the ultimate sweep
  double EpsErroELU = 0;
  double EpsErroMomCurv = 0;
  double EpsErroELS = 0;
  double EpsilonELSF = 0;  // per mille, crack-formation strain limit
  std::int32_t RupturaTracao = 0;  // 0 concrete, 1 passive reinforcement
  std::int32_t RupturaArmPas = 0;  // derived: tension limit placed at the lowest bar

  // Flags.
  bool DadosCompletos = false;
  bool UsaArmPas = false;
  bool UsaArmAtiv = false;

  // Section arrays, refilled by PreparaSecao on every run. After an evaluation Polyg,
  // ArmPas and ArmAtiv hold the turned centroidal coordinates.
  std::vector<Tcoord> Polyg, PolygCG;
  std::vector<Tcoord> ArmPas, ArmPasCG;
  std::vector<double> AsPas, DistArmPas, EpsArmPas;
  std::vector<Tcoord> ArmAtiv, ArmAtivCG;
  std::vector<double> ApAtiv, EpsPAtiv, DistArmAtiv, EpsArmAtiv, PhiAtiv;

  // Gross-section properties.
  double Area = 0;  // signed, cm²
  double Xcg = 0, Ycg = 0;

  // Working values of the evaluation of a strain plane.
  double Angulo = 0;  // degrees
  double Eps1 = 0, Eps2 = 0;
  double YMax = 0, YMin = 0, Altura = 0;
  double YMaxArmPas = 0, YMinArmPas = 0;
  double XLN = 0, DistC2 = 0;
  double Forca = 0, ForcaBarra = 0;
  double MxxRot = 0, MyyRot = 0, Mxx = 0, Myy = 0;
  double EpsPTotal = 0;

  // Working values of the analyses.
  double AsTotal = 0, SigmaCd = 0, Nmax = 0, Nmin = 0, Nd = 0;
  std::int32_t Dominio = 0;
  double AlturaUtil = 0;
  double Curvatura = 0;  // 1/m
};

}  // namespace flexiscan
