// The service search: chord steps to the plane that carries given forces, on the start-up
// rectangle and on a round column (regular 64-gon, radius 30 cm, 16 bars of 1 cm²).
#include <benchmark/benchmark.h>

#include <array>

#include "analysis/service.h"
#include "sections.h"

namespace flexiscan::bench {
namespace {

struct Target {
  double n, mxx, myy;  // kN, kN.cm, kN.cm
};

// Moderate service forces for each section: uncracked, cracked about one axis, and cracked
// under biaxial bending with a little tension.
constexpr std::array<Target, 3> kRectangleTargets = {{{500, 0, 1500}, {100, 2000, 500},
                                                       {-50, 800, -800}}};
constexpr std::array<Target, 3> kColumnTargets = {{{2000, 0, 15000}, {500, 20000, 5000},
                                                    {-100, 8000, -8000}}};

void BM_EquilibrioELS(benchmark::State& state) {
  const bool column = state.range(0) == 64;
  Section s = column ? RegularSection(64, 16) : StartUpSection();
  const Target t = (column ? kColumnTargets : kRectangleTargets)[state.range(1)];
  ServiceSearch search;
  for (auto _ : state) {
    search = EquilibrioELS(s.model, t.n, t.mxx, t.myy);
    benchmark::DoNotOptimize(search.Eps1);
  }
  state.counters["steps"] = search.Iteracoes;
  state.counters["converged"] = search.outcome == SearchOutcome::Converged;
  state.counters["evals/s"] = benchmark::Counter(
      static_cast<double>(search.Iteracoes + 4) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EquilibrioELS)
    ->ArgNames({"vertices", "target"})
    ->ArgsProduct({{4, 64}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// The whole click: checks, preparation, limits, search and report.
void BM_ButCalc2Click(benchmark::State& state) {
  Section s = StartUpSection();
  s.form.EdtELSNd = "100";
  s.form.EdtELSMxx = "2000";
  s.form.EdtELSMyy = "500";
  for (auto _ : state) {
    ButCalc2Click(s.model, s.form);
    benchmark::DoNotOptimize(s.form.MemoProcurar2.data());
  }
}
BENCHMARK(BM_ButCalc2Click)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace flexiscan::bench
