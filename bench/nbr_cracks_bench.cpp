// The NBR 6118 crack check on the start-up rectangle, after the service plane: the preparation
// (elastic laws, Acr of every bar clipped with Boost.Geometry), the check of one load (the
// stage-II search, widths, cracking moment) and both at once, as the service tab runs them.
#include <benchmark/benchmark.h>

#include "analysis/axial_limits.h"
#include "analysis/nbr_crack_control.h"
#include "analysis/service.h"
#include "sections.h"

namespace flexiscan::bench {
namespace {

constexpr Forces3 kForces = {100, 2000, 500};

Section WithLimits(Section s) {
  ComputeAxialLimits(s.model, kServiceTendonTensionStrain);
  return s;
}

void BM_PrepareCracksNbr(benchmark::State& state) {
  const Section s = WithLimits(StartUpSection());
  for (auto _ : state) benchmark::DoNotOptimize(PrepareCracksNbr(s.model, {}).bar_acr.data());
}
BENCHMARK(BM_PrepareCracksNbr)->Unit(benchmark::kMicrosecond);

void BM_CheckCracksNbr(benchmark::State& state) {
  const Section s = WithLimits(StartUpSection());
  const NbrCrackSection prepared = PrepareCracksNbr(s.model, {});
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckCracksNbr(prepared, kForces, PlaneStrains{0.6, -0.8}).wk_max);
}
BENCHMARK(BM_CheckCracksNbr)->Unit(benchmark::kMicrosecond);

void BM_CracksNbrBlock(benchmark::State& state) {
  const Section s = WithLimits(StartUpSection());
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckCracksNbr(s.model, kForces, PlaneStrains{0.6, -0.8}, {}).wk_max);
}
BENCHMARK(BM_CracksNbrBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace flexiscan::bench
