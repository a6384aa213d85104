// Undo and redo of the input tables: one step per typed cell, pasted block or cleared
// selection, the rows a paste added included.
#pragma once

#include <functional>

#include <QUndoCommand>

#include "app/grid_table_model.h"

namespace flexiscan::app {

class TableEditCommand : public QUndoCommand {
 public:
  // `set_rows` gives the table a number of rows, as its spin edit does.
  TableEditCommand(GridTableModel* model, std::function<void(int rows)> set_rows, TableEdit edit);

  void undo() override;
  // The first redo is the edit itself, already made by the user.
  void redo() override;

 private:
  GridTableModel* model_;
  std::function<void(int rows)> set_rows_;
  TableEdit edit_;
  bool made_ = true;
};

}  // namespace flexiscan::app
