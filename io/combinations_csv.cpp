#include "io/combinations_csv.h"

#include <algorithm>
#include <array>
#include <vector>

#include "io/terminal_text.h"
#include "model/number_text.h"

namespace flexiscan {
namespace {

// The header's names, in the order of the record's members.
constexpr std::array<std::string_view, 5> kColumns = {"nome", "tipo", "N", "Mxx", "Myy"};
enum Column { kNome, kTipo, kN, kMxx, kMyy };

const std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A cell starting with one of these is a formula to a spreadsheet (tab and CR too, which some
// strip before looking).
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

[[noreturn]] void Refuse(int line, int column, const std::string& why) {
  throw CombinationsCsvError("linha " + std::to_string(line) + ", coluna " +
                             std::to_string(column) + ": " + why);
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpaceOrTab(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpaceOrTab(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Tab if the header line holds one, else ';' if it holds one, else ','. The header is the
// first line with more than blanks.
char ChooseSeparator(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (!Trim(line).empty()) {
      if (line.find('\t') != std::string_view::npos) return '\t';
      if (line.find(';') != std::string_view::npos) return ';';
      return ',';
    }
    start = end + 1;
  }
  return ',';
}

// One field of a record. Its text views the table, or, for a quoted field with doubled
// quotes or line breaks taken apart, the tokenizer's buffer: valid until the next field.
struct Field {
  std::string_view text;
  int line = 0;  // where the field starts
  bool quoted = false;
};

// Splits the text into records of fields, counting lines as it goes. A record is handed over
// field by field and never stored: a line of millions of separators costs no memory.
class Tokenizer {
 public:
  Tokenizer(std::string_view text, char separator) : text_(text), separator_(separator) {}

  bool AtEnd() const { return pos_ == text_.size(); }

  // Where the next record starts, to read it again from there.
  struct Mark {
    size_t pos;
    int line;
  };
  Mark Here() const { return {pos_, line_}; }
  void Return(Mark mark) { pos_ = mark.pos, line_ = mark.line; }

  // Reads one record, calling take(field, column) for each of its fields (columns from 1), and
  // passes its line end. Returns the line where the record ends: a quoted line break makes a
  // record span lines.
  template <typename Take>
  int Record(Take&& take) {
    for (int column = 1;; ++column) {
      const Field field = ReadField(column);
      take(field, column);
      const int last_line = line_;
      if (AtEnd()) return last_line;
      if (text_[pos_] != separator_) {
        TakeLineEnd();
        return last_line;
      }
      ++pos_;
    }
  }

  // The number of the line after the text's last one, once every record has been read.
  int LineAfterEnd() const { return text_.empty() || IsLineEnd(text_.back()) ? line_ : line_ + 1; }

 private:
  // Blanks around a field; a tab is the separator itself in a tab-separated table.
  bool IsBlank(char c) const { return c == ' ' || (c == '\t' && separator_ != '\t'); }
  bool AtFieldEnd() const { return AtEnd() || text_[pos_] == separator_ || IsLineEnd(text_[pos_]); }

  // Consumes the LF, CR LF or CR at the position.
  void TakeLineEnd() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  Field ReadField(int column) {
    Field field;
    field.line = line_;
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
    if (AtEnd() || text_[pos_] != '"') {
      const size_t start = pos_;
      while (!AtFieldEnd()) ++pos_;
      field.text = Trim(text_.substr(start, pos_ - start));
      return field;
    }
    field.quoted = true;
    ++pos_;
    // Views the table until a doubled quote; from there on the text is gathered in `unquoted_`.
    const size_t start = pos_;
    bool gathered = false;
    unquoted_.clear();
    for (;;) {
      if (AtEnd()) Refuse(field.line, column, "aspas sem fechamento");
      const char c = text_[pos_];
      if (c == '"') {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          if (!gathered) unquoted_.assign(text_.substr(start, pos_ - start));
          gathered = true;
          unquoted_ += '"';
          pos_ += 2;
          continue;
        }
        if (!gathered) field.text = text_.substr(start, pos_ - start);
        ++pos_;
        break;
      }
      const size_t from = pos_;
      if (IsLineEnd(c))
        TakeLineEnd();
      else
        ++pos_;
      if (gathered) unquoted_ += text_.substr(from, pos_ - from);
    }
    if (gathered) field.text = unquoted_;
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
    if (!AtFieldEnd()) Refuse(line_, column, "texto depois das aspas que fecham o campo");
    return field;
  }

  std::string_view text_;
  char separator_;
  size_t pos_ = 0;
  int line_ = 1;
  std::string unquoted_;
};

// The messages quote at most kLongestEcho characters of a field, escaped for the terminal.
std::string Echoed(std::string_view text) { return TerminalText(EchoedText(text)); }

double ReadNumber(const Field& field, int column, char separator) {
  try {
    return ParseNumber(field.text, '.');
  } catch (const ConversionError&) {
  }
  if (separator != ',' && field.text.find(',') != std::string_view::npos) {
    try {
      return ParseNumber(field.text, ',');
    } catch (const ConversionError&) {
    }
  }
  Refuse(field.line, column, ConversionError(Echoed(field.text)).what());
}

CombinationType ReadType(const Field& field, int column) {
  if (const std::optional<CombinationType> type = TypeFromText(field.text)) return *type;
  Refuse(field.line, column, "tipo '" + Echoed(Trim(field.text)) + "' desconhecido (use ELU ou ELS)");
}

// A leading apostrophe that CsvTextField put before a formula's first character.
std::string_view WithoutFormulaGuard(std::string_view name) {
  if (name.size() >= 2 && name.front() == '\'' &&
      kFormulaStarts.find(name[1]) != std::string_view::npos)
    name.remove_prefix(1);
  return name;
}

}  // namespace

Combinations ReadCombinationsCsv(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
    Refuse(1, 1, "o arquivo está em UTF-16; salve-o como CSV UTF-8");
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());

  const char separator = ChooseSeparator(text);
  Tokenizer tokens(text, separator);
  // Moves to the next record with more than blanks and separators (as spreadsheets write the
  // empty rows of a sheet), left to be read; false at the end.
  const auto next_row = [&] {
    while (!tokens.AtEnd()) {
      const Tokenizer::Mark start = tokens.Here();
      bool blank = true;
      tokens.Record([&](const Field& f, int) { blank = blank && !f.quoted && f.text.empty(); });
      if (!blank) {
        tokens.Return(start);
        return true;
      }
    }
    return false;
  };
  const auto refuse_empty = [&] {
    Refuse(tokens.LineAfterEnd(), 1, "a tabela não tem combinações");
  };

  if (!next_row()) refuse_empty();
  // where[k]: the field (from 0) of a row that holds column k, or -1 while not found.
  std::array<int, kColumns.size()> where;
  where.fill(-1);
  int header_fields = 0, header_line = 0;
  tokens.Record([&](const Field& field, int column) {
    if (column == 1) header_line = field.line;
    header_fields = column;
    const std::string name = Lower(Trim(field.text));
    for (size_t k = 0; k < kColumns.size(); ++k) {
      if (name != Lower(kColumns[k])) continue;
      if (where[k] >= 0)
        Refuse(field.line, column, "coluna '" + std::string(kColumns[k]) + "' repetida");
      where[k] = column - 1;
    }
  });
  for (size_t k = 0; k < kColumns.size(); ++k)
    if (where[k] < 0)
      Refuse(header_line, header_fields + 1, "falta a coluna '" + std::string(kColumns[k]) + "'");
  const int last_needed = *std::max_element(where.begin(), where.end());
  const auto role = [&](int field) {
    for (size_t k = 0; k < kColumns.size(); ++k)
      if (where[k] == field) return static_cast<int>(k);
    return -1;
  };

  Combinations rows;
  while (next_row()) {
    Combination row;
    int fields = 0;
    const int last_line = tokens.Record([&](const Field& field, int column) {
      fields = column;
      // More fields than the header has: the values have shifted, say a decimal comma in a
      // comma-separated table. Empty ones are only trailing separators.
      if (column > header_fields) {
        if (field.quoted || !field.text.empty())
          Refuse(field.line, column, "valor além das colunas do cabeçalho");
        return;
      }
      switch (role(column - 1)) {
        case kNome:
          if (!IsUtf8(field.text))
            Refuse(field.line, column, "o nome não está em UTF-8; salve o arquivo como CSV UTF-8");
          row.nome = WithoutFormulaGuard(field.text);
          break;
        case kTipo:
          row.tipo = ReadType(field, column);
          break;
        case kN:
          row.N = ReadNumber(field, column, separator);
          break;
        case kMxx:
          row.Mxx = ReadNumber(field, column, separator);
          break;
        case kMyy:
          row.Myy = ReadNumber(field, column, separator);
          break;
        default:
          break;
      }
    });
    if (fields <= last_needed) Refuse(last_line, fields + 1, "faltam valores");
    rows.push_back(std::move(row));
  }
  if (rows.empty()) refuse_empty();
  return rows;
}

std::string WriteCombinationsCsv(const Combinations& rows, bool decimal_comma) {
  const char separator = decimal_comma ? ';' : ',';
  const char mark = decimal_comma ? ',' : '.';
  std::string text;
  for (size_t k = 0; k < kColumns.size(); ++k) {
    if (k > 0) text += separator;
    text += kColumns[k];
  }
  text += '\n';
  for (const Combination& row : rows) {
    text += CsvTextField(row.nome, separator);
    text += separator;
    text += TypeName(row.tipo);
    for (const double value : {row.N, row.Mxx, row.Myy}) {
      text += separator;
      text += FormatGeneral(value, 15, mark);
    }
    text += '\n';
  }
  return text;
}

std::string CsvField(std::string_view text, char separator) {
  const char special[] = {separator, '"', '\r', '\n'};
  const bool plain =
      text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos &&
      (text.empty() || (!IsSpaceOrTab(text.front()) && !IsSpaceOrTab(text.back())));
  if (plain) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

std::string CsvTextField(std::string_view text, char separator) {
  if (!text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos)
    return CsvField("'" + std::string(text), separator);
  return CsvField(text, separator);
}

}  // namespace flexiscan
