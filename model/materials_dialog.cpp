#include "model/materials_dialog.h"

#include <array>

#include "model/materials.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

struct FieldBinding {
  std::string MaterialsFields::*text;
  const char* object_name;
  const char* caption;  // the label the user sees beside the edit
};

// The edits in the order of the dialog.
constexpr std::array<FieldBinding, 11> kFields{{
    {&MaterialsFields::EdtFck, "EdtFck", "fck (MPa)"},
    {&MaterialsFields::EdtGamaC, "EdtGamaC", "γc"},
    {&MaterialsFields::EdtFyk, "EdtFyk", "fyk (MPa)"},
    {&MaterialsFields::EdtGamaS, "EdtGamaS", "γs"},
    {&MaterialsFields::EdtEs, "EdtEs", "Es (GPa)"},
    {&MaterialsFields::EdtEpsilonsu, "EdtEpsilonsu", "εsu (1/1000)"},
    {&MaterialsFields::EdtFpyd, "EdtFpyd", "fpyd (MPa)"},
    {&MaterialsFields::EdtFptd, "EdtFptd", "fptd (MPa)"},
    {&MaterialsFields::EdtEp, "EdtEp", "Ep (GPa)"},
    {&MaterialsFields::EdtEpsilonpu, "EdtEpsilonpu", "εp,u (1/1000)"},
    {&MaterialsFields::EdtEtaP1, "EdtEtaP1", "η1"},
}};

enum Field { kFck, kGamaC, kFyk, kGamaS, kEs, kEpsSu, kFpyd, kFptd, kEp, kEpsPu, kEtaP1 };

DialogRefusal Refuse(Field field, const std::string& why) {
  return {kFields[field].object_name, std::string(kFields[field].caption) + ": " + why};
}

}  // namespace

MaterialsFields FillMaterials(const SectionModel& m, char sep) {
  auto text = [sep](double v) { return FloatToText(v, sep); };
  return {
      .EdtFck = text(m.Fck),
      .EdtGamaC = text(m.GamaC),
      .EdtFyk = text(m.Fyk),
      .EdtGamaS = text(m.GamaS),
      .EdtEs = text(m.Es / 100),
      .EdtEpsilonsu = text(-m.EpsSu),
      .EdtFpyd = text(m.Fpyd * -10),
      .EdtFptd = text(m.Fptd * -10),
      .EdtEp = text(m.Ep / 100),
      .EdtEpsilonpu = text(-m.EpsPu),
      .EdtEtaP1 = text(m.EtaP1),
  };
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
  std::array<double, kFields.size()> typed{};
  for (size_t i = 0; i < kFields.size(); ++i) {
    try {
      typed[i] = ParseNumber(fields.*kFields[i].text, form.DecimalSeparator);
    } catch (const ConversionError& error) {
      return Refuse(static_cast<Field>(i), error.what());
    }
  }
  // Each of these divides a law or a design value; zero or a negative value has no meaning.
  for (Field f : {kFck, kGamaC, kGamaS, kEs, kEp, kFpyd, kFptd}) {
    if (typed[f] <= 0) return Refuse(f, "o valor deve ser maior que zero.");
  }
  // The tendon law's hardening branch divides by the distance between both strains.
  const double tendon_yield_strain = typed[kFpyd] / typed[kEp];  // MPa / GPa = per mille
  if (typed[kEpsPu] <= tendon_yield_strain) {
    return Refuse(kEpsPu, "a deformação limite deve ser maior que a de escoamento fpyd / Ep = " +
                              FormatGeneral(tendon_yield_strain, 5, form.DecimalSeparator) + ".");
  }

  model.Fck = typed[kFck];
  model.GamaC = typed[kGamaC];
  model.Fyk = typed[kFyk];
  model.GamaS = typed[kGamaS];
  model.Es = typed[kEs] * 100;
  model.EpsSu = -typed[kEpsSu];
  model.Fpyd = typed[kFpyd] / -10;
  model.Fptd = typed[kFptd] / -10;
  model.Ep = typed[kEp] * 100;
  model.EpsPu = -typed[kEpsPu];
  model.EtaP1 = typed[kEtaP1];
  DeriveDesignValues(model);
  ApplyDiagram(model, DiagramFromFckFormA(model.Fck));
  WriteStatusBar(model, form);
  return std::nullopt;
}

}  // namespace flexiscan
