// Start-up of the desktop program.
#include <QApplication>

#include "app/application.h"
#include "app/unitprincipal.h"

int main(int argc, char* argv[]) {
  QApplication::setApplicationName("Flexiscan");
  QApplication qt(argc, argv);
  flexiscan::app::Application application;
  application.FrmMainFrm->show();
  return qt.exec();  // until the main window is closed
}
