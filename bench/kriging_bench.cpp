// Kriging speed: ordinary point kriging with a spherical model from 2,000 and 20,000 random
// samples to 200 x 200 and 1,000 x 1,000 grids, 16 and 32 neighbours, on one core and on all
// cores (counter "nodes/s"), and leave-one-out cross-validation of 2,000 samples with 32
// neighbours. bench/kriging_gstat.R times R gstat's krige() on the same data (the samples
// come from the same linear congruential generator).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "core/analysis_state.h"
#include "interpolation/kriging_engine.h"
#include "semivariance/model_functions.h"

namespace {

// Samples on [0, 1000] x [0, 1000]: x, y and z = a smooth surface plus noise, drawn from
// s <- (1664525 s + 1013904223) mod 2^32 starting at s = 12345 (three draws per sample).
void FillSamples(int n) {
  zq::AnalysisState& s = zq::State();
  s.dataX.clear();
  s.dataY.clear();
  s.dataZ.clear();
  s.dataZTransformed.clear();
  s.dataRecordRow.clear();
  std::uint64_t seed = 12345;
  auto next = [&seed]() {
    seed = (1664525ull * seed + 1013904223ull) % 4294967296ull;
    return static_cast<double>(seed) / 4294967296.0;
  };
  for (int i = 0; i < n; ++i) {
    const double x = 1000 * next(), y = 1000 * next(), e = next();
    const double z = 10 + 3 * std::sin(x / 150) + 2 * std::cos(y / 200) + e;
    s.dataX.push_back(x);
    s.dataY.push_back(y);
    s.dataZ.push_back(z);
    s.dataZTransformed.push_back(z);
    s.dataRecordRow.push_back(i + 2);
  }
  s.statsZTransformed.count = n;
  s.statsZOriginal.standardDeviation = 1;
  s.data2D = true;
  s.dataBuilt = true;
}

// The search radius of a sample count: about 160 samples inside on average.
double RadiusFor(int n) { return n <= 2000 ? 160.0 : 50.0; }

void SetUp(int samples, int gridSide, int neighbours) {
  zq::ResetAnalysisState();
  FillSamples(samples);
  zq::AnalysisState& s = zq::State();
  zq::KrigingModel& m = s.krgModelIsoZ;
  m.fitted = true;
  m.structures[0].modelType = zq::kModelSpherical;
  m.nugget[2] = 0.1;
  m.structures[0].partialSill[2] = 1.0;
  m.structures[0].rangeMajor[2] = 150;
  m.structures[0].rangeMinor[2] = 150;
  zq::InterpolationSettings& k = s.krgSettings;
  k.twoD = true;
  k.requestedXMin = k.requestedYMin = 0;
  k.requestedXMax = k.requestedYMax = 1000;
  k.xInterval = k.yInterval = 1000.0 / (gridSide - 1);
  s.preferences.fmtX = s.preferences.fmtY = "#0.000000";
  k.pointKriging = 1;
  k.krigingType = zq::kKrigOrdinary;
  k.maxNeighbors = neighbours;
  k.minNeighbors = 1;
  k.searchRadius = RadiusFor(samples);
  k.runMode = zq::kModeGrid;
}

void BM_OrdinaryKrigingGrid(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0)), side = static_cast<int>(state.range(1));
  const int neighbours = static_cast<int>(state.range(2)), threads = static_cast<int>(state.range(3));
  SetUp(samples, side, neighbours);
  zq::KrigingCall call;
  call.threads = threads;
  zq::NodeResults nodes;
  for (auto _ : state) {
    if (!zq::Krig3d(call, &nodes)) state.SkipWithError("run refused");
    benchmark::DoNotOptimize(nodes.zest.data());
  }
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(side) * side, benchmark::Counter::kIsIterationInvariantRate);
}

void GridArgs(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 0})
    for (int samples : {2000, 20000})
      for (int neighbours : {16, 32}) b->Args({samples, 200, neighbours, threads});
}
BENCHMARK(BM_OrdinaryKrigingGrid)->Apply(GridArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

void LargeGridArgs(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 0})
    for (int samples : {2000, 20000})
      for (int neighbours : {16, 32}) b->Args({samples, 1000, neighbours, threads});
}
BENCHMARK(BM_OrdinaryKrigingGrid)
    ->Name("BM_OrdinaryKrigingGrid1000")
    ->Apply(LargeGridArgs)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CrossValidation2000(benchmark::State& state) {
  SetUp(2000, 200, 32);
  zq::State().krgSettings.runMode = zq::kModeCrossValidation;
  zq::KrigingCall call;
  call.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!zq::Krig3d(call)) state.SkipWithError("run refused");
  }
  state.counters["samples/s"] = benchmark::Counter(2000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CrossValidation2000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
