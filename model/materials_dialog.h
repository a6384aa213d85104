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
};

inline constexpr std::array<MaterialsEdit, 11> kMaterialsEdits{{
    {&MaterialsFields::EdtFck, "EdtFck", "fck (MPa)", "f<sub>ck</sub> (MPa)", "Concreto",
     FieldRuleOf(&SectionModel::Fck)},
    {&MaterialsFields::EdtGamaC, "EdtGamaC", "γc", "γ<sub>c</sub>", "Concreto",
     FieldRuleOf(&SectionModel::GamaC)},
    {&MaterialsFields::EdtFyk, "EdtFyk", "fyk (MPa)", "f<sub>yk</sub> (MPa)", "Armadura passiva",
     FieldRuleOf(&SectionModel::Fyk)},
    {&MaterialsFields::EdtGamaS, "EdtGamaS", "γs", "γ<sub>s</sub>", "Armadura passiva",
     FieldRuleOf(&SectionModel::GamaS)},
    {&MaterialsFields::EdtEs, "EdtEs", "Es (GPa)", "E<sub>s</sub> (GPa)", "Armadura passiva",
     FieldRuleOf(&SectionModel::Es)},
    {&MaterialsFields::EdtEpsilonsu, "EdtEpsilonsu", "εsu (1/1000)", "ε<sub>su</sub> (1/1000)",
     "Armadura passiva", FieldRuleOf(&SectionModel::EpsSu)},
    {&MaterialsFields::EdtFpyd, "EdtFpyd", "fpyd (MPa)", "f<sub>pyd</sub> (MPa)", "Armadura ativa",
     FieldRuleOf(&SectionModel::Fpyd)},
    {&MaterialsFields::EdtFptd, "EdtFptd", "fptd (MPa)", "f<sub>ptd</sub> (MPa)", "Armadura ativa",
     FieldRuleOf(&SectionModel::Fptd)},
    {&MaterialsFields::EdtEp, "EdtEp", "Ep (GPa)", "E<sub>p</sub> (GPa)", "Armadura ativa",
     FieldRuleOf(&SectionModel::Ep)},
    {&MaterialsFields::EdtEpsilonpu, "EdtEpsilonpu", "εp,u (1/1000)", "ε<sub>p,u</sub> (1/1000)",
     "Armadura ativa", FieldRuleOf(&SectionModel::EpsPu)},
    {&MaterialsFields::EdtEtaP1, "EdtEtaP1", "η1", "η<sub>1</sub>", "Armadura ativa",
     FieldRuleOf(&SectionModel::EtaP1)},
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
