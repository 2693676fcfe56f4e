// Variance cloud collection: wall-clock time to collect the pairs of one lag class of N
// random samples (class 3 of 30 uniform classes up to the diagonal of a 1000 x 1000 square,
// isotropic), every pair of the N (N - 1) / 2 visited; counter "pairs" is the class's pair
// count. The thread count is the second argument (0: every hardware thread).
#include <benchmark/benchmark.h>

#include <random>

#include "cloud/cloud_pairs.h"
#include "core/analysis_state.h"

namespace {

void SetSamples(int n) {
  zq::AnalysisState& s = zq::State();
  if (static_cast<int>(s.dataX.size()) == n) return;
  std::mt19937_64 g(5);
  std::uniform_real_distribution<double> u(0, 1000);
  s.dataX.resize(n), s.dataY.resize(n), s.dataZTransformed.resize(n);
  for (int i = 0; i < n; ++i) s.dataX[i] = u(g), s.dataY[i] = u(g), s.dataZTransformed[i] = u(g) / 100;
  s.statsZTransformed.count = n;
  s.data2D = true;
  zq::LagSettings& lag = s.semLagSettingsZ;
  lag.uniformIntervals = true;
  lag.lagInterval = 1414.0 / 30;
  lag.nClasses = lag.nActiveClasses = 30;
  lag.calculated = true;
  s.semLagOffset = 0;
}

void BM_CloudCollection(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SetSamples(n);
  zq::CloudPairList list;
  for (auto _ : state) {
    zq::CollectCloudPairs(zq::AnalysisVariable::Z, 3, -1, list, {}, static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(list.pairValue.data());
  }
  state.counters["pairs"] = list.pairCount;
}

BENCHMARK(BM_CloudCollection)->Args({5000, 0})->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
