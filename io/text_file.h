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

// Replaces the file at `path` by `contents` as one step: readers and a crash see either the old
// file or the new one, never a mix. A symbolic link is followed (a chain too; a dangling one
// creates the file it names) and stays a link. An existing file keeps its permission bits and,
// where allowed, its owner and group; a new one gets 0666 less the umask. Throws FileError,
// leaving the target and its folder as they were, when the target is not a regular file, is
// read-only, or cannot be created, written, flushed to disk or renamed.
void WriteFileAtomically(const std::string& path, const std::string& contents);

// Memo lines joined with "\n" (UTF-8, no byte-order mark), one line of text per memo line.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace flexiscan
