// The export of an analysis memo: the program's only results file.
#pragma once

#include <string>
#include <vector>

namespace flexiscan {

// Writes the memo's lines to `path`, one text line each, UTF-8 without a byte-order mark.
// The file is replaced whole or not at all; an empty memo gives an empty file. Throws
// FileError when the file cannot be written.
void ExportMemo(const std::vector<std::string>& memo, const std::string& path);

}  // namespace flexiscan
