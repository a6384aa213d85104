// The service search: chord steps to the plane that carries given forces, on the start-up
// rectangle and on a round column (regular 64-gon, radius 30 cm, 16 bars of 1 cm²).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "analysis/axial_limits.h"
#include "analysis/service.h"
#include "mechanics/resultantes.h"
#include "sections.h"
#include "tabs/service_tab.h"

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

// The search measures its residual against Nmax, which the click's limits stage computes.
Section WithLimits(Section s) {
  ComputeAxialLimits(s.model, -10);
  return s;
}

void BM_EquilibrioELS(benchmark::State& state) {
  const bool column = state.range(0) == 64;
  Section s = WithLimits(column ? RegularSection(64, 16) : StartUpSection());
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
    ButCalc2Click(s.model, s.form, s.form, {});
    benchmark::DoNotOptimize(s.form.MemoProcurar2.data());
  }
}
BENCHMARK(BM_ButCalc2Click)->Unit(benchmark::kMicrosecond);

// An L shape 40 × 40 with legs 15 cm thick and four bars of 1 cm².
Section LShapeSection() {
  Section s;
  FormCreate(s.model, s.form);
  s.form.SpnPolyg = 6;
  SpnPolygChange(s.form);
  const char* vertices[6][2] = {{"0", "0"}, {"40", "0"}, {"40", "15"},
                                {"15", "15"}, {"15", "40"}, {"0", "40"}};
  for (int i = 0; i < 6; ++i) {
    s.form.PlanPolyg.Cell(PolygonColumn::X, i + 1) = vertices[i][0];
    s.form.PlanPolyg.Cell(PolygonColumn::Y, i + 1) = vertices[i][1];
  }
  const char* bars[4][2] = {{"3", "3"}, {"37", "3"}, {"3", "37"}, {"12", "12"}};
  for (int i = 0; i < 4; ++i) {
    s.form.PlanArmPas.Cell(BarColumn::X, i + 1) = bars[i][0];
    s.form.PlanArmPas.Cell(BarColumn::Y, i + 1) = bars[i][1];
    s.form.PlanArmPas.Cell(BarColumn::As, i + 1) = "1";
  }
  std::string label;
  PreparaSecao(s.model, s.form, label);
  return s;
}

// A fixed table of reachable targets: the forces of planes of -3 to 2 per mille at any
// angle, within the axial limits. Time is per search; the counters give the step counts.
void BM_ServiceSearchTable(benchmark::State& state) {
  Section s = WithLimits(state.range(0) == 0   ? StartUpSection()
                         : state.range(0) == 1 ? LShapeSection()
                                               : RegularSection(64, 16));
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> strain(-3, 2), angle(0, 360);
  std::vector<Target> targets;
  while (targets.size() < 100) {
    double e1 = strain(random), e2 = strain(random);
    if (e1 < e2) std::swap(e1, e2);
    ResultantesPlano(s.model, angle(random), e1, e2);
    if (s.model.Forca < s.model.Nmax && s.model.Forca > s.model.Nmin)
      targets.push_back({s.model.Forca, s.model.Mxx, s.model.Myy});
  }
  std::vector<int> steps;
  int carried = 0;
  for (auto _ : state) {
    steps.clear();
    carried = 0;
    for (const Target& t : targets) {
      const ServiceSearch search = EquilibrioELS(s.model, t.n, t.mxx, t.myy);
      steps.push_back(search.Iteracoes);
      carried += search.outcome == SearchOutcome::Converged;
    }
  }
  std::sort(steps.begin(), steps.end());
  state.counters["median_steps"] = steps[steps.size() / 2];
  state.counters["worst_steps"] = steps.back();
  state.counters["carried"] = carried;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(targets.size()));
}
BENCHMARK(BM_ServiceSearchTable)
    ->ArgNames({"section"})
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flexiscan::bench
