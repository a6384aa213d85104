// `--project FILE` for every command, and `save-default FILE`.
#include <memory>
#include <string>

#include "io/project_file.h"
#include "cli/commands.h"

namespace flexiscan::cli {

void AddProjectOption(CLI::App& app, Context& context) {
  app.add_option_function<std::string>(
         "--project", [&context](const std::string& path) { context.project = path; },
         "open the project file FILE first, as the window's \"Abrir...\" does; its force fields\n"
         "are the defaults of the command's options")
      ->type_name("FILE");
}

void AddSaveDefaultCommand(CLI::App& app, Context& context) {
  auto path = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(
      "save-default",
      "writes the project file of the start-up section to FILE (with --project, of that project,\n"
      "read, checked and written anew)");
  command->add_option("FILE", *path, "the project file to write")->required();
  command->callback([&context, path] {
    // Rewriting the project of --project is what the command is for: no output check.
    context.action = [&context, path] {
      GravaProjeto(context.model, context.form, *path);
      return kExitOk;
    };
  });
}

// On the command line a file that is not a project is refused: ignoring it silently, as the
// window does, would run the analysis on the start-up section without a word.
int LoadProject(Context& context) {
  if (!context.project) return kExitOk;
  const std::string& path = *context.project;
  try {
    if (OpenProject(context.model, context.form, path) == OpenResult::NotAProjectFile) {
      PrintMessage("O arquivo '" + path + "' não é um projeto do Flexiscan: a primeira linha " +
                   "não é \"" + std::string(kProjectHeader) + "\"");
      return kExitUsage;
    }
  } catch (const FileError& error) {
    PrintMessage(error.what());
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace flexiscan::cli
