// Output shared by the commands that reproduce a tab's memo and chart.
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "io/svg_chart.h"
#include "io/terminal_text.h"
#include "cli/commands.h"

namespace flexiscan::cli {

namespace {

// Two names of one file count as equal even through a symbolic or hard link, because the device
// and inode numbers are compared rather than the text. That needs both files to exist. An output
// not written yet makes stat fail, and the comparison falls back to paths.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  // Here at least one stat has failed. The part of each path that exists is resolved and the rest
  // only normalised, so ./a.svg and a.svg still match when neither exists. A path that cannot be
  // resolved counts as a different file.
  std::error_code error;
  const std::filesystem::path one = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const std::filesystem::path other = std::filesystem::weakly_canonical(b, error);
  return !error && one == other;
}

}  // namespace

void PrintMessage(std::string_view message) { std::cerr << TerminalText(message) << '\n'; }

int Refuse(const std::string& status_message) {
  PrintMessage(status_message);
  return kExitRefused;
}

// Callers run this before they write anything, since the output would otherwise replace an input.
// An empty output path means the option was not used and passes.
int RefuseOutputOverInput(const Context& context, const char* option, const std::string& path,
                          const std::vector<InputFile>& more) {
  if (path.empty()) return kExitOk;
  std::vector<InputFile> inputs = more;
  // The project comes last, so when it is also one of the command's own inputs the message names
  // the command's option.
  if (context.project) inputs.push_back({"--project", *context.project});
  for (const InputFile& input : inputs) {
    if (input.path.empty() || !SameFile(path, input.path)) continue;
    PrintMessage(std::string("O arquivo de saída '") + path + "' (" + option +
                 ") é o arquivo de entrada '" + input.path + "' (" + input.option +
                 "): escolha outro arquivo para não substituí-lo");
    return kExitUsage;
  }
  return kExitOk;
}

void WriteChartIfAsked(const SvgChart& chart, const std::string& path) {
  if (!path.empty()) WriteSvg(chart, path);
}

// Only the memo goes to stdout; the limits and the status go to stderr, so redirected results stay
// free of them.
int PrintMemoAndLimits(const std::vector<std::string>& memo, const MainForm& form,
                       const std::string& status, int exit_status) {
  for (const std::string& line : memo) std::cout << line << '\n';
  std::cerr << "Nmax (kN) = " << form.EdtNmax << '\n'
            << "Nmin (kN) = " << form.EdtNmin << '\n';
  PrintMessage(status);
  return exit_status;
}

int NotReported(const TabRun& run, const MainForm& form, const std::string& status_message) {
  if (run.refused) return Refuse(status_message);
  return PrintMemoAndLimits({}, form, status_message, kExitRefused);
}

}  // namespace flexiscan::cli
