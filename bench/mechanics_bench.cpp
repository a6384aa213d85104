// The cost of evaluating one strain plane, against the floor of the exp/ln calls that its
// closed-form concrete integrals cannot avoid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "mechanics/concrete_integrals.h"
#include "mechanics/geometry.h"
#include "mechanics/resultantes.h"
#include "sections.h"

namespace {

// Heap allocations made by this process, to show that an evaluation allocates nothing.
long long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace flexiscan::bench {
namespace {

constexpr double kAngle = 30, kEps1 = 3.5, kEps2 = -10;

Section SectionOfSize(int vertices) {
  return vertices == 4 ? StartUpSection() : RegularSection(vertices, 16);
}

void BM_ResultantesPlano(benchmark::State& state) {
  Section s = SectionOfSize(static_cast<int>(state.range(0)));
  ResultantesPlano(s.model, kAngle, kEps1, kEps2);  // sizes the working arrays once
  const long long before = allocations;
  for (auto _ : state) {
    ResultantesPlano(s.model, kAngle, kEps1, kEps2);
    benchmark::DoNotOptimize(s.model.Mxx);
  }
  state.counters["allocs/eval"] =
      static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
  state.counters["edges"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ResultantesPlano)->Arg(4)->Arg(64)->Arg(1024);

void BM_IntegraNPerEdge(benchmark::State& state) {
  Section s = SectionOfSize(static_cast<int>(state.range(0)));
  ResultantesPlano(s.model, kAngle, kEps1, kEps2);
  const SectionModel& m = s.model;
  for (auto _ : state)
    benchmark::DoNotOptimize(IntegraN(m.Polyg, m.Fcd, m.XLN, m.DistC2, m.ExpN));
  state.SetItemsProcessed(state.iterations() * state.range(0));  // items = edges
}
BENCHMARK(BM_IntegraNPerEdge)->Arg(64)->Arg(1024);

// The exp/ln pairs that one integral makes over the turned polygon: one for u0^n on every
// piece of an edge in the parabolic zone, and one more for (1 − δ)^(n+1) when the piece is
// long enough (δ ≥ 0.1) for the closed form rather than the series.
int ParabolicEvaluations(const SectionModel& m) {
  const double ymax = ExtremosY(m.Polyg).max, yn = ymax - m.XLN, yc = yn + m.DistC2;
  int count = 0;
  for (size_t i = 0; i + 1 < m.Polyg.size(); ++i) {
    const double y1 = m.Polyg[i].y, y2 = m.Polyg[i + 1].y;
    if (std::abs(y1 - y2) <= 1e-6) continue;
    const double low = std::max(std::min(y1, y2), yn), high = std::max(y1, y2);
    if (high <= low || low >= yc) continue;
    count += 1 + ((std::min(high, yc) - low) / (yc - low) >= 0.1 ? 1 : 0);
  }
  return count;
}

void BM_ExpLnFloor(benchmark::State& state) {
  Section s = SectionOfSize(static_cast<int>(state.range(0)));
  ResultantesPlano(s.model, kAngle, kEps1, kEps2);
  // One pass for the force and one for both moments, which share their powers.
  const int calls = 2 * ParabolicEvaluations(s.model);
  double u = 0.37;
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < calls; ++i) sum += std::exp(3.0 * std::log(u + i * 1e-9));
    benchmark::DoNotOptimize(sum);
  }
  state.counters["exp+ln pairs"] = calls;
}
BENCHMARK(BM_ExpLnFloor)->Arg(64)->Arg(1024);

}  // namespace
}  // namespace flexiscan::bench
