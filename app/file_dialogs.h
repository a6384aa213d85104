// What every file dialog of the window shares: save dialogs start in the project's folder with
// the project's name proposed, and the status bar says where a file went.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace flexiscan::app {

// The project's file as the window knows it ("" before a first save), kept on the window so
// that the dialogs of its views find it.
void SetProjectFileOf(QWidget* window, const QString& path);

// Starts `dialog` in the project's folder on "<project name>.<suffix>"; without a project file
// it stays where it was.
void ProposeProjectName(QFileDialog* dialog, const QString& suffix);

// "Arquivo gravado: <path>" in the status bar of `widget`'s window, for a while.
void ShowWrittenFile(QWidget* widget, const QString& path);

}  // namespace flexiscan::app
