// The window of the interaction surface: its levels, "Calcular", the surface with the
// combinations as points and the ELU tab's envelope. A window of its own: the tabs have no
// room for a sixth, and the surface wants room.
#pragma once

#include "app/tab_view.h"

namespace flexiscan::app {

class SurfaceView;

class SurfaceWindow : public TabView {
 public:
  SurfaceWindow(QWidget* owner, ResultTab tab, TabActions actions);
  SurfaceView* View() const { return view_; }
  // The surface no longer matches the input: said over it until it is computed again.
  void ShowOutOfDate(bool out_of_date);

 private:
  SurfaceView* view_ = nullptr;
  QLabel* banner_ = nullptr;
};

}  // namespace flexiscan::app
