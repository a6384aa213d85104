// `flexiscan-cli elu`, run as a separate process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "tabs/ultimate_tab.h"
#include "io/text_file.h"
#include "cli_runner.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::Lines;
using test::RunCli;

TEST(EluCli, PrintsTheMemoLinesAndTheLimitsOnStderr) {
  const test::CliResult r = RunCli("elu --nd 0");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  // One line for every 3° from 0 to 360, both ends included: 360 / 3 + 1 = 121.
  ASSERT_EQ(lines.size(), 121u);
  // GoogleTest's POSIX regular expressions: std::regex costs more to compile than the test.
  const auto line_format = testing::MatchesRegex(
      "Angulo=[0-9]+; Eps1=[-0-9.E]+; Eps2=[-0-9.E]+; x/[hd]=[-0-9.E]+; força=[-0-9.E]+; "
      "Mxx = [-0-9.E]+; Myy = [-0-9.E]+");
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // MatchesRegex must match the whole line, so extra text at either end fails too.
    EXPECT_THAT(lines[i], line_format);
    EXPECT_EQ(lines[i].rfind("Angulo=" + std::to_string(3 * i) + ";", 0), 0u);
  }
  // Nmax = 0.85 · (30 / 1.4 / 10) · 800 + 4 · 42 = 1457.1429 + 168 = 1625.1429 kN, and Nmin = -4 ·
  // 500 / 1.15 / 10 = -173.91304 kN, for four bars of 1 cm². They go to stderr, so that stdout
  // holds the memo and nothing else.
  EXPECT_EQ(r.err, "Nmax (kN) = 1625.1429\nNmin (kN) = -173.91304\nStatus: Ocioso\n");

  // The same text as the window's exported memo.
  test::Program window;
  ButGoELU(window.model, window.form, window.form, window.form, [] {});
  EXPECT_EQ(r.out, JoinLines(window.form.MemoELU));
}

TEST(EluCli, RefusedInputExitsWithTheStatusMessage) {
  // Each force lies just outside or well outside the range from Nmin to Nmax, and the message
  // quotes the limit that was passed, with the separator in use.
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"elu --nd 2000", "Ruptura por compressão atingida. Força de compressão máxima=1625.1429\n"},
      {"--decimal-comma elu --nd -174",
       "Ruptura por tração atingida. Força de tração máxima=-173,91304\n"},
  };
  for (const Case& c : cases) test::ExpectRefused(c.arguments, c.message);
}

// Without `--decimal-comma` the comma in 1,5 is not accepted. An empty moment is not read as zero.
TEST(EluCli, TextsThatAreNotNumbersAreUsageErrors) {
  for (const char* arguments : {"elu --nd 1,5", "elu --mxx abc", "elu --myy ''"}) {
    test::ExpectUsageError(arguments);
  }
}

TEST(EluCli, JsonHoldsTheWholeRun) {
  const test::CliResult r = RunCli("elu --nd 100 --mxx 1500 --myy -250.5 --json");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const nlohmann::json run = nlohmann::json::parse(r.out);
  EXPECT_EQ(run["Nd"], 100.0);
  // EXPECT_EQ compares doubles exactly, so the order of the operations in this expression matters:
  // another order could differ in the last digit.
  EXPECT_EQ(run["Nmin"], -4 * (500 / 1.15 / 10));
  EXPECT_EQ(run["status"], "Status: Ocioso");
  ASSERT_EQ(run["memo"].size(), 121u);
  ASSERT_EQ(run["envelope"].size(), 121u);
  // Envelope and memo share their index, 3° a step, so entry 30 is 90° in both.
  const nlohmann::json& at90 = run["envelope"][30];
  EXPECT_EQ(at90["Angulo"], 90.0);
  EXPECT_EQ(at90["relative_to"], "d");
  // The force of an envelope point meets Nd within a tolerance, while the Nd echoed above is
  // compared exactly.
  EXPECT_NEAR(at90["Forca"].get<double>(), 100, 0.01);
  EXPECT_EQ(run["memo"][30].get<std::string>().rfind("Angulo=90; Eps1=", 0), 0u);
  EXPECT_EQ(run["design_point"]["Mxx"], 1500.0);
  EXPECT_EQ(run["design_point"]["Myy"], -250.5);
  // η below 1 goes with `verificado` true, and η above 1, in the second run, with false.
  EXPECT_GT(run["eta"].get<double>(), 0);
  EXPECT_LT(run["eta"].get<double>(), 1);
  EXPECT_EQ(run["verificado"], true);

  // Far outside: η above 1, the same η as `verificar` gives the row.
  const test::CliResult outside = RunCli("elu --nd 100 --mxx 50000 --json");
  // A failed verification still exits with 0; the verdict is in the JSON only.
  ASSERT_EQ(outside.status, 0);
  const nlohmann::json far = nlohmann::json::parse(outside.out);
  EXPECT_GT(far["eta"].get<double>(), 1);
  EXPECT_EQ(far["verificado"], false);
}

TEST(EluCli, SvgHoldsTheChartWithItsAxisTitles) {
  const std::string path = ::testing::TempDir() + "elu_chart.svg";
  // A chart left by an earlier run would otherwise satisfy the checks even if nothing were written
  // now.
  std::remove(path.c_str());
  const test::CliResult r = RunCli("elu --mxx 1000 --svg " + path);
  EXPECT_EQ(r.status, 0);
  // `--svg` adds the chart and leaves the memo on stdout.
  EXPECT_EQ(Lines(r.out).size(), 121u);
  const std::string svg = test::ReadWholeFile(path);
  // The unit written one way on both axes, where the window's captions keep their own.
  EXPECT_NE(svg.find(">Md,xx (kN.cm)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Md,yy (kN.cm)</text>"), std::string::npos);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.find("class=\"point\""), std::string::npos);  // the design point

  // The folder does not exist, so the chart cannot be written. Stdout must stay empty: a run that
  // fails prints no memo, and the message names the path.
  const test::CliResult unwritable = RunCli("elu --svg /nonexistent-dir/chart.svg");
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_NE(unwritable.err.find("/nonexistent-dir/chart.svg"), std::string::npos);
}

}  // namespace
}  // namespace flexiscan
