// `flexiscan-cli els`, run as a separate process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/ultimate_strain_limits.h"
#include "tabs/service_tab.h"
#include "io/text_file.h"
#include "cli_runner.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::Lines;
using test::RunCli;

// The memo of the window for the same click.
std::vector<std::string> WindowMemo(const char* n, const char* mxx, const char* myy) {
  // The form holds texts, as the user would type them, so the click parses them itself. A new
  // Program for each call keeps one click's memo out of the next.
  test::Program window;
  window.form.EdtELSNd = n;
  window.form.EdtELSMxx = mxx;
  window.form.EdtELSMyy = myy;
  ButCalc2Click(window.model, window.form, window.form, {});
  return window.form.MemoProcurar2;
}

// No `--project` is given, so the section is the start-up one. The prefixes pin the layout of the
// report, and the comparison with the window's memo at the end pins the numbers.
TEST(ElsCli, PrintsTheFullReportOfTheStartUpSection) {
  const test::CliResult r = RunCli("els --n 100 --mxx 2000 --myy 500");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The fixed part of every line, in order; the numbers follow the prefixes.
  const std::vector<std::string> prefixes = {
      "Eps1 = ", "Numero de iteracoes = ", "", "ESTADO-LIMITE DE SERVIÇO: ABERTURA DE FISSURAS", "",
      "   Abertura de fissuras na armadura passiva:",
      "   Barra nr.: 1; Tensao (KN/cm²): ", "   Barra nr.: 2; Tensao (KN/cm²): ",
      "   Barra nr.: 3; Tensao (KN/cm²): ", "   Barra nr.: 4; Tensao (KN/cm²): ",
      "   Nao ha armadura ativa para calculo da abertura de fissura", "", "",
      "ESTADO-LIMITE DE FORMACAO DE FISSURAS", "Menor deformacao que ocorre na secao = ",
      "Menor deformacao permitida = -0.15", "ELS-F: ", "", "",
      "ESTADO-LIMITE DE DESCOMPRESSAO", "Menor deformacao que ocorre na secao = ",
      "Menor deformacao permitida = 0", "ELS-D: ", ""};
  const std::vector<std::string> lines = Lines(r.out);
  // ASSERT, not EXPECT: the loop indexes `prefixes` by the line number and would run past its end
  // if the report had more lines.
  ASSERT_EQ(lines.size(), prefixes.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // `rfind(prefix, 0)` looks at position 0 alone, so it returns 0 exactly when the line starts
    // with the prefix.
    EXPECT_EQ(lines[i].rfind(prefixes[i], 0), 0u);
    // An empty prefix matches every line, so the lines meant to be blank need a comparison of
    // their own.
    if (prefixes[i].empty()) {
      EXPECT_EQ(lines[i], "");
    }
  }
  EXPECT_NE(lines[0].find("; Curv 1/r (1/m) = "), std::string::npos);
  EXPECT_EQ(r.out, JoinLines(WindowMemo("100", "2000", "500")));
}

TEST(ElsCli, JsonHoldsThePlaneTheWidthsAndTheVerdicts) {
  const test::CliResult r = RunCli("els --json --n 100 --mxx 2000 --myy 500");
  EXPECT_EQ(r.status, 0);
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // Eps2 is the smaller strain, the one both verdicts depend on. They are worked out again from it
  // below, with the limits the memo prints: a strain of -0.1 would pass ELS-F (-0.15) and fail
  // ELS-D (0).
  const double eps1 = j["plane"]["Eps1"], eps2 = j["plane"]["Eps2"];
  EXPECT_GT(eps1, eps2);
  EXPECT_GT(j["Iteracoes"].get<int>(), 0);
  EXPECT_TRUE(j["converged"].get<bool>());
  EXPECT_EQ(j["ELS-F"].get<bool>(), eps2 >= -0.15);
  EXPECT_EQ(j["ELS-D"].get<bool>(), eps2 >= 0);
  ASSERT_EQ(j["bars"].size(), 4u);
  // Compression is positive, for stresses as for strains and forces. A bar with a stress of
  // exactly 0 would take the else branch and need a width above 0.
  for (const auto& bar : j["bars"]) {
    // Compressed bars do not crack, stretched ones do.
    if (bar["stress"].get<double>() > 0)
      EXPECT_EQ(bar["wk"].get<double>(), 0);
    else
      EXPECT_GT(bar["wk"].get<double>(), 0);
  }
  EXPECT_TRUE(j["tendons"].empty());
  EXPECT_EQ(j["memo"].get<std::vector<std::string>>(), WindowMemo("100", "2000", "500"));
}

TEST(ElsCli, RefusalsExitWithTheStatusMessage) {
  // An empty force is a refusal here, while `elu --myy ''` is a usage error. The tension case lies
  // just past the limit, -174.1 against -173.91304 kN, and its message must use the decimal comma
  // too. The moment of 1e300 has no plane in equilibrium and must end in a message.
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"els --n ''", "Dados incompletos\n"},
      {"els --n 2000", "Ruptura por compressão atingida. Força de compressão máxima=1625.1429\n"},
      {"--decimal-comma els --n -174,1",
       "Ruptura por tração atingida. Força de tração máxima=-173,91304\n"},
      {"els --mxx 1e300", "Nenhum plano de deformação equilibra estas solicitações!\n"},
  };
  for (const Case& c : cases) test::ExpectRefused(c.arguments, c.message);
}

TEST(ElsCli, ZeroForcesAreCarriedByTheUnstrainedSection) {
  const test::CliResult r = RunCli("els");
  EXPECT_EQ(r.status, 0);
  // `at(0)` throws when nothing was printed, which fails the test instead of reading past the end.
  EXPECT_EQ(Lines(r.out).at(0), "Eps1 = 0; Eps2 = 0; Angulo = 0; Curv 1/r (1/m) = 0");
}

// 1.5 is a good number until `--decimal-comma` makes the comma the only separator. The option
// applies although it comes after the value.
TEST(ElsCli, TextThatIsNotANumberIsAUsageError) {
  test::ExpectUsageError("els --myy 1.5 --decimal-comma");
}

// A project of docs/examples.
std::string ExamplePath(const std::string& name) {
  return std::string(FLEXISCAN_TEST_DATA) + "/../../docs/examples/" + name;
}

// A plane beyond the ultimate strains is a result and a failed check: printed, said on stderr
// and in the JSON, status 3. The forces of a strain plane say it on stderr alone.
TEST(ElsCli, APlaneBeyondTheUltimateLimitsExitsWithStatus3) {
  // The trailing space matters, since the command name is appended directly to this text.
  const std::string project = "--project " + ExamplePath("tendons.txt") + " ";
  const test::CliResult els = RunCli(project + "els --json --n 0 --mxx 100000");
  EXPECT_EQ(els.status, 3);
  EXPECT_EQ(els.err, std::string(kBeyondUltimateLimits) + "\n");
  const nlohmann::json j = nlohmann::json::parse(els.out);
  EXPECT_TRUE(j["alem_do_elu"].get<bool>());
  EXPECT_EQ(j["memo"].back(), kBeyondUltimateLimits);
  // A tenth of the moment stays within the limits: the key is still there, with the value false.
  EXPECT_FALSE(nlohmann::json::parse(RunCli(project + "els --json --n 0 --mxx 10000").out)
                   ["alem_do_elu"].get<bool>());

  // The plane from 3.5 to -10 is not counted as beyond, while a uniform -1e6 is. Unlike `els`,
  // `solicitacoes` exits with 0 in both cases, so only the message and the JSON flag tell them
  // apart.
  struct Case {
    const char* plane;
    bool beyond;
  } cases[] = {{"--eps1 -1e6 --eps2 -1e6", true}, {"--eps1 3.5 --eps2 -10", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    const test::CliResult text = RunCli(project + "solicitacoes " + c.plane);
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, c.beyond ? std::string(kBeyondUltimateLimits) + "\n" : "");
    const test::CliResult json = RunCli(project + "solicitacoes --json " + c.plane);
    EXPECT_EQ(nlohmann::json::parse(json.out)["alem_do_elu"].get<bool>(), c.beyond);
  }
}

// The NBR crack block follows the memo unchanged; the JSON always carries it; its verdict
// leaves the exit status alone.
TEST(ElsCli, TheNbrCrackBlockFollowsTheMemo) {
  // The runs share these arguments, so the two texts can differ only by what `--fissuracao-nbr`
  // adds.
  const std::string forces = "els --n 0 --mxx 1500 --caa IV";
  const test::CliResult plain = RunCli(forces);
  const test::CliResult block = RunCli(forces + " --fissuracao-nbr");
  EXPECT_EQ(block.status, 0);
  // This has to hold before the cut below, which drops as many characters as the plain report has
  // and leaves the block alone.
  ASSERT_EQ(block.out.rfind(plain.out, 0), 0u);
  const std::vector<std::string> lines = Lines(block.out.substr(plain.out.size()));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "FISSURAÇÃO — NBR 6118");
  EXPECT_EQ(lines[2], "CAA IV; concreto armado; αe = 15; η1 = 2.25");
  // These strengths belong to fck 30: fctm = 0.3 · 30^(2/3) = 2.8965 MPa, and fctk,inf = 0.7 fctm
  // = 2.0275 MPa. Only the start of the line is compared, since more may follow.
  EXPECT_EQ(lines[3].rfind("fctm (MPa) = 2.8965; fctk,inf (MPa) = 2.0275", 0), 0u);

  const nlohmann::json j = nlohmann::json::parse(RunCli(forces + " --json").out)["fissuracao_nbr"];
  for (const char* key : {"Angulo", "Eps1", "Eps2", "x", "barras", "cabos", "wk_max", "wk_lim",
                          "atende", "Mr", "M_Mr", "fissura"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["wk_lim"].get<double>(), 0.2);
  ASSERT_EQ(j["barras"].size(), 4u);
  for (const char* key : {"numero", "phi", "sigma", "Acr", "rho_r", "wk1", "wk2", "wk"})
    EXPECT_TRUE(j["barras"][0].contains(key)) << key;
  // A compressed bar has a null width here, where the `bars` of the service check give it 0.
  EXPECT_TRUE(j["barras"][2]["wk"].is_null());  // compressed
}

// The first three values are stopped as usage errors. An αe of 0 is a readable number, so it gets
// as far as the refusal with its own message.
TEST(ElsCli, NbrCrackSettingsAreChecked) {
  test::ExpectUsageError("els --caa V");
  test::ExpectUsageError("els --protensao total");
  test::ExpectUsageError("els --alfa-e quinze");
  test::ExpectRefused("els --alfa-e 0", std::string(kAlphaENotPositive) + "\n");
}

}  // namespace
}  // namespace flexiscan
