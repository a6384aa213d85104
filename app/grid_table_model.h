// A table of the main window as a Qt model over the form's Grid: the grid's title row gives
// the column titles, its row-number column the vertical header, and the view's cells are the
// grid's data cells. The grid stays the one copy of the cells, so a polygon of a million
// vertices costs the view nothing beyond the rows it shows.
#pragma once

#include <string>
#include <vector>

#include "app/row_synced_model.h"
#include "model/main_form.h"

namespace flexiscan::app {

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

  // Writes a block of cells from (row, column) on, clipped to the table.
  void WriteBlock(int row, int column, const std::vector<std::vector<std::string>>& block);

 private:
  bool Holds(int row, int column) const;
  // A view row or column as the grid's.
  static int GridRow(int row) { return row + kFirstDataRow; }
  static int GridColumn(int column) { return column + kFirstDataColumn; }

  Grid& grid_;
  bool greyed_ = false;
};

}  // namespace flexiscan::app
