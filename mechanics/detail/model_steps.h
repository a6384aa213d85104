// The single steps of a plane's evaluation on the model's working values, one call per step
// in the order the evaluation takes them. Only the tests call them one by one, to show that
// the pure evaluation (mechanics/resultantes.h) gives what the steps give, bit for bit; the
// program goes through the pure functions.
#pragma once

#include "model/section_model.h"

namespace flexiscan::detail {

// Step 3: Forca := 0; Eps1 and Eps2 rounded to 8 significant digits (unless told not to),
// then magnitudes below 1e-9 become 0.
void CleanStrains(SectionModel& m, bool round_to_8_digits = true);

// Step 4: XLN and DistC2 from Eps1, Eps2.
void LocateNeutralLine(SectionModel& m);

// The axial force of the current plane: concrete (optional) plus bars and tendons, whose
// depths and strains are written to DistArmPas/EpsArmPas and DistArmAtiv/EpsArmAtiv.
double AxialForce(SectionModel& m, bool with_concrete = true);

// Step 5: Forca := AxialForce.
void SumAxialForce(SectionModel& m, bool with_concrete = true);

// Step 6: MxxRot, MyyRot about the turned axes: concrete (optional) plus bars and tendons.
void SumTurnedMoments(SectionModel& m, bool with_concrete = true);

// Step 7 (limit 1e-6) or the analyses' own cut: |MxxRot|, |MyyRot| below `limit` become 0.
void CutTurnedMoments(SectionModel& m, double limit);

// Step 8: Mxx, Myy about the input axes, turned back with the short value of pi.
void TurnMomentsBack(SectionModel& m);

// Step 9: |Mxx|, |Myy| below `limit` become 0.
void CutMoments(SectionModel& m, double limit);

}  // namespace flexiscan::detail
