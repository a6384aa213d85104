// Writing whole text files safely: into a temporary file beside the target, renamed over it
// only when everything has been written, so a failure never leaves a damaged file.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace flexiscan {

// A file that cannot be created, written or renamed. The message names the file.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void WriteFileAtomically(const std::string& path, const std::string& contents);

// Memo lines joined with "\n" (UTF-8, no byte-order mark), one line of text per memo line.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace flexiscan
