/*
 * Adds spreadsheet-like copy, paste and delete to a table view. Key presses are caught in
 * keyPressEvent; pasted text goes through SplitCellBlock and then to the model, which does the
 * writing, so a whole paste or clear is one edit. Column widths are worked out again from the
 * stored least widths on every resize of the view.
 */
#include "app/grid_view.h"

#include <algorithm>
#include <numeric>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

#include "app/grid_table_model.h"

namespace flexiscan::app {

std::vector<std::vector<std::string>> SplitCellBlock(const QString& text) {
  QStringList lines = text.split('\n');
  // Text ending in a line break splits into one extra empty line; only that one is dropped, so
  // blank lines inside the block remain as rows.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  std::vector<std::vector<std::string>> block;
  block.reserve(static_cast<size_t>(lines.size()));
  for (QString line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    std::vector<std::string> row;
    for (const QString& cell : line.split('\t')) row.push_back(cell.trimmed().toStdString());
    block.push_back(std::move(row));
  }
  return block;
}

GridView::GridView(GridTableModel* model, std::function<void(int rows)> grow_to, QWidget* parent)
    : QTableView(parent), model_(model), grow_to_(std::move(grow_to)) {
  setModel(model);
  // Keeps the selection a single rectangle, the shape in which SelectedBlockText copies.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  // Fixed row heights let the view place a million rows without measuring them.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(20);
}

void GridView::PasteBlock(const QString& text) {
  const auto block = SplitCellBlock(text);
  if (block.empty()) return;
  QModelIndex start = currentIndex();
  if (!start.isValid()) start = model_->index(0, 0);
  // Must be read before the table grows, since the edit needs the old count to be undone.
  const int rows_before = model_->rowCount();
  // Pasting 4 lines at row 8 needs 12 rows, so a table of 10 is asked to grow to 12. If it stops
  // short of that, WriteBlock clips the rest.
  const int needed_rows = start.row() + static_cast<int>(block.size());
  if (needed_rows > rows_before && grow_to_) grow_to_(needed_rows);
  model_->WriteBlock(start.row(), start.column(), block, rows_before);
}

void GridView::SetColumnWidths(std::vector<int> widths) {
  column_widths_ = std::move(widths);
  FitColumnsToWidth();
}

void GridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitColumnsToWidth();
}

void GridView::FitColumnsToWidth() {
  const int least = std::accumulate(column_widths_.begin(), column_widths_.end(), 0);
  // Covers widths not yet set, as a resize may come first, and keeps the division below from
  // dividing by zero.
  if (least <= 0) return;
  // In a view narrower than the sum the columns keep their least widths and the table scrolls
  // sideways.
  const int room = std::max(viewport()->width(), least);
  int given = 0;
  for (size_t c = 0; c < column_widths_.size(); ++c) {
    // The last column takes what rounding left, so that the columns fill the table exactly.
    const bool last = c + 1 == column_widths_.size();
    // Least widths of 50, 50 and 50 in 200 pixels give 50 * 200 / 150 = 66 twice, and the last
    // column gets 200 - 132 = 68.
    const int width = last ? room - given : column_widths_[c] * room / least;
    horizontalHeader()->resizeSection(static_cast<int>(c), width);
    given += width;
  }
}

QString SelectedBlockText(const QTableView& view) {
  const QModelIndexList selected = view.selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  // The block in the order the columns are shown.
  const QHeaderView* titles = view.horizontalHeader();
  int top = selected.first().row(), bottom = top;
  // Visual positions are compared, not model columns, because the user may see the columns in
  // another order; logicalIndex turns them back when the cells are read.
  int first = titles->visualIndex(selected.first().column()), last = first;
  for (const QModelIndex& index : selected) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
    first = std::min(first, titles->visualIndex(index.column()));
    last = std::max(last, titles->visualIndex(index.column()));
  }
  QString text;
  // Writes the full rectangle around the selection, so in a view that allows scattered selections
  // the unselected cells between are copied too.
  for (int r = top; r <= bottom; ++r) {
    for (int v = first; v <= last; ++v) {
      if (v > first) text += '\t';
      text += view.model()->index(r, titles->logicalIndex(v)).data().toString();
    }
    text += '\n';
  }
  return text;
}

void GridView::CopySelection() const {
  if (selectionModel()->hasSelection()) QApplication::clipboard()->setText(SelectedBlockText(*this));
}

// Empties the selected cells through the model; the selection itself stays.
void GridView::ClearSelection() { model_->ClearCells(selectionModel()->selectedIndexes()); }

void GridView::keyPressEvent(QKeyEvent* event) {
  // While a cell is being edited these keys are left to the base class, so that they do not act on
  // the whole selection.
  if (state() != QAbstractItemView::EditingState) {
    if (event->matches(QKeySequence::Paste)) {
      PasteBlock(QApplication::clipboard()->text());
      return;
    }
    if (event->matches(QKeySequence::Copy)) {
      CopySelection();
      return;
    }
    if (event->key() == Qt::Key_Delete) {
      ClearSelection();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

}  // namespace flexiscan::app
