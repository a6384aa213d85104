// Writing whole text files safely: into a temporary file beside the target, renamed over it
// only when everything has been written, so a failure never leaves a damaged file.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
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
//
// While the temporary file exists, SIGINT, SIGTERM and SIGHUP (where they are not ignored or
// handled by someone else) remove it before the process ends by the signal as usual. Each
// save ignores SIGXFSZ for the whole process (IgnoreFileSizeSignal), so that a file-size limit
// fails the save with FileError instead of killing the process.
void WriteFileAtomically(const std::string& path, const std::string& contents);

// Receives the file's text piece by piece, in order.
using TextSink = std::function<void(std::string_view)>;

// The same save for a text too large to hold at once: `produce` hands it to the sink in pieces,
// which are written to the temporary file as they come. An exception from `produce` (or from
// the sink) removes the temporary file and leaves the target as it was.
void WriteFileAtomically(const std::string& path,
                         const std::function<void(const TextSink&)>& produce);

// Ignores SIGXFSZ, whose default ends the process without a word when a file outgrows the
// size limit (ulimit -f): the write then fails with EFBIG and the save says so. The entry
// points call it at start-up (a redirected stdout is limited too); every save calls it.
void IgnoreFileSizeSignal();

// The text of the file at `path`, read once from its start to its end (so a pipe, a FIFO or
// /dev/stdin is read as a plain file is). After each piece read, `keep_reading` (when given)
// sees the text so far and may end the reading early by returning false; what was read is
// returned then. Throws FileError when the file cannot be opened or read (a folder among
// them: "Não foi possível ler o arquivo '<path>': Is a directory") and when it holds more
// than `limit` bytes ("O arquivo '<path>' é grande demais: mais de N MiB").
std::string ReadWholeFile(const std::string& path, std::size_t limit,
                          const std::function<bool(std::string_view)>& keep_reading = {});

// Memo lines joined with "\n" (UTF-8, no byte-order mark), one line of text per memo line.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace flexiscan
