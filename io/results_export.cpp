/*
 * Joins the memo into one text before a single atomic write.
 */
#include "io/results_export.h"

#include "io/text_file.h"

namespace flexiscan {

void ExportMemo(const std::vector<std::string>& memo, const std::string& path) {
  WriteFileAtomically(path, JoinLines(memo));
}

}  // namespace flexiscan
