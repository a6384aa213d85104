#include "app/form_style.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>

namespace flexiscan::app {

QFont FormFont(int pixel_size) {
  QFont font("Verdana");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_size);
  return font;
}

void StyleStatusLabel(QLabel* label) {
  label->setFont(FormFont(15));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(palette);
}

ErrorReporter MessageBoxReporter() {
  return [](QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QApplication::applicationName(), text);
  };
}

char LocaleDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point == QStringLiteral(",")) return ',';
  return '.';
}

}  // namespace flexiscan::app
