// `flexiscan-cli gerar-secao`, run as a separate process: the project written opens and
// analyses, and the exit statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli_runner.h"

namespace flexiscan {
namespace {

using test::RunCli;
using ::testing::HasSubstr;

TEST(GerarSecaoCli, WritesAProjectThatAnalysesAndRefusesWhatMakesNoSection) {
  const std::string project = ::testing::TempDir() + "gerar_secao_retangulo.txt";
  const std::string materials = std::string(FLEXISCAN_TEST_DATA) + "/plain_concrete_fck40_lf.txt";
  std::remove(project.c_str());

  // A 20 × 40 rectangle with 2 × 2 φ16 (the defaults: c 2.5 cm, φt 5 mm), the materials and
  // settings of a project with fck 40 (and no bars).
  const test::CliResult made = RunCli("gerar-secao retangular --b 20 --h 40 --materiais-de " +
                                      materials + " --saida " + project);
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(made.out,
            "Polígono de 4 vértices, área 800 cm²\n"
            "4 barras de φ 16 mm (2.01062 cm² cada): As = 8.04248 cm²\n");

  // As = 4 π 1.6²/4 = 8.0424772 cm², at 2 ‰ below the yield strain (fyd/Es = 2.07 ‰):
  // Nmax = 0.85 fcd Ac + As Es 2 ‰ = 0.85 (4/1.4) 800 + 8.0424772 × 42 = 1942.8571 + 337.7840
  // = 2280.6412 kN; Nmin = -As fyd = -8.0424772 × 50/1.15 = -349.67292 kN.
  const test::CliResult elu = RunCli("--project " + project + " elu --nd 0");
  EXPECT_EQ(elu.status, 0) << elu.err;
  EXPECT_THAT(elu.err, HasSubstr("Nmax (kN) = 2280.6412\nNmin (kN) = -349.67292\n"));

  // Dimensions that make no section: status 1, the option named, nothing written.
  const std::string refused = ::testing::TempDir() + "gerar_secao_recusada.txt";
  std::remove(refused.c_str());
  const test::CliResult di =
      RunCli("gerar-secao circular-vazada --d 60 --di 60 --saida " + refused);
  EXPECT_EQ(di.status, 1);
  EXPECT_EQ(di.out, "");
  EXPECT_EQ(di.err,
            "--di: O diâmetro interno Di = 60 cm precisa ser menor que o externo D = 60 cm\n");
  EXPECT_EQ(test::ReadWholeFile(refused), "");

  // Usage: a required dimension missing, --bitola with --area; status 2.
  test::ExpectUsageError("gerar-secao retangular --b 20 --saida " + refused);
  test::ExpectUsageError(
      "gerar-secao t --bf 60 --hf 10 --bw 20 --h 50 --bitola 16 --area 2 "
      "--saida " +
      refused);
}

}  // namespace
}  // namespace flexiscan
