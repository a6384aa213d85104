// The program: the one section model, the main window's form data and the five windows,
// created in their fixed order. The model and the form are passed by reference to the
// windows; nothing is global.
#pragma once

#include <memory>

#include "model/main_form.h"
#include "model/section_model.h"

namespace flexiscan::app {

class TFrmConfig;
class TFrmConfigELS;
class TFrmMainFrm;
class TFrmSobre;
class TMateriais;

class Application {
 public:
  // Creates the windows: the main window first (its creation sets the model's defaults), then
  // the dialogs that copy those defaults, the About dialog and the never-shown service settings.
  Application();
  ~Application();

  SectionModel model;
  MainForm form;

  std::unique_ptr<TFrmMainFrm> FrmMainFrm;
  std::unique_ptr<TMateriais> Materiais;
  std::unique_ptr<TFrmConfig> FrmConfig;
  std::unique_ptr<TFrmSobre> FrmSobre;
  std::unique_ptr<TFrmConfigELS> FrmConfigELS;
};

}  // namespace flexiscan::app
