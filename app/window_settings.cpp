/*
 * Keeps window layout and the recent project list in one QSettings store, opened afresh by each
 * function; the list is cleaned on reading and rewritten whole on each change.
 */
#include "app/window_settings.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>

namespace flexiscan::app {

namespace {

QSettings Settings() { return QSettings("Flexiscan", "Flexiscan"); }

constexpr const char* kGeometry = "Janela/Geometria";
constexpr const char* kRecent = "ProjetosRecentes";

// Object names must be distinct and stable: splitters sharing one overwrite each other's entry.
QString SplitterKey(const QSplitter& splitter) {
  return "Janela/" + splitter.objectName();
}

}  // namespace

bool RestoreWindowLayout(QMainWindow& window, const std::vector<QSplitter*>& splitters) {
  const QSettings settings = Settings();
  const QByteArray geometry = settings.value(kGeometry).toByteArray();
  if (geometry.isEmpty() || !window.restoreGeometry(geometry)) return false;
  // A splitter without an entry gets an empty array, which restoreState rejects, so it keeps its
  // sizes.
  for (QSplitter* splitter : splitters)
    splitter->restoreState(settings.value(SplitterKey(*splitter)).toByteArray());
  return true;
}

void SaveWindowLayout(const QMainWindow& window, const std::vector<QSplitter*>& splitters) {
  QSettings settings = Settings();
  settings.setValue(kGeometry, window.saveGeometry());
  for (const QSplitter* splitter : splitters)
    settings.setValue(SplitterKey(*splitter), splitter->saveState());
}

QStringList RecentProjects() {
  QStringList paths = Settings().value(kRecent).toStringList();
  paths.removeAll(QString());
  // Cleaning before the cut keeps blanks and repeats from using up places.
  paths.removeDuplicates();
  return paths.mid(0, kMaxRecentProjects);
}

void AddRecentProject(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList paths = RecentProjects();
  paths.removeAll(absolute);
  // With 8 other paths kept, this makes 9 and the cut below drops the oldest.
  paths.prepend(absolute);
  Settings().setValue(kRecent, paths.mid(0, kMaxRecentProjects));
}

void RemoveRecentProject(const QString& path) {
  QStringList paths = RecentProjects();
  // Matches exact text, so pass the path as listed.
  paths.removeAll(path);
  Settings().setValue(kRecent, paths);
}

}  // namespace flexiscan::app
