// The two pictures of the About dialog, drawn by the program itself: a reinforced section
// under an inclined strain plane, and an envelope of ultimate moments.
#pragma once

#include <QWidget>

namespace flexiscan::app {

class SectionPicture : public QWidget {
 public:
  explicit SectionPicture(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class EnvelopePicture : public QWidget {
 public:
  explicit EnvelopePicture(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace flexiscan::app
