// The settings dialog without its widgets: the edit texts and the radio group as data, how
// they are filled from the model and how "Ok" stores them.
#pragma once

#include <optional>
#include <string>

#include "model/materials_dialog.h"
#include "model/section_model.h"

namespace flexiscan {

struct SettingsFields {
  std::string EdtAlfa, EdtEpsErroELU, EdtEpsErroMomCurv, EdtEpsErroELS, EdtEpsilonELSF;
  int RadioGrpRupturaTracao = 1;  // selected item: 0, 1, or -1 for none
  bool RadioGrpEnabled = true;    // only meaningful with passive reinforcement
};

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
