// Worksheet model at scale: saving, loading and sorting a sheet of a million data rows
// (six number columns and one of short sample names, as a large data worksheet holds).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/sheet.h"
#include "core/sheet_io.h"

namespace {

constexpr int kRows = 1000000;

const zq::Sheet& BigSheet() {
  static const zq::Sheet sheet = [] {
    zq::Sheet s(7, kRows);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coord(0, 1000), value(0, 1500);
    std::uniform_int_distribution<int> cls(0, 99);
    for (int r = 1; r <= kRows; ++r) {
      s.SetNumber(r, 1, r);
      s.SetNumber(r, 2, coord(rng));
      s.SetNumber(r, 3, coord(rng));
      s.SetNumber(r, 4, value(rng));
      s.SetNumber(r, 5, value(rng));
      s.SetNumber(r, 6, cls(rng));  // many ties: the second key decides
      s.SetText(r, 7, "S" + std::to_string(r % 100000));
    }
    for (int r = 1; r <= kRows; r += 97) s.SetMissing(r, 4, true);
    s.SetText(zq::Sheet::kFirstHeaderRow, 2, "X");
    return s;
  }();
  return sheet;
}

void BM_SheetSave(benchmark::State& state) {
  const zq::Sheet& s = BigSheet();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string saved = zq::SaveSheet(s);
    bytes = saved.size();
    benchmark::DoNotOptimize(saved.data());
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SheetSave)->Unit(benchmark::kMillisecond);

void BM_SheetLoad(benchmark::State& state) {
  const std::string saved = zq::SaveSheet(BigSheet());
  for (auto _ : state) {
    zq::Sheet s;
    if (!zq::LoadSheet(saved, s)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(s.RowCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SheetLoad)->Unit(benchmark::kMillisecond);

// Sorts on a column with many ties, broken by a second key.
void BM_SheetSortTwoKeys(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    zq::Sheet s = BigSheet();
    state.ResumeTiming();
    s.SortRows(1, kRows, 1, 7, {6, true}, {4, false});
    benchmark::DoNotOptimize(s.Value(1, 6));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SheetSortTwoKeys)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A row inserted at the top and deleted again: every column moves a million cells.
void BM_SheetInsertDeleteRow(benchmark::State& state) {
  zq::Sheet s = BigSheet();
  for (auto _ : state) {
    s.InsertRows(1, 1);
    s.DeleteRows(1, 1);
    benchmark::DoNotOptimize(s.Value(1, 1));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SheetInsertDeleteRow)->Unit(benchmark::kMillisecond);

}  // namespace
