/*
 * Presents the Grid's data cells to Qt views and turns each change made through the model into one
 * TableEdit. Typing, pasting, clearing and replacing rows all build a list of cells and end in
 * Write, which changes the grid, notifies the views and calls the recorder. ShowEdit replays such
 * an edit in either direction without recording it. The model's row count is kept apart from the
 * grid's, so Resync must follow a resize of the grid.
 */
#include "app/grid_table_model.h"

#include <QColor>
#include <algorithm>
#include <utility>

#include "app/form_style.h"

namespace flexiscan::app {

GridTableModel::GridTableModel(Grid& grid, QObject* parent)
    : RowSyncedModel(grid.RowCount() - kFirstDataRow, parent), grid_(grid) {}

int GridTableModel::columnCount(const QModelIndex& parent) const {
  // A cell has no children, so a valid parent has no columns, as Qt expects of a table model.
  return parent.isValid() ? 0 : grid_.ColCount() - kFirstDataColumn;
}

bool GridTableModel::Holds(int row, int column) const {
  // Between a resize of the grid and Resync the views may still ask for old rows.
  return row >= 0 && column >= 0 && GridRow(row) < grid_.RowCount() &&
         GridColumn(column) < grid_.ColCount();
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !Holds(index.row(), index.column())) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return QString::fromStdString(grid_.Cell(GridColumn(index.column()), GridRow(index.row())));
    case Qt::ForegroundRole:
      return greyed_ ? kDisabledTableText : QColor(Qt::black);
    default:
      return {};
  }
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !Holds(index.row(), index.column())) {
    return false;
  }
  // The empty third member is the old text, which Write fills in. Passing `rows_` as the earlier
  // row count says that the table did not grow.
  Write({{index.row(), index.column(), {}, value.toString().toStdString()}}, rows_);
  return true;
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || GridColumn(section) >= grid_.ColCount()) return {};
    return QString::fromStdString(grid_.Cell(GridColumn(section), kTitleRow));
  }
  if (!Holds(section, 0)) return {};
  return QString::fromStdString(grid_.Cell(kRowNumberColumn, GridRow(section)));
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

void GridTableModel::Resync() { SyncRows(grid_.RowCount() - kFirstDataRow); }

void GridTableModel::SetGreyed(bool greyed) {
  if (greyed == greyed_) return;
  greyed_ = greyed;
  // An empty table has no corner cells to build the changed range from.
  if (rows_ > 0) {
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::ForegroundRole});
  }
}

void GridTableModel::WriteBlock(int row, int column,
                                const std::vector<std::vector<std::string>>& block,
                                int rows_before) {
  Write(BlockCells(row, column, block), rows_before < 0 ? rows_ : rows_before);
}

std::vector<TableEdit::Cell> GridTableModel::BlockCells(
    int row, int column, const std::vector<std::vector<std::string>>& block) const {
  std::vector<TableEdit::Cell> cells;
  for (size_t r = 0; r < block.size(); ++r) {
    for (size_t c = 0; c < block[r].size(); ++c) {
      // A block running past the table loses the excess without an error: in a table of 10 rows, a
      // block of 3 starting at row 8 fills rows 8 and 9, and its third row, aimed at row 10, is
      // left out. Rows of the block may differ in length; a short one leaves the cells to its
      // right as they were.
      const int target_row = row + static_cast<int>(r);
      const int target_column = column + static_cast<int>(c);
      if (Holds(target_row, target_column))
        cells.push_back({target_row, target_column, {}, block[r][c]});
    }
  }
  return cells;
}

void GridTableModel::ClearCells(const QModelIndexList& indexes) {
  std::vector<TableEdit::Cell> cells;
  for (const QModelIndex& index : indexes) {
    if (index.isValid() && Holds(index.row(), index.column()))
      cells.push_back({index.row(), index.column(), {}, {}});
  }
  Write(std::move(cells), rows_);
}

void GridTableModel::SetColumnOfRows(const std::vector<int>& rows, int column,
                                     const std::string& text) {
  std::vector<TableEdit::Cell> cells;
  for (int row : rows) {
    if (Holds(row, column)) cells.push_back({row, column, {}, text});
  }
  Write(std::move(cells), rows_);
}

void GridTableModel::ReplaceRows(const std::vector<std::vector<std::string>>& rows,
                                 const std::function<void(int rows)>& set_rows) {
  const int before = rows_, after = static_cast<int>(rows.size());
  std::vector<TableEdit::Cell> dropped;
  // Collects the texts of the rows about to go, and must run before `set_rows`, while they can
  // still be read. Going from 5 rows to 3 visits rows 3 and 4; empty cells are skipped, since
  // there is nothing to bring back.
  for (int row = after; row < before; ++row) {
    for (int column = 0; column < columnCount(); ++column) {
      if (!CellText(row, column).empty())
        dropped.push_back({row, column, CellText(row, column), {}});
    }
  }
  if (after != before) set_rows(after);
  // `before` was taken ahead of the resize, while Write reads `rows_` after it, so the edit
  // carries both row counts.
  Write(BlockCells(0, 0, rows), before, std::move(dropped));
}

void GridTableModel::Write(std::vector<TableEdit::Cell> cells, int rows_before,
                           std::vector<TableEdit::Cell> dropped) {
  TableEdit edit;
  edit.rows_before = rows_before;
  edit.rows_after = rows_;
  edit.cells = std::move(dropped);
  for (TableEdit::Cell& cell : cells) {
    std::string& text = CellText(cell.row, cell.column);
    // A cell that already holds the new text stays out of the edit, so pasting the same block
    // twice records nothing the second time.
    if (text == cell.after) continue;
    // Stores the new text and keeps the old one in a single step; undoing relies on this `before`.
    cell.before = std::exchange(text, cell.after);
    edit.cells.push_back(std::move(cell));
  }
  // A changed row count is recorded even when no cell changed, as when blank rows are pasted past
  // the end; otherwise that growth could not be undone.
  if (edit.cells.empty() && rows_before == rows_) return;
  ShowChanged(edit.cells);
  if (recorder_) recorder_(std::move(edit));
}

void GridTableModel::ShowEdit(const TableEdit& edit, bool after) {
  std::vector<TableEdit::Cell> shown;
  for (const TableEdit::Cell& cell : edit.cells) {
    // Only texts are put back here, not the row count. To restore the cells of dropped rows the
    // table must first be resized to `rows_before`, or they are skipped.
    if (!Holds(cell.row, cell.column)) continue;
    CellText(cell.row, cell.column) = after ? cell.after : cell.before;
    shown.push_back(cell);
  }
  ShowChanged(shown);
}

void GridTableModel::ShowChanged(const std::vector<TableEdit::Cell>& cells) {
  if (cells.empty()) return;
  // Finds the smallest rectangle around the cells so that one signal covers them: cells (2, 1) and
  // (5, 0) give rows 2 to 5 and columns 0 to 1, unchanged cells included.
  int top = cells.front().row, bottom = top, left = cells.front().column, right = left;
  for (const TableEdit::Cell& cell : cells) {
    top = std::min(top, cell.row);
    bottom = std::max(bottom, cell.row);
    left = std::min(left, cell.column);
    right = std::max(right, cell.column);
  }
  emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole, Qt::EditRole});
}

}  // namespace flexiscan::app
