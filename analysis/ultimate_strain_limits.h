// The strain planes the ultimate analysis can reach: those its three regimes span, pivoting on
// the concrete's crushing strain at the most compressed fibre, on the steel's limit strain at
// the tension pivot, and on EpsC2 at depth (1 - EpsC2/EpsCu)·h for planes in full compression.
// A plane beyond them carries forces the section cannot resist.
#pragma once

#include "mechanics/section_views.h"
#include "model/section_model.h"

namespace flexiscan {

inline constexpr const char* kBeyondUltimateLimits =
    "Deformações além dos limites últimos: as solicitações não atendem o ELU.";

// The relative margin on each limit strain: a plane found by a search that matches forces to
// 1e-4 of Nmax may lie that much past a limit it only touches.
inline constexpr double kUltimateStrainMargin = 1e-4;

// Whether the plane (Eps1 at the top, Eps2 at the bottom of `turned`, Eps1 >= Eps2) lies
// beyond the ultimate limits of the model's materials: the top fibre past EpsCu, the fibre at
// (1 - EpsC2/EpsCu)·h past EpsC2, or the tension pivot past EpsSu — the lowest passive bar when
// the tension limit is placed at the bars (RupturaTracao = 1, bars in use and below the top by
// more than 0.0001 cm), the bottom fibre otherwise. Tendons are not limited, as in the envelope.
bool BeyondUltimateLimits(const SectionModel& m, const PreparedSection& s,
                          const TurnedView& turned, PlaneStrains plane);

// The same for a plane given by its angle, on a section turned for it here.
bool BeyondUltimateLimits(const SectionModel& m, double angle, PlaneStrains plane);

}  // namespace flexiscan
