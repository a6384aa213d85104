// How the window keeps painting while an analysis runs: the ultimate envelope of the start-up
// section at a fine angular step (several seconds) is started with "Calcular", and the program
// records every paint of the tab's progress bar and how late a 10 ms timer fires meanwhile.
// Prints the run's length, the gaps between repaints, the event loop's longest wait during the
// run, and how long showing the results took once it ended.
//   flexiscan_repaint_interval [Alfa]   (default 0.002 degrees)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/application.h"
#include "app/unitprincipal.h"

namespace {

class PaintClock : public QObject {
 public:
  explicit PaintClock(const QElapsedTimer& clock) : clock_(clock) {}
  std::vector<double> paints;  // ms

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && clock_.isValid())
      paints.push_back(clock_.nsecsElapsed() / 1e6);
    return QObject::eventFilter(watched, event);
  }

 private:
  const QElapsedTimer& clock_;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

std::vector<double> Gaps(const std::vector<double>& times) {
  std::vector<double> gaps;
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  return gaps;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication::setApplicationName("Flexiscan");
  QApplication qt(argc, argv);
  flexiscan::app::Application application;
  application.model.Alfa = argc > 1 ? std::atof(argv[1]) : 0.002;
  auto& window = *application.FrmMainFrm;
  window.show();

  QElapsedTimer clock;
  PaintClock paint_clock(clock);
  window.findChild<QProgressBar*>("ProgressBarELU")->installEventFilter(&paint_clock);
  std::vector<double> ticks;  // while the analysis runs
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (window.AnalysisRunning()) ticks.push_back(clock.nsecsElapsed() / 1e6);
  });

  double run_ms = 0, shown_ms = 0;
  QTimer::singleShot(500, [&] {
    clock.start();
    tick.start(10);
    window.findChild<QPushButton*>("ButRodaCalc")->click();
    auto* wait = new QTimer(&qt);
    QObject::connect(wait, &QTimer::timeout, [&, wait] {
      if (window.AnalysisRunning()) return;
      run_ms = clock.nsecsElapsed() / 1e6;
      wait->stop();
      // The results shown and the window idle again.
      QTimer::singleShot(0, [&] {
        shown_ms = clock.nsecsElapsed() / 1e6;
        qt.quit();
      });
    });
    wait->start(1);
  });
  qt.exec();

  const std::vector<double> paint_gaps = Gaps(paint_clock.paints);
  const std::vector<double> tick_gaps = Gaps(ticks);
  const auto during = std::count_if(paint_clock.paints.begin(), paint_clock.paints.end(),
                                    [&](double t) { return t <= run_ms; });
  std::printf("analysis %.0f ms, %ld repaints of the progress bar meanwhile; results shown %.0f ms "
              "after it ended\n",
              run_ms, static_cast<long>(during), shown_ms - run_ms);
  const auto longest = std::max_element(paint_gaps.begin(), paint_gaps.end());
  std::printf("gap between repaints: median %.1f ms, 95%% %.1f ms, max %.1f ms ending at %.0f ms\n",
              Percentile(paint_gaps, 0.5), Percentile(paint_gaps, 0.95),
              Percentile(paint_gaps, 1.0),
              longest == paint_gaps.end() ? 0.0 : paint_clock.paints[longest - paint_gaps.begin() + 1]);
  std::printf("10 ms timer during the analysis: median interval %.1f ms, 99%% %.1f ms, max %.1f ms\n",
              Percentile(tick_gaps, 0.5), Percentile(tick_gaps, 0.99), Percentile(tick_gaps, 1.0));
  return 0;
}
