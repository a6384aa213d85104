// The first stage of the "ELU" and "Momento-Curvatura" clicks: the section prepared from the
// form, the axial limits written to it, and Nd refused outside them.
#pragma once

#include "model/main_form.h"
#include "model/section_model.h"

namespace flexiscan {

// The whole stage of the ultimate (`EdtELUNd`, `LabelStatusELU`) or of the moment-curvature
// analysis (`EdtMomCurvNd`, `LabelStatusELS`, and the hidden angle `EdtAlfaELS` read into
// Angulo): preparation, limits written to EdtNmax and EdtNmin, Nd read, refusal tests.
// Leaves DadosCompletos true when the analysis may go on.
enum class LimitsOf { Ultimate, MomentCurvature };
void RunAxialLimitsStage(SectionModel& model, MainForm& form, LimitsOf analysis);

}  // namespace flexiscan
