// The command line, run as a separate process.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace flexiscan {
namespace {

using test::RunCli;

// Output is compared byte for byte, so spacing, digit count and the trailing newline are all part
// of the contract. The cases also cover both ways of passing a negative value (`--eps2 -10` and
// `--eps1=-10`) and `--decimal-comma` on either side of the subcommand. In the last case the flag
// follows `3,5`, so that value has to be accepted although the flag comes later on the line.
TEST(Cli, SolicitacoesPrintsTheResultLine) {
  struct Case {
    const char* arguments;
    const char* line;
  } cases[] = {
      {"solicitacoes --eps1 3.5 --eps2 -10 --alfa 30",
       "Força=148.495; Mxx = 5328.82; Myy = 942.993; Angulo do Vetor Momento =10.0352\n"},
      {"solicitacoes --eps1=-10 --eps2 3.5",
       "Força=305.82; Mxx = -7753.7; Myy = 0; Angulo do Vetor Momento =180\n"},
      {"--decimal-comma solicitacoes --eps1 3,5 --eps2 -10 --alfa 300",
       "Força=44,5407; Mxx = 3383,54; Myy = -1506,69; Angulo do Vetor Momento =335,997\n"},
      {"solicitacoes --eps1 3,5 --eps2 -10 --decimal-comma --alfa 90",
       "Força=280,814; Mxx = 0; Myy = 3440,93; Angulo do Vetor Momento =90\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const test::CliResult r = RunCli(c.arguments);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.line);
    EXPECT_EQ(r.err, "");
  }
}

// The empty string runs the program with no arguments at all. In the last case `3.5` would be
// valid without the flag; with `--decimal-comma` the point has to be refused, not dropped or read
// as a separator.
TEST(Cli, ErrorsGoToStderrWithStatus2) {
  for (const char* arguments : {"", "nonsense", "solicitacoes --eps9 1", "solicitacoes --eps1 abc",
                                "solicitacoes --eps1 3.5 --decimal-comma"}) {
    test::ExpectUsageError(arguments);
  }
}

// The start-up project with its rectangle blown up to 1e151 cm: the forces of any plane
// overflow, so no command has a result to show.
std::string OverflowingProject() {
  std::vector<std::string> lines =
      test::Lines(test::ReadWholeFile(std::string(FLEXISCAN_TEST_DATA) + "/startup_project.txt"));
  for (size_t line = 20; line < 28; ++line) {  // the four vertices, x and y
    // Each coordinate keeps its sign, so the vertices stay in their quadrants and only the size
    // changes. 1e151 is itself a finite double, but a product of three such lengths, 1e453, is far
    // beyond the limit of about 1.8e308.
    const bool negative = lines[line].find('-') != std::string::npos;
    lines[line] = negative ? "-1.0000000000000000E+151" : " 1.0000000000000000E+151";
  }
  const std::string path = ::testing::TempDir() + "overflowing_project.txt";
  // The stream is closed when the function returns, so the file is complete before the caller
  // starts a process that reads it.
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
  return path;
}

// Status 1, not 2: the arguments are well formed and it is the analysis that has no result.
TEST(Cli, ResultsWithoutNumericValueAreNoResult) {
  const std::string project = OverflowingProject();
  for (const char* command : {"solicitacoes --eps1 3.5 --eps2 -10", "elu", "momcurv",
                              "els --n 1", "solicitacoes --eps1 1e308 --eps2 -1e308"}) {
    SCOPED_TRACE(command);
    const test::CliResult r = RunCli("--project " + project + " " + command);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // This is a plain substring search over the whole message, so an ordinary word such as
    // "informe" would fail it too.
    for (const char* word : {"NAN", "nan", "INF", "inf"}) EXPECT_EQ(r.err.find(word), std::string::npos);
  }
  // Without `--project` the section no longer overflows, which leaves the strains as the only
  // cause: 1e308 - (-1e308) = 2e308 exceeds the largest double.
  test::ExpectRefused("solicitacoes --eps1 1e308 --eps2 -1e308",
                      "Deformações grandes demais: a diferença entre Eps1 e Eps2 não tem valor "
                      "numérico!\n");
}

TEST(Cli, HelpDocumentsTheContract) {
  const test::CliResult r = RunCli("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Exit status"), std::string::npos);
  EXPECT_NE(r.out.find("solicitacoes"), std::string::npos);
}

// An output file that is one of the command's inputs would replace it: refused before
// anything is computed, whatever the spelling or link. Rewriting the project is save-default's
// purpose.
TEST(Cli, RefusesAnOutputThatIsOneOfTheInputs) {
  const std::string folder = ::testing::TempDir() + "cli_output_over_input";
  // Leftovers of an earlier run must go first, because `create_symlink` throws when the link
  // already exists.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string project = folder + "/p.txt", table = folder + "/c.csv";
  const std::string text = test::ReadWholeFile(std::string(FLEXISCAN_TEST_DATA) + "/startup_project.txt");
  std::ofstream(project, std::ios::binary) << text;
  std::ofstream(table, std::ios::binary) << "nome,tipo,N,Mxx,Myy\na,ELU,0,100,0\n";
  // A relative link target is resolved from the link's own folder, so this points at the project
  // file.
  std::filesystem::create_symlink("p.txt", folder + "/link");
  // Leaves the folder and enters it again: a different string for the same file, which a
  // comparison of path texts would miss.
  const std::string same = folder + "/../" + std::filesystem::path(folder).filename().string() + "/p.txt";
  // `output` is the path as typed, since the message has to quote the user's spelling and not the
  // resolved one.
  struct Case {
    std::string arguments, output, option, input, input_option;
  } cases[] = {
      {"secao --svg " + project, project, "--svg", project, "--project"},
      {"secao --svg " + folder + "/link", folder + "/link", "--svg", project, "--project"},
      {"elu --svg " + same, same, "--svg", project, "--project"},
      {"momcurv --svg " + project, project, "--svg", project, "--project"},
      {"superficie --obj " + project, project, "--obj", project, "--project"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const test::CliResult r = RunCli("--project " + project + " " + c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "O arquivo de saída '" + c.output + "' (" + c.option +
                         ") é o arquivo de entrada '" + c.input + "' (" + c.input_option +
                         "): escolha outro arquivo para não substituí-lo\n");
    // Checked inside the loop, so the trace names the command that damaged the project.
    EXPECT_EQ(test::ReadWholeFile(project), text);
  }
  if (RunCli("relatorio --help").status == 0) {  // built with the report
    const test::CliResult r = RunCli("relatorio --pdf " + table + " --combinacoes " + table);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "O arquivo de saída '" + table + "' (--pdf) é o arquivo de entrada '" +
                         table + "' (--combinacoes): escolha outro arquivo para não substituí-lo\n");
  }
  EXPECT_EQ(RunCli("--project " + project + " save-default " + project).status, 0);
  // Saving a project over itself must also reproduce it byte for byte.
  EXPECT_EQ(test::ReadWholeFile(project), text);
}

// flexiscan-cli copied alone into a folder: `relatorio` is still parsed and documented, and
// running it says that the report program is missing from that folder — whatever PATH holds.
TEST(Cli, RelatorioNeedsItsProgramBesideTheCommandLine) {
  if (RunCli("relatorio --help").status != 0) GTEST_SKIP() << "built without the report";
  const std::filesystem::path folder = ::testing::TempDir() + "cli_alone";
  const std::filesystem::path elsewhere = ::testing::TempDir() + "cli_elsewhere";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(elsewhere);
  std::filesystem::copy_file(FLEXISCAN_CLI, folder / "flexiscan-cli",
                             std::filesystem::copy_options::overwrite_existing);
  // The decoy would print "decoy" and exit with 0, so a lookup through PATH would show up in the
  // status and output checked below.
  const std::filesystem::path decoy = elsewhere / "flexiscan-relatorio";
  std::ofstream(decoy) << "#!/bin/sh\necho decoy\n";
  // Without the execute permission a PATH search would pass over the decoy, and the test would
  // prove nothing.
  std::filesystem::permissions(decoy, std::filesystem::perms::owner_all);
  // `RunProgram` hands the text to the shell, so the leading assignment changes PATH for this one
  // command only.
  const std::string cli = "PATH=" + elsewhere.string() + ":$PATH " + (folder / "flexiscan-cli").string();
  const std::string pdf = (folder / "r.pdf").string();

  const test::CliResult help = test::RunProgram(cli, "relatorio --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, RunCli("relatorio --help").out);
  // The missing `--pdf` has to be reported ahead of the missing program, so arguments are checked
  // first.
  const test::CliResult usage = test::RunProgram(cli, "relatorio --nd 0");
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, "--pdf is required\nRun with --help for more information.\n");
  const test::CliResult missing = test::RunProgram(cli, "relatorio --pdf " + pdf);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "O programa do relatório '" + (folder / "flexiscan-relatorio").string() +
                             "' não foi encontrado: ele deve estar na mesma pasta que o "
                             "flexiscan-cli\n");
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Two levels are the two caps alone, which the window and the module refuse too.
TEST(Cli, ASurfaceHasThreeLevelsAtLeast) {
  test::ExpectUsageError("superficie --niveis 2");
  // `ExpectUsageError` does not return the output, hence the second run to see that the message
  // names the option.
  EXPECT_NE(RunCli("superficie --niveis 2").err.find("--niveis"), std::string::npos);
}

// CLI11 alone would read these as 16, 3 and 10.
TEST(Cli, IntegersAreDecimal) {
  // 0x10, 0b11 and 1e1 would all meet the minimum of three levels, so only their notation can be
  // the reason for refusal.
  for (const char* arguments : {"superficie --niveis 0x10", "superficie --niveis 0b11",
                                "superficie --niveis 1e1", "secao --svg x.svg --width 0x100"}) {
    test::ExpectUsageError(arguments);
    // Status 2 is shared by every usage error; the text ties the refusal to the number format.
    EXPECT_NE(RunCli(arguments).err.find("não é um número inteiro decimal"), std::string::npos);
  }
}

}  // namespace
}  // namespace flexiscan
