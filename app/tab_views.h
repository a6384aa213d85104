// The analysis tabs of the main window that show one result each: "ELU", "Momento-Curvatura",
// "Verificar Solic. ELS" and "Calcular Solicitacoes". Each builds its controls, with the names
// the form knows them by, and asks the window to run its analysis.
#pragma once

#include "app/tab_view.h"

namespace flexiscan::app {

class EluView : public TabView {
 public:
  explicit EluView(TabActions actions);
};

class MomentCurvatureView : public TabView {
 public:
  explicit MomentCurvatureView(TabActions actions);
};

class ServiceView : public TabView {
 public:
  explicit ServiceView(TabActions actions);
};

class StrainStateView : public TabView {
 public:
  explicit StrainStateView(TabActions actions);
};

}  // namespace flexiscan::app
