/*
 * Lays out the ELU tab, all in the constructor: the force edits and the run button on top, then
 * the progress bar, the two limits, the status label, the save button and the memo. Positions are
 * fixed pixels. Most controls are also given a pointer to a MainForm member, and the save button
 * and the memo share MemoELU.
 */
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "app/tab_views.h"

namespace flexiscan::app {

EluView::EluView(ResultTab tab, TabActions actions)
    : TabView(tab, "MainSheetELU", std::move(actions)) {
  PlacedControls* c = Controls();
  PlaceLabel(c, "Nd (kN)", 16, 12);
  AddEdit(c, "EdtELUNd", &MainForm::EdtELUNd, 16, 30);
  PlaceLabel(c, "Mxx (kN.cm)", 140, 12);
  AddEdit(c, "EdtELUMxx", &MainForm::EdtELUMxx, 140, 30);
  PlaceLabel(c, "Myy (kN.cm)", 264, 12);
  AddEdit(c, "EdtELUMyy", &MainForm::EdtELUMyy, 264, 30);
  AddRunButton("ButRodaCalc", 408, 28);
  PlaceLabel(c, kReminder, 16, 62, "Label14");
  QProgressBar* progress = AddProgressBar(c, "ProgressBarELU", &MainForm::ProgressBarELU);
  progress->setGeometry(16, 84, 520, 18);
  c->Stretch(progress);
  PlaceLabel(c, "Nmax (kN)", 16, 110);
  PlaceLabel(c, "Nmin (kN)", 180, 110);
  for (QLineEdit* limit : {AddEdit(c, "EdtNmax", &MainForm::EdtNmax, 16, 128, 150),
                           AddEdit(c, "EdtNmin", &MainForm::EdtNmin, 180, 128, 150)}) {
    // Disabled, since only the analysis writes them, but their numbers must stay readable.
    limit->setEnabled(false);
    // Works on a copy and changes the Disabled group alone, so an enabled edit would keep its
    // usual text colour.
    QPalette palette = limit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(40, 40, 40));
    limit->setPalette(palette);
  }
  c->Stretch(AddStatusLabel(c, "LabelStatusELU", &MainForm::LabelStatusELU, 16, 158));
  AddSaveButton("ButELUSv", "Salvar Resultados...", &MainForm::MemoELU, 186);
  c->FitHeight();
  AddMemo("MemoELU", &MainForm::MemoELU, true);
}

}  // namespace flexiscan::app
