/*
 * Lays out the moment-curvature tab: an input for Nd, the run button, a progress bar, a status
 * label, a save button and the result memo. Inputs and outputs are tied to MainForm members by
 * pointer-to-member, and the view keeps no state of its own.
 */
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "app/form_style.h"
#include "app/tab_views.h"

namespace flexiscan::app {

MomentCurvatureView::MomentCurvatureView(ResultTab tab, TabActions actions)
    : TabView(tab, "MainSheetELS", std::move(actions)) {
  PlacedControls* c = Controls();
  QLabel* title = PlaceLabel(c, "Gráfico Momento x Curvatura", 16, 10, "Label15");
  title->setFont(FormFont(13));
  title->adjustSize();
  PlaceLabel(c, "Nd (kN)", 16, 38);
  AddEdit(c, "EdtMomCurvNd", &MainForm::EdtMomCurvNd, 16, 56);
  AddRunButton("ButGoMomCurv", 140, 54);
  // Read by the analysis, never shown.
  PlaceLabel(c, "α", 264, 38, "LabelAlfaELS")->hide();
  AddEdit(c, "EdtAlfaELS", &MainForm::EdtAlfaELS, 264, 56)->hide();
  PlaceLabel(c, kReminder, 16, 88, "Label17");
  QProgressBar* progress = AddProgressBar(c, "ProgressBarELS", &MainForm::ProgressBarELS);
  progress->setGeometry(16, 110, 520, 18);
  c->Stretch(progress);
  c->Stretch(AddStatusLabel(c, "LabelStatusELS", &MainForm::LabelStatusELS, 16, 138));
  AddSaveButton("ButMomCurvSv", "Salvar Resultados...", &MainForm::MemoELS, 166);
  // Called after the last control is placed; the memo is added separately, outside the placed
  // controls.
  c->FitHeight();
  AddMemo("MemoELS", &MainForm::MemoELS, false);
}

}  // namespace flexiscan::app
