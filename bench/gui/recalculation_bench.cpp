// Automatic recalculation after an edit: the start-up section's ELU, moment-curvature and
// service results computed again on the worker, from the edit to the last result on screen,
// the pause before it set to zero.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "app/application.h"
#include "app/unitprincipal.h"

namespace {

using flexiscan::app::Application;

void WaitForWindow(Application& application) {
  auto* timer = application.FrmMainFrm->findChild<QTimer*>("RecalcTimer");
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  } while (timer->isActive() || application.FrmMainFrm->AnalysisRunning());
}

void Run(Application& application, int tab, const char* button) {
  application.FrmMainFrm->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(tab);
  application.FrmMainFrm->findChild<QPushButton*>(button)->click();
  WaitForWindow(application);
}

void BM_RecalculateThreeTabsAfterAnEdit(benchmark::State& state) {
  Application application;
  application.FrmMainFrm->show();
  application.FrmMainFrm->findChild<QLineEdit*>("EdtELSMxx")->setText("1000");
  Run(application, 0, "ButRodaCalc");
  Run(application, 1, "ButGoMomCurv");
  Run(application, 2, "ButCalc2");
  application.FrmMainFrm->findChild<QTimer*>("RecalcTimer")->setInterval(0);
  QAbstractItemModel* bars = application.FrmMainFrm->findChild<QTableView*>("PlanArmPas")->model();
  auto* nmax = application.FrmMainFrm->findChild<QLineEdit*>("EdtNmax");
  bool larger = false;
  for (auto _ : state) {
    larger = !larger;
    bars->setData(bars->index(0, 2), larger ? "2" : "1");
    WaitForWindow(application);
    // Nmax with 4 or 5 cm² of steel: 0.85 · 3/1.4 · 800 + As · 42.
    if (nmax->text() != (larger ? "1667.1429" : "1625.1429")) {
      state.SkipWithError("the results did not follow the edit");
      break;
    }
  }
}
BENCHMARK(BM_RecalculateThreeTabsAfterAnEdit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
