// The first stage of the ultimate, moment-curvature and service analyses: the axial
// resistances of the whole section and the refusal of an axial force outside them.
#pragma once

#include <string>

#include "model/section_model.h"

namespace flexiscan {

// Why an axial force is refused, in the tabs' status labels and the design check's rows.
inline constexpr const char* kCompressionRupture =
    "Ruptura por compressão atingida. Força de compressão máxima=";
inline constexpr const char* kTensionRupture =
    "Ruptura por tração atingida. Força de tração máxima=";

struct AxialLimits {
  double AsTotal = 0;  // cm², the passive areas summed in table order
  double SigmaCd = 0;  // kN/cm², 0.85 Fcd
  double Nmax = 0;     // kN, uniform EpsC2
  double Nmin = 0;     // kN, every bar at -Fyd, each tendon at its prestrain plus the strain given
};

// The limits of a prepared section, each tendon stretched by `tendon_tension_strain` for Nmin.
AxialLimits AxialLimitsOf(const SectionModel& model, double tendon_tension_strain);

// The same, written to the model's AsTotal, SigmaCd, Nmax and Nmin.
void ComputeAxialLimits(SectionModel& model, double tendon_tension_strain);

// How far past a limit an axial force must lie to be refused.
enum class AxialMargin {
  Strict,  // beyond a limit
  // Beyond a limit by more than 1e-4 |Nmax|, the service search's own force tolerance: a
  // target it can match is not refused for a difference it would not see.
  ServiceTolerance,
};

// Whether Nd is refused below Nmin (-1), above Nmax (+1), or not (0).
int AxialForceRefused(const AxialLimits& limits, double Nd, AxialMargin margin_rule);

}  // namespace flexiscan
