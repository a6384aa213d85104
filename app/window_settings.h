// What the window keeps between runs in the user's settings: its size and place, where its
// splitters stand, and the projects opened last.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

class QMainWindow;
class QSplitter;

namespace flexiscan::app {

// Restores the window's geometry and each splitter's state (by its object name); returns false
// when nothing was kept (a first start-up), leaving them as built.
bool RestoreWindowLayout(QMainWindow& window, const std::vector<QSplitter*>& splitters);
void SaveWindowLayout(const QMainWindow& window, const std::vector<QSplitter*>& splitters);

// The projects opened or saved last, the latest first, at most kMaxRecentProjects.
inline constexpr int kMaxRecentProjects = 8;
QStringList RecentProjects();
// Moves `path` (made absolute) to the front of the list.
void AddRecentProject(const QString& path);
void RemoveRecentProject(const QString& path);

}  // namespace flexiscan::app
