// Pair accumulation throughput: pairs per second for N random points, uniform lag classes,
// the isotropic series and four directions in one pass, on one thread and on every core.
// Time is the process's CPU time (pairs per CPU second, so a busy machine does not distort
// the per-core figure); "real" in the output is the wall-clock time.
// Compare with bench/semivariance_gstat.R (gstat's variogram(), one isotropic and four
// directional calls on the same points).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/cpu_count.h"
#include "semivariance/pair_accumulation.h"

namespace {

struct Points {
  std::vector<double> x, y, z;
};

// The same points as bench/semivariance_gstat.R generates: uniform on [0, 1000]^2, z a
// smooth trend plus noise.
const Points& PointsOf(long n) {
  static std::vector<std::pair<long, Points>> cache;
  for (auto& c : cache)
    if (c.first == n) return c.second;
  std::mt19937_64 g(20240501);
  std::uniform_real_distribution<double> u(0, 1000);
  std::normal_distribution<double> e(0, 1);
  Points p;
  for (long i = 0; i < n; ++i) {
    p.x.push_back(u(g));
    p.y.push_back(u(g));
    p.z.push_back(0.01 * p.x.back() + e(g));
  }
  cache.emplace_back(n, std::move(p));
  return cache.back().second;
}

void BM_PairAccumulation(benchmark::State& state) {
  const long n = state.range(0);
  const int threads = static_cast<int>(state.range(1));
  const Points& p = PointsOf(n);
  zq::AccumulationJob job;
  job.data = {p.x.data(), p.y.data(), p.z.data(), nullptr, n, 5, false};
  // 15 classes up to half the diagonal, as a default run has them; max distance ~1414.
  job.rule.uniform = true;
  job.rule.lagInterval = 1414.0 / 2 / 15;
  job.rule.offset = 0;
  job.rule.nClasses = 30;
  job.cones = zq::DirectionCones::Make(0, 22.5, true);
  job.threads = threads > 0 ? threads : zq::UsableCpuCount();
  std::vector<double> sums;
  for (auto _ : state) {
    zq::AccumulatePairs(job, sums, {});
    benchmark::DoNotOptimize(sums.data());
  }
  const double pairs = static_cast<double>(n) * (n - 1) / 2;
  state.counters["pairs_per_s"] =
      benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["threads"] = job.threads;
}

BENCHMARK(BM_PairAccumulation)
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_PairAccumulation)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
