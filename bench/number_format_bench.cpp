// Numbers formatted per second.
#include <benchmark/benchmark.h>

#include "core/number_format.h"

static void BM_FormatNumber(benchmark::State& state) {
  double v = 1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zq::FormatNumber(v, "#0.000"));
    v += 0.001;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatNumber);
