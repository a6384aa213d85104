#include "app/grid_view.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

#include "app/grid_table_model.h"

namespace flexiscan::app {

std::vector<std::vector<std::string>> SplitCellBlock(const QString& text) {
  QStringList lines = text.split('\n');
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
  const int needed_rows = start.row() + static_cast<int>(block.size());
  if (needed_rows > model_->rowCount() && grow_to_) grow_to_(needed_rows);
  model_->WriteBlock(start.row(), start.column(), block);
}

QString SelectedBlockText(const QTableView& view) {
  const QModelIndexList selected = view.selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  // The block in the order the columns are shown.
  const QHeaderView* titles = view.horizontalHeader();
  int top = selected.first().row(), bottom = top;
  int first = titles->visualIndex(selected.first().column()), last = first;
  for (const QModelIndex& index : selected) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
    first = std::min(first, titles->visualIndex(index.column()));
    last = std::max(last, titles->visualIndex(index.column()));
  }
  QString text;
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

void GridView::ClearSelection() {
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    model_->setData(index, QString(), Qt::EditRole);
  }
}

void GridView::keyPressEvent(QKeyEvent* event) {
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
