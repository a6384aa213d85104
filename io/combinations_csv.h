// The load-combination table as CSV text, the form spreadsheets export and import.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/text_file.h"
#include "model/combinations.h"

namespace flexiscan {

// The largest table file the program reads: millions of rows, far more than any check needs.
inline constexpr std::size_t kLargestCombinationsFile = std::size_t{256} << 20;

// A table that cannot be read. The message starts "linha L, coluna C: ", L the line of the
// file (1-based; where the offending field starts) and C the field of its row (1-based). A file
// error of its own kind, like a project file that cannot be read: the message places the fault.
class CombinationsCsvError : public FileError {
 public:
  using FileError::FileError;
};

// Reads a UTF-8 table (a byte-order mark is skipped; lines end with LF, CR LF or CR). Lines of
// only blanks and separators are skipped. The first other line is the header: the columns nome,
// tipo, N, Mxx and Myy in any order and case, each exactly once; other columns are ignored. The
// header picks the separator: tab if it holds one, else ';' if it holds one, else ','. Fields
// may be quoted as RFC 4180 has it (a quoted field may hold separators, doubled quotes and line
// breaks, and is kept as written); unquoted ones are trimmed. tipo is ELU or ELS in any case.
// Numbers take '.' as decimal mark, and ',' too when the separator is ';' or tab. A name that
// starts with an apostrophe before '=', '+', '-', '@', tab or CR loses the apostrophe, which
// CsvTextField adds. Returns the whole table or throws CombinationsCsvError, also for a table
// without rows and for names not in UTF-8; a field quoted in the message is cut to
// kLongestEcho characters and escaped for the terminal. A row is read field by field, so the
// memory needed is that of the text and the rows, however many separators a line holds.
Combinations ReadCombinationsCsv(std::string_view text);

// The header "nome,tipo,N,Mxx,Myy" and a row per combination, each line ending in "\n", with
// the names through CsvTextField and the forces in 15 significant digits. With
// `decimal_comma` the separator is ';' and the decimal mark ','; otherwise ',' and '.'.
// ReadCombinationsCsv reads it back whole.
std::string WriteCombinationsCsv(const Combinations& rows, bool decimal_comma);

// `text` as one CSV field: quoted, with doubled inner quotes, when it holds the separator, a
// quote, CR or LF, or starts or ends with a blank; as is otherwise.
std::string CsvField(std::string_view text, char separator);

// A text cell (a name, a reason; never a number) as one CSV field: as CsvField, with an
// apostrophe in front when it starts with '=', '+', '-', '@', tab or CR, so that a spreadsheet
// opening the file shows the text instead of running it as a formula.
std::string CsvTextField(std::string_view text, char separator);

}  // namespace flexiscan
