// Feeds arbitrary text to the project-file reader in both locales. Besides crashes, hangs and
// leaks it checks that whatever opens can be saved, and that the saved file opens to the
// same project again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "io/project_file.h"
#include "io/project_reader.h"
#include "model/main_form.h"

namespace {

using flexiscan::MainForm;
using flexiscan::ProjectData;
using flexiscan::SectionModel;

// Opens a checked project into a fresh start-up program and saves it again.
std::string OpenAndSave(const ProjectData& project, char separator) {
  SectionModel model;
  MainForm form;
  form.DecimalSeparator = separator;
  FormCreate(model, form);
  ApplyProject(project, model, form);
  RefreshAfterOpen(model, form);
  return ProjectText(model, form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char separator : {'.', ','}) {
    std::optional<ProjectData> project;
    try {
      project = flexiscan::ParseProject(text, separator);
    } catch (const flexiscan::ProjectFileError&) {
      continue;
    }
    if (!project) continue;
    const std::string saved = OpenAndSave(*project, separator);
    const std::optional<ProjectData> reopened = flexiscan::ParseProject(saved, separator);
    if (!reopened || OpenAndSave(*reopened, separator) != saved) std::abort();
  }
  return 0;
}
