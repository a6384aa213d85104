/*
 * Presents the form's load combinations and their check results as an editable table, with a
 * delegate for the type column and a view that adds the clipboard. The input columns can be
 * edited; the result columns are only read from ResultadosVerificacao. Cell edits, appended rows
 * and pastes all change a copy of the rows first and hand it to Update, which stores it and
 * announces new rows to the views. rows_ is the row count the views have been told, so it must
 * change together with the matching begin and end calls.
 */
#include "app/combination_table.h"

#include <algorithm>
#include <set>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>

#include "app/grid_view.h"

namespace flexiscan::app {

namespace {

// The titles shown, with units; the files keep the plain names of kCheckColumns.
const char* const kTitles[] = {
    "nome",    "tipo",         "N (kN)",      "Mxx (kN.cm)",  "Myy (kN.cm)",  "verificado",
    "motivo",  "utilização η", "NR (kN)",     "MRxx (kN.cm)", "MRyy (kN.cm)", "Ângulo (°)",
    "ε1 (‰)",  "ε2 (‰)",       "wk,max (mm)", "ELS-F",        "ELS-D",        "wk,nbr (mm)",
    "wk,lim (mm)"};
// Checks the number only. The titles must also follow the order of kCheckColumns and then
// kNbrCrackColumns, because headerData picks them by column index.
static_assert(std::size(kTitles) == kCheckColumns.size() + kNbrCrackColumns.size(),
              "one title per column");

// Columns that hold a word rather than a number.
bool IsCentred(int column) { return column == 1 || column == 5 || column == 15 || column == 16; }
// These are model columns, here the name and the reason; moving a header section in the view does
// not change them.
bool IsText(int column) { return column == 0 || column == 6; }

}  // namespace

CombinationTableModel::CombinationTableModel(MainForm& form, KeptChecks& kept, Report report,
                                             QObject* parent)
    : RowSyncedModel(static_cast<int>(form.Combinacoes.size()), parent),
      form_(form),
      kept_(kept),
      report_(std::move(report)) {}

int CombinationTableModel::columnCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  if (parent.isValid()) return 0;
  return static_cast<int>(kCheckColumns.size() +
                          (nbr_crack_columns_ ? kNbrCrackColumns.size() : 0));
}

void CombinationTableModel::ShowNbrCrackColumns(bool on) {
  // A reset costs the views their selection, so it is skipped when nothing changes.
  if (on == nbr_crack_columns_) return;
  beginResetModel();
  nbr_crack_columns_ = on;
  endResetModel();
}

// The results can be shorter than the combinations, and a row without any is not failing. The test
// uses the stored "nao", not the accented word that data displays.
bool CombinationTableModel::IsFailing(int row) const {
  const auto& results = form_.ResultadosVerificacao;
  return static_cast<size_t>(row) < results.size() && !results[row].empty() &&
         results[row][0] == "nao";
}

QVariant CombinationTableModel::data(const QModelIndex& index, int role) const {
  const int row = index.row(), column = index.column();
  // Checked against the form and not rows_, since the two can differ until the next Resync.
  if (!index.isValid() || row < 0 || static_cast<size_t>(row) >= form_.Combinacoes.size())
    return {};
  switch (role) {
    case Qt::ToolTipRole:
      // The name and the reason may be longer than their columns.
      if (column != 0 && column != 6) return {};
      [[fallthrough]];
    case Qt::DisplayRole:
    case Qt::EditRole: {
      if (static_cast<size_t>(column) < kInputColumns) {
        return QString::fromStdString(
            CombinationCellText(form_.Combinacoes[row], column, form_.DecimalSeparator));
      }
      const auto& results = form_.ResultadosVerificacao;
      // Result cells count from the first result column, so cell 0 is the verdict that IsFailing
      // reads. Rows not yet checked, or with fewer cells, show blank.
      const size_t cell = static_cast<size_t>(column) - kFirstResultColumn;
      if (static_cast<size_t>(row) >= results.size() || cell >= results[row].size()) return {};
      // The files keep "nao" without its accent; the table speaks Portuguese.
      if (role == Qt::DisplayRole && results[row][cell] == "nao") return QString("não");
      return QString::fromStdString(results[row][cell]);
    }
    case Qt::TextAlignmentRole:
      if (IsCentred(column)) return int(Qt::AlignCenter);
      return int((IsText(column) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      if (IsFailing(row)) return kFailingRow;
      return {};
    default:
      return {};
  }
}

bool CombinationTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int row = index.row(), column = index.column();
  if (role != Qt::EditRole || !index.isValid() || row < 0 ||
      static_cast<size_t>(row) >= form_.Combinacoes.size() ||
      static_cast<size_t>(column) >= kInputColumns) {
    return false;
  }
  // The cell is changed in a copy, so a rejected text leaves the form as it was.
  Combinations rows = form_.Combinacoes;
  const std::string why =
      SetCombinationCell(rows[row], column, value.toString().toStdString(), form_.DecimalSeparator);
  if (!why.empty()) {
    if (report_) {
      // Rows are reported as the vertical header numbers them: index 2 is "Linha 3". The column
      // goes by its plain name, without the unit.
      report_(QString("Linha %1, coluna %2: %3")
                  .arg(row + 1)
                  .arg(kCheckColumns[column])
                  .arg(QString::fromStdString(why)));
    }
    return false;
  }
  Update(std::move(rows));
  return true;
}

QVariant CombinationTableModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromUtf8(kTitles[section]);
  }
  return section + 1;
}

Qt::ItemFlags CombinationTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Matches the column test in setData, which refuses edits to result columns.
  if (static_cast<size_t>(index.column()) < kInputColumns) flags |= Qt::ItemIsEditable;
  return flags;
}

void CombinationTableModel::Resync() { SyncRows(static_cast<int>(form_.Combinacoes.size())); }

void CombinationTableModel::Update(Combinations rows) {
  // Taken before rows is moved from.
  const int count = static_cast<int>(rows.size());
  if (count > rows_) {
    // Views must hear of new rows before they exist: going from 3 rows to 5 announces indexes 3 to
    // 4. When the count does not grow, the rows are stored directly and Resync settles the rest.
    beginInsertRows({}, rows_, count - 1);
    UpdateCombinations(form_, form_, kept_, std::move(rows));
    rows_ = count;
    endInsertRows();
  } else {
    UpdateCombinations(form_, form_, kept_, std::move(rows));
  }
  Resync();
}

void CombinationTableModel::AppendRow() {
  Combinations rows = form_.Combinacoes;
  rows.emplace_back();
  Update(std::move(rows));
}

void CombinationTableModel::RemoveRows(int first, int count) {
  if (first < 0 || count <= 0 || first >= rows_) return;
  // Cuts the count to what is left: with 5 rows, first 3 and count 10, only rows 3 and 4 go.
  count = std::min(count, rows_ - first);
  beginRemoveRows({}, first, first + count - 1);
  RemoveCombinations(form_, form_, kept_, static_cast<size_t>(first), static_cast<size_t>(count));
  // Lowered before endRemoveRows, when the views may ask for the row count again.
  rows_ -= count;
  endRemoveRows();
  Resync();
}

void CombinationTableModel::Replace(Combinations rows) {
  beginResetModel();
  ReplaceCombinations(form_, kept_, std::move(rows));
  // Read back from the form, so the count matches what was really stored.
  rows_ = static_cast<int>(form_.Combinacoes.size());
  endResetModel();
}

// Sorts the form's own rows, not just their display, so the new order is also what later edits and
// pastes see. A column of -1, Qt's sign for no sorting, is ignored.
void CombinationTableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= columnCount()) return;
  beginResetModel();
  SortCombinations(form_, kept_, static_cast<size_t>(column), order == Qt::DescendingOrder);
  endResetModel();
}

bool CombinationTableModel::Paste(int row, int column,
                                  const std::vector<std::vector<std::string>>& block) {
  Combinations rows = form_.Combinacoes;
  const std::string why =
      PasteCombinations(rows, static_cast<size_t>(std::max(row, 0)),
                        static_cast<size_t>(std::max(column, 0)), block, form_.DecimalSeparator);
  if (!why.empty()) {
    if (report_) report_("Nada foi colado: " + QString::fromStdString(why));
    return false;
  }
  Update(std::move(rows));
  return true;
}

QWidget* CombinationTypeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
  // Only the type column gets a list; the other columns keep Qt's standard editor.
  if (index.column() != 1) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* list = new QComboBox(parent);
  list->addItems({"ELU", "ELS"});
  return list;
}

void CombinationTypeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* list = qobject_cast<QComboBox*>(editor)) {
    list->setCurrentText(index.data(Qt::EditRole).toString());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void CombinationTypeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                           const QModelIndex& index) const {
  if (auto* list = qobject_cast<QComboBox*>(editor)) {
    // Goes through setData like typed text, so the choice is checked and stored the same way.
    model->setData(index, list->currentText(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

CombinationView::CombinationView(CombinationTableModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
  setModel(model);
  setItemDelegate(new CombinationTypeDelegate(this));
  // One unbroken block, the shape in which cells are copied and pasted.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(20);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(30);
  // η beside the verdict, where it is seen without scrolling; the files keep their order.
  constexpr int kMotivo = static_cast<int>(kFirstResultColumn) + 1, kUtilizacao = kMotivo + 1;
  // Moves only the displayed place: the order becomes verdict, η, reason, while the model indexes
  // that data and Paste use stay the same.
  horizontalHeader()->moveSection(horizontalHeader()->visualIndex(kUtilizacao), kMotivo);
}

void CombinationView::PasteBlock(const QString& text) {
  const auto block = SplitCellBlock(text);
  if (block.empty()) return;
  const QModelIndex start = currentIndex();
  // With no current cell the block goes in at the first row and column.
  model_->Paste(start.isValid() ? start.row() : 0, start.isValid() ? start.column() : 0, block);
}

// The set yields each row once, in ascending order, however many of its cells are selected. With
// no selection the current cell's row stands in; with neither the result is empty.
std::vector<int> CombinationView::SelectedRows() const {
  std::set<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.insert(index.row());
  if (rows.empty() && currentIndex().isValid()) rows.insert(currentIndex().row());
  return {rows.begin(), rows.end()};
}

void CombinationView::CopySelection() const {
  // With nothing selected the clipboard keeps its content.
  if (selectionModel()->hasSelection()) QApplication::clipboard()->setText(SelectedBlockText(*this));
}

void CombinationView::keyPressEvent(QKeyEvent* event) {
  // While a cell is being edited, copy and paste concern the text in the editor and not the
  // table's block.
  if (state() != QAbstractItemView::EditingState) {
    if (event->matches(QKeySequence::Paste)) {
      PasteBlock(QApplication::clipboard()->text());
      return;
    }
    if (event->matches(QKeySequence::Copy)) {
      CopySelection();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

}  // namespace flexiscan::app
