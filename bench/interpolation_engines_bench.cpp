// Speed of the distance-weighting and simulation engines: inverse distance weighting to a
// 1,000 x 1,000 grid from 20,000 samples with 32 neighbours (and to a 200 x 200 grid, which
// bench/idw_gstat.R also times with R gstat's idw() on the same samples), on one core and on
// all cores; sequential Gaussian simulation of a 200 x 200 grid conditioned on 2,000 data
// with 32 nodes per system, one realisation per iteration; ordinary cokriging of a 200 x 200
// grid from 2,000 covariate records (1,000 of them with Z too), 16 neighbours of each
// variable.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "core/analysis_state.h"
#include "interpolation/cokriging.h"
#include "interpolation/idw.h"
#include "interpolation/simulation.h"
#include "semivariance/model_functions.h"

namespace {

// Samples on [0, 1000] x [0, 1000] from s <- (1664525 s + 1013904223) mod 2^32, s = 12345
// (three draws per sample): the samples of bench/kriging_bench.cpp.
void FillSamples(int n) {
  zq::ResetAnalysisState();
  zq::AnalysisState& s = zq::State();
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
  s.data2D = true;
  s.dataBuilt = true;
  zq::InterpolationSettings& k = s.krgSettings;
  k.twoD = true;
  k.requestedXMin = k.requestedYMin = 0;
  k.requestedXMax = k.requestedYMax = 1000;
  k.runMode = zq::kModeGrid;
  k.searchShape = 0;
  k.minNeighbors = 1;
}

void BM_Idw(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  FillSamples(20000);
  zq::InterpolationSettings& k = zq::State().krgSettings;
  k.xInterval = k.yInterval = 1000.0 / (side - 1);
  k.maxNeighbors = 32;
  k.searchRadius = 50;
  zq::State().idwSettings.power = 2;
  zq::IdwCall call;
  call.threads = static_cast<int>(state.range(1));
  zq::NodeResults nodes;
  for (auto _ : state) {
    if (!zq::IDWCalc(call, &nodes)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(nodes.zest.data());
  }
  state.counters["nodes/s"] = benchmark::Counter(double(side) * side, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Idw)->Args({200, 1})->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Simulation(benchmark::State& state) {
  FillSamples(2000);
  zq::AnalysisState& s = zq::State();
  zq::InterpolationSettings& k = s.krgSettings;
  k.xInterval = k.yInterval = 1000.0 / 199;
  k.maxNeighbors = static_cast<int>(state.range(0));
  k.searchRadius = 150;
  zq::KrigingModel& m = s.krgModelIsoZ;
  m.fitted = true;
  m.structures[0].modelType = zq::kModelSpherical;
  m.nugget[2] = 0.1;
  m.structures[0].partialSill[2] = 1.0;
  m.structures[0].rangeMajor[2] = 150;
  s.simSettings.nSimulations = 1;
  zq::NodeResults nodes;
  for (auto _ : state) {
    if (!zq::Simulate({false, nullptr, nullptr}, &nodes)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(nodes.zest.data());
  }
  state.counters["nodes/s"] = benchmark::Counter(200.0 * 200, benchmark::Counter::kIsIterationInvariantRate);
}
// 32 nodes per system, and 44 (32 data plus 12 simulated nodes, as sgsim would take them).
BENCHMARK(BM_Simulation)->Arg(32)->Arg(44)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cokriging(benchmark::State& state) {
  FillSamples(2000);
  zq::AnalysisState& s = zq::State();
  const int n = 2000;
  s.dataXZ2 = s.dataX;
  s.dataYZ2 = s.dataY;
  s.coLocatedTransformed.Resize(n, zq::missingMarker);
  for (int i = 0; i < n; ++i) {
    s.coLocatedTransformed.At(2, i + 1) = 0.5 * s.dataZ[i] + std::sin(i * 0.7);
    if (i % 2 == 0) s.coLocatedTransformed.At(1, i + 1) = s.dataZ[i];
  }
  s.statsZ2Transformed.count = n;
  auto model = [](zq::KrigingModel& m, double c0, double cc) {
    m.fitted = true;
    m.structures[0].modelType = zq::kModelSpherical;
    m.nugget[2] = c0;
    m.structures[0].partialSill[2] = cc;
    m.structures[0].rangeMajor[2] = 150;
  };
  model(s.krgModelIsoZ, 0.1, 1.0);
  model(s.krgModelIsoX, 0.05, 0.5);
  model(s.krgModelIsoZ2, 0.1, 1.0);
  zq::InterpolationSettings& k = s.krgSettings;
  k.xInterval = k.yInterval = 1000.0 / 199;
  k.maxNeighbors = 16;
  k.searchRadius = 160;
  s.krgCokrigSettings.maxNeighbors = 16;
  s.krgCokrigSettings.pointKriging = 1;
  s.krgCokrigSettings.cokrigingType = zq::kCokrigOrdinary;
  zq::NodeResults nodes;
  for (auto _ : state) {
    if (!zq::CokrigCalc({false, nullptr}, &nodes)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(nodes.zest.data());
  }
  state.counters["nodes/s"] = benchmark::Counter(200.0 * 200, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Cokriging)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
