// Start-up to first paint: the whole program starts as usual and quits as soon as the main
// window has been painted once. Run it several times and take the median wall time of the
// process (bench/gui/first_paint.sh does that).
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "app/application.h"
#include "app/unitprincipal.h"

namespace {

class QuitAfterFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      // Leave the paint event first so that the frame is really finished.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool quitting_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication::setApplicationName("Flexiscan");
  QApplication qt(argc, argv);
  flexiscan::app::Application application;
  QuitAfterFirstPaint probe;
  application.FrmMainFrm->installEventFilter(&probe);
  application.FrmMainFrm->show();
  return qt.exec();
}
