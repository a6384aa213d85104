// The window tests run under one QApplication on the offscreen platform.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The expected texts are written with the decimal point.
  qputenv("LC_ALL", "C.UTF-8");
  testing::InitGoogleTest(&argc, argv);
  // Settings go to the test location, never to the user's.
  QStandardPaths::setTestModeEnabled(true);
  QApplication::setApplicationName("Flexiscan");
  QApplication qt(argc, argv);
  return RUN_ALL_TESTS();
}
