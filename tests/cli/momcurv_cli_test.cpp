// The `momcurv` command, run as a separate process.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tabs/moment_curvature_tab.h"
#include "cli_runner.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::Lines;
using test::RunCli;

// The memo the window shows for the start-up section under `nd`.
std::vector<std::string> WindowMemo(const std::string& nd, char separator = '.') {
  test::Program p;
  // The separator must be set before the click, which reads "-50,5" and writes the memo with it.
  // The memo of this tab is MemoELS.
  p.form.DecimalSeparator = separator;
  p.form.EdtMomCurvNd = nd;
  ButGoMomCurvClick(p.model, p.form, p.form, p.form, p.form, [] {});
  return p.form.MemoELS;
}

// The format is checked line by line, then the whole memo against the window's, so a change made
// to both alike is still caught by the pattern.
TEST(MomCurvCli, PrintsTheMemoLines) {
  const test::CliResult r = RunCli("momcurv --nd 0");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  // Without this, an empty output would pass the loop below, which would have no line to check.
  ASSERT_FALSE(lines.empty());
  // An optional minus, digits, then an optional fraction and exponent, as in -1.5E-7. This is
  // stricter than a set of allowed characters, which would let "1.2.3" through.
  const std::string number = "-?[0-9]+(\\.[0-9]+)?(E-?[0-9]+)?";
  const auto data = testing::MatchesRegex("Eps1=" + number + "; Eps2=" + number + "; força=" + number +
                        "; Curv\\.=" + number + "; Mxx = " + number + "; Myy = " + number);
  for (const std::string& line : lines) EXPECT_THAT(line, data);
  EXPECT_EQ(lines, WindowMemo("0"));
  EXPECT_EQ(r.err, "Nmax (kN) = 1625.1429\nNmin (kN) = -173.91304\nStatus: Ocioso\n");
}

// -50.5 kN lies inside the tension limit of -173.91304, so the curve is traced. The value begins
// with a dash and must still be taken as the value of `--nd`, not as another option.
TEST(MomCurvCli, DecimalCommaAndNegativeForce) {
  const test::CliResult r = RunCli("--decimal-comma momcurv --nd -50,5");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out), WindowMemo("-50,5", ','));
  // The comparison above would also hold if both sides printed points, so a comma is looked for as
  // well.
  EXPECT_NE(r.out.find(','), std::string::npos);
}

TEST(MomCurvCli, RefusalExitsWithTheStatusMessage) {
  // The tension case writes the value with an equals sign, the other form the option accepts; -200
  // is below the limit of -173.91304.
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"momcurv --nd 2000",
       "Ruptura por compressão atingida. Força de compressão máxima=1625.1429\n"},
      {"momcurv --nd=-200", "Ruptura por tração atingida. Força de tração máxima=-173.91304\n"},
  };
  for (const Case& c : cases) test::ExpectRefused(c.arguments, c.message);
}

TEST(MomCurvCli, BadNumberIsAUsageError) {
  test::ExpectUsageError("momcurv --nd abc");
}

TEST(MomCurvCli, JsonHoldsLimitsStatusMemoAndPoints) {
  const test::CliResult r = RunCli("momcurv --nd 100 --json");
  EXPECT_EQ(r.status, 0);
  const nlohmann::json out = nlohmann::json::parse(r.out);
  EXPECT_EQ(out["status"], "Status: Ocioso");
  // The curve ending because Nd can no longer be reached is a normal end: the exit status is 0 and
  // the status line is the idle one.
  EXPECT_EQ(out["ended_by"], "nd_out_of_reach");
  EXPECT_EQ(out["Nd"], 100);
  EXPECT_DOUBLE_EQ(out["Nmin"].get<double>(), -4 * (500 / 1.15 / 10));
  EXPECT_EQ(out["memo"].get<std::vector<std::string>>(), WindowMemo("100"));
  // Each memo line has its point. ASSERT stops here on a mismatch, before the points are checked
  // one by one.
  ASSERT_EQ(out["points"].size(), out["memo"].size());
  for (const nlohmann::json& point : out["points"]) {
    // Every point of the curve carries the same Nd, to within 0.001 kN, and none is marked as
    // residual.
    EXPECT_NEAR(point["N"].get<double>(), 100, 1e-3);
    EXPECT_FALSE(point["residual"].get<bool>());
  }
}

TEST(MomCurvCli, SvgChartHasTheAxisTitles) {
  const std::string path = ::testing::TempDir() + "momcurv_chart.svg";
  // Removing the old chart first makes sure that the text read below was written by this run.
  std::remove(path.c_str());
  const test::CliResult r = RunCli("momcurv --svg " + path);
  EXPECT_EQ(r.status, 0);
  const std::string svg = test::ReadWholeFile(path);
  EXPECT_NE(svg.find(">1/r (1/m)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Mxx (kN.cm)</text>"), std::string::npos);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
}

// A chart that cannot be written is held to the same checks as a number that cannot be read.
TEST(MomCurvCli, UnwritableSvgLeavesStdoutEmpty) {
  test::ExpectUsageError("momcurv --svg /nonexistent-folder/chart.svg");
}

}  // namespace
}  // namespace flexiscan
