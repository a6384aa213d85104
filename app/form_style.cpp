/*
 * Gives the windows their common fonts, label colours, error box and dialog buttons through free
 * functions that keep no state between calls.
 */
#include "app/form_style.h"


#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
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
  label->setFont(FormFont(kStatusPixelSize));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(palette);
}

void SetFittedText(QLabel* label, const QString& text, int pixel_size) {
  QFont font = label->font();
  int size = pixel_size;
  // The label must already have its final width, as the text is fitted once and not again on a
  // resize. A label 200 wide with a frame of 1 leaves 200 - 2 - 4 = 194 pixels.
  const int room = label->width() - 2 * label->frameWidth() - 4;
  // Measures each size from `pixel_size` down to 11. Size 10 is taken unmeasured, and the elision
  // below then cuts whatever is still too wide.
  for (; size > 10; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
  }
  font.setPixelSize(size);
  label->setFont(font);
  const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideMiddle, room);
  label->setText(shown);
  // The empty string matters: it removes the tooltip an earlier, longer text may have left.
  label->setToolTip(size < pixel_size || shown != text ? text : QString());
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
  // The dialog owns both buttons. Their clicks are not connected here, so the caller does that
  // with the returned pointers.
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
