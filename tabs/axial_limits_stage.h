// The first stage of the "ELU" and "Momento-Curvatura" clicks: the section prepared from the
// form, the axial limits written to it, and Nd refused outside them.
#pragma once

#include <string>

#include "analysis/axial_limits.h"
#include "model/section_form.h"
#include "model/section_model.h"
#include "model/ultimate_form.h"

namespace flexiscan {

// Refuses Nd as AxialForceRefused says: the rupture message goes to `status_label` and
// DadosCompletos is cleared.
void CheckAxialForce(SectionModel& model, double Nd, AxialMargin margin_rule,
                     char decimal_separator, std::string& status_label);

// The whole stage of the ultimate (`nd_text` EdtELUNd, `status_label` LabelStatusELU) or of the
// moment-curvature analysis (EdtMomCurvNd, LabelStatusELS, and `angle_text` the hidden angle
// EdtAlfaELS read into Angulo): preparation, limits written to EdtNmax and EdtNmin, Nd read,
// refusal tests. Leaves DadosCompletos true when the analysis may go on.
void RunAxialLimitsStage(SectionModel& model, const SectionForm& section, AxialLimitsForm& limits,
                         const std::string& nd_text, std::string& status_label,
                         const std::string* angle_text = nullptr);

// Its first half, for every analysis: the section prepared (a refusal's reason in
// `status_label`) and the axial limits, tendons stretched by EpsSu, written to the model and to
// EdtNmax and EdtNmin. True when the section is refused.
bool RefuseSectionOrLimits(SectionModel& model, const SectionForm& section,
                           AxialLimitsForm& limits, std::string& status_label);

}  // namespace flexiscan
