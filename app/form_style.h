// The look shared by every window: the form font, the red status labels, and how errors
// are reported.
#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace flexiscan::app {

// Verdana at the forms' size; where it is missing Qt falls back to a similar sans font.
QFont FormFont(int pixel_size = 11);

// A status label of an analysis tab: red and larger than the other labels.
void StyleStatusLabel(QLabel* label);

// The grey of a disabled table's text.
inline const QColor kDisabledTableText{128, 128, 128};

// Shows an error text to the user. The windows show a message box; tests record the text.
using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;
ErrorReporter MessageBoxReporter();

// The number-to-text separator of the user's locale: its decimal point if it is "." or ",".
char LocaleDecimalSeparator();

}  // namespace flexiscan::app
