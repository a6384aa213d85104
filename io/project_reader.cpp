// Reading a project file's text into a checked ProjectData record.
#include "io/project_reader.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/field_rules.h"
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

// The materials and settings of lines 2 to 17 keep the rules the dialogs keep, so a file
// opens exactly when the dialogs could have produced it. The file holds the steel strengths and
// strain limits negative, as tensions.
double CheckedNumber(ProjectScanner& in, const FieldRule& rule) {
  const double value = in.Number();
  auto refuse = [&](const std::string& why) {
    in.Fail(std::string(rule.caption) + why + " (lido " + FloatToText(value) + ")");
  };
  const FieldBreach breach = CheckField(rule, value);
  if (breach == FieldBreach::Sign) {
    if (rule.sign == SignRule::Positive) refuse(" deve ser maior que zero");
    if (rule.sign == SignRule::Negative) refuse(" deve ser negativo no arquivo, uma tração");
    refuse(" não pode ser menor que zero");
  }
  if (breach == FieldBreach::Range)
    refuse(" deve estar entre " + FloatToText(rule.lowest) + " e " + FloatToText(rule.highest) +
           (*rule.unit ? std::string(" ") + rule.unit : ""));
  return value;
}

// The tendon law's values among the numbers of lines 2 to 17.
constexpr int kFpyd = static_cast<int>(FieldIndexOf(&SectionModel::Fpyd));
constexpr int kFptd = static_cast<int>(FieldIndexOf(&SectionModel::Fptd));
constexpr int kEp = static_cast<int>(FieldIndexOf(&SectionModel::Ep));
constexpr int kEpsPu = static_cast<int>(FieldIndexOf(&SectionModel::EpsPu));
// Each rule is checked at the line of the last of its values, which must come after the others.
static_assert(kFpyd < kEp && kFptd < kEpsPu && kEp < kEpsPu);

// Each rule of the tendon law is checked right after the last of its lines, so the message
// names that line.
void CheckTendonLine(ProjectScanner& in, const std::array<double, kProjectNumberLines>& numbers,
                     int index) {
  if (index != kEp && index != kEpsPu) return;
  auto g5 = [](double v) { return FormatGeneral(v, 5); };
  const double Fpyd = numbers[kFpyd], Fptd = numbers[kFptd], Ep = numbers[kEp];
  const double EpsPyd = TendonYieldStrain(Fpyd, Ep);
  if (index == kEp) {
    if (!TendonYieldStrainAllowed(Fpyd, Ep))
      in.Fail("a deformação de escoamento fpyd / Ep × 1000 deve ser maior que " +
              FloatToText(-kLargestStrain) + " ‰ (calculada " + g5(EpsPyd) + ")");
    return;
  }
  const double EpsPu = numbers[kEpsPu];
  switch (CheckTendonLaw(Fpyd, Fptd, Ep, EpsPu)) {
    case TendonLawBreach::None:
    case TendonLawBreach::YieldStrainTooLarge:  // refused at its own line
      return;
    case TendonLawBreach::LimitNotBeyondYield:
      in.Fail("εpu deve ser menor que a deformação de escoamento fpyd / Ep × 1000 = " +
              g5(EpsPyd) + " ‰ (lido " + FloatToText(EpsPu) + ")");
    case TendonLawBreach::BranchTooSteep:
      in.Fail("εpu deve ser no máximo " + g5(SteepestTendonLimit(Fpyd, Fptd, Ep)) +
              " ‰, para que o trecho de fpyd a fptd não seja mais íngreme que o elástico (lido " +
              FloatToText(EpsPu) + ")");
  }
}

// A row count and its rows of numbers. The cells hold whatever number the window's tables
// can hold, so every file the program saves opens again.
std::vector<double> ReadTable(ProjectScanner& in, int columns, long long lowest,
                              long long highest, const char* what) {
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
  for (int i = 0; i < kProjectNumberLines; ++i) {
    project.numbers[i] = CheckedNumber(in, kFieldRules[i]);
    CheckTendonLine(in, project.numbers, i);
  }
  project.RupturaTracao = in.Integer();
  project.RupturaArmPas = in.Integer();

  project.polygon = ReadTable(in, kPolygonColumns, kMinVertices, kMaxVertices, "vértices");
  project.passive = in.Boolean();
  if (project.passive)
    project.bars = ReadTable(in, kBarColumns, kMinBars, kMaxBars, "barras da armadura passiva");
  project.active = in.Boolean();
  if (project.active)
    project.tendons =
        ReadTable(in, kTendonColumns, kMinBars, kMaxBars, "cabos da armadura ativa");

  for (std::string& force : project.forces) force = ForceText(in, decimal_separator);
  in.ExpectEnd();
  return project;
}

}  // namespace flexiscan
