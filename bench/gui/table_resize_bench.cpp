// Resizing the polygon table of the window to its largest size and back.
#include <QApplication>
#include <QSpinBox>
#include <benchmark/benchmark.h>

#include "app/application.h"
#include "app/unitprincipal.h"

namespace {

void BM_PolygonTableTo1234312Rows(benchmark::State& state) {
  flexiscan::app::Application application;
  application.FrmMainFrm->show();
  auto* spin = application.FrmMainFrm->findChild<QSpinBox*>("SpnPolyg");
  for (auto _ : state) {
    spin->setValue(flexiscan::kMaxVertices);
    QApplication::processEvents();  // lay out and paint the view with its new size
    state.PauseTiming();
    spin->setValue(4);
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PolygonTableTo1234312Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
