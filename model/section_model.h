// The one shared state of the program, in three parts: what the user typed (`TypedValues`),
// what each run's preparation derives from it (`PreparedValues`, fixed while the run lasts),
// and the working values the mechanics and analyses leave behind for whatever reads them after
// a run (`WorkingValues`). Units: cm, cm², kN, kN.cm, kN/cm², strains in per mille;
// compression positive. The tensile quantities of the active steel are negative.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/point.h"

namespace flexiscan {

// The materials' typed values, the settings and the tables' check boxes: what the dialogs and
// the project file hold. The tables themselves are the form's (model/section_form.h).
struct TypedValues {
  double Fck = 0;     // MPa
  double GamaC = 0;   // concrete partial factor
  double Fyk = 0;     // MPa
  double GamaS = 0;   // steel partial factor
  double Es = 0;      // kN/cm²
  double EpsSu = 0;   // per mille, negative
  double Fpyd = 0;    // kN/cm², negative
  double Fptd = 0;    // kN/cm², negative
  double Ep = 0;      // kN/cm²
  double EpsPu = 0;   // per mille, negative
  double EtaP1 = 0;   // bond coefficient of the tendons

  double Alfa = 0;  // degrees, angular step of the ultimate sweep
  double EpsErroELU = 0;
  double EpsErroMomCurv = 0;
  double EpsErroELS = 0;
  double EpsilonELSF = 0;  // per mille, crack-formation strain limit
  std::int32_t RupturaTracao = 0;  // 0 concrete, 1 passive reinforcement

  bool UsaArmPas = false;
  bool UsaArmAtiv = false;
};

// Derived from the input: the laws' constants when the materials are stored (model/materials.h)
// and the section's centroidal arrays by PreparaSecao at the start of every run.
struct PreparedValues {
  double Fcd = 0;     // kN/cm², Fck / GamaC / 10
  double Fyd = 0;     // kN/cm², Fyk / GamaS / 10
  double EpsYd = 0;   // per mille, Fyd / Es * 1000
  double EpsPyd = 0;  // per mille, negative, Fpyd / Ep * 1000
  double EpsC2 = 0;   // per mille, end of the parabola (from Fck)
  double EpsCu = 0;   // per mille, ultimate concrete strain (from Fck)
  double ExpN = 0;    // exponent of the parabola (from Fck)
  std::int32_t RupturaArmPas = 0;  // tension limit placed at the lowest bar

  bool DadosCompletos = false;  // every table cell the preparation inspects is filled

  std::vector<Tcoord> PolygCG, ArmPasCG, ArmAtivCG;  // centroidal coordinates
  std::vector<double> AsPas, ApAtiv, EpsPAtiv, PhiAtiv;
  double Area = 0;  // signed, cm²
  double Xcg = 0, Ycg = 0;
};

// What the last evaluation and the last analysis left: the section as turned last, the plane
// and its resultants, the per-bar depths and strains, the axial limits and the curvature.
struct WorkingValues {
  std::vector<Tcoord> Polyg, ArmPas, ArmAtiv;  // turned centroidal coordinates
  std::vector<double> DistArmPas, EpsArmPas, DistArmAtiv, EpsArmAtiv;

  double Angulo = 0;  // degrees
  double Eps1 = 0, Eps2 = 0;
  double YMax = 0, YMin = 0, Altura = 0;
  double YMaxArmPas = 0, YMinArmPas = 0;
  double XLN = 0, DistC2 = 0;
  double Forca = 0, ForcaBarra = 0;
  double MxxRot = 0, MyyRot = 0, Mxx = 0, Myy = 0;
  double EpsPTotal = 0;

  double AsTotal = 0, SigmaCd = 0, Nmax = 0, Nmin = 0, Nd = 0;
  std::int32_t Dominio = 0;
  double AlturaUtil = 0;
  double Curvatura = 0;  // 1/m
};

struct SectionModel : TypedValues, PreparedValues, WorkingValues {};

}  // namespace flexiscan
