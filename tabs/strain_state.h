// The "Calcular Solicitacoes" tab: the forces of a prescribed strain plane.
#pragma once

#include <string>

#include "model/section_form.h"
#include "model/section_model.h"
#include "model/strain_state_form.h"
#include "tabs/tab_run.h"

namespace flexiscan {

// The click of "Calcular": prepares the section, brings a plane typed with the more
// compressed fibre at the bottom to the equivalent form (fields rewritten), evaluates it and
// writes EdtProcResult. Throws ConversionError for a field that is not a number. A section
// refused, strains whose difference overflows, and forces without a numeric value are refused
// with a message in `status_label`, the window's LabelStatusELU (DadosCompletos cleared, the
// result left as it was). It is quick and shows
// no busy status. A plane beyond the ultimate limits is reported all the same, with
// kBeyondUltimateLimits in LabelAvisoProcurar (emptied by every run).
struct StrainStateRun : TabRun {
  double Angulo = 0, Eps1 = 0, Eps2 = 0;  // the plane evaluated, its strains as cleaned
  double Forca = 0, Mxx = 0, Myy = 0;     // kN, kN.cm: its resultants
  double AnguloMomento = 0;               // degrees: the angle of the moment vector
  bool alem_do_elu = false;
};
StrainStateRun ButProcurarClick(SectionModel& model, const SectionForm& section,
                                StrainStateForm& form, std::string& status_label,
                                const Repaint& repaint);

inline constexpr const char* kStrainsTooLarge =
    "Deformações grandes demais: a diferença entre Eps1 e Eps2 não tem valor numérico!";
inline constexpr const char* kResultNotFinite =
    "Resultado sem valor numérico: verifique os materiais e as dimensões da seção!";

// The angle (degrees, in [0, 360)) of the moment vector (Mxx, Myy); `plane_angle` when Mxx is 0.
double MomentVectorAngle(double Mxx, double Myy, double plane_angle);

}  // namespace flexiscan
