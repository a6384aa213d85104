// The project file: materials, settings, the three input tables and the force fields,
// one value per line.
//
// Saving builds the whole text first and then replaces the target in one rename, so a save
// that stops never leaves a damaged file. Opening reads and checks the whole text into a
// ProjectData record before the model or the window is touched, so an open that stops never
// leaves a half-loaded project. Both halves work on strings, which keeps them testable and
// lets the fuzzer drive the reader directly.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/text_file.h"
#include "model/field_rules.h"
#include "model/section_form.h"
#include "model/section_model.h"

namespace flexiscan {

// The window's whole form (model/main_form.h): the file holds the section and the force edits
// of the tabs. Declared only, so that the reader does not depend on every tab's controls.
struct MainForm;

inline constexpr std::string_view kProjectHeader = "Arquivo salvo do Flexiscan";

// Lines 2 to 17 hold the members of the rows of kFieldRules, in the rows' order, and are read
// by the rules of their rows.
inline constexpr int kProjectNumberLines = static_cast<int>(kFieldRules.size());
inline constexpr std::array<double SectionModel::*, kProjectNumberLines> kProjectNumberMembers =
    [] {
      std::array<double SectionModel::*, kProjectNumberLines> members{};
      for (size_t i = 0; i < members.size(); ++i) members[i] = kFieldRules[i].member;
      return members;
    }();

// The largest magnitude a project may hold: the window shows numbers with 15 digits, and the
// doubles above it would show as 1.79769313486232E308, which no longer reads as a number.
inline constexpr double kLargestProjectNumber = 1.79769313486231e308;

// The largest file "Abrir..." reads: four times the largest project the program saves (its
// polygon of kMaxVertices vertices, 26 bytes a number), room enough for blanks and comments.
inline constexpr std::size_t kLargestProjectFile = std::size_t{256} << 20;

// The cells of a table row, one per line in this order. The file keeps its order whatever
// the window's columns do.
inline constexpr std::array kPolygonFileColumns{PolygonColumn::X, PolygonColumn::Y};
inline constexpr std::array kBarFileColumns{BarColumn::X, BarColumn::Y, BarColumn::As};
inline constexpr std::array kTendonFileColumns{TendonColumn::X, TendonColumn::Y, TendonColumn::Ap,
                                               TendonColumn::EpsP, TendonColumn::Phi};

// Whether a row of the file holds each data column of its table exactly once, so that nothing
// typed is lost on saving.
template <typename Column, size_t N>
consteval bool HoldsEveryDataColumnOnce(const std::array<Column, N>& columns) {
  if (static_cast<int>(N) != kDataColumnCount<Column>) return false;
  for (int c = kFirstDataColumn; c < kColumnCount<Column>; ++c)
    if (std::count(columns.begin(), columns.end(), static_cast<Column>(c)) != 1) return false;
  return true;
}
static_assert(HoldsEveryDataColumnOnce(kPolygonFileColumns));
static_assert(HoldsEveryDataColumnOnce(kBarFileColumns));
static_assert(HoldsEveryDataColumnOnce(kTendonFileColumns));

// Numbers per row of the three tables.
inline constexpr int kPolygonColumns = static_cast<int>(kPolygonFileColumns.size());
inline constexpr int kBarColumns = static_cast<int>(kBarFileColumns.size());
inline constexpr int kTendonColumns = static_cast<int>(kTendonFileColumns.size());

// Everything a project file holds, read and checked, not yet applied.
struct ProjectData {
  std::array<double, kProjectNumberLines> numbers{};  // lines 2-17, see kProjectNumberMembers
  long long RupturaTracao = 0, RupturaArmPas = 0;     // as read; only 0 and 1 are applied
  std::vector<double> polygon;                        // x, y of each vertex
  bool passive = false;
  std::vector<double> bars;  // x, y, As of each bar (only when passive)
  bool active = false;
  std::vector<double> tendons;  // x, y, Ap, εp, Φ of each tendon (only when active)
  // EdtELUNd, EdtELUMxx, EdtELUMyy, EdtMomCurvNd, EdtELSNd, EdtELSMxx, EdtELSMyy, as the edits
  // will show them.
  std::array<std::string, 7> forces;
};

// A project file that cannot be read: the message names the line.
class ProjectFileError : public FileError {
 public:
  ProjectFileError(int line, const std::string& reason);
  int line() const { return line_; }

 private:
  int line_;
};

// The whole text of the project file, CR LF line ends. Throws ConversionError for a table
// cell that is not a number in the form's locale (an empty cell included).
std::string ProjectText(const SectionModel& model, const MainForm& form);

// Writes the project of `model` and `form` to `path`. Throws ConversionError for a table cell
// that is not a number and FileError when the file cannot be written; the target is then
// left as it was.
void GravaProjeto(const SectionModel& model, const MainForm& form, const std::string& path);

// Puts a checked project into the model and the window, as "Abrir..." does before its refresh.
void ApplyProject(const ProjectData& project, SectionModel& model, MainForm& form);

// The refresh after an open: check boxes, derived materials, concrete diagram, status bar.
void RefreshAfterOpen(SectionModel& model, MainForm& form);

enum class OpenResult { Opened, NotAProjectFile };

// What "Abrir..." does: reads `path` into the model and the form, then brings the check
// boxes, the derived materials and the status bar up to date. Throws FileError (the message
// names the line) when the file cannot be read, is larger than kLargestProjectFile or is
// malformed; nothing has changed then. The file is read once from its start, so a pipe works.
// A file whose first line is not the project header changes nothing but the refresh.
// `bytes_read`, when given, receives the file's bytes as read (for the report's digest).
OpenResult OpenProject(SectionModel& model, MainForm& form, const std::string& path,
                       std::string* bytes_read = nullptr);

// Why a file whose first line is not kProjectHeader is refused where it was named to be opened
// (the command line, the Python module): the window ignores it.
std::string NotAProjectMessage(const std::string& path);

}  // namespace flexiscan
