// The look shared by every window: the form font, the red status labels, and how errors
// are reported.
#pragma once

#include <functional>
#include <string>

#include <QColor>
#include <QFont>
#include <QString>

#include "io/text_file.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace flexiscan::app {

// Verdana at the forms' size; where it is missing Qt falls back to a similar sans font.
QFont FormFont(int pixel_size = 11);

// A status label of an analysis tab: red and larger than the other labels.
inline constexpr int kStatusPixelSize = 15;

void StyleStatusLabel(QLabel* label);

// Shows `text` whole in `label`: a smaller font when it is wider than the label (down to 10
// pixels), cut in the middle with an ellipsis only beyond that, and the whole text as the
// tooltip whenever it is not shown at `pixel_size`.
void SetFittedText(QLabel* label, const QString& text, int pixel_size);

struct DialogButtons {
  QPushButton* ok;
  QPushButton* cancel;
};

// The right-aligned "Ok" / "Cancelar" row at the foot of a dialog; "Ok" is the default button.
DialogButtons AddOkCancelRow(QWidget* dialog, QBoxLayout* layout, const char* ok_name,
                             const char* cancel_name);

// The grey of a disabled table's text.
inline const QColor kDisabledTableText{128, 128, 128};

// A save that fails says so: the file named in the message was left as it was.
template <typename Save>
void NothingSavedOnError(Save&& save) {
  try {
    save();
  } catch (const FileError& failure) {
    throw FileError(std::string(failure.what()) + " Nada foi salvo.");
  }
}

// Shows an error text to the user. The windows show a message box; tests record the text.
using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;
ErrorReporter MessageBoxReporter();

// The number-to-text separator of the user's locale: its decimal point if it is "." or ",".
char LocaleDecimalSeparator();

}  // namespace flexiscan::app
