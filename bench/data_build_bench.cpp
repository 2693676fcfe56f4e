// The whole data-array build, and the separation bounds alone, for 10^4 to 10^6 samples.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>

#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/separation_bounds.h"
#include "core/sheet.h"

namespace {

// The fixed seed gives every run the same sheet. A covariate takes a fourth draw per row, so from
// row 2 on the coordinates differ from those of a sheet without one.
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

// The reset comes first so that it cannot undo the field choices; field 0 for Z2 stands for no
// covariate.
void Prepare(bool covariate) {
  zq::ResetAnalysisState();
  auto& s = zq::State();
  s.wsXField = 1, s.wsYField = 2, s.wsZField = 3, s.wsZ2Field = covariate ? 4 : 0;
  s.wsColumnDecimals.fill(2);
}

void RunBuild(benchmark::State& st, bool covariate) {
  zq::Sheet sheet = MakeSheet(static_cast<int>(st.range(0)), covariate);
  for (auto _ : st) {
    // Each build must start from a reset state, not from the arrays of the pass before; the pause
    // keeps that reset out of the time.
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

// The process's resident memory now and at its peak since the peak was last reset, in MB
// (Linux: /proc/self/status; 0 elsewhere).
struct Resident {
  double now = 0, peak = 0;
};
// Reads the file word by word; a number is taken only after a matching key, and kB become MB (2048
// gives 2). If the file cannot be opened the loop never starts and both figures stay 0.
Resident ReadResident() {
  Resident r;
  std::ifstream in("/proc/self/status");
  std::string key;
  double kb;
  while (in >> key) {
    if (key == "VmRSS:" && in >> kb) r.now = kb / 1024;
    else if (key == "VmHWM:" && in >> kb) r.peak = kb / 1024;
  }
  return r;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// 470 records at the foot of a sheet grown to its 33,554,432 rows (inserted rows pushed the
// records down), with and without a covariate: the memory the build reaches and the memory
// it keeps afterwards, beyond what the sheet itself holds.
void BM_BuildGrownSheetMemory(benchmark::State& st) {
  const bool covariate = st.range(0) != 0;
  constexpr int kRows = zq::Sheet::kMaxRows, kRecords = 470;
  zq::Sheet sheet(5, kRows);
  std::mt19937_64 gen(3);
  std::uniform_real_distribution<double> u(0, 10000);
  for (int k = 0; k < kRecords; ++k) {
    // Fills the last 470 rows: k = 0 gives row 33,553,963 and k = 469 the last row, 33,554,432.
    const int r = kRows - kRecords + k + 1;
    sheet.SetNumber(r, 1, u(gen));
    sheet.SetNumber(r, 2, u(gen));
    sheet.SetNumber(r, 3, u(gen) / 100);
    if (covariate) sheet.SetNumber(r, 4, u(gen) / 50);
    sheet.SetText(r, 5, "S" + std::to_string(k + 1));
  }
  double base = 0, peak = 0, after = 0;
  for (auto _ : st) {
    st.PauseTiming();
    Prepare(covariate);
    zq::State().wsSIDField = 5;
    // The sheet is already resident here, so it counts in the base. The peak is reset just before
    // the build; otherwise it could show an earlier high point of the process.
    base = ReadResident().now;
    ResetPeak();
    st.ResumeTiming();
    if (!zq::BuildDataArrays(sheet, "bench")) st.SkipWithError("build refused");
    st.PauseTiming();
    // Read while the analysis state still holds the built arrays, so the current figure includes
    // what the build keeps.
    const Resident r = ReadResident();
    peak = r.peak, after = r.now;
    st.ResumeTiming();
  }
  // These are totals for the process: subtract before_MB from the other two to get the build's own
  // share.
  st.counters["before_MB"] = base;
  st.counters["peak_MB"] = peak;
  st.counters["after_MB"] = after;
}
// The counters keep the figures of the last pass only, so a single pass is run.
BENCHMARK(BM_BuildGrownSheetMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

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
