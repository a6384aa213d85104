#include "app/grid_table_model.h"

#include <algorithm>

#include <QColor>

#include "app/form_style.h"

namespace flexiscan::app {

GridTableModel::GridTableModel(Grid& grid, QObject* parent)
    : RowSyncedModel(grid.RowCount() - kFirstDataRow, parent), grid_(grid) {}

int GridTableModel::columnCount(const QModelIndex& parent) const {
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
  grid_.Cell(GridColumn(index.column()), GridRow(index.row())) = value.toString().toStdString();
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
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
  if (rows_ > 0) {
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::ForegroundRole});
  }
}

void GridTableModel::WriteBlock(int row, int column,
                                const std::vector<std::vector<std::string>>& block) {
  int last_row = row - 1, last_column = column - 1;
  for (size_t r = 0; r < block.size(); ++r) {
    for (size_t c = 0; c < block[r].size(); ++c) {
      const int target_row = row + static_cast<int>(r);
      const int target_column = column + static_cast<int>(c);
      if (!Holds(target_row, target_column)) continue;
      grid_.Cell(GridColumn(target_column), GridRow(target_row)) = block[r][c];
      last_row = std::max(last_row, target_row);
      last_column = std::max(last_column, target_column);
    }
  }
  if (last_row >= row && last_column >= column) {
    emit dataChanged(index(row, column), index(last_row, last_column));
  }
}

}  // namespace flexiscan::app
