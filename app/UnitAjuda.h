// The About dialog.
#pragma once

#include <QDialog>

namespace flexiscan::app {

class TFrmSobre : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmSobre(QWidget* parent = nullptr);

  void ButSobreFecharClick() { close(); }
};

}  // namespace flexiscan::app
