// The whole data-array build, and the separation bounds alone, for 10^4 to 10^6 samples.
#include <benchmark/benchmark.h>

#include <random>

#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/separation_bounds.h"
#include "core/sheet.h"

namespace {

zq::Sheet MakeSheet(int n, bool covariate) {
  zq::Sheet sheet(4, n);
  std::mt19937_64 gen(42);
  std::uniform_real_distribution<double> u(0, 10000);
  for (int r = 1; r <= n; ++r) {
    sheet.SetNumber(r, 1, u(gen));
    sheet.SetNumber(r, 2, u(gen));
    sheet.SetNumber(r, 3, u(gen) / 100);
    if (covariate) sheet.SetNumber(r, 4, u(gen) / 50);
  }
  return sheet;
}

void Prepare(bool covariate) {
  zq::ResetAnalysisState();
  auto& s = zq::State();
  s.wsXField = 1, s.wsYField = 2, s.wsZField = 3, s.wsZ2Field = covariate ? 4 : 0;
  s.wsColumnDecimals.fill(2);
}

void RunBuild(benchmark::State& st, bool covariate) {
  zq::Sheet sheet = MakeSheet(static_cast<int>(st.range(0)), covariate);
  for (auto _ : st) {
    st.PauseTiming();
    Prepare(covariate);
    st.ResumeTiming();
    if (!zq::BuildDataArrays(sheet, "bench")) st.SkipWithError("build refused");
  }
  st.SetComplexityN(st.range(0));
}
void BM_BuildDataArrays(benchmark::State& st) { RunBuild(st, false); }
void BM_BuildDataArraysWithCovariate(benchmark::State& st) { RunBuild(st, true); }
BENCHMARK(BM_BuildDataArrays)
    ->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_BuildDataArraysWithCovariate)
    ->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_SeparationBounds(benchmark::State& st) {
  const std::size_t n = static_cast<std::size_t>(st.range(0));
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(0, 10000);
  std::vector<double> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = u(gen), y[i] = u(gen);
  for (auto _ : st) benchmark::DoNotOptimize(zq::SeparationBounds(x.data(), y.data(), n));
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_SeparationBounds)
    ->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
