// Kriging speed: ordinary point kriging with a spherical model (nugget 0.1, partial sill 1,
// range 150) from the 2,000 and 20,000 samples of samples_N.txt (bench_data.h) to the
// 200 x 200 and 1,000 x 1,000 grids of bench_data.h, 16 and 32 neighbours, on one thread and
// on every core (counter "nodes/s" per wall-clock second, "mean" the mean estimate); the
// thread ladder 1, 2, 4, 8 of the 2,000 sample, 32 neighbour case (counter "x_1_thread";
// "x_1_thread_if_idle" the same from CPU time: the threads' count times the one-thread CPU
// time over theirs; an error where the nodes differ from the one-thread run in any bit);
// leave-one-out cross-validation of the 2,000 samples with 32 neighbours.
// bench/kriging_gstat.R times R gstat's krige() and krige.cv() on the same samples, grid,
// model and neighbourhoods.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <array>
#include <map>

#include "bench_data.h"
#include "core/analysis_state.h"
#include "interpolation/kriging_engine.h"
#include "semivariance/model_functions.h"

namespace {

void FillSamples(int n) {
  zq::AnalysisState& s = zq::State();
  const zqbench::Samples p = zqbench::ReadSamples(n);
  s.dataX = p.x;
  s.dataY = p.y;
  s.dataZ = p.z;
  s.dataZTransformed = p.z;
  s.dataRecordRow.clear();
  for (int i = 0; i < n; ++i) s.dataRecordRow.push_back(i + 2);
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
  k.requestedXMax = k.requestedYMax = zqbench::GridLast(gridSide);
  k.xInterval = k.yInterval = zqbench::GridStep(gridSide);
  s.preferences.fmtX = s.preferences.fmtY = "#0.000000";
  k.pointKriging = 1;
  k.krigingType = zq::kKrigOrdinary;
  k.maxNeighbors = neighbours;
  k.minNeighbors = 1;
  k.searchRadius = RadiusFor(samples);
  k.runMode = zq::kModeGrid;
}

// Mean of the estimated nodes, to set beside gstat's.
double MeanEstimate(const zq::NodeResults& nodes) {
  double sum = 0;
  long n = 0;
  for (std::size_t i = 0; i < nodes.zest.size(); ++i)
    if (nodes.znpairs[i] > 0) sum += nodes.zest[i], ++n;
  return n > 0 ? sum / n : 0.0;
}

struct OneThread {
  double seconds = 0, cpuSeconds = 0;
  zq::NodeResults nodes;
};

void BM_OrdinaryKrigingGrid(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0)), side = static_cast<int>(state.range(1));
  const int neighbours = static_cast<int>(state.range(2)), threads = static_cast<int>(state.range(3));
  SetUp(samples, side, neighbours);
  zq::KrigingCall call;
  call.threads = threads;
  zq::NodeResults nodes;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = zqbench::ProcessCpuSeconds();
  for (auto _ : state) {
    if (!zq::Krig3d(call, &nodes)) state.SkipWithError("run refused");
    benchmark::DoNotOptimize(nodes.zest.data());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  const double cpuSeconds = (zqbench::ProcessCpuSeconds() - cpuStart) / state.iterations();
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(side) * side, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["threads"] = threads > 0 ? threads : zqbench::CoresAvailable();
  state.counters["mean"] = MeanEstimate(nodes);
  // The same case on one thread is the yardstick of the others: speed and identical nodes.
  static std::map<std::array<int, 3>, OneThread> oneThread;
  OneThread& one = oneThread[{samples, side, neighbours}];
  if (threads == 1) {
    one.seconds = seconds;
    one.cpuSeconds = cpuSeconds;
    one.nodes = nodes;
  } else if (one.seconds > 0) {
    if (nodes.zest != one.nodes.zest || nodes.zestvar != one.nodes.zestvar || nodes.znpairs != one.nodes.znpairs)
      state.SkipWithError("nodes differ from the one-thread run");
    state.counters["x_1_thread"] = one.seconds / seconds;
    // What the threads would give with a core each: their count times the share of their CPU
    // time that is the one thread's work (a figure that a busy machine does not spoil).
    const int n = threads > 0 ? threads : zqbench::CoresAvailable();
    state.counters["x_1_thread_if_idle"] = n * one.cpuSeconds / cpuSeconds;
  }
}

void GridArgs(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 0})
    for (int samples : {2000, 20000})
      for (int neighbours : {16, 32}) b->Args({samples, 200, neighbours, threads});
}
BENCHMARK(BM_OrdinaryKrigingGrid)->Apply(GridArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The thread ladder (6 or more at 8 threads on an idle machine).
void ScalingArgs(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 2, 4, 8}) b->Args({2000, 200, 32, threads});
}
BENCHMARK(BM_OrdinaryKrigingGrid)
    ->Name("BM_KrigingThreadScaling")
    ->Apply(ScalingArgs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
  zq::NodeResults nodes;
  for (auto _ : state) {
    if (!zq::Krig3d(call, &nodes)) state.SkipWithError("run refused");
  }
  state.counters["samples/s"] = benchmark::Counter(2000, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["mean"] = MeanEstimate(nodes);
}
BENCHMARK(BM_CrossValidation2000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
