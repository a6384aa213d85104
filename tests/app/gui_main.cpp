// The window tests run under one QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The expected texts are written with the decimal point.
  qputenv("LC_ALL", "C.UTF-8");
  testing::InitGoogleTest(&argc, argv);
  QApplication::setApplicationName("Flexiscan");
  QApplication qt(argc, argv);
  return RUN_ALL_TESTS();
}
