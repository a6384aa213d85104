// The materials dialog without its widgets: the eleven edit texts, how they are filled from
// the model and how "Ok" stores them. The Qt dialog only mirrors these texts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "model/field_rules.h"
#include "model/section_form.h"
#include "model/section_model.h"

namespace flexiscan {

// The edits of the materials dialog, in the order they are filled and read.
struct MaterialsFields {
  std::string EdtFck, EdtGamaC, EdtFyk, EdtGamaS, EdtEs, EdtEpsilonsu;
  std::string EdtFpyd, EdtFptd, EdtEp, EdtEpsilonpu, EdtEtaP1;
};

// One edit of the materials dialog: the window builds its boxes, labels and edits from these
// rows, the dialog's logic fills, reads and checks the edits by them.
struct MaterialsEdit {
  std::string MaterialsFields::*text;
  const char* object_name;
  const char* caption;  // as the messages name the edit
  const char* label;    // beside the edit: rich text with the subscripts
  const char* box;      // the title of the box of the edit; consecutive rows share a box
  const FieldRule& rule;
  const char* tip;  // what the value is, its unit and where it comes from
};

inline constexpr std::array<MaterialsEdit, 11> kMaterialsEdits{{
    {&MaterialsFields::EdtFck, "EdtFck", "fck (MPa)", "f<sub>ck</sub> (MPa)", "Concreto",
     FieldRuleOf(&SectionModel::Fck),
     "fck — resistência característica do concreto à compressão, em MPa (NBR 6118, 8.2.4)"},
    {&MaterialsFields::EdtGamaC, "EdtGamaC", "γc", "γ<sub>c</sub>", "Concreto",
     FieldRuleOf(&SectionModel::GamaC),
     "γc — coeficiente de ponderação da resistência do concreto (NBR 6118, 12.4.1: 1,4 nas "
     "combinações normais)"},
    {&MaterialsFields::EdtFyk, "EdtFyk", "fyk (MPa)", "f<sub>yk</sub> (MPa)", "Armadura passiva",
     FieldRuleOf(&SectionModel::Fyk),
     "fyk — resistência característica de escoamento do aço passivo, em MPa (NBR 7480: 500 no "
     "CA-50)"},
    {&MaterialsFields::EdtGamaS, "EdtGamaS", "γs", "γ<sub>s</sub>", "Armadura passiva",
     FieldRuleOf(&SectionModel::GamaS),
     "γs — coeficiente de ponderação da resistência do aço (NBR 6118, 12.4.1: 1,15 nas combinações "
     "normais)"},
    {&MaterialsFields::EdtEs, "EdtEs", "Es (GPa)", "E<sub>s</sub> (GPa)", "Armadura passiva",
     FieldRuleOf(&SectionModel::Es),
     "Es — módulo de elasticidade do aço passivo, em GPa (NBR 6118, 8.3.5: 210 na falta de "
     "ensaios)"},
    {&MaterialsFields::EdtEpsilonsu, "EdtEpsilonsu", "εsu (1/1000)", "ε<sub>su</sub> (1/1000)",
     "Armadura passiva", FieldRuleOf(&SectionModel::EpsSu),
     "εsu — alongamento último do aço passivo, em ‰ (NBR 6118, 17.2.2: 10 ‰)"},
    {&MaterialsFields::EdtFpyd, "EdtFpyd", "fpyd (MPa)", "f<sub>pyd</sub> (MPa)", "Armadura ativa",
     FieldRuleOf(&SectionModel::Fpyd),
     "fpyd — tensão de escoamento de cálculo do aço de protensão, em MPa (NBR 6118, 8.4.5)"},
    {&MaterialsFields::EdtFptd, "EdtFptd", "fptd (MPa)", "f<sub>ptd</sub> (MPa)", "Armadura ativa",
     FieldRuleOf(&SectionModel::Fptd),
     "fptd — resistência de cálculo à tração do aço de protensão, em MPa (NBR 6118, 8.4.5)"},
    {&MaterialsFields::EdtEp, "EdtEp", "Ep (GPa)", "E<sub>p</sub> (GPa)", "Armadura ativa",
     FieldRuleOf(&SectionModel::Ep),
     "Ep — módulo de elasticidade do aço de protensão, em GPa (NBR 6118, 8.4.4: 200 para fios e "
     "cordoalhas)"},
    {&MaterialsFields::EdtEpsilonpu, "EdtEpsilonpu", "εp,u (1/1000)", "ε<sub>p,u</sub> (1/1000)",
     "Armadura ativa", FieldRuleOf(&SectionModel::EpsPu),
     "εp,u — alongamento último do aço de protensão, em ‰ (NBR 6118, 8.4.5)"},
    {&MaterialsFields::EdtEtaP1, "EdtEtaP1", "η1", "η<sub>1</sub>", "Armadura ativa",
     FieldRuleOf(&SectionModel::EtaP1),
     "η1 — coeficiente de conformação superficial da armadura ativa, na abertura de fissuras (NBR "
     "6118, 9.3.2.1)"},
}};

// Why a dialog refused its "Ok": the edit to correct and a message that names it.
struct DialogRefusal {
  std::string field;    // object name of the edit, e.g. "EdtGamaC"
  std::string message;  // shown to the user
};

// Why a value, in the model's unit, breaks its rule, phrased for the dialog in the unit and
// sign the user types ("o valor deve estar entre 1 e 1000 GPa."); nothing when it keeps it.
std::optional<std::string> FieldRefusal(const FieldRule& rule, double value,
                                        char decimal_separator);

// FormCreate and FormShow: the edits show the model in the units the user types.
MaterialsFields FillMaterials(const SectionModel& model, char decimal_separator);

// Leaving EdtFck: a strength above 90 MPa becomes "90". A text that is not a number is left
// as typed; "Ok" names it.
void EdtFckChange(MaterialsFields& fields, char decimal_separator);

// "Ok": every edit is parsed, converted and checked by the rules of kFieldRules and of the
// tendon law before any member changes, so a refused dialog leaves the model and the status
// bar exactly as they were, and an accepted one is saved to a file that opens again. Accepted
// values are stored, the design values and the concrete diagram derived, and the status bar
// rewritten.
std::optional<DialogRefusal> ButMatOkClick(SectionModel& model, SectionForm& form,
                                           const MaterialsFields& fields);

}  // namespace flexiscan
