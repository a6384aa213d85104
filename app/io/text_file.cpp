/*
 * Writes a text file through a temporary sibling that is renamed over the target, and builds such
 * text from lines.
 */
#include "app/io/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace flexiscan {

void WriteFileAtomically(const std::string& path, const std::string& contents) {
  const std::string temporary = path + ".tmp~";
  auto fail = [&](const char* what) {
    // The reason is copied before std::remove runs, since that call may change errno.
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    throw FileError(std::string(what) + " '" + path + "': " + reason);
  };
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) fail("Não foi possível criar o arquivo");
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Closing flushes the buffer, so a write that fails only then is caught by the test below.
    out.close();
    if (!out) fail("Não foi possível gravar o arquivo");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) fail("Não foi possível gravar o arquivo");
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace flexiscan
