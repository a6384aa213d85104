// The service search: the strain plane that carries given service forces.
#pragma once

#include <array>

#include "model/section_model.h"

namespace flexiscan {

// The service check's own tension limit of the tendons, whatever EpsSu says: the axial
// limits of the check are computed with it.
inline constexpr double kServiceTendonTensionStrain = -10;

inline constexpr int kServiceStepCap = 20000;

// What the search says when it gives no plane.
inline constexpr const char* kSearchStuck = "Processo travou - resultados desconhecidos";
inline constexpr const char* kSingularMatrix =
    "Matriz jacobiana singular: não é possível procurar o plano de deformação desta seção!";
inline constexpr const char* kNoPlaneCarries =
    "Nenhum plano de deformação equilibra estas solicitações!";

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Angle of the neutral line (degrees, in [0, 360)) for the strain gradient (a, b) in per
// mille per cm: a along x, b along y; components within 1e-5 of zero count as zero.
double AngleOfGradient(double a, double b);

enum class SearchOutcome {
  Converged,       // the plane carries the targets within the tolerance
  StepCap,         // 20000 steps: the result is unknown
  Stalled,         // no step lowers the residual any more: the result is unknown
  Unreachable,     // proven: no plane carries the targets
  SingularMatrix,  // the difference matrix has no usable inverse; no step was taken
};

// What the service tab says of a search that gives no plane; null for one that converged.
const char* SearchFailureText(SearchOutcome outcome);

struct ServiceSearch {
  SearchOutcome outcome = SearchOutcome::Converged;
  int Iteracoes = 0;
  double Angulo = 0, Eps1 = 0, Eps2 = 0;  // the plane reported
  double Curvatura = 0;                   // 1/m
  double Altura0 = 0, Altura90 = 0;       // cm, heights at 0° and 90°
  Matrix3 Jacobiana{};  // rows Forca, Mxx, Myy; columns EpsMedio, DeltaEps90, DeltaEps0
};

// The strain plane whose resultants are the targets: damped chord steps with a
// forward-difference matrix computed once, until the steps are small; when the plane they
// stop on does not carry the targets within 1e-4 Nmax (moments 1e-4 Nmax times the larger
// reference height), safeguarded Newton steps from the best plane met, within the same step
// cap. Reads Nmax, so the axial limits must have been computed. Planes are evaluated without
// rounding their strains to 8 digits (strains below 1e-9 still become 0).
ServiceSearch EquilibrioELS(const SectionModel& model, double NAlvo, double MxxAlvo, double MyyAlvo);

}  // namespace flexiscan
