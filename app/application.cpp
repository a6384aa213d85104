/*
 * Builds the main window first, since the four dialogs take it as parent, then hands three of them
 * to it through SetDialogs.
 */
#include "app/application.h"

#include "app/UnitAjuda.h"
#include "app/UnitMat.h"
#include "app/unitcontrol.h"
#include "app/unitcontrolels.h"
#include "app/unitprincipal.h"

namespace flexiscan::app {

Application::Application()
    : FrmMainFrm(std::make_unique<TFrmMainFrm>(model, form)),
      Materiais(std::make_unique<TMateriais>(model, form, FrmMainFrm.get())),
      FrmConfig(std::make_unique<TFrmConfig>(model, form, FrmMainFrm.get())),
      FrmSobre(std::make_unique<TFrmSobre>(FrmMainFrm.get())),
      FrmConfigELS(std::make_unique<TFrmConfigELS>(FrmMainFrm.get())) {
  FrmMainFrm->SetDialogs(Materiais.get(), FrmConfig.get(), FrmSobre.get());
}

Application::~Application() {
  // The dialogs are children of the main window: they go first, then the window.
  FrmConfigELS.reset();
  // Were the window deleted first, Qt would delete these children with it and the unique_ptrs
  // would delete them again.
  FrmSobre.reset();
  FrmConfig.reset();
  Materiais.reset();
  FrmMainFrm.reset();
}

}  // namespace flexiscan::app
