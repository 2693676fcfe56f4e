// Pair accumulation throughput: pairs per wall-clock second for the samples of
// samples_N.txt (bench_data.h), 30 uniform classes of 1414 / 30 up to the diagonal, the
// isotropic series and the directions 0, 45, 90 and 135 (tolerance 22.5 degrees) in one pass,
// with every statistic. The thread count is the second argument (0: every core the process
// may run on); counter "x_1_thread" is the speed over the one-thread run of the same samples
// ("x_1_thread_if_idle" the same from CPU time: the threads' count times the one-thread CPU
// time over theirs),
// and a run whose sums differ from the one-thread sums in any bit is reported as an error;
// counter "gamma_5" is the isotropic semivariance of class 5, to set beside gstat's.
// bench/semivariance_gstat.R times R gstat's variogram() on the same samples and classes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

#include "bench_data.h"
#include "anisotropy/surface_calc.h"
#include "semivariance/pair_accumulation.h"

namespace {

const zqbench::Samples& SamplesOf(int n) {
  static std::map<int, zqbench::Samples> cache;
  auto it = cache.find(n);
  if (it == cache.end()) it = cache.emplace(n, zqbench::ReadSamples(n)).first;
  return it->second;
}

struct OneThread {
  double seconds = 0, cpuSeconds = 0;
  std::vector<double> sums;
};
std::map<int, OneThread>& OneThreadRuns() {
  static std::map<int, OneThread> runs;
  return runs;
}

void BM_PairAccumulation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const zqbench::Samples& p = SamplesOf(n);
  zq::AccumulationJob job;
  job.data = {p.x.data(), p.y.data(), p.z.data(), nullptr, n, 12, false};
  job.rule.uniform = true;
  job.rule.lagInterval = 1414.0 / 30;
  job.rule.offset = 0;
  job.rule.nClasses = 30;
  job.cones = zq::DirectionCones::Make(0, 22.5, true);
  job.threads = threads;
  std::vector<double> sums;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = zqbench::ProcessCpuSeconds();
  for (auto _ : state) {
    zq::AccumulatePairs(job, sums, {});
    benchmark::DoNotOptimize(sums.data());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  const double cpuSeconds = (zqbench::ProcessCpuSeconds() - cpuStart) / state.iterations();
  const double pairs = static_cast<double>(n) * (n - 1) / 2;
  state.counters["pairs_per_s"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["threads"] = threads > 0 ? threads : zqbench::CoresAvailable();
  // The isotropic semivariance of class 5, to set beside gstat's.
  const double* c5 = sums.data() + zq::WorkSumsIndex(30, 0, 4);
  state.counters["gamma_5"] = c5[zq::kSlotSquaredDiff] / (2 * c5[zq::kSlotCount]);
  OneThread& one = OneThreadRuns()[n];
  if (threads == 1) {
    one.sums = sums;
    one.seconds = seconds;
    one.cpuSeconds = cpuSeconds;
  } else if (!one.sums.empty()) {
    if (sums != one.sums) state.SkipWithError("sums differ from the one-thread run");
    state.counters["x_1_thread"] = one.seconds / seconds;
    // What the threads would give with a core each: their count times the share of their CPU
    // time that is the one thread's work (a figure that a busy machine does not spoil).
    const int n = threads > 0 ? threads : zqbench::CoresAvailable();
    state.counters["x_1_thread_if_idle"] = n * one.cpuSeconds / cpuSeconds;
  }
}

// One core, then every core, for each sample count; then the thread ladder on 20,000 samples
// (its counter "x_1_thread" is the scaling: 6 or more at 8 threads on an idle machine;
// "x_1_thread_if_idle" estimates it from CPU time where the machine is not idle).
BENCHMARK(BM_PairAccumulation)
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PairAccumulation)
    ->Name("BM_PairAccumulationLarge")
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Gridded samples: a square grid of 0.1 spacing from (654321.1, 4321.1), classes 0.1 wide
// with no offset, so that every pair along a grid line, and every pair at a whole number of
// spacings (3-4-5 and the like), lies on a class edge and is classed by the decimal rule.
// Counter "edge_pairs" is the share of those pairs; the speed is to set beside the random
// samples' of the same count.
void BM_PairAccumulationGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  std::vector<double> x, y, z;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      x.push_back(654321.1 + 0.1 * i);
      y.push_back(4321.1 + 0.1 * j);
      z.push_back(10 + std::sin(i / 7.0) + std::cos(j / 5.0));
    }
  const long n = static_cast<long>(x.size());
  zq::AccumulationJob job;
  job.data = {x.data(), y.data(), z.data(), nullptr, n, 10, false};
  job.rule.uniform = true;
  job.rule.lagInterval = 0.1;
  job.rule.offset = 0;
  job.rule.nClasses = side;
  job.cones = zq::DirectionCones::Make(0, 22.5, true);
  job.threads = threads;
  std::vector<double> sums;
  for (auto _ : state) {
    zq::AccumulatePairs(job, sums, {});
    benchmark::DoNotOptimize(sums.data());
  }
  const double pairs = static_cast<double>(n) * (n - 1) / 2;
  state.counters["pairs_per_s"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
  // Pairs on an edge: separations of a whole number of spacings within the classes.
  double onEdge = 0;
  for (int dx = 0; dx < side; ++dx)
    for (int dy = 0; dy < side; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int d2 = dx * dx + dy * dy, d = static_cast<int>(std::lround(std::sqrt(d2)));
      if (d * d != d2 || d >= side) continue;
      onEdge += static_cast<double>(side - dx) * (side - dy) * (dx > 0 && dy > 0 ? 2 : 1);
    }
  state.counters["edge_pairs"] = onEdge / pairs;
}
BENCHMARK(BM_PairAccumulationGrid)->Args({141, 1})->Args({141, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void ScalingArgs(benchmark::internal::Benchmark* b) {
  for (int t : {1, 2, 4, 8}) b->Args({20000, t});
}
BENCHMARK(BM_PairAccumulation)->Name("BM_PairThreadScaling")->Apply(ScalingArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The semivariance surface of the anisotropy maps: every pair of the samples binned into a
// 41 x 41 cell map (20 cells of 25 either side of the origin), reduced to cell values; the
// surface window computes this while it loads, so it should take well under a second.
void BM_SemivarianceSurface(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const zqbench::Samples& p = SamplesOf(n);
  zq::SurfaceInput in;
  in.n = 20;
  in.cellSize = 25;
  in.x = p.x.data();
  in.y = p.y.data();
  in.head = in.tail = p.z.data();
  in.recordCount = n;
  zq::SurfaceCells cells;
  for (auto _ : state) {
    zq::ComputeSurfaceCells(in, cells);
    benchmark::DoNotOptimize(cells.values.data());
  }
  state.counters["pairs_per_s"] =
      benchmark::Counter(static_cast<double>(n) * (n - 1) / 2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SemivarianceSurface)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
