/*
 * Moves the material values between the edit texts and the model, in both directions through the
 * rows of kMaterialsEdits. Accepting the dialog runs in passes: parse and convert every edit,
 * check each value alone, check the tendon values together, and only then write the model and what
 * derives from it. The first failure ends the run with the edit to correct. The array of values
 * shares its indices with the rows, so the order of the rows also decides which error is reported
 * first.
 */
#include "model/materials_dialog.h"

#include <array>
#include <utility>

#include "model/field_rules.h"
#include "model/materials.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// The row of the edit of `member`.
consteval size_t Edit(double SectionModel::*member) {
  for (size_t i = 0; i < kMaterialsEdits.size(); ++i)
    if (kMaterialsEdits[i].rule.member == member) return i;
  // Reached only during compilation, where it stops the build.
  throw "no edit for this member";
}
constexpr size_t kFpyd = Edit(&SectionModel::Fpyd), kFptd = Edit(&SectionModel::Fptd),
                 kEp = Edit(&SectionModel::Ep), kEpsPu = Edit(&SectionModel::EpsPu);

DialogRefusal Refuse(size_t field, const std::string& why) {
  return {kMaterialsEdits[field].object_name,
          std::string(kMaterialsEdits[field].caption) + ": " + why};
}

}  // namespace

std::optional<std::string> FieldRefusal(const FieldRule& rule, double value, char sep) {
  // Converting 1 reveals the sign of the factors: for fpyd it gives -10, so the user types the
  // opposite sign.
  const bool typed_with_other_sign = ToTypedUnit(rule, 1) < 0;
  switch (CheckField(rule, value)) {
    case FieldBreach::None:
      return std::nullopt;
    case FieldBreach::Sign:
      if (rule.sign == SignRule::NotNegative)
        return typed_with_other_sign ? "o valor não pode ser maior que zero."
                                     : "o valor não pode ser menor que zero.";
      // The two conditions cancel when both hold: fpyd must be negative in the model but is typed
      // positive, so its message asks for more than zero.
      return (rule.sign == SignRule::Positive) != typed_with_other_sign
                 ? "o valor deve ser maior que zero."
                 : "o valor deve ser menor que zero.";
    case FieldBreach::Range:
      break;
  }
  double low = ToTypedUnit(rule, rule.lowest), high = ToTypedUnit(rule, rule.highest);
  // A negative factor reverses the bounds: fpyd's lowest, -1000 kN/cm², becomes 10000 MPa.
  if (low > high) std::swap(low, high);
  return "o valor deve estar entre " + FloatToText(low, sep) + " e " + FloatToText(high, sep) +
         (*rule.typed_unit ? std::string(" ") + rule.typed_unit : "") + ".";
}

MaterialsFields FillMaterials(const SectionModel& m, char sep) {
  MaterialsFields fields;
  for (const MaterialsEdit& f : kMaterialsEdits)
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

std::optional<DialogRefusal> ButMatOkClick(SectionModel& model, SectionForm& form,
                                           const MaterialsFields& fields) {
  const char sep = form.DecimalSeparator;
  // Every value in the model's unit and sign, checked there by the rules the project file
  // keeps, so that whatever is accepted here is saved to a file that opens again.
  std::array<double, kMaterialsEdits.size()> value{};
  for (size_t i = 0; i < kMaterialsEdits.size(); ++i) {
    try {
      // A typed fpyd of 1460 MPa is held as 1460 × 1 / -10 = -146 kN/cm².
      value[i] =
          ToModelUnit(kMaterialsEdits[i].rule, ParseNumber(fields.*kMaterialsEdits[i].text, sep));
    } catch (const ConversionError& error) {
      return Refuse(i, error.what());
    }
  }
  // Starts after all edits are parsed, so an unreadable text in a later edit is reported before a
  // bad value in an earlier one.
  for (size_t i = 0; i < kMaterialsEdits.size(); ++i) {
    if (auto why = FieldRefusal(kMaterialsEdits[i].rule, value[i], sep)) return Refuse(i, *why);
  }
  // The typed strains are positive: the negated per mille of the model.
  auto g5 = [sep](double strain) { return FormatGeneral(-strain, 5, sep); };
  // Runs after the single checks, which guarantee an Ep of at least 100 for its divisions.
  switch (CheckTendonLaw(value[kFpyd], value[kFptd], value[kEp], value[kEpsPu])) {
    case TendonLawBreach::None:
      break;
    case TendonLawBreach::YieldStrainTooLarge:
      // The limit is passed negated because g5 negates again, so the message shows 100.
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

  // The first write to the model; no refusal can follow it.
  for (size_t i = 0; i < kMaterialsEdits.size(); ++i)
    model.*kMaterialsEdits[i].rule.member = value[i];
  DeriveDesignValues(model);
  // Reads the Fck just stored; from 90 up, form A holds the diagram constant.
  ApplyDiagram(model, DiagramFromFckFormA(model.Fck));
  WriteStatusBar(model, form);
  return std::nullopt;
}

}  // namespace flexiscan
