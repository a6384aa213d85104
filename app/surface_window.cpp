/*
 * Lays out a separate window for the surface: levels, run button and status line on top, then a
 * banner that ShowOutOfDate shows or hides, then the drawing.
 */
#include "app/surface_window.h"

#include <QLabel>

#include "app/form_style.h"
#include "app/surface_view.h"
#include "tabs/surface_tab.h"

namespace flexiscan::app {

SurfaceWindow::SurfaceWindow(QWidget* owner, ResultTab tab, TabActions actions)
    : TabView(tab, "JanelaSuperficie", std::move(actions)) {
  // The window flag keeps this a top-level window although it has a parent, which deletes it in
  // the end.
  setParent(owner, Qt::Window);
  setWindowTitle("Superfície de interação - Flexiscan");
  setFont(FormFont());
  resize(900, 720);
  PlacedControls* c = Controls();
  PlaceLabel(c, kSurfaceLevelsPlace, 16, 12);
  AddEdit(c, "EdtNiveis", &MainForm::EdtNiveis, 16, 30);
  AddRunButton("ButSuperficie", 140, 28);
  c->Stretch(AddStatusLabel(c, "LabelStatusSuperficie", &MainForm::LabelStatusSuperficie, 16, 62));
  c->FitHeight();
  banner_ = new QLabel(kOutOfDateBanner, this);
  banner_->setObjectName("LabelSuperficieDesatualizada");
  banner_->setWordWrap(true);
  banner_->setStyleSheet(kOutOfDateBannerStyle);
  banner_->hide();
  // Stretch 0 leaves the spare height to the drawing added next.
  AddFill(banner_, 0);
  view_ = new SurfaceView(this);
  AddFill(view_);
}

void SurfaceWindow::ShowOutOfDate(bool out_of_date) { banner_->setVisible(out_of_date); }

}  // namespace flexiscan::app
