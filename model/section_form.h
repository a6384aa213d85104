// The section's part of the main window as plain data: the three input tables with their spin
// edits and check boxes, the decimal separator and the status bar. Every analysis reads it; the
// tabs' own controls live in a header each.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/section_model.h"

namespace flexiscan {

// A text grid: row 0 holds the titles, column 0 the row numbers. Cells are addressed
// (column, row) and stored row by row in one array, so a table of a million rows stays cheap.
// The input tables below name their columns; the plain index is for code that walks every
// column alike (the window's table adapter, the row numbers).
class Grid {
 public:
  Grid(std::vector<std::string> titles);

  int ColCount() const { return col_count_; }
  int RowCount() const { return static_cast<int>(cells_.size()) / col_count_; }
  // Rows beyond the new count are dropped with their contents; added rows are empty.
  void SetRowCount(int rows);

  std::string& Cell(int col, int row) { return cells_[Offset(col, row)]; }
  const std::string& Cell(int col, int row) const { return cells_[Offset(col, row)]; }

 private:
  size_t Offset(int col, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(col_count_) + static_cast<size_t>(col);
  }
  int col_count_;
  std::vector<std::string> cells_;
};

// Row 0 of every grid holds the titles, column 0 the row numbers; the data start at (1, 1).
inline constexpr int kTitleRow = 0, kFirstDataRow = 1;
inline constexpr int kRowNumberColumn = 0, kFirstDataColumn = 1;

// The columns of the three input tables, in the window's order.
enum class PolygonColumn { Number = kRowNumberColumn, X, Y };
enum class BarColumn { Number = kRowNumberColumn, X, Y, As };
enum class TendonColumn { Number = kRowNumberColumn, X, Y, Ap, EpsP, Phi };

// The last column of each table; a table without one does not compile.
template <typename Column>
struct TableColumns;
template <>
struct TableColumns<PolygonColumn> {
  static constexpr PolygonColumn kLast = PolygonColumn::Y;
};
template <>
struct TableColumns<BarColumn> {
  static constexpr BarColumn kLast = BarColumn::As;
};
template <>
struct TableColumns<TendonColumn> {
  static constexpr TendonColumn kLast = TendonColumn::Phi;
};

// Columns of a table, the row number included, and its data columns.
template <typename Column>
inline constexpr int kColumnCount = static_cast<int>(TableColumns<Column>::kLast) + 1;
template <typename Column>
inline constexpr int kDataColumnCount = kColumnCount<Column> - kFirstDataColumn;

// A grid whose cells are addressed by the named columns of one table, so that a column of
// another table does not compile.
template <typename Column>
class Table : public Grid {
 public:
  // One title per column, so that a column added to the table needs its title.
  template <size_t N>
  explicit Table(const char* const (&titles)[N])
      : Grid(std::vector<std::string>(titles, titles + N)) {
    static_assert(N == kColumnCount<Column>, "one title per column");
  }

  using Grid::Cell;
  std::string& Cell(Column col, int row) { return Grid::Cell(static_cast<int>(col), row); }
  const std::string& Cell(Column col, int row) const {
    return Grid::Cell(static_cast<int>(col), row);
  }
};

// Range limits of the three spin edits.
inline constexpr int kMinVertices = 3, kMaxVertices = 1234312;
inline constexpr int kMinBars = 1, kMaxBars = 1000;

struct SectionForm {
  SectionForm();

  // Decimal separator of the user's locale, used by every number shown or typed.
  char DecimalSeparator = '.';

  // Input blocks.
  Table<PolygonColumn> PlanPolyg;
  Table<BarColumn> PlanArmPas;
  Table<TendonColumn> PlanArmAtiv;
  int SpnPolyg = 4, SpnEdtArmPas = 4, SpnEdtArmAtiv = 2;
  bool CheckBoxArmadPasiv = true, CheckBoxArmadAtiv = false;
  bool PassiveBlockEnabled = true, ActiveBlockEnabled = true;  // label, spin edit and table

  std::array<std::string, 8> StatusBar1;
};

// Sizes a table to `rows` data rows and renumbers them.
void AjustaLinhas(Grid& grid, int rows);

// The spin-edit handlers: resize the table; the tendon table's empty diameter cells get "0".
void SpnPolygChange(SectionForm& form);
void SpnEdtArmPasChange(SectionForm& form);
void SpnEdtArmAtivChange(SectionForm& form);

// The check-box handlers: the flags of the model follow the boxes, the blocks are enabled
// or disabled, and the rupture flag follows the passive box.
void CheckBoxArmadPasivChange(SectionModel& model, SectionForm& form);
void CheckBoxArmadAtivChange(SectionModel& model, SectionForm& form);

// Rewrites the eight status-bar panels from the model.
void WriteStatusBar(const SectionModel& model, SectionForm& form);

}  // namespace flexiscan
