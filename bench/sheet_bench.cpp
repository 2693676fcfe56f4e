// Worksheet model at scale: saving, loading, sorting and reading a sheet of a million data
// rows (six number columns and one of short sample names, as a large data worksheet holds),
// the sheets of millions of rows that Insert Row and a cleared import leave, and the commands
// that change each cell of a block.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/sheet.h"
#include "core/sheet_block.h"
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

namespace {

// The data worksheet of 470 samples in five columns, its 500 rows doubled by Insert Row at the
// top 13 times (4,096,000 rows), as Ctrl+A and Insert Row do; then saved.
void BM_SheetInsertRowsDoubling(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    zq::Sheet s(64, 500);
    for (int r = 1; r <= 470; ++r)
      for (int c = 1; c <= 5; ++c) s.SetNumber(r, c, r * c);
    state.ResumeTiming();
    for (int i = 0; i < 13; ++i) s.InsertRows(1, s.RowCount());
    s.SetNumber(s.RowCount() - 10, 7, 5);
    std::string saved = zq::SaveSheet(s);
    benchmark::DoNotOptimize(saved.data());
  }
}
BENCHMARK(BM_SheetInsertRowsDoubling)->Unit(benchmark::kMillisecond);

// 2.5 million imported rows of three columns cleared but for one entry near the end, as
// Ctrl+A, Delete and a typed entry leave them; then saved and read back.
void BM_SheetClearedButOne(benchmark::State& state) {
  constexpr int kImported = 2'500'000;
  for (auto _ : state) {
    state.PauseTiming();
    zq::Sheet s(64, kImported + 5);
    for (int r = 1; r <= kImported; ++r)
      for (int c = 1; c <= 3; ++c) s.SetNumber(r, c, r + c);
    state.ResumeTiming();
    s.ClearRange(1, 1, s.LastDataRow(), s.LastDataColumn());
    s.SetNumber(kImported - 1, 1, 123);
    zq::Sheet read;
    if (!zq::LoadSheet(zq::SaveSheet(s), read)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(read.RowCount());
  }
}
BENCHMARK(BM_SheetClearedButOne)->Unit(benchmark::kMillisecond);

// Every cell of the big sheet read, as the data build and the exports read them.
void BM_SheetReadEveryCell(benchmark::State& state) {
  const zq::Sheet& s = BigSheet();
  for (auto _ : state) {
    double sum = 0;
    for (int c = 1; c <= 6; ++c)
      for (int r = 1; r <= kRows; ++r)
        if (s.Type(r, c) == zq::CellType::Number) sum += s.Value(r, c);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows * 6);
}
BENCHMARK(BM_SheetReadEveryCell)->Unit(benchmark::kMillisecond);

// A column holding every third row of a million: each cell found among the others.
void BM_SheetReadColumnWithGaps(benchmark::State& state) {
  static const zq::Sheet sheet = [] {
    zq::Sheet s(1, kRows);
    for (int r = 1; r <= kRows; r += 3) s.SetNumber(r, 1, r);
    return s;
  }();
  for (auto _ : state) {
    double sum = 0;
    for (int r = 1; r <= kRows; ++r) sum += sheet.Value(r, 1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SheetReadColumnWithGaps)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Make missing, a colour and decimals of their own over a whole column (as the right-click
// menu ends a selected column at the last row holding data), of 100,000 and of 1,000,000 rows:
// a column with an entry in every tenth row, whose empty cells each take the mark, and one
// filled from its top. Their cost grows with the rows: the larger sheet takes about ten times
// the smaller's (cell by cell, the column with gaps took a hundred times as long).
enum BlockCommand { kMakeMissing, kColour, kDecimals };

void BM_SheetBlockCommand(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int step = state.range(1) != 0 ? 10 : 1;
  const auto command = static_cast<BlockCommand>(state.range(2));
  zq::Sheet column(3, rows);
  for (int r = step; r <= rows; r += step) column.SetNumber(r, 3, 0.5 * r);
  zq::Sheet s;
  for (auto _ : state) {
    state.PauseTiming();
    s = column;
    state.ResumeTiming();
    switch (command) {
      case kMakeMissing: zq::ToggleMissingMark(s, 1, 3, rows, 3); break;
      case kColour: s.MarkCells(1, 3, rows, 3, {.color = zq::kRed}); break;
      case kDecimals: s.MarkCells(1, 3, rows, 3, {.decimals = 4}); break;
    }
    benchmark::DoNotOptimize(s.Color(rows - 1, 3));
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_SheetBlockCommand)
    ->ArgNames({"rows", "gaps", "command"})
    ->ArgsProduct({{100'000, 1'000'000}, {1, 0}, {kMakeMissing, kColour, kDecimals}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
