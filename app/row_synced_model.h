// A table model over rows it does not own (a grid of the form, the combination table): the
// views are told of a row count that is kept in step with the rows by SyncRows.
#pragma once

#include <QAbstractTableModel>

namespace flexiscan::app {

class RowSyncedModel : public QAbstractTableModel {
 public:
  RowSyncedModel(int rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : rows_;
  }

 protected:
  // The rows were resized or rewritten behind the model's back: rows are inserted or removed
  // to match and every cell is shown anew.
  void SyncRows(int rows) {
    if (rows > rows_) {
      beginInsertRows({}, rows_, rows - 1);
      rows_ = rows;
      endInsertRows();
    } else if (rows < rows_) {
      beginRemoveRows({}, rows, rows_ - 1);
      rows_ = rows;
      endRemoveRows();
    }
    if (rows_ > 0) {
      emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
      emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }
  }

  int rows_ = 0;  // the rows the views have been told about
};

}  // namespace flexiscan::app
