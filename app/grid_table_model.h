// A table of the main window as a Qt model over the form's Grid: the grid's title row gives
// the column titles, its row-number column the vertical header, and the view's cells are the
// grid's data cells. The grid stays the one copy of the cells, so a polygon of a million
// vertices costs the view nothing beyond the rows it shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/row_synced_model.h"
#include "model/section_form.h"

namespace flexiscan::app {

// One user's edit of a table, as undoing it needs it: the cells it changed and the rows the
// table had before and after (a pasted block may add rows).
struct TableEdit {
  struct Cell {
    int row = 0, column = 0;  // of the view
    std::string before, after;
  };
  std::vector<Cell> cells;
  int rows_before = 0, rows_after = 0;
};

class GridTableModel : public RowSyncedModel {
  Q_OBJECT

 public:
  explicit GridTableModel(Grid& grid, QObject* parent = nullptr);

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The grid was resized or rewritten behind the model's back (AjustaLinhas, an opened
  // project): rows are inserted or removed to match and every cell is shown anew.
  void Resync();

  // A disabled block's table shows its text grey.
  void SetGreyed(bool greyed);
  bool Greyed() const { return greyed_; }

  // Writes a block of cells from (row, column) on, clipped to the table, as one edit; the
  // table had `rows_before` rows before it was grown for the block (-1: it was not).
  void WriteBlock(int row, int column, const std::vector<std::vector<std::string>>& block,
                  int rows_before = -1);
  // Empties the cells, as one edit.
  void ClearCells(const QModelIndexList& cells);
  // Replaces every row by `rows` as one edit, the table resized through `set_rows` as its spin
  // edit resizes it; the cells a shorter table drops come back with "Desfazer".
  void ReplaceRows(const std::vector<std::vector<std::string>>& rows,
                   const std::function<void(int rows)>& set_rows);
  // Writes `text` into `column` of each of `rows`, as one edit.
  void SetColumnOfRows(const std::vector<int>& rows, int column, const std::string& text);

  // Told of every edit made through the model (typed, pasted, cleared), not of the grid
  // rewritten behind its back nor of an edit put back by ShowEdit.
  void SetEditRecorder(std::function<void(TableEdit)> recorder) { recorder_ = std::move(recorder); }
  // The cells of `edit` as they were before it (`after` false) or after it; cells beyond the
  // table's rows are left out.
  void ShowEdit(const TableEdit& edit, bool after);

 private:
  bool Holds(int row, int column) const;
  // The cells of a block from (row, column) on, clipped to the table, to be written.
  std::vector<TableEdit::Cell> BlockCells(int row, int column,
                                          const std::vector<std::vector<std::string>>& block) const;
  // Writes the cells' `after` texts, those that change anything, and records them with the
  // cells the table has already dropped.
  void Write(std::vector<TableEdit::Cell> cells, int rows_before,
             std::vector<TableEdit::Cell> dropped = {});
  std::string& CellText(int row, int column) { return grid_.Cell(GridColumn(column), GridRow(row)); }
  void ShowChanged(const std::vector<TableEdit::Cell>& cells);
  // A view row or column as the grid's.
  static int GridRow(int row) { return row + kFirstDataRow; }
  static int GridColumn(int column) { return column + kFirstDataColumn; }

  Grid& grid_;
  bool greyed_ = false;
  std::function<void(TableEdit)> recorder_;
};

}  // namespace flexiscan::app
