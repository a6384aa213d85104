#include "app/table_undo.h"

#include <utility>

namespace flexiscan::app {

TableEditCommand::TableEditCommand(GridTableModel* model, std::function<void(int rows)> set_rows,
                                   TableEdit edit)
    : model_(model), set_rows_(std::move(set_rows)), edit_(std::move(edit)) {}

void TableEditCommand::undo() {
  // A table that lost rows gets them back first, so that their cells have somewhere to go.
  const bool regrow = edit_.rows_before > edit_.rows_after;
  if (regrow) set_rows_(edit_.rows_before);
  model_->ShowEdit(edit_, false);
  if (!regrow && edit_.rows_before != edit_.rows_after) set_rows_(edit_.rows_before);
}

void TableEditCommand::redo() {
  if (std::exchange(made_, false)) return;
  if (edit_.rows_before != edit_.rows_after) set_rows_(edit_.rows_after);
  model_->ShowEdit(edit_, true);
}

}  // namespace flexiscan::app
