// Start-up of the desktop program.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/application.h"
#include "app/unitprincipal.h"

int main(int argc, char* argv[]) {
  QApplication::setApplicationName("Flexiscan");
  QApplication qt(argc, argv);
  // The program speaks Portuguese whatever the locale, and so do Qt's own dialogs and buttons.
  QTranslator qt_texts;
  if (qt_texts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_texts);
  flexiscan::app::Application application;
  application.FrmMainFrm->show();
  // A project given on the command line (a double click on its file) opens at once.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) application.FrmMainFrm->OpenProjectFile(arguments.at(1));
  return qt.exec();  // until the main window is closed
}
