#include "model/settings_dialog.h"

#include <array>

#include "model/number_text.h"

namespace flexiscan {

namespace {

struct SettingBinding {
  std::string SettingsFields::*text;
  double SectionModel::*member;
  const char* object_name;
  const char* caption;
  bool must_be_positive;
};

constexpr std::array<SettingBinding, 5> kSettings{{
    {&SettingsFields::EdtAlfa, &SectionModel::Alfa, "EdtAlfa", "Incremento angular", true},
    {&SettingsFields::EdtEpsErroELU, &SectionModel::EpsErroELU, "EdtEpsErroELU",
     "Critério de parada ELU", true},
    {&SettingsFields::EdtEpsErroMomCurv, &SectionModel::EpsErroMomCurv, "EdtEpsErroMomCurv",
     "Critério de parada Momento-Curvatura", true},
    {&SettingsFields::EdtEpsErroELS, &SectionModel::EpsErroELS, "EdtEpsErroELS",
     "Critério de parada ELS", true},
    {&SettingsFields::EdtEpsilonELSF, &SectionModel::EpsilonELSF, "EdtEpsilonELSF", "ε ELS-F",
     false},
}};

}  // namespace

void FillSettings(const SectionModel& model, SettingsFields& fields, char sep) {
  for (const SettingBinding& s : kSettings) fields.*s.text = FloatToText(model.*s.member, sep);
  if (model.RupturaTracao == 0 || model.RupturaTracao == 1) {
    fields.RadioGrpRupturaTracao = model.RupturaTracao;
  }
  fields.RadioGrpEnabled = model.UsaArmPas;
}

std::optional<DialogRefusal> ButConfOkClick(SectionModel& model, const SettingsFields& fields,
                                            char sep) {
  std::array<double, kSettings.size()> typed{};
  for (size_t i = 0; i < kSettings.size(); ++i) {
    const SettingBinding& s = kSettings[i];
    try {
      typed[i] = ParseNumber(fields.*s.text, sep);
    } catch (const ConversionError& error) {
      return DialogRefusal{s.object_name, std::string(s.caption) + ": " + error.what()};
    }
    if (s.must_be_positive && typed[i] <= 0) {
      return DialogRefusal{s.object_name,
                           std::string(s.caption) + ": o valor deve ser maior que zero."};
    }
  }

  for (size_t i = 0; i < kSettings.size(); ++i) model.*kSettings[i].member = typed[i];
  if (fields.RadioGrpRupturaTracao == 0 || fields.RadioGrpRupturaTracao == 1) {
    model.RupturaTracao = fields.RadioGrpRupturaTracao;
  }
  model.RupturaArmPas = (model.UsaArmPas && model.RupturaTracao == 1) ? 1 : 0;
  return std::nullopt;
}

}  // namespace flexiscan
