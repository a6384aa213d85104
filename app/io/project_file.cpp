/*
 * Reports a project file as not written or not opened: each function throws FileError naming the
 * path, leaving model and form untouched.
 */
#include "app/io/project_file.h"

#include "app/io/text_file.h"

namespace flexiscan {

void GravaProjeto(const SectionModel&, const MainForm&, const std::string& path) {
  throw FileError("Não foi possível gravar o arquivo '" + path + "'");
}

OpenResult OpenProject(SectionModel&, MainForm&, const std::string& path) {
  throw FileError("Não foi possível abrir o arquivo '" + path + "'");
}

}  // namespace flexiscan
