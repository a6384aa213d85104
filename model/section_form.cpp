/*
 * Builds the three input tables with a default section and keeps them in step with the spin edits,
 * and the model's flags in step with the check boxes. Each change of a row count goes through
 * AjustaLinhas, which resizes the grid and then renumbers it.
 */
#include "model/section_form.h"

#include <utility>

#include "model/materials.h"

namespace flexiscan {

// The titles become row 0 and their number fixes the column count, so a new grid has no data rows.
// The count is read before the move because col_count_ is declared first.
Grid::Grid(std::vector<std::string> titles)
    : col_count_(static_cast<int>(titles.size())), cells_(std::move(titles)) {}

void Grid::SetRowCount(int rows) {
  // Cells lie row by row, so growing or cutting at the end leaves the remaining rows in place.
  cells_.resize(static_cast<size_t>(rows) * static_cast<size_t>(col_count_));
}

namespace {

// The data columns of one row, in the table's order.
void FillRow(Grid& grid, int row, std::vector<std::string> values) {
  for (size_t c = 0; c < values.size(); ++c)
    grid.Cell(kFirstDataColumn + static_cast<int>(c), row) = values[c];
}

}  // namespace

SectionForm::SectionForm()
    : PlanPolyg({"", "X (cm)", "Y (cm)"}),
      PlanArmPas({"", "x (cm)", "y (cm)", "As (cm²)"}),
      PlanArmAtiv({"", "x (cm)", "y (cm)", "Ap (cm²)", "εp (%o)", "Φ (mm)"}) {
  // The grid has to be sized before FillRow writes to it. The default is a 20 by 40 cm rectangle,
  // counter-clockwise.
  AjustaLinhas(PlanPolyg, SpnPolyg);
  FillRow(PlanPolyg, 1, {"-10", "-20"});
  FillRow(PlanPolyg, 2, {"10", "-20"});
  FillRow(PlanPolyg, 3, {"10", "20"});
  FillRow(PlanPolyg, 4, {"-10", "20"});

  AjustaLinhas(PlanArmPas, SpnEdtArmPas);
  FillRow(PlanArmPas, 1, {"-7", "-17", "1"});
  FillRow(PlanArmPas, 2, {"7", "-17", "1"});
  FillRow(PlanArmPas, 3, {"7", "17", "1"});
  FillRow(PlanArmPas, 4, {"-7", "17", "1"});

  AjustaLinhas(PlanArmAtiv, SpnEdtArmAtiv);
  FillRow(PlanArmAtiv, 1, {"-7", "-17", "1", "5", "0"});
  FillRow(PlanArmAtiv, 2, {"7", "-17", "1", "5", "0"});
}

void AjustaLinhas(Grid& grid, int rows) {
  grid.SetRowCount(rows + 1);
  for (int i = 1; i <= rows; ++i) grid.Cell(kRowNumberColumn, i) = std::to_string(i);
}

void SpnPolygChange(SectionForm& form) { AjustaLinhas(form.PlanPolyg, form.SpnPolyg); }

void SpnEdtArmPasChange(SectionForm& form) { AjustaLinhas(form.PlanArmPas, form.SpnEdtArmPas); }

void SpnEdtArmAtivChange(SectionForm& form) {
  AjustaLinhas(form.PlanArmAtiv, form.SpnEdtArmAtiv);
  // Starting at the title row does no harm, since its cell is not empty.
  for (int i = 0; i < form.PlanArmAtiv.RowCount(); ++i) {
    std::string& cell = form.PlanArmAtiv.Cell(TendonColumn::Phi, i);
    if (cell.empty()) cell = "0";
  }
}

void CheckBoxArmadPasivChange(SectionModel& model, SectionForm& form) {
  model.UsaArmPas = form.CheckBoxArmadPasiv;
  form.PassiveBlockEnabled = form.CheckBoxArmadPasiv;
  if (!form.CheckBoxArmadPasiv) {
    // Without passive bars the tension limit cannot lie at one. Switching them on again restores
    // the choice kept in RupturaTracao; a value other than 0 or 1 leaves the flag as it was.
    model.RupturaArmPas = 0;
  } else if (model.RupturaTracao == 0 || model.RupturaTracao == 1) {
    model.RupturaArmPas = model.RupturaTracao;
  }
}

void CheckBoxArmadAtivChange(SectionModel& model, SectionForm& form) {
  model.UsaArmAtiv = form.CheckBoxArmadAtiv;
  form.ActiveBlockEnabled = form.CheckBoxArmadAtiv;
}

void WriteStatusBar(const SectionModel& model, SectionForm& form) {
  form.StatusBar1 = MaterialSummary(model, form.DecimalSeparator);
}

}  // namespace flexiscan
