// The command line, run as a separate process.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "cli_runner.h"

namespace flexiscan {
namespace {

using test::RunCli;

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

TEST(Cli, ErrorsGoToStderrWithStatus2) {
  for (const char* arguments : {"", "nonsense", "solicitacoes --eps9 1", "solicitacoes --eps1 abc",
                                "solicitacoes --eps1 3.5 --decimal-comma"}) {
    test::ExpectUsageError(arguments);
  }
}

TEST(Cli, HelpDocumentsTheContract) {
  const test::CliResult r = RunCli("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Exit status"), std::string::npos);
  EXPECT_NE(r.out.find("solicitacoes"), std::string::npos);
}

}  // namespace
}  // namespace flexiscan
