// The cost of evaluating one strain plane, against the floor of the exp/ln calls that its
// closed-form concrete integrals make for a parabola of any exponent (a whole exponent, as up
// to C50, takes products instead); and the preamble's check that the outline does not cross
// itself, on the largest tables.
// The counting operator new below hands out malloc'ed memory and its operator delete frees it;
// inlined into the library's containers this looks mismatched to GCC's allocation checks.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "mechanics/concrete_integrals.h"
#include "geometry/geometry.h"
#include "geometry/polygon_crossing.h"
#include "mechanics/resultantes.h"
#include "model/materials.h"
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

// The start-up concrete (C30: a parabola of exponent 2), or another class.
Section SectionOfSize(int vertices, double fck = 30) {
  Section s = vertices == 4 ? StartUpSection() : RegularSection(vertices, 16);
  s.model.Fck = fck;
  DeriveDesignValues(s.model);
  ApplyDiagram(s.model, DiagramFromFckFormA(fck));
  return s;
}

// C70 has a parabola of exponent 1.4375, whose powers go through exp and ln.
constexpr double kHighStrength = 70;

void ResultantesPlanoOf(benchmark::State& state, double fck) {
  Section s = SectionOfSize(static_cast<int>(state.range(0)), fck);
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
void BM_ResultantesPlano(benchmark::State& state) { ResultantesPlanoOf(state, 30); }
BENCHMARK(BM_ResultantesPlano)->Arg(4)->Arg(64)->Arg(1024);
BENCHMARK_CAPTURE(ResultantesPlanoOf, C70, kHighStrength)->Arg(1024);

void BM_IntegraNPerEdge(benchmark::State& state) {
  Section s = SectionOfSize(static_cast<int>(state.range(0)));
  ResultantesPlano(s.model, kAngle, kEps1, kEps2);
  const SectionModel& m = s.model;
  const ConcreteLaw law{m.Fcd, m.EpsC2, m.ExpN};
  const NeutralLine line{m.XLN, m.DistC2, m.YMax};
  for (auto _ : state) benchmark::DoNotOptimize(IntegraN(m.Polyg, law, line));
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

void ExpLnFloorOf(benchmark::State& state, double fck) {
  Section s = SectionOfSize(static_cast<int>(state.range(0)), fck);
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
void BM_ExpLnFloor(benchmark::State& state) { ExpLnFloorOf(state, 30); }
BENCHMARK(BM_ExpLnFloor)->Arg(64)->Arg(1024);
BENCHMARK_CAPTURE(ExpLnFloorOf, C70, kHighStrength)->Arg(1024);

// Outlines of 1 234 312 vertices, coordinates as typed (15 significant digits), each closed
// with a copy of its first vertex as the preamble closes it.
constexpr int kHugeOutline = 1234312;

std::vector<Tcoord> Outline(int vertices, const auto& point) {
  std::vector<Tcoord> outline;
  outline.reserve(static_cast<size_t>(vertices) + 1);
  for (int i = 0; i < vertices; ++i) {
    const auto [x, y] = point(i);
    outline.push_back({i, ParseNumber(FormatGeneral(x, 15)), ParseNumber(FormatGeneral(y, 15))});
  }
  outline.push_back({vertices, outline[0].x, outline[0].y});
  return outline;
}

std::pair<double, double> OnCircle(double radius, double turn) {
  const double a = 2 * kFullPi * turn;
  return {radius * std::cos(a), radius * std::sin(a)};
}

// A round column of radius 30 cm.
const std::vector<Tcoord>& Circle() {
  static const std::vector<Tcoord> outline = Outline(
      kHugeOutline, [](int i) { return OnCircle(30, static_cast<double>(i) / kHugeOutline); });
  return outline;
}

// 617 156 spikes from radius 3 cm to 30 cm: half the edges cross the sweep line at the middle.
const std::vector<Tcoord>& Star() {
  static const std::vector<Tcoord> outline = Outline(kHugeOutline, [](int i) {
    return OnCircle(i % 2 == 0 ? 30 : 3, static_cast<double>(i) / kHugeOutline);
  });
  return outline;
}

// A comb of 308 578 teeth 100 cm long and 0.01 cm thick, pointing along x: every tooth is cut
// by the sweep line at once.
const std::vector<Tcoord>& Comb() {
  static const std::vector<Tcoord> outline = Outline(kHugeOutline, [](int i) {
    if (i == 0) return std::pair<double, double>{0, 0};
    if (i == kHugeOutline - 1) return std::pair<double, double>{0, 0.01 * (kHugeOutline / 2 - 1)};
    const int tooth = (i - 1) / 4, corner = (i - 1) % 4;
    const double x = corner == 0 || corner == 1 ? 100 : 1;
    return std::pair<double, double>{
        x, 0.01 * (2 * tooth + (corner == 0 ? 0 : 1) + (corner == 3 ? 1 : 0))};
  });
  return outline;
}

// A strip 1000 cm long and 0.01 cm thick at 30 degrees, its long sides cut into 617 155 edges
// each: nearly collinear vertices all along.
const std::vector<Tcoord>& Sliver() {
  static const std::vector<Tcoord> outline = Outline(kHugeOutline, [](int i) {
    const int half = kHugeOutline / 2;
    const bool bottom = i < half;
    const double along = 1000.0 * (bottom ? i : kHugeOutline - 1 - i) / (half - 1);
    const double across = bottom ? 0 : 0.01;
    const double c = std::cos(kFullPi / 6), s = std::sin(kFullPi / 6);
    return std::pair<double, double>{c * along - s * across, s * along + c * across};
  });
  return outline;
}

void BM_FindCrossingEdges(benchmark::State& state, const std::vector<Tcoord>& (*shape)()) {
  const std::vector<Tcoord>& outline = shape();
  for (auto _ : state) {
    const std::optional<EdgePair> crossing = FindCrossingEdges(outline);
    if (crossing) state.SkipWithError("the outline crosses itself");
    benchmark::DoNotOptimize(crossing);
  }
  state.counters["vertices"] = static_cast<double>(outline.size() - 1);
}
BENCHMARK_CAPTURE(BM_FindCrossingEdges, circle, &Circle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindCrossingEdges, star, &Star)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindCrossingEdges, comb, &Comb)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindCrossingEdges, sliver, &Sliver)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flexiscan::bench
