// Runs flexiscan-cli in a child process and collects its output and exit status.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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

// `arguments` are passed through the shell as written.
inline CliResult RunCli(const std::string& arguments) {
  const std::string base = ::testing::TempDir() + "cli_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string command = std::string(FLEXISCAN_CLI) + " " + arguments + " >" + base +
                              ".out 2>" + base + ".err";
  CliResult result;
  const int raw = std::system(command.c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadWholeFile(base + ".out");
  result.err = ReadWholeFile(base + ".err");
  return result;
}

}  // namespace flexiscan::test
