// The reinforcement design of a 100-row table (three ELU rows to one ELS, forces spread over the
// section's range) on the start-up rectangle: the whole search, with the design checks of the
// table it ran, at constant N and at constant eccentricity, and with real bars.
#include <benchmark/benchmark.h>

#include "analysis/axial_limits.h"
#include "analysis/reinforcement_design.h"
#include "sections.h"

namespace flexiscan::bench {
namespace {

Combinations HundredRows() {
  Combinations rows;
  for (int i = 0; i < 100; ++i) {
    const double f = (i % 97) / 97.0;
    const bool service = i % 4 == 3;
    rows.push_back({"C" + std::to_string(i), service ? CombinationType::ELS : CombinationType::ELU,
                    service ? 50 + 300 * f : -150 + 1700 * f, 3000 * (1 - f), 800 * f - 400});
  }
  return rows;
}

// Args: mode (0 N constant, 1 constant eccentricity), real bars (0 or 1).
void BM_DesignHundredRows(benchmark::State& state) {
  Section s = StartUpSection();
  ComputeAxialLimits(s.model, s.model.EpsSu);
  ReinforcementDesignRequest request;
  request.rows = HundredRows();
  request.settings.mode =
      state.range(0) == 0 ? UltimateMode::ConstantN : UltimateMode::ConstantEccentricity;
  request.real_bars = state.range(1) == 1;
  ReinforcementDesign design;
  for (auto _ : state) {
    design = DesignReinforcement(s.model, request);
    benchmark::DoNotOptimize(design.outcome);
  }
  if (design.outcome != DesignOutcome::Designed) state.SkipWithError("not designed");
  state.counters["k"] = design.k;
  state.counters["table checks"] = design.exact_checks;
}
BENCHMARK(BM_DesignHundredRows)
    ->ArgNames({"eccentricity", "real bars"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace flexiscan::bench
