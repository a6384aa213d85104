// `flexiscan-cli superficie`, run as a separate process: the size limit and the JSON layout.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace flexiscan {
namespace {

using test::RunCli;

// The start-up project with the angular step Alfa (line 13) replaced.
std::string ProjectWithAlfa(const std::string& alfa_line) {
  std::vector<std::string> lines =
      test::Lines(test::ReadWholeFile(std::string(FLEXISCAN_TEST_DATA) + "/startup_project.txt"));
  lines[12] = alfa_line;
  const std::string path = ::testing::TempDir() + "superficie_alfa.txt";
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
  return path;
}

// At 0.001° the sweep visits 360/0.001 + 1 angles; 41 levels of them are far past the limit.
TEST(SuperficieCli, RefusesASurfaceOfTooManyPointsBeforeSweeping) {
  const std::string project = ProjectWithAlfa(" 1.0000000000000000E-003");
  const long long points = 41LL * (360000 + 1);
  test::ExpectRefused("--project " + project + " superficie --json",
                      "Superfície com " + std::to_string(points) +
                          " pontos (níveis × ângulos) excede o limite de 5000000: aumente Alfa "
                          "ou reduza os níveis\n");
}

// Written row by row, the JSON is still the text nlohmann writes of the whole tree.
TEST(SuperficieCli, JsonIsLaidOutAsOneDocument) {
  const test::CliResult r = RunCli("superficie --niveis 3 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json document = nlohmann::json::parse(r.out);
  EXPECT_EQ(document.dump(2) + "\n", r.out);
  const test::CliResult csv = RunCli("superficie --niveis 3");
  EXPECT_EQ(document.at("pontos").size() + 1, test::Lines(csv.out).size());
  EXPECT_EQ(document.at("niveis"), 3);
  EXPECT_TRUE(document.at("sem_ponto").empty());
}

}  // namespace
}  // namespace flexiscan
