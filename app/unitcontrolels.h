// A second settings form for the service analysis. It is created with the other windows and
// never shown: nothing reads its edits.
#pragma once

#include <QDialog>

namespace flexiscan::app {

class TFrmConfigELS : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmConfigELS(QWidget* parent = nullptr);

  void FormCreate() {}
  void ButELSOkClick() { close(); }
  void ButELSCancelClick() { close(); }
};

}  // namespace flexiscan::app
