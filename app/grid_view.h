// A table of the main window: a QTableView that takes a block of cells copied from a
// spreadsheet (tab-separated columns, one line per row) and copies its selection the same way.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QTableView>

namespace flexiscan::app {

// The selected cells of `view` as tab-separated lines, the columns in the order shown: what a
// spreadsheet pastes as a block.
QString SelectedBlockText(const QTableView& view);

class GridTableModel;

// Splits clipboard text into rows of cells: lines by "\n" (a "\r" before it is dropped), cells
// by "\t"; the line break after the last row does not add an empty row.
std::vector<std::vector<std::string>> SplitCellBlock(const QString& text);

class GridView : public QTableView {
  Q_OBJECT

 public:
  // `grow_to` is asked for at least that many data rows when a pasted block is longer than
  // the table; it resizes the table through its spin edit, within the spin edit's range.
  GridView(GridTableModel* model, std::function<void(int rows)> grow_to, QWidget* parent);

  // Pastes a block of cells with its top-left cell at the current cell.
  void PasteBlock(const QString& text);

  // The data columns' least widths: a table wider than their sum widens them in proportion.
  void SetColumnWidths(std::vector<int> widths);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CopySelection() const;
  void ClearSelection();

  void FitColumnsToWidth();

  GridTableModel* model_;
  std::function<void(int rows)> grow_to_;
  std::vector<int> column_widths_;
};

}  // namespace flexiscan::app
