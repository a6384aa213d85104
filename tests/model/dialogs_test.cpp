// The materials and settings dialogs as data: filling, the Fck clamp, storing, the fields that
// "Ok" refuses without touching the model, and the agreement of what they accept with what the
// project file opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "io/project_file.h"
#include "io/project_reader.h"
#include "model/field_rules.h"
#include "model/materials.h"
#include "model/materials_dialog.h"
#include "model/number_text.h"
#include "model/settings_dialog.h"
#include "support.h"

namespace flexiscan {
namespace {

using ::testing::HasSubstr;

// FillMaterials turns model units and signs into those of the edits: Es = 21000 kN/cm² shows as
// 210 GPa, and Fpyd = -146 kN/cm² as 1460 MPa without its sign. The separator changes just the
// text, as the last check shows with 1,15.
TEST(MaterialsDialog, ShowsTheStartupMaterialsInTheUnitsTheUserTypes) {
  test::Program p;
  const MaterialsFields f = FillMaterials(p.model, '.');
  // The texts are compared by position, so a field added here needs its expected text at the same
  // place in the list below.
  const std::vector<std::string> shown{f.EdtFck, f.EdtGamaC,     f.EdtFyk,  f.EdtGamaS,
                                       f.EdtEs,  f.EdtEpsilonsu, f.EdtFpyd, f.EdtFptd,
                                       f.EdtEp,  f.EdtEpsilonpu, f.EdtEtaP1};
  EXPECT_EQ(shown, (std::vector<std::string>{"30", "1.4", "500", "1.15", "210", "10", "1460",
                                             "1626", "200", "35", "1.2"}));
  EXPECT_EQ(FillMaterials(p.model, ',').EdtGamaS, "1,15");
}

// The text is rewritten when it reads as a number above 90. Empty or unreadable text is left as
// typed, and it is then up to Ok to refuse it.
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

// Even an unedited dialog sends its values through text, unit and sign conversion and back, so
// this shows that the round trip does not shift the model.
TEST(MaterialsDialog, OkWithoutChangesKeepsTheModelAndWritesTheStartupSummary) {
  test::Program p;
  const SectionModel before = p.model;
  // Emptied first, so that the summary found below must come from this Ok and not from start-up.
  p.form.StatusBar1 = {};
  ASSERT_EQ(ButMatOkClick(p.model, p.form, FillMaterials(p.model, '.')), std::nullopt);
  EXPECT_DOUBLE_EQ(p.model.Fcd, before.Fcd);
  EXPECT_DOUBLE_EQ(p.model.EpsPu, before.EpsPu);
  EXPECT_DOUBLE_EQ(p.model.Fptd, before.Fptd);
  // The derived numbers are fcd = 30 / 1.4 / 10 = 2.1429, fyd = 500 / 1.15 / 10 = 43.478 and the
  // yield strain 43.478 / 21000 · 1000 = 2.0704 per mille, written with five significant digits.
  EXPECT_EQ(p.form.StatusBar1,
            (std::array<std::string, 8>{"fck = 30 MPa", "fcd = 2.1429 kN/cm²", "n = 2",
                                        "Deformações c2 e cu = 2 e 3.5", "fyk = 500 MPa",
                                        "fyd = 43.478 kN/cm²", "Es = 21000 kN/cm²",
                                        "Deformação Limite do Aço = 2.0704"}));
}

// 95 lies inside the 1 to 130 MPa that Ok accepts, so it is the clamp on leaving the edit that
// brings it to 90. There EpsC2 and EpsCu meet at 2.6, which leaves the diagram no plateau between
// them.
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

// Strengths in MPa are divided by 10, moduli in GPa multiplied by 100, and tension values get a
// minus sign: 1500 becomes -150, 195 becomes 19500 and 12 becomes -12. EpsPyd is derived from the
// stored pair, -150 / 19500 · 1000 = -7.69 per mille, so it has to follow a change of either.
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
  // At 70 MPa the diagram depends on fck: n = 1.4 + 23.4 · ((90 - 70) / 100)^4 = 1.4374, and the
  // ultimate strain is 2.6 + 35 · 0.2^4 = 2.656.
  EXPECT_EQ(p.form.StatusBar1[2], "n = 1.4374");
  EXPECT_EQ(p.form.StatusBar1[3], "Deformações c2 e cu = 2.4159 e 2.656");
}

TEST(MaterialsDialog, RefusesABadFieldNamingItAndChangesNothing) {
  struct Case {
    // A pointer to member lets one loop spoil any single edit of a dialog that is otherwise valid.
    std::string MaterialsFields::*edit;
    std::string text;
    std::string field, caption;
  };
  // Three kinds of refusal are mixed here: text that is no number, a zero or a wrong sign, and
  // values that contradict each other. In the last kind the refusal names EdtEpsilonpu, although
  // fpyd and Ep take part in the comparison.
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
    // Written after the 40, so the cases on EdtFck itself replace it, while in the others 40
    // remains as a valid change that must be dropped.
    f.*c.edit = c.text;
    const auto summary = p.form.StatusBar1;
    const auto refusal = ButMatOkClick(p.model, p.form, f);
    // Must be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, c.field);
    EXPECT_THAT(refusal->message, HasSubstr(c.caption));
    EXPECT_DOUBLE_EQ(p.model.Fck, 30);
    EXPECT_EQ(p.form.StatusBar1, summary);
  }
}

TEST(MaterialsDialog, RefusesValuesOutsideTheirRulesInTheUnitsTyped) {
  struct Case {
    std::string MaterialsFields::*edit;
    std::string text;
    std::string field, message;
    char separator = '.';
  };
  // Whole messages are compared, so the bounds must appear in the typed unit and with the dialog's
  // separator. A wrong sign is reported before the range: -30 is told to be above zero, not to lie
  // between 1 and 130. For fyk the sign rule admits zero, hence its different wording.
  const Case cases[] = {
      {&MaterialsFields::EdtFck, "0.5", "EdtFck",
       "fck (MPa): o valor deve estar entre 1 e 130 MPa."},
      {&MaterialsFields::EdtFck, "131", "EdtFck",
       "fck (MPa): o valor deve estar entre 1 e 130 MPa."},
      {&MaterialsFields::EdtFck, "-30", "EdtFck", "fck (MPa): o valor deve ser maior que zero."},
      {&MaterialsFields::EdtGamaC, "0.4", "EdtGamaC", "γc: o valor deve estar entre 0.5 e 10."},
      {&MaterialsFields::EdtGamaC, "0,4", "EdtGamaC", "γc: o valor deve estar entre 0,5 e 10.",
       ','},
      {&MaterialsFields::EdtFyk, "-500", "EdtFyk",
       "fyk (MPa): o valor não pode ser menor que zero."},
      {&MaterialsFields::EdtFyk, "10001", "EdtFyk",
       "fyk (MPa): o valor deve estar entre 0 e 10000 MPa."},
      {&MaterialsFields::EdtGamaS, "10.5", "EdtGamaS", "γs: o valor deve estar entre 0.5 e 10."},
      // 1 and 1000 GPa are the 100 and 100000 kN/cm² of the model.
      {&MaterialsFields::EdtEs, "0.5", "EdtEs",
       "Es (GPa): o valor deve estar entre 1 e 1000 GPa."},
      // × 100 overflows: still out of range, not stored as infinity.
      {&MaterialsFields::EdtEs, "1e308", "EdtEs",
       "Es (GPa): o valor deve estar entre 1 e 1000 GPa."},
      {&MaterialsFields::EdtEpsilonsu, "0", "EdtEpsilonsu",
       "εsu (1/1000): o valor deve ser maior que zero."},
      {&MaterialsFields::EdtEpsilonsu, "-10", "EdtEpsilonsu",
       "εsu (1/1000): o valor deve ser maior que zero."},
      {&MaterialsFields::EdtEpsilonsu, "100.5", "EdtEpsilonsu",
       "εsu (1/1000): o valor deve estar entre 0 e 100 ‰."},
      // 10000 MPa are the -1000 kN/cm² of the model.
      {&MaterialsFields::EdtFpyd, "10001", "EdtFpyd",
       "fpyd (MPa): o valor deve estar entre 0 e 10000 MPa."},
      {&MaterialsFields::EdtFptd, "20000", "EdtFptd",
       "fptd (MPa): o valor deve estar entre 0 e 10000 MPa."},
      {&MaterialsFields::EdtEp, "1001", "EdtEp",
       "Ep (GPa): o valor deve estar entre 1 e 1000 GPa."},
      // fpyd / Ep = 1460 MPa / 10 GPa = 146 per mille, beyond the largest strain.
      {&MaterialsFields::EdtEp, "10", "EdtEp",
       "Ep (GPa): a deformação de escoamento fpyd / Ep = 146 deve ser menor que 100."},
      {&MaterialsFields::EdtEpsilonpu, "7.3", "EdtEpsilonpu",
       "εp,u (1/1000): a deformação limite deve ser maior que a de escoamento fpyd / Ep = 7.3."},
      // From 1460 to 1626 MPa the branch is no steeper than 200 GPa when it spans 166 / 200 =
      // 0.83 per mille at least: 7.3 + 0.83.
      {&MaterialsFields::EdtEpsilonpu, "7.5", "EdtEpsilonpu",
       "εp,u (1/1000): a deformação limite deve ser pelo menos 8.13, para que o trecho de fpyd a "
       "fptd não seja mais íngreme que o elástico."},
      {&MaterialsFields::EdtEpsilonpu, "101", "EdtEpsilonpu",
       "εp,u (1/1000): o valor deve estar entre 0 e 100 ‰."},
      {&MaterialsFields::EdtEtaP1, "0", "EdtEtaP1", "η1: o valor deve ser maior que zero."},
      {&MaterialsFields::EdtEtaP1, "20", "EdtEtaP1", "η1: o valor deve estar entre 0.1 e 10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " = '" + c.text + "'");
    test::Program p;
    // ButMatOkClick takes no separator of its own and works with the form's, so this must match
    // the one given to FillMaterials. Otherwise untouched texts such as 1,15 could be misread
    // before the edit under test.
    p.form.DecimalSeparator = c.separator;
    const SectionModel before = p.model;
    const auto summary = p.form.StatusBar1;
    MaterialsFields f = FillMaterials(p.model, c.separator);
    f.*c.edit = c.text;
    const auto refusal = ButMatOkClick(p.model, p.form, f);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, c.field);
    EXPECT_EQ(refusal->message, c.message);
    // The members that have a rule are compared exactly with the copy taken before, so neither the
    // refused value nor a neighbour may have been written.
    for (const FieldRule& rule : kFieldRules) EXPECT_EQ(p.model.*rule.member, before.*rule.member);
    EXPECT_EQ(p.form.StatusBar1, summary);
  }
}

// 200 exceeds the 130 MPa of the rule, so Ok refuses it as long as the text stands. After
// EdtFckChange has cut it to 90 the same fields pass, which shows that Ok does not clamp such a
// value by itself.
TEST(MaterialsDialog, StrengthsAboveTheRuleOfFckAreClampedWhenLeavingTheEdit) {
  test::Program p;
  MaterialsFields f = FillMaterials(p.model, '.');
  f.EdtFck = "200";
  ASSERT_TRUE(ButMatOkClick(p.model, p.form, f).has_value());
  EdtFckChange(f, '.');
  ASSERT_EQ(ButMatOkClick(p.model, p.form, f), std::nullopt);
  EXPECT_DOUBLE_EQ(p.model.Fck, 90);
}

TEST(SettingsDialog, ShowsTheStartupSettings) {
  test::Program p;
  SettingsFields f;
  // Set to the opposite value first, so that the 1 expected below must come from FillSettings.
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

// RupturaTracao keeps the user's choice and RupturaArmPas the mode in force. Without passive bars
// the radio group is disabled and the mode in force stays 0, but the choice is still stored
// together with the other settings.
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

  // No second Ok is needed: ticking the checkbox puts the stored choice into force.
  p.form.CheckBoxArmadPasiv = true;
  CheckBoxArmadPasivChange(p.model, p.form);
  EXPECT_EQ(p.model.RupturaArmPas, 1);
}

// With bars present the choice takes effect at once. Both members are 1 at start-up, so the zeros
// below prove that this Ok wrote them.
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
  // Zero and negative values are refused for the angular increment and the stop criteria, while
  // EdtEpsilonELSF is tried here with unreadable text alone, since its range includes zero and
  // negative strains.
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
    // The start-up values 3 and 1 must survive although 5 and 0 were acceptable, so a refusal of
    // one field has to come before anything is stored.
    EXPECT_DOUBLE_EQ(p.model.Alfa, 3);
    EXPECT_EQ(p.model.RupturaTracao, 1);
    EXPECT_EQ(p.model.RupturaArmPas, 1);
  }
}

TEST(SettingsDialog, RefusesValuesOutsideTheirRulesInTheUnitsTyped) {
  struct Case {
    std::string SettingsFields::*edit;
    std::string text;
    std::string field, message;
    char separator = '.';
  };
  // A huge number such as 1e300 still reads as a number and gets the range message. The ε ELS-F
  // range runs from -100 to 100, so its negative case is refused for its size and not for its
  // sign.
  const Case cases[] = {
      {&SettingsFields::EdtAlfa, "0", "EdtAlfa",
       "Incremento angular: o valor deve ser maior que zero."},
      {&SettingsFields::EdtAlfa, "0.0001", "EdtAlfa",
       "Incremento angular: o valor deve estar entre 0.001 e 360 graus."},
      {&SettingsFields::EdtAlfa, "361", "EdtAlfa",
       "Incremento angular: o valor deve estar entre 0.001 e 360 graus."},
      {&SettingsFields::EdtEpsErroELU, "1", "EdtEpsErroELU",
       "Critério de parada ELU: o valor deve estar entre 0 e 0.01 ‰."},
      {&SettingsFields::EdtEpsErroMomCurv, "0.1", "EdtEpsErroMomCurv",
       "Critério de parada Momento-Curvatura: o valor deve estar entre 0 e 0.01 ‰."},
      {&SettingsFields::EdtEpsErroELS, "1e300", "EdtEpsErroELS",
       "Critério de parada ELS: o valor deve estar entre 0 e 0.01 ‰."},
      {&SettingsFields::EdtEpsErroELS, "0,02", "EdtEpsErroELS",
       "Critério de parada ELS: o valor deve estar entre 0 e 0,01 ‰.", ','},
      {&SettingsFields::EdtEpsilonELSF, "101", "EdtEpsilonELSF",
       "ε ELS-F: o valor deve estar entre -100 e 100 ‰."},
      {&SettingsFields::EdtEpsilonELSF, "-100.5", "EdtEpsilonELSF",
       "ε ELS-F: o valor deve estar entre -100 e 100 ‰."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " = '" + c.text + "'");
    test::Program p;
    const SectionModel before = p.model;
    SettingsFields f;
    FillSettings(p.model, f, c.separator);
    f.*c.edit = c.text;
    // Unlike the materials dialog, this one is handed the separator directly, and it must be the
    // one that FillSettings wrote with.
    const auto refusal = ButConfOkClick(p.model, f, c.separator);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, c.field);
    EXPECT_EQ(refusal->message, c.message);
    for (const FieldRule& rule : kFieldRules) EXPECT_EQ(p.model.*rule.member, before.*rule.member);
  }
}

// What matters about the rules: every value a dialog accepts is saved to a project file that
// opens again, and just beyond each bound both the dialog and the file refuse.
TEST(DialogsAndProjectFile, WhatTheDialogsAcceptTheProjectFileOpens) {
  // The edit of each member and its unit as typed: typed = model × typed_per_model.
  struct Edit {
    // Each row sets either material or setting and leaves the other null, which the loop checks
    // before use. The factor carries the sign as well as the unit: -10 turns an Fpyd of -146 into
    // the typed 1460.
    double SectionModel::*member;
    std::string MaterialsFields::*material = nullptr;
    std::string SettingsFields::*setting = nullptr;
    double typed_per_model = 1;
  };
  // A rule whose member has no row here stops the test at the ASSERT in the loop, so a new entry
  // in kFieldRules needs a new row.
  const Edit edits[] = {
      {&SectionModel::Fck, &MaterialsFields::EdtFck},
      {&SectionModel::GamaC, &MaterialsFields::EdtGamaC},
      {&SectionModel::Fyk, &MaterialsFields::EdtFyk},
      {&SectionModel::GamaS, &MaterialsFields::EdtGamaS},
      {&SectionModel::Es, &MaterialsFields::EdtEs, nullptr, 0.01},  // GPa
      {&SectionModel::EpsSu, &MaterialsFields::EdtEpsilonsu, nullptr, -1},
      {&SectionModel::Fpyd, &MaterialsFields::EdtFpyd, nullptr, -10},  // MPa, typed positive
      {&SectionModel::Fptd, &MaterialsFields::EdtFptd, nullptr, -10},
      {&SectionModel::Ep, &MaterialsFields::EdtEp, nullptr, 0.01},
      {&SectionModel::EpsPu, &MaterialsFields::EdtEpsilonpu, nullptr, -1},
      {&SectionModel::EtaP1, &MaterialsFields::EdtEtaP1},
      {&SectionModel::Alfa, nullptr, &SettingsFields::EdtAlfa},
      {&SectionModel::EpsErroELU, nullptr, &SettingsFields::EdtEpsErroELU},
      {&SectionModel::EpsErroMomCurv, nullptr, &SettingsFields::EdtEpsErroMomCurv},
      {&SectionModel::EpsErroELS, nullptr, &SettingsFields::EdtEpsErroELS},
      {&SectionModel::EpsilonELSF, nullptr, &SettingsFields::EdtEpsilonELSF},
  };
  // A tendon law that leaves every extreme of its four values inside the law: strengths of
  // 1E-300 MPa, Ep = 1000 GPa and εpu = 100 give a yield strain of -1E-303 per mille; 10000
  // MPa on either strength or Ep = 1 GPa keeps the branch within -20.
  const std::pair<std::string MaterialsFields::*, const char*> tendon[] = {
      {&MaterialsFields::EdtFpyd, "1E-300"},
      {&MaterialsFields::EdtFptd, "1E-300"},
      {&MaterialsFields::EdtEp, "1000"},
      {&MaterialsFields::EdtEpsilonpu, "100"}};

  int tried = 0;
  for (const char separator : {'.', ','}) {
    for (size_t line = 0; line < kFieldRules.size(); ++line) {
      const FieldRule& rule = kFieldRules[line];
      const Edit* edit = nullptr;
      for (const Edit& e : edits)
        if (e.member == rule.member) edit = &e;
      ASSERT_NE(edit, nullptr) << rule.caption << " has no edit in a dialog";

      // An excluded zero end is replaced by the nearest value that a designer could type.
      const bool zero_excluded = rule.sign == SignRule::Positive || rule.sign == SignRule::Negative;
      // A range that starts at an excluded 0 is tried at 1e-300, and one that ends there at
      // -1e-300. Other bounds, and a zero that the rule admits, pass unchanged.
      auto inside = [&](double bound) {
        if (bound != 0 || !zero_excluded) return bound;
        return rule.sign == SignRule::Positive ? 1e-300 : -1e-300;
      };
      // A hundredth of the span lands clearly outside, beyond what rounding in the text could
      // undo: for fck from 1 to 130 the refused values are -0.29 and 131.29.
      const double span = rule.highest - rule.lowest;
      const struct {
        double value;
        bool accepted;
      } ends[] = {{inside(rule.lowest), true},
                  {inside(rule.highest), true},
                  {rule.lowest - span / 100, false},
                  {rule.highest + span / 100, false}};

      for (const auto& end : ends) {
        // With a negative factor the ends change places when typed: the lowest EpsSu, -100, is
        // typed as 100.
        const std::string typed = FloatToText(end.value * edit->typed_per_model, separator);
        SCOPED_TRACE(std::string(rule.caption) + " = '" + typed + "', separator " + separator);
        ++tried;
        // A fresh program for each end keeps values stored by an earlier pass out of this one.
        test::Program p;
        p.form.DecimalSeparator = separator;
        MaterialsFields materials = FillMaterials(p.model, separator);
        // The tendon law goes in before the edit under test. When that edit is one of the four, it
        // overwrites its own entry and the other three still hold the law open for it.
        for (const auto& [field, text] : tendon) materials.*field = text;
        SettingsFields settings;
        FillSettings(p.model, settings, separator);
        if (edit->material) materials.*edit->material = typed;
        if (edit->setting) settings.*edit->setting = typed;
        const auto material_refusal = ButMatOkClick(p.model, p.form, materials);
        const auto setting_refusal = ButConfOkClick(p.model, settings, separator);

        if (!end.accepted) {
          // The edited value sits in one of the two dialogs, so the other may well accept; one
          // refusal is enough.
          EXPECT_TRUE(material_refusal.has_value() || setting_refusal.has_value());
          // The same value written into the file that the start-up state saves.
          const test::Program startup;
          // Built from an untouched program, since the dialog that was not refused has already
          // stored its values in p. The file then differs from a valid one in a single line.
          std::string text = ProjectText(startup.model, startup.form);
          size_t start = 0;
          // For line = 0 the loop runs once and start lands just behind the first line break, at
          // the beginning of the second line. Each further rule moves it one line down.
          for (size_t l = 0; l <= line; ++l) start = text.find("\r\n", start) + 2;
          // The file holds model units, so the value goes in without the typed factor. The
          // replaced length stops short of the line break, which keeps the line count intact.
          text.replace(start, text.find("\r\n", start) - start, FormatFileNumber(end.value));
          try {
            ParseProject(text, separator);
            ADD_FAILURE() << "the file opened";
          } catch (const ProjectFileError& error) {
            // Checking the line shows that the file was refused for this value and not for another
            // one.
            EXPECT_EQ(error.line(), static_cast<int>(line) + 2);
          }
          continue;
        }
        // The message is streamed only when the assertion fails, which is when the optional holds
        // a refusal, so an empty one is not dereferenced.
        ASSERT_EQ(material_refusal, std::nullopt) << material_refusal->message;
        ASSERT_EQ(setting_refusal, std::nullopt) << setting_refusal->message;
        // The value went through text and a unit factor, such as × 0.01 and back, so a few
        // last-bit steps of difference are allowed.
        EXPECT_DOUBLE_EQ(p.model.*rule.member, end.value);
        // Declared outside the try block so that the comparison after it can read the result.
        std::optional<ProjectData> project;
        try {
          project = ParseProject(ProjectText(p.model, p.form), separator);
        } catch (const ProjectFileError& error) {
          ADD_FAILURE() << error.what();
          continue;
        }
        ASSERT_TRUE(project.has_value());
        // Here equality is exact: whatever the model holds after Ok must come back from the saved
        // text without losing a bit.
        for (int i = 0; i < kProjectNumberLines; ++i)
          EXPECT_EQ(project->numbers[i], p.model.*kProjectNumberMembers[i]) << "line " << i + 2;
      }
    }
  }
  // Two separators times four ends times the number of rules. The count is raised before any
  // continue, so it falls short only if a combination was never reached.
  EXPECT_EQ(tried, 2 * 4 * static_cast<int>(kFieldRules.size()));
}

}  // namespace
}  // namespace flexiscan
