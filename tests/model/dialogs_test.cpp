// The materials and settings dialogs as data: filling, the Fck clamp, storing, and the
// fields that "Ok" refuses without touching the model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/materials.h"
#include "model/materials_dialog.h"
#include "model/settings_dialog.h"
#include "support.h"

namespace flexiscan {
namespace {

using ::testing::HasSubstr;

TEST(MaterialsDialog, ShowsTheStartupMaterialsInTheUnitsTheUserTypes) {
  test::Program p;
  const MaterialsFields f = FillMaterials(p.model, '.');
  const std::vector<std::string> shown{f.EdtFck, f.EdtGamaC,     f.EdtFyk,  f.EdtGamaS,
                                       f.EdtEs,  f.EdtEpsilonsu, f.EdtFpyd, f.EdtFptd,
                                       f.EdtEp,  f.EdtEpsilonpu, f.EdtEtaP1};
  EXPECT_EQ(shown, (std::vector<std::string>{"30", "1.4", "500", "1.15", "210", "10", "1460",
                                             "1626", "200", "35", "1.2"}));
  EXPECT_EQ(FillMaterials(p.model, ',').EdtGamaS, "1,15");
}

TEST(MaterialsDialog, LeavingFckClampsStrengthsAbove90) {
  const std::pair<std::string, std::string> cases[] = {
      {"95", "90"}, {"90", "90"}, {"90.5", "90"}, {"80", "80"}, {"", ""}, {"abc", "abc"}};
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    MaterialsFields f;
    f.EdtFck = typed;
    EdtFckChange(f, '.');
    EXPECT_EQ(f.EdtFck, shown);
  }
}

TEST(MaterialsDialog, OkWithoutChangesKeepsTheModelAndWritesTheStartupSummary) {
  test::Program p;
  const SectionModel before = p.model;
  p.form.StatusBar1 = {};
  ASSERT_EQ(ButMatOkClick(p.model, p.form, FillMaterials(p.model, '.')), std::nullopt);
  EXPECT_DOUBLE_EQ(p.model.Fcd, before.Fcd);
  EXPECT_DOUBLE_EQ(p.model.EpsPu, before.EpsPu);
  EXPECT_DOUBLE_EQ(p.model.Fptd, before.Fptd);
  EXPECT_EQ(p.form.StatusBar1,
            (std::array<std::string, 8>{"fck = 30 MPa", "fcd = 2.1429 kN/cm²", "n = 2",
                                        "Deformações c2 e cu = 2 e 3.5", "fyk = 500 MPa",
                                        "fyd = 43.478 kN/cm²", "Es = 21000 kN/cm²",
                                        "Deformação Limite do Aço = 2.0704"}));
}

TEST(MaterialsDialog, ClampedFckDerivesTheLastConcreteDiagram) {
  test::Program p;
  MaterialsFields f = FillMaterials(p.model, '.');
  f.EdtFck = "95";
  EdtFckChange(f, '.');
  ASSERT_EQ(ButMatOkClick(p.model, p.form, f), std::nullopt);
  EXPECT_DOUBLE_EQ(p.model.Fck, 90);
  EXPECT_DOUBLE_EQ(p.model.EpsC2, 2.6);
  EXPECT_DOUBLE_EQ(p.model.EpsCu, 2.6);
  EXPECT_DOUBLE_EQ(p.model.ExpN, 1.4);
  EXPECT_EQ(p.form.StatusBar1[3], "Deformações c2 e cu = 2.6 e 2.6");
}

TEST(MaterialsDialog, StoresTypedValuesInTheModelsUnitsAndSigns) {
  test::Program p;
  MaterialsFields f = FillMaterials(p.model, '.');
  f.EdtFck = "70";
  f.EdtFpyd = "1500";
  f.EdtEp = "195";
  f.EdtEpsilonsu = "12";
  ASSERT_EQ(ButMatOkClick(p.model, p.form, f), std::nullopt);
  EXPECT_DOUBLE_EQ(p.model.Fpyd, -150);
  EXPECT_DOUBLE_EQ(p.model.Ep, 19500);
  EXPECT_DOUBLE_EQ(p.model.EpsPyd, -150.0 / 19500 * 1000);
  EXPECT_DOUBLE_EQ(p.model.EpsSu, -12);
  EXPECT_DOUBLE_EQ(p.model.Fcd, 70 / 1.4 / 10);
  EXPECT_EQ(p.form.StatusBar1[2], "n = 1.4374");
  EXPECT_EQ(p.form.StatusBar1[3], "Deformações c2 e cu = 2.4159 e 2.656");
}

TEST(MaterialsDialog, RefusesABadFieldNamingItAndChangesNothing) {
  struct Case {
    std::string MaterialsFields::*edit;
    std::string text;
    std::string field, caption;
  };
  const Case cases[] = {
      {&MaterialsFields::EdtFck, "abc", "EdtFck", "fck (MPa)"},
      {&MaterialsFields::EdtEtaP1, "", "EdtEtaP1", "η1"},
      {&MaterialsFields::EdtFck, "0", "EdtFck", "fck (MPa)"},
      {&MaterialsFields::EdtGamaC, "0", "EdtGamaC", "γc"},
      {&MaterialsFields::EdtGamaS, "-1.15", "EdtGamaS", "γs"},
      {&MaterialsFields::EdtEs, "0", "EdtEs", "Es (GPa)"},
      {&MaterialsFields::EdtEp, "0", "EdtEp", "Ep (GPa)"},
      {&MaterialsFields::EdtFpyd, "0", "EdtFpyd", "fpyd (MPa)"},
      {&MaterialsFields::EdtFptd, "-1626", "EdtFptd", "fptd (MPa)"},
      // fpyd / Ep = 1460 / 200 = 7.3 per mille: the limit strain must lie beyond it.
      {&MaterialsFields::EdtEpsilonpu, "7.3", "EdtEpsilonpu", "εp,u (1/1000)"},
      {&MaterialsFields::EdtEpsilonpu, "5", "EdtEpsilonpu", "εp,u (1/1000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " = '" + c.text + "'");
    test::Program p;
    MaterialsFields f = FillMaterials(p.model, '.');
    f.EdtFck = "40";  // an accepted change before the bad field must not be stored either
    f.*c.edit = c.text;
    const auto summary = p.form.StatusBar1;
    const auto refusal = ButMatOkClick(p.model, p.form, f);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, c.field);
    EXPECT_THAT(refusal->message, HasSubstr(c.caption));
    EXPECT_DOUBLE_EQ(p.model.Fck, 30);
    EXPECT_EQ(p.form.StatusBar1, summary);
  }
}

TEST(SettingsDialog, ShowsTheStartupSettings) {
  test::Program p;
  SettingsFields f;
  f.RadioGrpRupturaTracao = 0;
  FillSettings(p.model, f, '.');
  EXPECT_EQ(f.EdtAlfa, "3");
  EXPECT_EQ(f.EdtEpsErroELU, "0.00001");
  EXPECT_EQ(f.EdtEpsErroMomCurv, "0.00001");
  EXPECT_EQ(f.EdtEpsErroELS, "0.00001");
  EXPECT_EQ(f.EdtEpsilonELSF, "0.15");
  EXPECT_EQ(f.RadioGrpRupturaTracao, 1);
  EXPECT_TRUE(f.RadioGrpEnabled);
}

TEST(SettingsDialog, RuptureModeWithoutPassiveReinforcementIsStoredButNotUsed) {
  test::Program p;
  p.form.CheckBoxArmadPasiv = false;
  CheckBoxArmadPasivChange(p.model, p.form);
  SettingsFields f;
  FillSettings(p.model, f, '.');
  EXPECT_FALSE(f.RadioGrpEnabled);
  f.RadioGrpRupturaTracao = 1;
  f.EdtAlfa = "5";
  ASSERT_EQ(ButConfOkClick(p.model, f, '.'), std::nullopt);
  EXPECT_EQ(p.model.RupturaTracao, 1);
  EXPECT_EQ(p.model.RupturaArmPas, 0);
  EXPECT_DOUBLE_EQ(p.model.Alfa, 5);

  p.form.CheckBoxArmadPasiv = true;
  CheckBoxArmadPasivChange(p.model, p.form);
  EXPECT_EQ(p.model.RupturaArmPas, 1);
}

TEST(SettingsDialog, OkStoresTheSelectedRuptureMode) {
  test::Program p;
  SettingsFields f;
  FillSettings(p.model, f, ',');
  f.RadioGrpRupturaTracao = 0;
  f.EdtEpsilonELSF = "0,2";
  ASSERT_EQ(ButConfOkClick(p.model, f, ','), std::nullopt);
  EXPECT_EQ(p.model.RupturaTracao, 0);
  EXPECT_EQ(p.model.RupturaArmPas, 0);
  EXPECT_DOUBLE_EQ(p.model.EpsilonELSF, 0.2);
}

TEST(SettingsDialog, RefusesABadFieldNamingItAndChangesNothing) {
  struct Case {
    std::string SettingsFields::*edit;
    std::string text;
    std::string field;
  };
  const Case cases[] = {
      {&SettingsFields::EdtAlfa, "0", "EdtAlfa"},
      {&SettingsFields::EdtAlfa, "-3", "EdtAlfa"},
      {&SettingsFields::EdtEpsErroELU, "0", "EdtEpsErroELU"},
      {&SettingsFields::EdtEpsErroMomCurv, "-1E-5", "EdtEpsErroMomCurv"},
      {&SettingsFields::EdtEpsErroELS, "0", "EdtEpsErroELS"},
      {&SettingsFields::EdtEpsilonELSF, "x", "EdtEpsilonELSF"},
      {&SettingsFields::EdtEpsErroELU, "", "EdtEpsErroELU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " = '" + c.text + "'");
    test::Program p;
    SettingsFields f;
    FillSettings(p.model, f, '.');
    f.EdtAlfa = "5";  // stored only if the whole dialog is accepted
    f.RadioGrpRupturaTracao = 0;
    f.*c.edit = c.text;
    const auto refusal = ButConfOkClick(p.model, f, '.');
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, c.field);
    EXPECT_FALSE(refusal->message.empty());
    EXPECT_DOUBLE_EQ(p.model.Alfa, 3);
    EXPECT_EQ(p.model.RupturaTracao, 1);
    EXPECT_EQ(p.model.RupturaArmPas, 1);
  }
}

}  // namespace
}  // namespace flexiscan
