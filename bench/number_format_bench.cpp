// Numbers formatted per second, by pattern: the fixed patterns of the worksheets and
// output files, exponents, grouping, the automatic pattern choice and the general text.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/number_format.h"

namespace {

// A spread of magnitudes and signs, as a data set or grid holds them.
const std::vector<double>& Values() {
  static const std::vector<double> v = [] {
    std::vector<double> r;
    unsigned s = 2024;
    for (int i = 0; i < 4096; ++i) {
      s = s * 1664525u + 1013904223u;
      const double mant = (s >> 8) / 16777216.0;
      const int exp = static_cast<int>((s >> 4) % 12) - 4;
      r.push_back((i % 3 == 0 ? -1 : 1) * mant * std::pow(10.0, exp));
    }
    return r;
  }();
  return v;
}

void FormatWith(benchmark::State& state, const char* pattern) {
  const auto& v = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zq::FormatNumber(v[i], pattern));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Fixed2(benchmark::State& s) { FormatWith(s, "#0.00"); }
void BM_Fixed4(benchmark::State& s) { FormatWith(s, "0.0000"); }
void BM_Optional(benchmark::State& s) { FormatWith(s, "##0.0#"); }
void BM_Exponent2(benchmark::State& s) { FormatWith(s, "0.000E+00"); }
void BM_Exponent3(benchmark::State& s) { FormatWith(s, "0.00E+000"); }
void BM_Grouping(benchmark::State& s) { FormatWith(s, "#,##0.00"); }
void BM_General(benchmark::State& s) { FormatWith(s, "General"); }

// The usual way of showing a column: choose the pattern from the value, then format.
void BM_AutoPatternThenFormat(benchmark::State& state) {
  const auto& v = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zq::FormatNumber(v[i], zq::AutoNumberFormat(v[i])));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

// Several patterns in turn, as a window formats X, Y and Z of each row.
void BM_AlternatingPatterns(benchmark::State& state) {
  static const char* patterns[] = {"#0.00", "#0.000", "0.00E+00", "##0."};
  const auto& v = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zq::FormatNumber(v[i], patterns[i & 3]));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

// Reference point: the C library's own fixed formatting of the same values.
void BM_SnprintfReference(benchmark::State& state) {
  const auto& v = Values();
  std::size_t i = 0;
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.2f", v[i]));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Fixed2);
BENCHMARK(BM_Fixed4);
BENCHMARK(BM_Optional);
BENCHMARK(BM_Exponent2);
BENCHMARK(BM_Exponent3);
BENCHMARK(BM_Grouping);
BENCHMARK(BM_General);
BENCHMARK(BM_AutoPatternThenFormat);
BENCHMARK(BM_AlternatingPatterns);
BENCHMARK(BM_SnprintfReference);
