// `flexiscan-cli dimensionar`, run as a separate process: the statuses, the JSON and the
// project it saves, which `verificar` then passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_runner.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::RunCli;

std::string Csv(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  test::WriteFile(path, text);
  return path;
}

std::string Table() {
  return Csv("dimensionar.csv", "nome,tipo,N,Mxx,Myy\na,ELU,100,8000,0\nb,ELS,50,4000,0\n");
}

// Designed: status 0, the JSON keys, and the project with those areas passes `verificar`.
TEST(DimensionarCli, DesignsAndSavesAProjectThatPasses) {
  const std::string table = Table();
  const std::string project = ::testing::TempDir() + "dimensionado.flexiscan";
  std::filesystem::remove(project);
  const test::CliResult r =
      RunCli("dimensionar --json --combinacoes " + table + " --salvar-projeto " + project);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json design = nlohmann::json::parse(r.out);
  for (const char* key : {"k", "As_total", "rho", "barras", "governante", "eta", "limites"})
    EXPECT_TRUE(design.contains(key)) << key;
  ASSERT_EQ(design.at("barras").size(), 4u);
  double As = 0;
  for (const nlohmann::json& bar : design.at("barras")) {
    EXPECT_TRUE(bar.at("phi").is_null());
    EXPECT_DOUBLE_EQ(bar.at("As").get<double>(), design.at("k").get<double>());  // 1 cm² each
    As += bar.at("As").get<double>();
  }
  EXPECT_DOUBLE_EQ(design.at("As_total").get<double>(), As);
  EXPECT_DOUBLE_EQ(design.at("rho").get<double>(), As / 800);  // the 20 × 40 rectangle
  EXPECT_EQ(design.at("governante"), "a");
  for (const nlohmann::json& limit : design.at("limites"))
    for (const char* key : {"nome", "valor", "limite", "atende"}) EXPECT_TRUE(limit.contains(key));
  const test::CliResult check =
      RunCli("--project " + project + " verificar --combinacoes " + table);
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// Impossible: status 1, the failing combination named, nothing saved; then a bar list the
// table refuses, and usage and file errors.
TEST(DimensionarCli, ImpossibleRefusedAndUsageErrors) {
  const std::string table = Table();
  const std::string project = ::testing::TempDir() + "impossivel.flexiscan";
  const std::string heavy =
      Csv("pesada.csv", "nome,tipo,N,Mxx,Myy\nleve,ELU,100,100,0\npesada,ELU,100,100000,0\n");
  std::filesystem::remove(project);
  const test::CliResult impossible =
      RunCli("dimensionar --combinacoes " + heavy + " --salvar-projeto " + project);
  EXPECT_EQ(impossible.status, 1);
  EXPECT_NE(impossible.out.find("a combinação pesada não é verificada (η = "), std::string::npos)
      << impossible.out;
  EXPECT_FALSE(std::filesystem::exists(project));

  test::ExpectRefused("dimensionar --barras 9 --combinacoes " + table,
                      "Barras: a barra 9 não existe (a tabela tem 4)\n");
  for (const std::string& arguments :
       {std::string("dimensionar"), "dimensionar --elemento laje --combinacoes " + table,
        "dimensionar --combinacoes " + ::testing::TempDir() + "nenhuma.csv",
        "dimensionar --combinacoes " + table + " --salvar-projeto " + table})
    test::ExpectUsageError(arguments);
}

}  // namespace
}  // namespace flexiscan
