/*
 * Moves the settings between the model and the dialog's texts, driven by the rows of
 * kSettingsEdits. Filling converts from the model's unit to the typed one, and "Ok" goes the other
 * way, returning a refusal for the first edit that fails.
 */
#include "model/settings_dialog.h"

#include <array>

#include "model/field_rules.h"
#include "model/number_text.h"

namespace flexiscan {

void FillSettings(const SectionModel& model, SettingsFields& fields, char sep) {
  for (const SettingsEdit& s : kSettingsEdits)
    fields.*s.text = FloatToText(ToTypedUnit(s.rule, model.*s.rule.member), sep);
  if (model.RupturaTracao == 0 || model.RupturaTracao == 1) {
    fields.RadioGrpRupturaTracao = model.RupturaTracao;
  }
  fields.RadioGrpEnabled = model.UsaArmPas;
}

std::optional<DialogRefusal> ButConfOkClick(SectionModel& model, const SettingsFields& fields,
                                            char sep) {
  // Values wait here until the last edit has passed, so a refusal leaves the model unchanged.
  std::array<double, kSettingsEdits.size()> value{};  // in the model's unit
  for (size_t i = 0; i < kSettingsEdits.size(); ++i) {
    const SettingsEdit& s = kSettingsEdits[i];
    try {
      value[i] = ToModelUnit(s.rule, ParseNumber(fields.*s.text, sep));
    } catch (const ConversionError& error) {
      return DialogRefusal{s.object_name, std::string(s.caption) + ": " + error.what()};
    }
    // The rule is tested on the converted value, in the model's unit.
    if (auto why = FieldRefusal(s.rule, value[i], sep))
      return DialogRefusal{s.object_name, std::string(s.caption) + ": " + *why};
  }

  for (size_t i = 0; i < kSettingsEdits.size(); ++i) model.*kSettingsEdits[i].rule.member = value[i];
  if (fields.RadioGrpRupturaTracao == 0 || fields.RadioGrpRupturaTracao == 1) {
    model.RupturaTracao = fields.RadioGrpRupturaTracao;
  }
  // RupturaTracao keeps the user's choice even while the passive bars are off; only this derived
  // flag drops to 0.
  model.RupturaArmPas = (model.UsaArmPas && model.RupturaTracao == 1) ? 1 : 0;
  return std::nullopt;
}

}  // namespace flexiscan
