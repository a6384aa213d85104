// Runs flexiscan-cli in a child process and collects its output and exit status.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace flexiscan::test {

struct CliResult {
  int status = -1;
  std::string out, err;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `program` and `arguments` are passed through the shell as written. The output files are
// named after the test and the process, so that test programs run side by side (two clones'
// tests on one machine) never read each other's.
inline CliResult RunProgram(const std::string& program, const std::string& arguments) {
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  const std::string base = ::testing::TempDir() + "cli_" + test.test_suite_name() + "_" +
                           test.name() + "_" + std::to_string(getpid());
  const std::string command = program + " " + arguments + " >" + base + ".out 2>" + base + ".err";
  CliResult result;
  const int raw = std::system(command.c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadWholeFile(base + ".out");
  result.err = ReadWholeFile(base + ".err");
  return result;
}

inline CliResult RunCli(const std::string& arguments) { return RunProgram(FLEXISCAN_CLI, arguments); }

// The lines of a command's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A refused analysis: status 1, nothing on stdout, the status message on stderr.
inline void ExpectRefused(const std::string& arguments, const std::string& message) {
  SCOPED_TRACE(arguments);
  const CliResult r = RunCli(arguments);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, message);
}

// A usage, conversion or file error: status 2, nothing on stdout, a message on stderr.
inline void ExpectUsageError(const std::string& arguments) {
  SCOPED_TRACE(arguments);
  const CliResult r = RunCli(arguments);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err, "");
}

}  // namespace flexiscan::test
