#include "app/form_style.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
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

DialogButtons AddOkCancelRow(QWidget* dialog, QBoxLayout* layout, const char* ok_name,
                             const char* cancel_name) {
  auto* row = new QHBoxLayout;
  DialogButtons buttons{new QPushButton("Ok", dialog), new QPushButton("Cancelar", dialog)};
  buttons.ok->setObjectName(ok_name);
  buttons.ok->setDefault(true);
  buttons.cancel->setObjectName(cancel_name);
  row->addStretch();
  row->addWidget(buttons.ok);
  row->addWidget(buttons.cancel);
  layout->addLayout(row);
  return buttons;
}

}  // namespace flexiscan::app
