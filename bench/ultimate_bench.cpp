// The ultimate envelope: the sweep on the start-up rectangle (step 3 degrees) and on a round
// column (regular 64-gon, radius 30 cm, 16 bars of 1 cm², step 0.1 degree), with the number
// of axial-force evaluations each angle needs (four boundary planes plus the secant passes).
#include <benchmark/benchmark.h>

#include "analysis/axial_limits.h"
#include "sections.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::bench {
namespace {

// Args: vertices (4: the start-up rectangle, 64: the column), Nd in percent of Nmax, threads.
// Real time: the CPU time the harness reports by default is the calling thread's alone. What
// the threaded sweep lost here was real, and is mended in the sweep rather than in the
// benchmark: the calling thread turned the section for every angle before any worker started,
// then woke for each block beside two workers on two cores, and the workers took fixed shares
// of the blocks, so that the sweep waited for the slower core (a core of this virtual machine
// runs at 60 % of the other's speed at times, for a minute or more).
void BM_SweepEnvelope(benchmark::State& state) {
  const bool column = state.range(0) == 64;
  Section s = column ? RegularSection(64, 16) : StartUpSection();
  SectionModel& m = s.model;
  ComputeAxialLimits(m, m.EpsSu);
  m.Nd = m.Nmax * static_cast<double>(state.range(1)) / 100;
  m.Alfa = column ? 0.1 : 3;

  long long evaluations = 0;
  EnvelopeObserver observer;
  observer.axial_force_evaluated = [&evaluations] { ++evaluations; };
  EnvelopeSummary summary;
  for (auto _ : state) {
    summary = SweepEnvelope(m, observer, static_cast<unsigned>(state.range(2)));
    benchmark::DoNotOptimize(summary.points);
  }
  const double angles = static_cast<double>(summary.angles) * static_cast<double>(state.iterations());
  state.counters["angles"] = summary.angles;
  state.counters["points"] = summary.points;
  state.counters["evals/angle"] = static_cast<double>(evaluations) / angles;
  state.counters["angles/s"] = benchmark::Counter(angles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SweepEnvelope)
    ->ArgNames({"vertices", "Nd%", "threads"})
    ->ArgsProduct({{4, 64}, {0, 50}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole click on the start-up section: checks, preparation, limits, sweep and report.
void BM_ButGoELU(benchmark::State& state) {
  Section s = StartUpSection();
  for (auto _ : state) {
    ButGoELU(s.model, s.form, s.form, s.form, [] {});
    benchmark::DoNotOptimize(s.form.MemoELU.data());
  }
}
BENCHMARK(BM_ButGoELU)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flexiscan::bench
