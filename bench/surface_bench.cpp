// The ultimate interaction surface at 41 levels: the start-up rectangle at its own step
// (3 degrees) and a round column (regular 64-gon, radius 30 cm, 16 bars of 1 cm²) at 3 degrees,
// 121 angles per level either way, on one and on two threads.
#include <benchmark/benchmark.h>

#include "analysis/axial_limits.h"
#include "analysis/interaction_surface.h"
#include "sections.h"

namespace flexiscan::bench {
namespace {

// Args: vertices (4: the start-up rectangle, 64: the column), threads.
void BM_InteractionSurface(benchmark::State& state) {
  Section s = state.range(0) == 64 ? RegularSection(64, 16) : StartUpSection();
  SectionModel& m = s.model;
  ComputeAxialLimits(m, m.EpsSu);
  m.Alfa = 3;

  InteractionSurface surface;
  for (auto _ : state) {
    surface = SweepInteractionSurface(m, kDefaultSurfaceLevels,
                                      static_cast<unsigned>(state.range(1)));
    benchmark::DoNotOptimize(surface.levels.data());
  }
  size_t points = 0;
  for (const SurfaceLevel& level : surface.levels) points += level.points.size();
  state.counters["points"] = static_cast<double>(points);
  state.counters["missing"] = surface.missing;
  state.counters["points/s"] = benchmark::Counter(
      static_cast<double>(points) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InteractionSurface)
    ->ArgNames({"vertices", "threads"})
    ->ArgsProduct({{4, 64}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace flexiscan::bench
