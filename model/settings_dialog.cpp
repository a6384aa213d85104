#include "model/settings_dialog.h"

#include <array>

#include "model/field_rules.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

struct SettingBinding {
  std::string SettingsFields::*text;
  const char* object_name;
  const char* caption;
  const FieldRule& rule;
};

constexpr std::array<SettingBinding, 5> kSettings{{
    {&SettingsFields::EdtAlfa, "EdtAlfa", "Incremento angular",
     FieldRuleOf(&SectionModel::Alfa)},
    {&SettingsFields::EdtEpsErroELU, "EdtEpsErroELU", "Critério de parada ELU",
     FieldRuleOf(&SectionModel::EpsErroELU)},
    {&SettingsFields::EdtEpsErroMomCurv, "EdtEpsErroMomCurv",
     "Critério de parada Momento-Curvatura", FieldRuleOf(&SectionModel::EpsErroMomCurv)},
    {&SettingsFields::EdtEpsErroELS, "EdtEpsErroELS", "Critério de parada ELS",
     FieldRuleOf(&SectionModel::EpsErroELS)},
    {&SettingsFields::EdtEpsilonELSF, "EdtEpsilonELSF", "ε ELS-F",
     FieldRuleOf(&SectionModel::EpsilonELSF)},
}};

}  // namespace

void FillSettings(const SectionModel& model, SettingsFields& fields, char sep) {
  for (const SettingBinding& s : kSettings)
    fields.*s.text = FloatToText(ToTypedUnit(s.rule, model.*s.rule.member), sep);
  if (model.RupturaTracao == 0 || model.RupturaTracao == 1) {
    fields.RadioGrpRupturaTracao = model.RupturaTracao;
  }
  fields.RadioGrpEnabled = model.UsaArmPas;
}

std::optional<DialogRefusal> ButConfOkClick(SectionModel& model, const SettingsFields& fields,
                                            char sep) {
  std::array<double, kSettings.size()> value{};  // in the model's unit
  for (size_t i = 0; i < kSettings.size(); ++i) {
    const SettingBinding& s = kSettings[i];
    try {
      value[i] = ToModelUnit(s.rule, ParseNumber(fields.*s.text, sep));
    } catch (const ConversionError& error) {
      return DialogRefusal{s.object_name, std::string(s.caption) + ": " + error.what()};
    }
    if (auto why = FieldRefusal(s.rule, value[i], sep))
      return DialogRefusal{s.object_name, std::string(s.caption) + ": " + *why};
  }

  for (size_t i = 0; i < kSettings.size(); ++i) model.*kSettings[i].rule.member = value[i];
  if (fields.RadioGrpRupturaTracao == 0 || fields.RadioGrpRupturaTracao == 1) {
    model.RupturaTracao = fields.RadioGrpRupturaTracao;
  }
  model.RupturaArmPas = (model.UsaArmPas && model.RupturaTracao == 1) ? 1 : 0;
  return std::nullopt;
}

}  // namespace flexiscan
