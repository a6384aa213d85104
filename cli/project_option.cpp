// `--project FILE` for every command, and `save-default FILE`.
#include <memory>
#include <string>

#include "cli/commands.h"
#include "io/project_file.h"

namespace flexiscan::cli {

void AddProjectOption(Command app, Context& context) {
  app.AddOption(
         "--project", [&context](const std::string& path) { context.project = path; },
         "open the project file FILE first, as the window's \"Abrir...\" does; its force fields\n"
         "are the defaults of the command's options")
      .TypeName("FILE");
}

void AddSaveDefaultCommand(Command app, Context& context) {
  auto path = std::make_shared<std::string>();
  Command command = app.AddSubcommand(
      "save-default",
      "writes the project file of the start-up section to FILE (with --project, of that project,\n"
      "read, checked and written anew)");
  command.AddOption("FILE", *path, "the project file to write").Required();
  command.WhenChosen([&context, path] {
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
    if (OpenProject(context.model, context.form, path, &context.project_bytes) ==
        OpenResult::NotAProjectFile) {
      PrintMessage(NotAProjectMessage(path));
      return kExitUsage;
    }
  } catch (const FileError& error) {
    PrintMessage(error.what());
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace flexiscan::cli
