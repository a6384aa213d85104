// `--project FILE` and `save-default FILE` on the command line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/ultimate_strain_limits.h"
#include "cli_runner.h"

namespace flexiscan {
namespace {

using test::ReadWholeFile;
using test::RunCli;
using ::testing::HasSubstr;

// The constants below are built from this one. Objects of one source file are initialised in the
// order they are written, so it has to stay first.
const std::string kData = std::string(FLEXISCAN_TEST_DATA) + "/";
const std::string kGolden = kData + "startup_project.txt";
// The start-up rectangle without reinforcement, fck 40, force fields filled; LF line ends.
const std::string kPlainConcrete = kData + "plain_concrete_fck40_lf.txt";

// The name of the running test is part of the path, so tests do not overwrite each other's files,
// and the same name gives the same path again within a test. `current_test_info()` is null outside
// a running test, so this cannot be used to initialise a global.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "project_cli_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

// Expects LF line ends only: a text that already has CR LF would come out with CR CR LF.
std::string WithCrLf(const std::string& text) {
  std::string result;
  for (const char c : text) result += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return result;
}

// The project may stand before the command, between its options or after them, with a space or an
// equals sign, and the result must be the same.
TEST(ProjectCli, ProjectBeforeOrAfterTheCommand) {
  // Uniform 3.5 per mille over the 20 x 40 concrete rectangle, no bars:
  // N = 0.85 * (40 / 1.4 / 10) * 800 = 1942.857 kN; past the ultimate strain EpsC2 = 2 of a
  // section in full compression, which stderr says.
  for (const std::string& arguments :
       {"--project " + kPlainConcrete + " solicitacoes --eps1 3.5 --eps2 3.5",
        "solicitacoes --eps1 3.5 --project " + kPlainConcrete + " --eps2 3.5",
        "solicitacoes --eps1 3.5 --eps2 3.5 --project=" + kPlainConcrete}) {
    SCOPED_TRACE(arguments);
    const test::CliResult r = RunCli(arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Força=1942.86; Mxx = 0; Myy = 0;"));
    EXPECT_EQ(r.err, std::string(kBeyondUltimateLimits) + "\n");
  }
}

// The file gives 50 and `--nd` gives 20. The option wins even though it comes before `--project`,
// so the order on the command line does not decide.
TEST(ProjectCli, TheProjectsForceFieldsAreTheDefaultsOfTheOptions) {
  struct Case {
    std::string arguments;
    const char* force;
  } cases[] = {
      {"--project " + kPlainConcrete + " momcurv", "força=50;"},  // EdtMomCurvNd of the file
      {"momcurv --nd 20 --project " + kPlainConcrete, "força=20;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const test::CliResult r = RunCli(c.arguments);
    EXPECT_EQ(r.status, 0);
    // Only the first line is compared. With no line end in the output, `find` gives npos and
    // `substr` takes the whole text.
    EXPECT_THAT(r.out.substr(0, r.out.find('\n')), HasSubstr(c.force));
  }
}

// Opening the saved start-up project has to give the forces of the start-up section, which ties
// the file to the values built into the program.
TEST(ProjectCli, StartupProjectGivesTheStartupResult) {
  const test::CliResult r =
      RunCli("solicitacoes --eps1 3.5 --eps2 -10 --alfa 30 --project " + kGolden);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Força=148.495; Mxx = 5328.82; Myy = 942.993; Angulo do Vetor Momento =10.0352\n");
}

TEST(ProjectCli, SaveDefaultWritesTheStartupProject) {
  const std::string path = TempPath("startup.txt");
  const test::CliResult r = RunCli("save-default " + path);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  // The comparison covers every byte, line ends included.
  EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(kGolden));
}

// The source file has LF line ends and a decimal point. Saving writes CR LF, and the separator in
// force: with `--decimal-comma`, -500.5 is still read from the file correctly and is written back
// as -500,5.
TEST(ProjectCli, SaveDefaultAfterAProjectWritesThatProjectAgain) {
  struct Case {
    const char* option;
    std::string minus;
  } cases[] = {{"", "-500.5"}, {"--decimal-comma ", "-500,5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string path = TempPath("again.txt");
    const test::CliResult r =
        RunCli(std::string(c.option) + "--project " + kPlainConcrete + " save-default " + path);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected = WithCrLf(ReadWholeFile(kPlainConcrete));
    // The 6 is the length of "-500.5". The first case puts the same text back, so the only change
    // expected there is in the line ends.
    expected.replace(expected.find("-500.5"), 6, c.minus);
    EXPECT_EQ(ReadWholeFile(path), expected);
  }
}

TEST(ProjectCli, ProjectErrorsExitWithStatus2AndAMessage) {
  const std::string malformed = TempPath("malformed.txt");
  std::ofstream(malformed, std::ios::binary)
      << ReadWholeFile(kGolden).substr(0, ReadWholeFile(kGolden).find("TRUE")) << "VERDADEIRO\r\n";
  const std::string foreign = TempPath("foreign.txt");
  // A single line that mentions the program is not enough for the file to be taken as a project.
  std::ofstream(foreign, std::ios::binary) << "Arquivo salvo do Flexiscan \r\n";
  struct Case {
    std::string arguments;
    const char* message;
  } cases[] = {
      {"solicitacoes --project " + malformed, "linha 29: esperado TRUE ou FALSE"},
      {"--project " + foreign + " solicitacoes", "não é um projeto do Flexiscan"},
      {"--project " + TempPath("missing.txt") + " solicitacoes", "missing.txt"},
      {"--project " + malformed + " save-default " + TempPath("out.txt"), "linha 29"},
      {"save-default " + TempPath("no-such-folder") + "/out.txt", "no-such-folder"},
  };
  // Reading and writing errors alike give status 2 and an empty stdout, with the line or the path
  // in the message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const test::CliResult r = RunCli(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
  // The project is read before the output is opened, so a malformed one leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(TempPath("out.txt")));
}

// A pipe cannot seek back: the project is read once, whole, and opens as the file does.
TEST(ProjectCli, AProjectThroughAPipe) {
  const std::string out = TempPath("out"), err = TempPath("err");
  // The command line is built here because the project has to come through a pipe; stdout and
  // stderr go to separate files to be checked apart.
  const std::string command = "cat " + kPlainConcrete + " | " + FLEXISCAN_CLI +
                              " --project /dev/stdin solicitacoes --eps1 2 --eps2 2 >" + out +
                              " 2>" + err;
  // The shell reports the status of the last command of a pipeline, which is the program and not
  // `cat`.
  EXPECT_EQ(std::system(command.c_str()), 0);
  // Uniform EpsC2 = 2 per mille: the concrete at 0.85 fcd, N = 0.85 (40 / 1.4 / 10) 800.
  EXPECT_THAT(ReadWholeFile(out), HasSubstr("Força=1942.86; Mxx = 0; Myy = 0;"));
  // A strain equal to the limit of 2 is not beyond it, so there is no message, unlike the 3.5 of
  // the first test.
  EXPECT_EQ(ReadWholeFile(err), "");
}

}  // namespace
}  // namespace flexiscan
