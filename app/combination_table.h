// The table of the "Verificação" tab: the form's load combinations and their result cells as a
// Qt model, and its view. The five input columns are edited in place (tipo from a list, the
// forces in the locale's decimal form); the result columns are read-only and a failing row is
// shown on a light red ground. The view pastes a block copied from a spreadsheet into the input
// columns, all or nothing, and copies its selection the same way.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QStyledItemDelegate>
#include <QTableView>

#include "app/row_synced_model.h"
#include "model/main_form.h"
#include "tabs/design_check_tab.h"

namespace flexiscan::app {

// The ground of a row that did not pass.
inline const QColor kFailingRow{255, 214, 214};

class CombinationTableModel : public RowSyncedModel {
  Q_OBJECT

 public:
  // `report` shows why a typed or pasted text was refused.
  using Report = std::function<void(const QString& text)>;
  CombinationTableModel(MainForm& form, KeptChecks& kept, Report report, QObject* parent = nullptr);

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // An input cell: a refused text is reported, naming the row and the column, and the cell
  // keeps its value. A changed tipo or force clears the row's result.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Sorts the rows with their results (a click on a column's title).
  void sort(int column, Qt::SortOrder order) override;

  // The form's rows or results were rewritten behind the model (a run, an opened window):
  // rows are inserted or removed to match and every cell is shown anew.
  void Resync();

  // wk_nbr and wk_lim after ELS-D, while the NBR crack check judges the service rows.
  void ShowNbrCrackColumns(bool on);

  void AppendRow();
  void RemoveRows(int first, int count);
  // A new table: every result is dropped.
  void Replace(Combinations rows);
  // Pastes a block of cells with its first cell at (row, column); false when refused (reported,
  // nothing changed).
  bool Paste(int row, int column, const std::vector<std::vector<std::string>>& block);

 private:
  // The rows take `rows` (UpdateCombinations), the views told of the rows added.
  void Update(Combinations rows);
  bool IsFailing(int row) const;

  MainForm& form_;
  KeptChecks& kept_;
  Report report_;
  bool nbr_crack_columns_ = false;
};

// The editor of the tipo column: a list of ELU and ELS.
class CombinationTypeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
};

class CombinationView : public QTableView {
  Q_OBJECT

 public:
  CombinationView(CombinationTableModel* model, QWidget* parent);

  // Pastes a block of cells with its top-left cell at the current cell.
  void PasteBlock(const QString& text);
  // The rows the selection touches, or the current row; empty when there is neither.
  std::vector<int> SelectedRows() const;
  // The width a column needs for its cells.
  int ContentWidth(int column) const { return sizeHintForColumn(column); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CopySelection() const;

  CombinationTableModel* model_;
};

}  // namespace flexiscan::app
