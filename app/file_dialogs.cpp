/*
 * Hands the project's path from the window to its dialogs through a dynamic Qt property:
 * SetProjectFileOf stores it and ProposeProjectName reads it from the top-level window above the
 * dialog, so it must be set on that window.
 */
#include "app/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QVariant>

namespace flexiscan::app {

namespace {

constexpr const char* kProjectFileProperty = "flexiscanProjectFile";
constexpr int kWrittenMessageMs = 8000;

}  // namespace

void SetProjectFileOf(QWidget* window, const QString& path) {
  window->setProperty(kProjectFileProperty, path);
}

void ProposeProjectName(QFileDialog* dialog, const QString& suffix) {
  const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  const QString project = owner ? owner->property(kProjectFileProperty).toString() : QString();
  if (project.isEmpty()) return;
  const QFileInfo file(project);
  dialog->setDirectory(file.absolutePath());
  // Only the last extension is replaced: with suffix "txt", "viga.v2.dat" is proposed as
  // "viga.v2.txt".
  dialog->selectFile(file.completeBaseName() + "." + suffix);
}

void ShowWrittenFile(QWidget* widget, const QString& path) {
  // Shows nothing when the widget's window is not a QMainWindow.
  if (auto* window = qobject_cast<QMainWindow*>(widget->window())) {
    window->statusBar()->showMessage("Arquivo gravado: " + QDir::toNativeSeparators(path),
                                     kWrittenMessageMs);
  }
}

}  // namespace flexiscan::app
