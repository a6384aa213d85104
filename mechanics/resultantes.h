// Section resultants of one strain plane (angle, top-fibre strain Eps1, bottom-fibre strain
// Eps2, Eps1 >= Eps2). The evaluation is a pure function of a prepared section, a turned
// section and the two strains; the turn depends only on the angle, so an analysis turns once
// and evaluates many planes, most of them for the force alone.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "mechanics/concrete_integrals.h"
#include "mechanics/laws.h"
#include "mechanics/section_views.h"
#include "model/section_model.h"

namespace flexiscan {

PreparedSection PreparedOf(const SectionModel& m);

// The model's arrays as turned last (by TurnSection or the moment-curvature turn).
TurnedView TurnedOf(const SectionModel& m);

// The small-value cut of strains and moments: a magnitude below `limit` becomes 0.
void CutBelow(double& value, double limit);

// Steps 1-2: turn the polygon, bars and tendons; YMax, YMin, Altura and, with passive bars,
// YMaxArmPas, YMinArmPas. Allocates only while the buffers grow.
void TurnSection(const PreparedSection& s, double angle, TurnedSection& turned);

// Step 3: a single evaluation rounds the strains to 8 significant digits and then takes
// magnitudes below 1e-9 as 0; the service search only cuts; the ultimate boundary planes
// are taken as given.
enum class StrainCleaning { RoundAndCut, CutOnly, AsGiven };

PlaneStrains CleanStrains(PlaneStrains strains, StrainCleaning cleaning);

// Step 4: XLN and DistC2 (a uniform strain gets a gradient of EpsC2 per 1e7 cm).
NeutralLine LocateNeutralLine(const TurnedView& turned, PlaneStrains strains, double EpsC2);

// Step 5: concrete (optional) plus bars and tendons. The neutral line is the caller's: the
// moment-curvature search places it from the strains before they are rounded.
double AxialForce(const PreparedSection& s, const TurnedView& turned, PlaneStrains strains,
                  const NeutralLine& line, bool with_concrete = true);

struct TurnedMoments {
  double MxxRot = 0, MyyRot = 0;
};

// Step 6: the moments about the turned axes, concrete (optional) plus bars and tendons.
TurnedMoments SumTurnedMoments(const PreparedSection& s, const TurnedView& turned,
                               PlaneStrains strains, const NeutralLine& line,
                               bool with_concrete = true);

struct AxisMoments {
  double Mxx = 0, Myy = 0;
};

// Step 8: about the input axes, turned back by `angle` with the short value of pi.
AxisMoments TurnMomentsBack(double angle, TurnedMoments turned);

// A bar or tendon in the plane: its depth below the top, the plane's strain there and its
// stress; for a tendon the total strain adds the prestrain, and the stress follows it.
struct ReinforcementState {
  double depth = 0, strain = 0, total_strain = 0, stress = 0;
};

ReinforcementState BarState(const PreparedSection& s, const TurnedView& turned,
                            PlaneStrains strains, std::size_t i);
ReinforcementState TendonState(const PreparedSection& s, const TurnedView& turned,
                               PlaneStrains strains, std::size_t i);

// Steps 7 and 9. A single evaluation cuts the turned moments and the moments turned back
// below 1e-6; the ultimate envelope cuts the turned ones below 1e-9 and keeps the residue of
// the two values of pi after turning back; None cuts nothing.
enum class MomentCut { Single, Envelope, None };

struct EvaluationOptions {
  StrainCleaning cleaning = StrainCleaning::RoundAndCut;
  bool with_moments = true;  // false: the force alone, the moments left at 0
  bool with_concrete = true;
  MomentCut cut = MomentCut::Single;
};

struct PlaneResult {
  double Eps1 = 0, Eps2 = 0;  // as cleaned
  double XLN = 0, DistC2 = 0;
  double Forca = 0;
  double MxxRot = 0, MyyRot = 0, Mxx = 0, Myy = 0;
};

// Steps 3-9 of the plane (eps1, eps2) on the turned section. With the moments, the concrete
// is integrated in one pass for all three resultants.
PlaneResult Evaluate(const PreparedSection& s, const TurnedView& turned, double eps1,
                     double eps2, const EvaluationOptions& options = {});

// ---------------------------------------------------------------------------------------
// The steps on the model's working values, for the analyses that leave them behind for the
// window and the report (the turn, the plane, the per-bar depths and strains). Each is a thin
// wrapper over the pure functions above and gives the same values bit for bit. The single
// steps, which only the tests take one by one, are in mechanics/detail/model_steps.h.

// Steps 1-2: Angulo := angle; Polyg, ArmPas, ArmAtiv turned; YMax, YMin, Altura and, with
// passive bars, YMaxArmPas, YMinArmPas.
void TurnWorkingSection(SectionModel& m, double angle);

// Steps 3-9 on the section as turned last: Forca, Mxx, Myy of the plane (eps1, eps2), and the
// per-bar depths and strains.
void EvaluateWorkingPlane(SectionModel& m, double eps1, double eps2, bool round_to_8_digits = true);

// Steps 1-9: Forca, Mxx, Myy of the plane.
void ResultantesPlano(SectionModel& m, double angle, double eps1, double eps2);

}  // namespace flexiscan
