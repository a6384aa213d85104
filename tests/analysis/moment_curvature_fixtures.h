// Start-up materials and set-ups shared by the tests of the moment-curvature analysis and of
// its tab.
#pragma once

#include <gtest/gtest.h>

#include "support.h"
#include "tabs/axial_limits_stage.h"

namespace flexiscan::test {

// Start-up materials: fck 30 / 1.4, fyk 500 / 1.15, Es 21000 kN/cm².
inline constexpr double kFcd = 30 / 1.4 / 10, kFyd = 500 / 1.15 / 10;

// Prepares the section and reads Nd from the form, as the click does before it starts.
inline void PrepareRun(test::Program& p) {
  RunAxialLimitsStage(p.model, p.form, p.form, p.form.EdtMomCurvNd, p.form.LabelStatusELS,
                      &p.form.EdtAlfaELS);
  ASSERT_TRUE(p.model.DadosCompletos) << p.form.LabelStatusELS;
}

// A section whose concrete carries nothing: the bars alone make the force, which is flat
// wherever every bar has yielded, so successive planes can carry exactly the same force.
inline void MakeSteelOnly(test::Program& p) { p.model.Fcd = 0; }

}  // namespace flexiscan::test
