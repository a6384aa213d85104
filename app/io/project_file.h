// The project file: materials, settings, the three input tables and the force fields,
// one value per line.
#pragma once

#include <string>

#include "model/main_form.h"
#include "model/section_model.h"

namespace flexiscan {

// Writes the project of `model` and `form` to `path`. Throws ConversionError for a table cell
// that is not a number and FileError when the file cannot be written; the target is then
// left as it was.
void GravaProjeto(const SectionModel& model, const MainForm& form, const std::string& path);

enum class OpenResult { Opened, NotAProjectFile };

// What "Abrir..." does: reads `path` into the model and the form, then brings the check
// boxes, the derived materials and the status bar up to date. Throws FileError (the message
// names the line) when the file cannot be read or is malformed; nothing has changed then.
OpenResult OpenProject(SectionModel& model, MainForm& form, const std::string& path);

}  // namespace flexiscan
