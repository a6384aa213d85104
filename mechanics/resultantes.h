// Section resultants of one strain plane (angle, top-fibre strain Eps1, bottom-fibre strain
// Eps2, Eps1 >= Eps2), in steps that the analyses call one by one: the turn depends only on
// the angle, the force on the strains, and the moments are needed only for a final plane.
// Every step reads and writes the working values of the section model.
#pragma once

#include "model/section_model.h"

namespace flexiscan {

// Steps 1-2: Angulo := angle; turn the centroidal polygon, bars and tendons; YMax, YMin,
// Altura and, with passive bars, YMaxArmPas, YMinArmPas.
void TurnSection(SectionModel& m, double angle);

// Step 3: Forca := 0; Eps1 and Eps2 rounded to 8 significant digits (unless told not to),
// then magnitudes below 1e-9 become 0.
void CleanStrains(SectionModel& m, bool round_to_8_digits = true);

// Step 4: XLN and DistC2 from Eps1, Eps2 (a uniform strain gets a gradient of EpsC2 per 1e7 cm).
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

// Step 9: |Mxx|, |Myy| below 1e-6 become 0.
void CutMoments(SectionModel& m, double limit);

// Steps 3-9 on the section as turned last: Forca, Mxx, Myy of the plane (eps1, eps2).
void EvaluateTurnedPlane(SectionModel& m, double eps1, double eps2, bool round_to_8_digits = true);

// Steps 1-9: Forca, Mxx, Myy of the plane.
void ResultantesPlano(SectionModel& m, double angle, double eps1, double eps2);

}  // namespace flexiscan
