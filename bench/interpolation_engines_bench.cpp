// Speed of the distance-weighting, simulation and cokriging engines on the samples of
// samples_N.txt (bench_data.h), counter "nodes/s" per wall-clock second:
//  - inverse distance weighting (power 2, 32 neighbours within 50) to a 200 x 200 and a
//    1,000 x 1,000 grid (the grids of bench_data.h) from the 20,000 samples, on one thread and on every core;
//    bench/idw_gstat.R times R gstat's idw() on the same samples and grid;
//  - sequential Gaussian simulation of a 200 x 200 grid conditioned on the 2,000 samples, one
//    realisation per iteration, with 32 and with 44 nodes per system. The data are assigned to
//    their nearest grid nodes, so one search finds data and simulated nodes alike: the 44-node
//    case is the same engine with a larger system, not sgsim's separate data search.
//    bench/simulation_gstat.R times R gstat's sequential Gaussian simulation (krige() with
//    nsim = 1, 32 neighbours) on the same samples and grid, the reference of the 32-node case;
//  - ordinary cokriging of a 200 x 200 grid from 2,000 covariate records (1,000 of them with
//    Z too), 16 neighbours of each variable.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_data.h"
#include "core/analysis_state.h"
#include "interpolation/cokriging.h"
#include "interpolation/idw.h"
#include "interpolation/simulation.h"
#include "semivariance/model_functions.h"

namespace {

void FillSamples(int n) {
  zq::ResetAnalysisState();
  zq::AnalysisState& s = zq::State();
  const zqbench::Samples p = zqbench::ReadSamples(n);
  s.dataX = p.x;
  s.dataY = p.y;
  s.dataZ = p.z;
  s.dataZTransformed = p.z;
  for (int i = 0; i < n; ++i) s.dataRecordRow.push_back(i + 2);
  s.statsZTransformed.count = n;
  s.data2D = true;
  s.dataBuilt = true;
  zq::InterpolationSettings& k = s.krgSettings;
  k.twoD = true;
  k.requestedXMin = k.requestedYMin = 0;
  k.requestedXMax = k.requestedYMax = zqbench::GridLast(200);
  k.runMode = zq::kModeGrid;
  k.searchShape = 0;
  k.minNeighbors = 1;
}

void BM_Idw(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  FillSamples(20000);
  zq::InterpolationSettings& k = zq::State().krgSettings;
  k.requestedXMax = k.requestedYMax = zqbench::GridLast(side);
  k.xInterval = k.yInterval = zqbench::GridStep(side);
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
  // The mean estimate, to set beside gstat's.
  double sum = 0;
  long n = 0;
  for (std::size_t i = 0; i < nodes.zest.size(); ++i)
    if (nodes.znpairs[i] > 0) sum += nodes.zest[i], ++n;
  state.counters["mean"] = n > 0 ? sum / n : 0.0;
}
BENCHMARK(BM_Idw)->Args({200, 1})->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Simulation(benchmark::State& state) {
  FillSamples(2000);
  zq::AnalysisState& s = zq::State();
  zq::InterpolationSettings& k = s.krgSettings;
  k.xInterval = k.yInterval = zqbench::GridStep(200);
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
  k.xInterval = k.yInterval = zqbench::GridStep(200);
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
