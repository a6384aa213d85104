// Reading a project file's text into a checked record, before anything of the model changes.
#pragma once

#include <optional>
#include <string_view>

#include "io/project_file.h"

namespace flexiscan {

// Reads and checks a project file's text. Returns nothing when the first line is not the
// project header; throws ProjectFileError for anything malformed, truncated, out of range or
// refused. `decimal_separator` is the locale's: numbers for the window are formatted with it,
// and the force lines may use it.
std::optional<ProjectData> ParseProject(std::string_view text, char decimal_separator);

}  // namespace flexiscan
