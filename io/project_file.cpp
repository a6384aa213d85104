#include "io/project_file.h"
#include "io/project_reader.h"

#include <cmath>

#include "model/main_form.h"
#include "model/materials.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// The file's lines, each ended by CR LF whatever the system.
class ProjectWriter {
 public:
  void Line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
  }
  // `text` is what the value was read from, for the message when it is too large.
  void Number(double value, std::string_view text) {
    if (std::fabs(value) > kLargestProjectNumber) throw ConversionError(text);
    Line(FormatFileNumber(value));
  }
  void Integer(long long value) { Line(std::to_string(value)); }
  void Boolean(bool value) { Line(value ? "TRUE" : "FALSE"); }
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
};

// The rows follow the spin edit's value; a row the grid lacks counts as empty cells.
template <typename Column, size_t N>
void WriteTable(ProjectWriter& out, const Table<Column>& grid, int rows,
                const std::array<Column, N>& columns, char separator) {
  out.Integer(rows);
  for (int r = 1; r <= rows; ++r)
    for (const Column c : columns) {
      const std::string_view cell =
          r < grid.RowCount() ? std::string_view(grid.Cell(c, r)) : std::string_view();
      out.Number(ParseNumber(cell, separator), cell);
    }
}

// The force edits are written as typed. Only what the reader takes back is written, so
// every saved file opens again: an empty edit, or a number in the file's or the locale's form.
void WriteForce(ProjectWriter& out, const std::string& text, char separator) {
  const bool blank = text.find_first_not_of(" \t") == std::string::npos;
  if (!blank) {
    double value = 0;
    try {
      value = ParseNumber(text, '.');
    } catch (const ConversionError&) {
      value = ParseNumber(text, separator);
    }
    if (std::fabs(value) > kLargestProjectNumber) throw ConversionError(text);
  }
  out.Line(text);
}

// The seven force edits in the file's order, for a const or a mutable form.
template <typename Form>
auto ForceEdits(Form& form) {
  return std::array{&form.EdtELUNd, &form.EdtELUMxx,  &form.EdtELUMyy, &form.EdtMomCurvNd,
                    &form.EdtELSNd, &form.EdtELSMxx, &form.EdtELSMyy};
}

// Sizes a table through its spin edit and fills it with the numbers in the locale's form.
template <typename Column, size_t N>
void FillTable(SectionForm& form, Table<Column>& grid, int& spin, void (*spin_change)(SectionForm&),
               const std::vector<double>& values, const std::array<Column, N>& columns) {
  const size_t rows = values.size() / N;
  spin = static_cast<int>(rows);
  spin_change(form);
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < N; ++c)
      grid.Cell(columns[c], static_cast<int>(r) + 1) =
          FloatToText(values[r * N + c], form.DecimalSeparator);
}

void ApplyRuptureFlag(long long read, std::int32_t& member) {
  if (read == 0 || read == 1) member = static_cast<std::int32_t>(read);
}

// Whether the text may start with the header line, judged on the text read so far (`whole`:
// the file ends there). Undecided is true: the line is not complete yet and not too long.
bool MayStartWithTheHeader(std::string_view text, bool whole) {
  const std::size_t end = text.find('\n');
  std::string_view first = text.substr(0, end);
  if (first.size() > kProjectHeader.size() + 1) return false;  // CR LF leaves one byte more
  if (end == std::string_view::npos && !whole) return true;
  if (first.empty() && whole) return true;  // empty: the reader says why it is refused
  if (first.ends_with('\r')) first.remove_suffix(1);
  return first == kProjectHeader;
}

// The whole file, or nothing when it cannot start with the header. Read once, from start to
// end, so that a pipe works; the reading stops as soon as the first line rules out a project,
// so that choosing a big file that is no project by mistake costs nothing.
std::optional<std::string> ReadProjectFile(const std::string& path) {
  std::string text = ReadWholeFile(path, kLargestProjectFile, [](std::string_view so_far) {
    return MayStartWithTheHeader(so_far, false);
  });
  if (!MayStartWithTheHeader(text, true)) return std::nullopt;
  return text;
}

}  // namespace

std::string ProjectText(const SectionModel& model, const MainForm& form) {
  const char separator = form.DecimalSeparator;
  ProjectWriter out;
  out.Line(kProjectHeader);
  for (double SectionModel::*member : kProjectNumberMembers)
    out.Number(model.*member, FloatToText(model.*member, separator));
  out.Integer(model.RupturaTracao);
  out.Integer(model.RupturaArmPas);
  WriteTable(out, form.PlanPolyg, form.SpnPolyg, kPolygonFileColumns, separator);
  out.Boolean(form.CheckBoxArmadPasiv);
  if (form.CheckBoxArmadPasiv)
    WriteTable(out, form.PlanArmPas, form.SpnEdtArmPas, kBarFileColumns, separator);
  out.Boolean(form.CheckBoxArmadAtiv);
  if (form.CheckBoxArmadAtiv)
    WriteTable(out, form.PlanArmAtiv, form.SpnEdtArmAtiv, kTendonFileColumns, separator);
  for (const std::string* edit : ForceEdits(form)) WriteForce(out, *edit, separator);
  return std::move(out).Text();
}

void GravaProjeto(const SectionModel& model, const MainForm& form, const std::string& path) {
  WriteFileAtomically(path, ProjectText(model, form));
}

void ApplyProject(const ProjectData& project, SectionModel& model, MainForm& form) {
  for (int i = 0; i < kProjectNumberLines; ++i)
    model.*kProjectNumberMembers[i] = project.numbers[i];
  ApplyRuptureFlag(project.RupturaTracao, model.RupturaTracao);
  ApplyRuptureFlag(project.RupturaArmPas, model.RupturaArmPas);

  FillTable(form, form.PlanPolyg, form.SpnPolyg, SpnPolygChange, project.polygon,
            kPolygonFileColumns);
  // An unchecked reinforcement keeps its table on the screen.
  form.CheckBoxArmadPasiv = project.passive;
  if (project.passive)
    FillTable(form, form.PlanArmPas, form.SpnEdtArmPas, SpnEdtArmPasChange, project.bars,
              kBarFileColumns);
  form.CheckBoxArmadAtiv = project.active;
  if (project.active)
    FillTable(form, form.PlanArmAtiv, form.SpnEdtArmAtiv, SpnEdtArmAtivChange, project.tendons,
              kTendonFileColumns);

  const auto edits = ForceEdits(form);
  for (size_t i = 0; i < edits.size(); ++i) *edits[i] = project.forces[i];
}

void RefreshAfterOpen(SectionModel& model, MainForm& form) {
  CheckBoxArmadAtivChange(model, form);
  CheckBoxArmadPasivChange(model, form);
  DeriveDesignValues(model);
  ApplyDiagram(model, DiagramFromFckFormB(model.Fck));
  WriteStatusBar(model, form);
}

OpenResult OpenProject(SectionModel& model, MainForm& form, const std::string& path,
                       std::string* bytes_read) {
  const std::optional<std::string> text = ReadProjectFile(path);
  std::optional<ProjectData> project;
  try {
    if (text) project = ParseProject(*text, form.DecimalSeparator);
  } catch (const ProjectFileError& error) {
    throw FileError("Arquivo de projeto '" + path + "' inválido, " + error.what());
  }
  if (project) ApplyProject(*project, model, form);
  if (project && bytes_read) *bytes_read = *text;
  RefreshAfterOpen(model, form);
  return project ? OpenResult::Opened : OpenResult::NotAProjectFile;
}

std::string NotAProjectMessage(const std::string& path) {
  return "O arquivo '" + path + "' não é um projeto do Flexiscan: a primeira linha não é \"" +
         std::string(kProjectHeader) + "\"";
}

}  // namespace flexiscan
