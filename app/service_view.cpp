#include <QLabel>

#include "app/tab_views.h"

namespace flexiscan::app {

ServiceView::ServiceView(TabActions actions)
    : TabView(ResultTab::Service, "MainSheetProcurar2", std::move(actions)) {
  PlacedControls* c = Controls();
  PlaceUnit(PlaceLabel(c, "N", 16, 12), "(kN)");
  AddEdit(c, "EdtELSNd", &MainForm::EdtELSNd, 16, 30);
  PlaceUnit(PlaceLabel(c, "Mxx", 140, 12), "(kN.cm)");
  AddEdit(c, "EdtELSMxx", &MainForm::EdtELSMxx, 140, 30);
  PlaceUnit(PlaceLabel(c, "Myy", 264, 12), "(kN.cm)");
  AddEdit(c, "EdtELSMyy", &MainForm::EdtELSMyy, 264, 30);
  AddRunButton("ButCalc2", 408, 28);
  c->Stretch(AddStatusLabel(c, "LabelStatusProcurar2", &MainForm::LabelStatusProcurar2, 16, 62));
  AddSaveButton("ButSaveResultsELS", "Salvar resultados...", &MainForm::MemoProcurar2, 90);
  c->FitHeight();
  AddMemo("MemoProcurar2", &MainForm::MemoProcurar2, true);
}

}  // namespace flexiscan::app
