// Crack control as NBR 6118 asks for it, beside the service tab's own report: the stresses of
// the cracked section (stage II), both crack-width expressions of 17.3.3.2 with each bar's
// Acr, the limits of Table 13.4 by exposure class and prestress level, and the cracking moment
// of 17.3.1. The model is only read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mechanics/section_views.h"
#include "model/nbr_crack_form.h"
#include "model/section_model.h"

namespace flexiscan {

inline constexpr const char* kAlphaENotPositive = "αe deve ser um número positivo";
inline constexpr const char* kEta1NotPositive = "η1 deve ser um número positivo";
inline constexpr const char* kBarCompressed = "comprimida";
inline constexpr const char* kPhiZero = "φ nulo";
inline constexpr const char* kAcrZero = "Acr nulo";
inline constexpr const char* kWidthWithoutValue = "abertura sem valor numérico";

struct NbrCrackSettings {
  ExposureClass caa = ExposureClass::II;
  PrestressLevel protensao = PrestressLevel::None;
  double alfa_e = 15;  // Es / Ec
  double eta1 = 2.25;  // bond of the passive bars: 2.25 ribbed, 1.4 indented, 1.0 smooth
  SectionShape forma = SectionShape::Automatic;
};

// "II", "protensão limitada (nível 2)": the choices as the texts name them.
const char* ExposureClassText(ExposureClass caa);
const char* PrestressLevelText(PrestressLevel level);

// Why the settings cannot be used, or "".
std::string NbrCrackSettingsRefusal(const NbrCrackSettings& settings);

// The mean tensile strength of NBR 6118 8.2.5 in MPa: 0.3 fck^(2/3) up to C50,
// 2.12 ln(1 + 0.11 fck) above.
double FctmNbr(double fck);

// The largest tensile stress of the gross polygon (the model's PolygCG) per unit moment along
// (Mxx, Myy), kN/cm² per kN.cm, from its full inertia tensor, N left out: 1 / W0 of the
// tension side, as the cracking moment (17.3.1) and the least moment of a beam (17.3.5.2.1)
// use it.
double TensionPerUnitMoment(const SectionModel& model, double Mxx, double Myy);

// wk,1 and wk,2 in mm of a bar of φ mm at a tensile stress σ, with E, σ and fctm in one unit.
struct CrackWidthPair {
  double wk1 = 0, wk2 = 0;
};
CrackWidthPair NbrCrackWidths(double phi, double eta1, double sigma, double E, double fctm,
                              double rho_r);

// wk,lim in mm of Table 13.4; empty at levels 2 and 3, which are judged by ELS-F and ELS-D.
std::optional<double> WkLimNbr(ExposureClass caa, PrestressLevel protensao);

// One bar or tendon at the stage-II plane. The widths are empty for a bar that is not in
// tension, or whose φ or Acr is 0 (`motivo` says which).
struct NbrBarCrack {
  int numero = 0;  // from 1, in table order
  double phi = 0;  // mm
  double Acr = 0;  // cm²
  std::optional<double> sigma;  // kN/cm², compression positive; Δσp for a tendon
  std::optional<double> rho_r, wk1, wk2, wk;  // wk in mm, the smaller of the two
  std::string motivo;
};

struct NbrCrackCheck {
  NbrCrackSettings settings;
  std::string motivo;  // why there is no stage-II plane; empty when there is one
  std::optional<double> Angulo, Eps1, Eps2;  // the stage-II plane
  std::optional<double> x;  // cm, neutral line below the most compressed fibre
  std::vector<NbrBarCrack> barras, cabos;  // empty when that reinforcement is off
  double fctm = 0, fctk_inf = 0;  // MPa
  std::optional<double> wk_max;   // mm, over the bars and tendons in tension
  bool wk_max_cabo = false;       // the largest width is a tendon's
  int wk_max_numero = 0;          // and its number
  std::optional<double> wk_lim;   // mm
  // The service tab's strain checks on its own plane, which levels 2 and 3 judge by.
  std::optional<bool> ELS_F, ELS_D;
  std::optional<bool> atende;
  std::string aviso;  // the level is below what the exposure class requires
  // Cracking moment, sections without tendons; M/Mr and `fissura` need a moment.
  double alfa_forma = 0;
  std::optional<double> Mr, M_Mr;  // kN.cm
  std::optional<bool> fissura;
};

// What does not change from one load to the next: the section with the cracked elastic laws,
// Acr and φ of every bar and tendon, the strengths and the gross section's inertia.
struct NbrCrackSection {
  NbrCrackSettings settings;
  std::string refusal;       // settings or fck that cannot be used
  SectionModel elastic;      // the model with the stage-II laws
  std::vector<double> bar_phi, bar_acr, tendon_phi, tendon_acr;
  double fctm = 0, fctk_inf = 0;
  bool with_tendons = false;
  double alfa_forma = 0;
};

// Prepares the check on a prepared model (PreparaSecao) with its axial limits: the stage-II
// search reads Nmax for its tolerance, as the service search does.
NbrCrackSection PrepareCracksNbr(const SectionModel& model, const NbrCrackSettings& settings);

// The check for the service forces. `service_plane` is the service tab's plane for these
// forces, when it found one: its ELS-F and ELS-D decide levels 2 and 3.
NbrCrackCheck CheckCracksNbr(const NbrCrackSection& section, const Forces3& forces,
                             std::optional<PlaneStrains> service_plane);

// Both steps at once.
NbrCrackCheck CheckCracksNbr(const SectionModel& model, const Forces3& forces,
                             std::optional<PlaneStrains> service_plane,
                             const NbrCrackSettings& settings);

}  // namespace flexiscan
