// The service tab: the click's checks and refusals, its report and the crack report's lines.
#include "tabs/service_tab.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "analysis/axial_limits.h"
#include "analysis/crack_checks.h"
#include "analysis/crack_checks_fixtures.h"
#include "analysis/service.h"
#include "analysis/service_fixtures.h"
#include "analysis/ultimate_strain_limits.h"
#include "mechanics/resultantes.h"
#include "model/main_form.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"
#include "support.h"
#include "tabs/axial_limits_stage.h"

namespace flexiscan {
namespace {

using test::kPreviousMemo;
using test::ServiceTab;
using test::UniformPlane;

const double kFyd = 500 / 1.15 / 10;

// A refused or stopped click leaves the memo as it was and explains itself in the label.
void ExpectStopped(const ServiceTab& tab, const std::string& message) {
  EXPECT_FALSE(tab.model.DadosCompletos);
  EXPECT_EQ(tab.form.LabelStatusProcurar2, message);
  EXPECT_EQ(tab.form.MemoProcurar2, kPreviousMemo);
}

TEST(ServiceClick, EmptyFieldsGiveOneMessageAndNoReport) {
  ServiceTab all_empty("", "", "");
  all_empty.Click();
  ExpectStopped(all_empty, "Dados incompletos");

  ServiceTab one_empty("10", "0", "");
  one_empty.Click();
  ExpectStopped(one_empty, "Dados incompletos");
}

TEST(ServiceClick, TableMessageReplacesTheFieldMessageAndStillStops) {
  ServiceTab tab("", "0", "0");
  tab.form.PlanPolyg.Cell(PolygonColumn::Y, 3) = "";
  tab.Click();
  ExpectStopped(tab, kPolygonIncomplete);
}

TEST(ServiceClick, TextThatIsNotANumberStopsBeforeTheSectionIsRead) {
  ServiceTab tab("10", "0", "abc");
  EXPECT_THROW(tab.Click(), ConversionError);
  EXPECT_EQ(tab.form.MemoProcurar2, kPreviousMemo);
  EXPECT_EQ(tab.form.LabelStatusProcurar2, "");
  EXPECT_TRUE(tab.model.Polyg.empty());
}

// Beyond a limit by more than the search's tolerance (1e-4 Nmax) a force is refused; at the
// limit itself it is searched like any other.
TEST(ServiceClick, AxialForceBeyondEitherLimitIsRefused) {
  // The limits of the start-up section, as the shared limits stage computes them.
  test::Program limits;
  PreparaSecao(limits.model, limits.form, limits.form.LabelStatusProcurar2);
  ComputeAxialLimits(limits.model, -10);
  const double Nmax = limits.model.Nmax, Nmin = limits.model.Nmin;
  EXPECT_DOUBLE_EQ(Nmax, 42.0 * 4 + 800 * 0.85 * (30 / 1.4 / 10));
  EXPECT_DOUBLE_EQ(Nmin, -4 * kFyd);

  struct Case {
    double n;
    const char* message;
  } cases[] = {
      {Nmax + 0.2, "Ruptura por compressão atingida. Força de compressão máxima=1625.1429"},
      {Nmin - 0.2, "Ruptura por tração atingida. Força de tração máxima=-173.91304"},
      {1e6, "Ruptura por compressão atingida. Força de compressão máxima=1625.1429"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ServiceTab tab(FormatGeneral(c.n, 17), "0", "0");
    ASSERT_EQ(ParseNumber(tab.form.EdtELSNd), c.n);
    tab.Click();
    ExpectStopped(tab, c.message);
  }
  for (double n : {Nmax, Nmin}) {
    SCOPED_TRACE(n);
    ServiceTab tab(FormatGeneral(n, 17), "0", "0");
    tab.Click();
    EXPECT_EQ(tab.form.LabelStatusProcurar2, "");
    EXPECT_TRUE(tab.model.DadosCompletos);
  }
}

TEST(ServiceClick, TendonTensionLimitIsTenPerMilleBeyondThePrestrain) {
  ServiceTab tab("-1e6", "0", "0");
  tab.form.CheckBoxArmadAtiv = true;
  CheckBoxArmadAtivChange(tab.model, tab.form);
  tab.model.EpsSu = -5;  // not used by the service limits
  tab.Click();
  // Two tendons of 1 cm² prestrained to -5, at -15 on the hardening branch of the law.
  const double tendon = -146 + (-15 + 7.3) * (-162.6 + 146) / (-35 + 7.3);
  ExpectStopped(tab, std::string(kTensionRupture) + FormatGeneral(-4 * kFyd + 2 * tendon, 8));
}

TEST(ServiceClick, StrengthOfConcreteMustBePositiveForTheCrackWidths) {
  for (double fck : {0.0, -30.0}) {
    SCOPED_TRACE(fck);
    ServiceTab tab("100", "2000", "500");
    tab.model.Fck = fck;
    tab.Click();
    ExpectStopped(tab, kFckNotPositive);
  }
}

TEST(ServiceClick, SearchThatFindsNothingUnprovenWipesTheReport) {
  // Tendons take any tension, so an absurd moment cannot be proven out of reach: the search
  // fails and says the result is unknown.
  ServiceTab tab("300", "1e12", "0");
  tab.OpenWithForces("tendons.txt", "300", "1e12", "0");
  const ServiceTabRun run = tab.Click();
  EXPECT_TRUE(run.search.outcome == SearchOutcome::Stalled ||
              run.search.outcome == SearchOutcome::StepCap);
  EXPECT_FALSE(run.reported);  // no result, but not a refusal: the memo says so
  EXPECT_FALSE(run.refused);
  EXPECT_EQ(tab.form.MemoProcurar2,
            (std::vector<std::string>{"Processo travou - resultados desconhecidos",
                                      "As solicitacoes podem nao atender o ELU!"}));
  EXPECT_EQ(tab.form.LabelStatusProcurar2, "");
}

TEST(ServiceClick, SingularDifferenceMatrixStopsWithAMessage) {
  // Concrete that carries nothing and a single bar: every column of the matrix is a multiple
  // of (1, y, x) of the bar, exactly zero at the centroid and dependent to rounding elsewhere.
  for (const char* x : {"0", "3"}) {
    SCOPED_TRACE(x);
    ServiceTab tab("10", "0", "0");
    test::SetPassiveBars(tab.form, {{x, x, "1"}});
    tab.model.Fcd = 0;
    const ServiceTabRun run = tab.Click();
    EXPECT_EQ(run.search.outcome, SearchOutcome::SingularMatrix);
    EXPECT_EQ(run.search.Iteracoes, 0);
    ExpectStopped(tab, kSingularMatrix);
  }
}

TEST(ServiceClick, IteratesWithoutNumericValueEndInARefusal) {
  // The chord steps overflow; the moment is far beyond what the section can carry.
  ServiceTab tab("100", "1e300", "0");
  const ServiceTabRun run = tab.Click();
  EXPECT_EQ(run.search.outcome, SearchOutcome::Unreachable);
  ExpectStopped(tab, kNoPlaneCarries);
}

TEST(ServiceClick, FullReportOnTheStartUpSection) {
  ServiceTab tab("100", "2000", "500");
  tab.form.LabelStatusProcurar2 = "earlier message";
  const ServiceTabRun run = tab.Click();
  ASSERT_TRUE(run.reported);
  EXPECT_EQ(tab.form.LabelStatusProcurar2, "earlier message");  // never reset
  const std::vector<std::string>& memo = tab.form.MemoProcurar2;
  ASSERT_EQ(memo.size(), 2 + 3 + 5 + 1 + 13u);
  EXPECT_EQ(memo[0], ServicePlaneLines(run.search, '.')[0]);
  EXPECT_EQ(memo[1], "Numero de iteracoes = " + std::to_string(run.search.Iteracoes));
  EXPECT_EQ(memo[5], "   Abertura de fissuras na armadura passiva:");
  EXPECT_EQ(memo[10], "   Nao ha armadura ativa para calculo da abertura de fissura");
  // Mxx > 0 compresses the top and Myy > 0 the side of positive x: the bar at (-7, -17) is
  // the most stretched and the one at (7, 17) the most compressed.
  const std::vector<CrackWidth>& bars = run.cracks.bars;
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_LT(bars[0].stress, bars[1].stress);
  EXPECT_GT(bars[0].width, bars[1].width);
  EXPECT_GT(bars[2].stress, bars[3].stress);
  EXPECT_GT(bars[2].stress, 0);
  EXPECT_EQ(bars[2].width, 0);
  EXPECT_EQ(run.cracks.formation_ok, run.search.Eps2 >= -0.15);
}

TEST(ServiceClick, PassiveReinforcementDisabledIsNeitherCheckedNorUsed) {
  ServiceTab tab("500", "2000", "0");
  tab.DisablePassiveBars();
  tab.form.PlanArmPas.Cell(BarColumn::As, 2) = "";
  const ServiceTabRun run = tab.Click();
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.cracks.bars.empty());
  EXPECT_EQ(tab.form.MemoProcurar2[4], "");
  EXPECT_EQ(tab.form.MemoProcurar2[5],
            "   Nao ha armadura passiva para calculo da abertura de fissura");
  // The plane carries the targets with the concrete alone.
  ResultantesPlano(tab.model, run.search.Angulo, run.search.Eps1, run.search.Eps2);
  EXPECT_NEAR(tab.model.Forca, 500, 1);
  EXPECT_NEAR(tab.model.Mxx, 2000, 1);
  EXPECT_NEAR(tab.model.Myy, 0, 1);
}

TEST(ServicePlaneLines, DigitsAndSeparator) {
  ServiceSearch s;
  s.Eps1 = 0.123456;
  s.Eps2 = -1.5e-7;
  s.Angulo = 359.99999;
  s.Curvatura = 1.2345678e-3;
  s.Iteracoes = 42;
  const auto lines = ServicePlaneLines(s, ',');
  EXPECT_EQ(lines[0], "Eps1 = 0,12346; Eps2 = -1,5E-7; Angulo = 360; Curv 1/r (1/m) = 0,00123457");
  EXPECT_EQ(lines[1], "Numero de iteracoes = 42");
}

TEST(ServiceSearch, ZeroTargetWithoutTendonsGetsTheUnstrainedPlane) {
  ServiceTab tab("0", "0", "0");
  const ServiceTabRun run = tab.Click();
  ASSERT_TRUE(run.reported);
  EXPECT_EQ(run.search.outcome, SearchOutcome::Converged);
  EXPECT_EQ(tab.form.MemoProcurar2[0], "Eps1 = 0; Eps2 = 0; Angulo = 0; Curv 1/r (1/m) = 0");
}

TEST(ServiceSearch, TargetsNoPlaneCarriesAreRefused) {
  // Concrete stresses lie in [0, 0.85 fcd] and bar stresses within ±fyd, so no plane of the
  // 20 × 40 start-up section carries more than 0.85 fcd · b h²/8 + fyd · As lever arms.
  const double fcd = 3.0 / 1.4;
  const double most_mxx = 0.85 * fcd * 20 * 40 * 40 / 8 + kFyd * 4 * 17;
  for (const std::array<std::string, 3>& target :
       {std::array<std::string, 3>{"100", FloatToText(1.01 * most_mxx), "0"},
        {"0", "0", "-1e12"}}) {
    SCOPED_TRACE(target[1] + " " + target[2]);
    ServiceTab tab(target[0], target[1], target[2]);
    const ServiceTabRun run = tab.Click();
    EXPECT_EQ(run.search.outcome, SearchOutcome::Unreachable);
    ExpectStopped(tab, kNoPlaneCarries);
  }
}

TEST(CrackReportLines, WithBarsAndTendonsInTheLocalesNumberForm) {
  UniformPlane plane(0.5);  // everything compressed: no width
  plane.AddBar(0, 1);
  plane.AddTendon(0, 4.5, 0);
  plane.AddTendon(0, 5, 0);
  plane.m.EpsilonELSF = 0.25;
  MainForm form;
  form.DecimalSeparator = ',';
  form.MemoProcurar2 = {"Numero de iteracoes = 3"};
  const CrackReport report =
      RelatorioFissuras(plane.m, form, form, TurnedOf(plane.m), plane.strains, plane.fctm);
  EXPECT_EQ(report.bars.size(), 1u);
  EXPECT_EQ(report.tendons.size(), 2u);
  // Bar: 0.5 × 21000 / 1000 = 10.5. Tendons: the plane takes 0.5 of the prestrain away,
  // a stress change of 0.5 × 20 = 10 kN/cm² in both.
  const std::vector<std::string> expected = {
      "Numero de iteracoes = 3",
      "",
      "ESTADO-LIMITE DE SERVIÇO: ABERTURA DE FISSURAS",
      "",
      "   Abertura de fissuras na armadura passiva:",
      "   Barra nr.: 1; Tensao (KN/cm²): 10,5; wk,1 (mm) : 0",
      "",
      "   Abertura de fissuras na armadura ativa:",
      "   Barra nr.: 1; Tensao (KN/cm²): 10; wk,1 (mm) : 0",
      "   Barra nr.: 2; Tensao (KN/cm²): 10; wk,1 (mm) : 0",
      "",
      "",
      "ESTADO-LIMITE DE FORMACAO DE FISSURAS",
      "Menor deformacao que ocorre na secao = 0,5",
      "Menor deformacao permitida = -0,25",
      "ELS-F: ATENDIDA.",
      "",
      "",
      "ESTADO-LIMITE DE DESCOMPRESSAO",
      "Menor deformacao que ocorre na secao = 0,5",
      "Menor deformacao permitida = 0",
      "ELS-D: ATENDIDA.",
      "",
  };
  EXPECT_EQ(form.MemoProcurar2, expected);
}

// A plane beyond the ultimate strains (far past the tendons' example's capacity of about
// 23 800 kN.cm) is reported with a last line saying so; one within them is not.
TEST(ServiceClick, PlanesBeyondTheUltimateLimitsSaySo) {
  struct Case {
    const char *n, *mxx;
    bool beyond;
  } cases[] = {{"0", "100000", true}, {"0", "10000", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mxx);
    ServiceTab tab(c.n, c.mxx, "0");
    tab.OpenWithForces("tendons.txt", c.n, c.mxx, "0");
    const ServiceTabRun run = tab.Click();
    ASSERT_TRUE(run.reported) << tab.form.LabelStatusProcurar2;
    EXPECT_EQ(run.alem_do_elu, c.beyond);
    EXPECT_EQ(tab.form.MemoProcurar2.back() == kBeyondUltimateLimits, c.beyond);
  }
}

// The force of a plane at -10 per mille, past Nmin in its last digits only, is searched and
// carried, not refused.
TEST(ServiceClick, ATargetAtTheTensionLimitIsCarried) {
  ServiceTab tab("-649.055", "6627.04", "0");
  tab.OpenWithForces("tendons.txt", "-649.055", "6627.04", "0");
  const ServiceTabRun run = tab.Click();
  EXPECT_TRUE(run.reported) << tab.form.LabelStatusProcurar2;
}

}  // namespace
}  // namespace flexiscan
