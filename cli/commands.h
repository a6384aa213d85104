// What the command line's subcommands share. Each one registers itself on the application and,
// when chosen, sets `action`, which RunCommandLine runs after the whole command line has been
// parsed and the project loaded. The list of subcommands is in cli/main.cpp.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "model/main_form.h"
#include "model/section_model.h"
#include "tabs/tab_run.h"

namespace flexiscan {
struct SvgChart;
}  // namespace flexiscan

namespace flexiscan::cli {

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // an analysis refused its input (status message)
inline constexpr int kExitUsage = 2;    // bad options, a text that is not a number, a file error
inline constexpr int kExitCheckFailed = 3;  // the design check ran and some combination fails

struct Context {
  SectionModel model;
  MainForm form;
  bool decimal_comma = false;
  std::function<int()> action;  // set by the chosen subcommand
  std::optional<std::string> project;  // --project FILE, loaded by LoadProject
  std::string project_bytes;           // that file as LoadProject read it
  // Set instead of `action` by a subcommand that another program runs: it is given the command
  // line as it came (`argv`) and runs before anything is loaded.
  std::function<int()> handover;
  char** argv = nullptr;
};

// A message on stderr, one line, through TerminalText: text from the user's files (names,
// cells quoted in messages) cannot act on the terminal.
void PrintMessage(std::string_view message);

// A refused analysis: the status-label message goes to stderr.
int Refuse(const std::string& status_message);

// An input file of the command, with the option that names it.
struct InputFile {
  const char* option;
  std::string path;
};

// Refuses to write the output `path` of `option` over one of the command's inputs: the
// project of --project, and `more` (the table of --combinacoes, say). The same file is the same
// device and inode when both exist (links, other spellings of the path), else the same
// canonical path. Returns kExitUsage after a message naming both, before anything is computed
// or written, or kExitOk (an empty `path` too: no file asked for).
int RefuseOutputOverInput(const Context& context, const char* option, const std::string& path,
                          const std::vector<InputFile>& more = {});

// The exit of a handler's run that reported nothing (`!run.reported`): a refusal prints its
// status message as Refuse does; a run that found nothing prints the axial limits and its
// status as PrintMemoAndLimits does, with no memo. Status 1 either way.
int NotReported(const TabRun& run, const MainForm& form, const std::string& status_message);

// Writes the chart to `path` when one is given. Called before anything is printed, so that a
// file error leaves stdout empty.
void WriteChartIfAsked(const SvgChart& chart, const std::string& path);

// The memo lines on stdout; the axial limits and the final status on stderr.
int PrintMemoAndLimits(const std::vector<std::string>& memo, const MainForm& form,
                       const std::string& status, int exit_status = kExitOk);

// `--project FILE`: registered on the application; LoadProject runs after start-up and before
// the chosen command, returning a non-zero exit status on error.
void AddProjectOption(Command app, Context& context);
int LoadProject(Context& context);
void AddSaveDefaultCommand(Command app, Context& context);

}  // namespace flexiscan::cli
