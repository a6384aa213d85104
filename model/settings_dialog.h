// The settings dialog without its widgets: the edit texts and the radio group as data, how
// they are filled from the model and how "Ok" stores them.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/field_rules.h"
#include "model/materials_dialog.h"
#include "model/section_model.h"

namespace flexiscan {

struct SettingsFields {
  std::string EdtAlfa, EdtEpsErroELU, EdtEpsErroMomCurv, EdtEpsErroELS, EdtEpsilonELSF;
  int RadioGrpRupturaTracao = 1;  // selected item: 0, 1, or -1 for none
  bool RadioGrpEnabled = true;    // only meaningful with passive reinforcement
};

// One edit of the settings dialog: the window builds its boxes, labels and edits from these
// rows, the dialog's logic fills, reads and checks the edits by them.
struct SettingsEdit {
  std::string SettingsFields::*text;
  const char* object_name;
  const char* caption;      // as the messages name the edit
  const char* description;  // left of the edit, "" for none
  const char* symbol;       // next to the edit: rich text with the subscripts
  const char* unit;         // after the edit
  const char* box;          // the title of the box of the edit; consecutive rows share a box
  const char* box_name;     // the box's object name
  const FieldRule& rule;
  const char* tip;  // what the value is, its unit and where it is used
};

// The stop criterion: the change of the iterated strain between two steps.
inline constexpr const char* kStopFormula = "ε<sub>i</sub> − ε<sub>i-1</sub> ≤";

inline constexpr std::array<SettingsEdit, 5> kSettingsEdits{{
    {&SettingsFields::EdtAlfa, "EdtAlfa", "Incremento angular", "Incremento angular:", "α", "°",
     "Critérios ELU", "GroupBoxELU", FieldRuleOf(&SectionModel::Alfa),
     "α — passo da inclinação da linha neutra na varredura da envoltória ELU, em graus"},
    {&SettingsFields::EdtEpsErroELU, "EdtEpsErroELU", "Critério de parada ELU",
     "Critério de parada:", kStopFormula, "‰", "Critérios ELU", "GroupBoxELU",
     FieldRuleOf(&SectionModel::EpsErroELU),
     "Critério de parada da busca do plano de deformação no ELU: variação da deformação iterada "
     "entre dois passos, em ‰"},
    {&SettingsFields::EdtEpsErroMomCurv, "EdtEpsErroMomCurv",
     "Critério de parada Momento-Curvatura", "Critério de parada:", kStopFormula, "‰",
     "Critérios Momento-Curvatura", "GroupBoxMomCurv", FieldRuleOf(&SectionModel::EpsErroMomCurv),
     "Critério de parada da busca de cada ponto do diagrama momento-curvatura: variação da "
     "deformação iterada entre dois passos, em ‰"},
    {&SettingsFields::EdtEpsErroELS, "EdtEpsErroELS", "Critério de parada ELS",
     "Critério de parada:", kStopFormula, "‰", "Critérios ELS-W, ELS-F e ELS-D", "GroupBoxELS1",
     FieldRuleOf(&SectionModel::EpsErroELS),
     "Critério de parada da busca do plano de serviço (ELS-W, ELS-F e ELS-D): variação da "
     "deformação iterada entre dois passos, em ‰"},
    {&SettingsFields::EdtEpsilonELSF, "EdtEpsilonELSF", "ε ELS-F", "", "ε<sub>ELS-F</sub>", "‰",
     "Critérios ELS-W, ELS-F e ELS-D", "GroupBoxELS1", FieldRuleOf(&SectionModel::EpsilonELSF),
     "εELS-F — deformação de tração do concreto que marca o estado-limite de formação de fissuras "
     "(ELS-F), em ‰"},
}};

// FormCreate and FormShow: the edits show the model's settings; the radio group follows
// RupturaTracao (any other value keeps the current selection) and is enabled exactly when
// the passive reinforcement is in use.
void FillSettings(const SectionModel& model, SettingsFields& fields, char decimal_separator);

// "Ok": every edit is parsed and checked by its rule in kFieldRules before any member changes,
// so whatever is accepted is saved to a file that opens again (an angular increment or a stop
// criterion of zero or less would also keep the searches from ending). Then the settings are
// stored and RupturaArmPas derived.
std::optional<DialogRefusal> ButConfOkClick(SectionModel& model, const SettingsFields& fields,
                                            char decimal_separator);

}  // namespace flexiscan
