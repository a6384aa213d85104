#include "model/materials_dialog.h"

#include <array>
#include <utility>

#include "model/field_rules.h"
#include "model/materials.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

struct FieldBinding {
  std::string MaterialsFields::*text;
  const char* object_name;
  const char* caption;  // the label the user sees beside the edit
  const FieldRule& rule;
};

// The edits in the order of the dialog.
constexpr std::array<FieldBinding, 11> kFields{{
    {&MaterialsFields::EdtFck, "EdtFck", "fck (MPa)", FieldRuleOf(&SectionModel::Fck)},
    {&MaterialsFields::EdtGamaC, "EdtGamaC", "γc", FieldRuleOf(&SectionModel::GamaC)},
    {&MaterialsFields::EdtFyk, "EdtFyk", "fyk (MPa)", FieldRuleOf(&SectionModel::Fyk)},
    {&MaterialsFields::EdtGamaS, "EdtGamaS", "γs", FieldRuleOf(&SectionModel::GamaS)},
    {&MaterialsFields::EdtEs, "EdtEs", "Es (GPa)", FieldRuleOf(&SectionModel::Es)},
    {&MaterialsFields::EdtEpsilonsu, "EdtEpsilonsu", "εsu (1/1000)",
     FieldRuleOf(&SectionModel::EpsSu)},
    {&MaterialsFields::EdtFpyd, "EdtFpyd", "fpyd (MPa)", FieldRuleOf(&SectionModel::Fpyd)},
    {&MaterialsFields::EdtFptd, "EdtFptd", "fptd (MPa)", FieldRuleOf(&SectionModel::Fptd)},
    {&MaterialsFields::EdtEp, "EdtEp", "Ep (GPa)", FieldRuleOf(&SectionModel::Ep)},
    {&MaterialsFields::EdtEpsilonpu, "EdtEpsilonpu", "εp,u (1/1000)",
     FieldRuleOf(&SectionModel::EpsPu)},
    {&MaterialsFields::EdtEtaP1, "EdtEtaP1", "η1", FieldRuleOf(&SectionModel::EtaP1)},
}};

enum Field { kFck, kGamaC, kFyk, kGamaS, kEs, kEpsSu, kFpyd, kFptd, kEp, kEpsPu, kEtaP1 };

DialogRefusal Refuse(Field field, const std::string& why) {
  return {kFields[field].object_name, std::string(kFields[field].caption) + ": " + why};
}

}  // namespace

std::optional<std::string> FieldRefusal(const FieldRule& rule, double value, char sep) {
  const bool typed_with_other_sign = ToTypedUnit(rule, 1) < 0;
  switch (CheckField(rule, value)) {
    case FieldBreach::None:
      return std::nullopt;
    case FieldBreach::Sign:
      if (rule.sign == SignRule::NotNegative)
        return typed_with_other_sign ? "o valor não pode ser maior que zero."
                                     : "o valor não pode ser menor que zero.";
      return (rule.sign == SignRule::Positive) != typed_with_other_sign
                 ? "o valor deve ser maior que zero."
                 : "o valor deve ser menor que zero.";
    case FieldBreach::Range:
      break;
  }
  double low = ToTypedUnit(rule, rule.lowest), high = ToTypedUnit(rule, rule.highest);
  if (low > high) std::swap(low, high);
  return "o valor deve estar entre " + FloatToText(low, sep) + " e " + FloatToText(high, sep) +
         (*rule.typed_unit ? std::string(" ") + rule.typed_unit : "") + ".";
}

MaterialsFields FillMaterials(const SectionModel& m, char sep) {
  MaterialsFields fields;
  for (const FieldBinding& f : kFields)
    fields.*f.text = FloatToText(ToTypedUnit(f.rule, m.*f.rule.member), sep);
  return fields;
}

void EdtFckChange(MaterialsFields& fields, char sep) {
  if (fields.EdtFck.empty()) return;
  try {
    if (ParseNumber(fields.EdtFck, sep) > 90) fields.EdtFck = "90";
  } catch (const ConversionError&) {
    // Left as typed: "Ok" refuses it with the field's name.
  }
}

std::optional<DialogRefusal> ButMatOkClick(SectionModel& model, MainForm& form,
                                           const MaterialsFields& fields) {
  const char sep = form.DecimalSeparator;
  // Every value in the model's unit and sign, checked there by the rules the project file
  // keeps, so that whatever is accepted here is saved to a file that opens again.
  std::array<double, kFields.size()> value{};
  for (size_t i = 0; i < kFields.size(); ++i) {
    try {
      value[i] = ToModelUnit(kFields[i].rule, ParseNumber(fields.*kFields[i].text, sep));
    } catch (const ConversionError& error) {
      return Refuse(static_cast<Field>(i), error.what());
    }
  }
  for (size_t i = 0; i < kFields.size(); ++i) {
    if (auto why = FieldRefusal(kFields[i].rule, value[i], sep))
      return Refuse(static_cast<Field>(i), *why);
  }
  // The typed strains are positive: the negated per mille of the model.
  auto g5 = [sep](double strain) { return FormatGeneral(-strain, 5, sep); };
  switch (CheckTendonLaw(value[kFpyd], value[kFptd], value[kEp], value[kEpsPu])) {
    case TendonLawBreach::None:
      break;
    case TendonLawBreach::YieldStrainTooLarge:
      return Refuse(kEp, "a deformação de escoamento fpyd / Ep = " +
                             g5(TendonYieldStrain(value[kFpyd], value[kEp])) +
                             " deve ser menor que " + g5(-kLargestStrain) + ".");
    case TendonLawBreach::LimitNotBeyondYield:
      return Refuse(kEpsPu, "a deformação limite deve ser maior que a de escoamento fpyd / Ep = " +
                                g5(TendonYieldStrain(value[kFpyd], value[kEp])) + ".");
    case TendonLawBreach::BranchTooSteep:
      return Refuse(kEpsPu, "a deformação limite deve ser pelo menos " +
                                g5(SteepestTendonLimit(value[kFpyd], value[kFptd], value[kEp])) +
                                ", para que o trecho de fpyd a fptd não seja mais íngreme que "
                                "o elástico.");
  }

  for (size_t i = 0; i < kFields.size(); ++i) model.*kFields[i].rule.member = value[i];
  DeriveDesignValues(model);
  ApplyDiagram(model, DiagramFromFckFormA(model.Fck));
  WriteStatusBar(model, form);
  return std::nullopt;
}

}  // namespace flexiscan
