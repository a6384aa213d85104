// The design check: one ELU row at constant N and at constant eccentricity on the start-up
// rectangle and on the round column (64-gon, 16 bars), with the envelope points solved and the
// plane evaluations they took, one ELS row, and a table of 1000 mixed rows end to end.
#include <benchmark/benchmark.h>

#include "analysis/axial_limits.h"
#include "analysis/design_check.h"
#include "analysis/service.h"
#include "sections.h"
#include "tabs/design_check_tab.h"

namespace flexiscan::bench {
namespace {

Section Prepared(bool column) {
  Section s = column ? RegularSection(64, 16) : StartUpSection();
  ComputeAxialLimits(s.model, s.model.EpsSu);
  return s;
}

// A design point at about 70 % of the envelope, at 30 % of Nmax, off both axes.
Combination UltimateRow(const SectionModel& m, bool column) {
  const double scale = column ? 4000 : 2000;
  return {"ELU", CombinationType::ELU, 0.3 * m.Nmax, scale, 0.4 * scale};
}

// Args: vertices (4: the start-up rectangle, 64: the column), mode (0 N constant, 1 constant
// eccentricity).
void BM_UltimateRow(benchmark::State& state) {
  const bool column = state.range(0) == 64;
  const Section s = Prepared(column);
  const AxialLimits limits = AxialLimitsOf(s.model, s.model.EpsSu);
  const Combination row = UltimateRow(s.model, column);
  const UltimateMode mode =
      state.range(1) == 0 ? UltimateMode::ConstantN : UltimateMode::ConstantEccentricity;
  UltimateCheckCounts counts;
  for (auto _ : state) {
    counts = {};
    const CombinationCheck check = CheckUltimateCombination(s.model, limits, row, mode, &counts);
    benchmark::DoNotOptimize(check.utilizacao);
  }
  state.counters["angle solves"] = static_cast<double>(counts.angle_solves);
  state.counters["evaluations"] = static_cast<double>(counts.force_evaluations);
}
BENCHMARK(BM_UltimateRow)
    ->ArgNames({"vertices", "eccentricity"})
    ->ArgsProduct({{4, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A row without moment at constant eccentricity: where the N axis leaves the surface, found by
// a scan and a bisection on whether the envelope at λ·N encloses the origin.
void BM_AxialRow(benchmark::State& state) {
  const bool column = state.range(0) == 64;
  const Section s = Prepared(column);
  const AxialLimits limits = AxialLimitsOf(s.model, s.model.EpsSu);
  const Combination row{"ELU", CombinationType::ELU, 0.8 * s.model.Nmax, 0, 0};
  UltimateCheckCounts counts;
  for (auto _ : state) {
    counts = {};
    const CombinationCheck check = CheckUltimateCombination(
        s.model, limits, row, UltimateMode::ConstantEccentricity, &counts);
    benchmark::DoNotOptimize(check.utilizacao);
  }
  state.counters["angle solves"] = static_cast<double>(counts.angle_solves);
  state.counters["evaluations"] = static_cast<double>(counts.force_evaluations);
}
BENCHMARK(BM_AxialRow)->ArgNames({"vertices"})->Arg(4)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_ServiceRow(benchmark::State& state) {
  const bool column = state.range(0) == 64;
  const Section s = Prepared(column);
  const AxialLimits limits = AxialLimitsOf(s.model, kServiceTendonTensionStrain);
  const Combination row{"ELS", CombinationType::ELS, 0.1 * s.model.Nmax, column ? 1500.0 : 1000,
                        column ? 600.0 : 200};
  for (auto _ : state) {
    const CombinationCheck check = CheckServiceCombination(s.model, limits, row, {});
    benchmark::DoNotOptimize(check.wk_max);
  }
}
BENCHMARK(BM_ServiceRow)->ArgNames({"vertices"})->Arg(4)->Arg(64)->Unit(benchmark::kMillisecond);

// 1000 rows, three ELU to one ELS, forces spread over the start-up section's range (the rows
// bench/combinations_table.sh writes for the command line).
Combinations ThousandMixedRows() {
  Combinations rows;
  for (int i = 0; i < 1000; ++i) {
    const double f = (i % 97) / 97.0;
    const bool service = i % 4 == 3;
    rows.push_back({"C" + std::to_string(i), service ? CombinationType::ELS : CombinationType::ELU,
                    service ? 50 + 300 * f : -150 + 1700 * f, 3000 * (1 - f), 800 * f - 400});
  }
  return rows;
}

// The rows through the tab's click (section checks, limits, every row on every core, the
// result cells); with `cracks_nbr` the ELS rows are judged on the NBR crack check as well
// (--caa).
void ThousandRows(benchmark::State& state, bool cracks_nbr) {
  Section s = StartUpSection();
  s.form.check_cracks_nbr_on = cracks_nbr;
  s.form.Combinacoes = ThousandMixedRows();
  int failing = 0;
  for (auto _ : state) {
    const DesignCheckTabRun run = ButVerificarClick(s.model, s.form, s.form, s.form, {});
    failing = 0;
    for (const CombinationCheck& check : run.checks) failing += check.verificado ? 0 : 1;
  }
  state.counters["failing"] = failing;
}

void BM_ThousandRows(benchmark::State& state) { ThousandRows(state, false); }
BENCHMARK(BM_ThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ThousandRowsWithCaa(benchmark::State& state) { ThousandRows(state, true); }
BENCHMARK(BM_ThousandRowsWithCaa)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same rows checked on 1 and 2 threads. Real time: the CPU time the harness reports by
// default is the calling thread's alone, which is but one of the threads at work.
void BM_ThousandRowsOnThreads(benchmark::State& state) {
  const Section s = Prepared(false);
  const Combinations rows = ThousandMixedRows();
  DesignCheckSettings settings;
  settings.threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(CheckCombinations(s.model, rows, settings).size());
}
BENCHMARK(BM_ThousandRowsOnThreads)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace flexiscan::bench
