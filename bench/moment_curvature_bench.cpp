// The whole moment-curvature diagram, on the start-up rectangle and on a 64-gon with 16 bars,
// without axial force and under compression.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "analysis/moment_curvature.h"
#include "sections.h"

namespace flexiscan {
namespace {

void RunDiagram(benchmark::State& state, bench::Section section) {
  SectionModel& m = section.model;
  m.Nd = static_cast<double>(state.range(0));
  m.Angulo = 0;
  std::int64_t evaluations = 0;
  std::int64_t steps = 0, points = 0;
  for (auto _ : state) {
    const MomentCurvatureCurve curve = ComputeMomentCurvature(m, {.force_evaluations = &evaluations});
    points = static_cast<std::int64_t>(curve.points.size());
    steps += points + 1;  // the last step gives no point
    benchmark::DoNotOptimize(curve.points.data());
  }
  state.counters["points"] = static_cast<double>(points);
  state.counters["evaluations_per_step"] =
      static_cast<double>(evaluations) / static_cast<double>(steps);
  state.counters["evaluations_per_diagram"] =
      static_cast<double>(evaluations) / static_cast<double>(state.iterations());
}

void BM_MomentCurvatureStartUp(benchmark::State& state) {
  RunDiagram(state, bench::StartUpSection());
}
// Nmax of the start-up section is 1625 kN, Nmin -173.9 kN: close to Nmin the secant creeps
// through the range where every bar yields, the slowest search that still converges.
BENCHMARK(BM_MomentCurvatureStartUp)->Arg(0)->Arg(500)->Arg(-173)->Unit(benchmark::kMillisecond);

void BM_MomentCurvature64Gon16Bars(benchmark::State& state) {
  RunDiagram(state, bench::RegularSection(64, 16, 30));
}
// Nmax of this section is about 5800 kN.
BENCHMARK(BM_MomentCurvature64Gon16Bars)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flexiscan
