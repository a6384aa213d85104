// Reading a project file's text into a checked ProjectData record.
#include <cmath>
#include <string>

#include "app/io/project_file.h"
#include "model/number_text.h"

namespace flexiscan {

ProjectFileError::ProjectFileError(int line, const std::string& reason)
    : FileError("linha " + std::to_string(line) + ": " + reason), line_(line) {}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A text quoted in a message, cut short so that a line of junk keeps the message readable.
std::string Quote(std::string_view text) {
  constexpr size_t kLongest = 40;
  if (text.size() <= kLongest) return "'" + std::string(text) + "'";
  size_t cut = kLongest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // UTF-8
  return "'" + std::string(text.substr(0, cut)) + "...'";
}

// Walks the text line by line and token by token, counting lines for the messages. Lines end
// in LF or CR LF; a missing line end after the last line is accepted.
class ProjectScanner {
 public:
  explicit ProjectScanner(std::string_view text) : text_(text) {}

  // A whole line without its line end.
  std::string_view Line() {
    value_line_ = next_line_;
    if (pos_ >= text_.size()) Fail("o arquivo termina antes do fim do projeto");
    return RestOfLine();
  }

  // The next run of non-blank characters after blanks, tabs and line ends; the rest of its
  // line is discarded.
  std::string_view Token() {
    SkipSpace();
    value_line_ = next_line_;
    if (pos_ >= text_.size()) Fail("o arquivo termina antes do fim do projeto");
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
    const std::string_view token = text_.substr(start, pos_ - start);
    RestOfLine();
    return token;
  }

  double Number() {
    const std::string_view token = Token();
    double value = 0;
    try {
      value = ParseFileNumber(token);
    } catch (const ConversionError&) {
      Fail(Quote(token) + " não é um número válido");
    }
    CheckMagnitude(value, token);
    return value;
  }

  void CheckMagnitude(double value, std::string_view text) const {
    if (std::fabs(value) > kLargestProjectNumber)
      Fail(Quote(text) + " é grande demais para um número do projeto");
  }

  long long Integer() {
    const std::string_view token = Token();
    try {
      return ParseInteger(token);
    } catch (const ConversionError&) {
      Fail(Quote(token) + " não é um número inteiro válido");
    }
  }

  bool Boolean() {
    const std::string_view line = Line();
    if (line == "TRUE") return true;
    if (line == "FALSE") return false;
    Fail("esperado TRUE ou FALSE, encontrado " + Quote(line));
  }

  // Only blanks and line ends may follow the project.
  void ExpectEnd() {
    SkipSpace();
    if (pos_ < text_.size()) {
      value_line_ = next_line_;
      Fail("conteúdo inesperado após o fim do projeto");
    }
  }

  [[noreturn]] void Fail(const std::string& reason) const {
    throw ProjectFileError(value_line_, reason);
  }

 private:
  // From the current position to the line end, which is passed.
  std::string_view RestOfLine() {
    const size_t end = text_.find('\n', pos_);
    std::string_view rest = text_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++next_line_;
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
  }

  void SkipSpace() {
    for (; pos_ < text_.size() && IsSpace(text_[pos_]); ++pos_)
      if (text_[pos_] == '\n') ++next_line_;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int next_line_ = 1;   // the line that starts at or contains pos_
  int value_line_ = 1;  // the line of the last value read
};

// Values the dialogs would take but the analyses cannot work with: they divide by them or
// step by them. The file holds the steel strengths negative, as tensions.
enum class Rule { Any, Positive, Negative };

struct NumberLine {
  Rule rule;
  const char* name;
};

constexpr std::array<NumberLine, kProjectNumberLines> kNumberLines = {{
    {Rule::Positive, "fck"},
    {Rule::Positive, "γc"},
    {Rule::Any, "fyk"},
    {Rule::Positive, "γs"},
    {Rule::Positive, "Es"},
    {Rule::Any, "εsu"},
    {Rule::Negative, "fpyd"},
    {Rule::Negative, "fptd"},
    {Rule::Positive, "Ep"},
    {Rule::Any, "εpu"},
    {Rule::Any, "η1"},
    {Rule::Positive, "o incremento angular"},
    {Rule::Positive, "o critério de parada do ELU"},
    {Rule::Positive, "o critério de parada do Momento-Curvatura"},
    {Rule::Positive, "o critério de parada do ELS"},
    {Rule::Any, "εELS-F"},
}};

double MaterialOrSetting(ProjectScanner& in, const NumberLine& rule) {
  const double value = in.Number();
  if (rule.rule == Rule::Positive && !(value > 0))
    in.Fail(std::string(rule.name) + " deve ser maior que zero (lido " + FloatToText(value) + ")");
  if (rule.rule == Rule::Negative && !(value < 0))
    in.Fail(std::string(rule.name) + " deve ser negativo no arquivo, uma tração (lido " +
            FloatToText(value) + ")");
  return value;
}

// A row count and its rows of numbers.
std::vector<double> Table(ProjectScanner& in, int columns, long long lowest, long long highest,
                          const char* what) {
  const long long rows = in.Integer();
  if (rows < lowest || rows > highest)
    in.Fail(std::string("o número de ") + what + " (" + std::to_string(rows) +
            ") deve estar entre " + std::to_string(lowest) + " e " + std::to_string(highest));
  std::vector<double> values;
  for (long long i = 0; i < rows * columns; ++i) values.push_back(in.Number());
  return values;
}

std::optional<double> TryParse(std::string_view text, char decimal_separator) {
  try {
    return ParseNumber(text, decimal_separator);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

// A force line holds an edit's text: empty, a number in the file's form or in the locale's.
std::string ForceText(ProjectScanner& in, char decimal_separator) {
  const std::string_view line = in.Line();
  if (line.find_first_not_of(" \t") == std::string_view::npos) return "";
  std::optional<double> value = TryParse(line, '.');
  if (!value) value = TryParse(line, decimal_separator);
  if (!value) in.Fail(Quote(line) + " não é um número válido");
  in.CheckMagnitude(*value, line);
  return FloatToText(*value, decimal_separator);
}

}  // namespace

std::optional<ProjectData> ParseProject(std::string_view text, char decimal_separator) {
  ProjectScanner in(text);
  if (in.Line() != kProjectHeader) return std::nullopt;

  ProjectData project;
  for (int i = 0; i < kProjectNumberLines; ++i)
    project.numbers[i] = MaterialOrSetting(in, kNumberLines[i]);
  project.RupturaTracao = in.Integer();
  project.RupturaArmPas = in.Integer();

  project.polygon = Table(in, kPolygonColumns, kMinVertices, kMaxVertices, "vértices");
  project.passive = in.Boolean();
  if (project.passive)
    project.bars = Table(in, kBarColumns, kMinBars, kMaxBars, "barras da armadura passiva");
  project.active = in.Boolean();
  if (project.active)
    project.tendons = Table(in, kTendonColumns, kMinBars, kMaxBars, "cabos da armadura ativa");

  for (std::string& force : project.forces) force = ForceText(in, decimal_separator);
  in.ExpectEnd();
  return project;
}

}  // namespace flexiscan
