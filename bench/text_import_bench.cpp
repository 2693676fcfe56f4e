// Importing a text data file of a million records of four fields (about 40 MB, tab separated
// and free format) into a staging copy of the data worksheet, as the import window does:
// reading, header detection, splitting, cell conversion and placement. Records per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/analysis_state.h"
#include "core/sheet.h"
#include "worksheet/import_window_logic.h"

namespace {

constexpr int kRecords = 1000000;

std::string BigFile(char delimiter) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            (delimiter == '\t' ? "zq_import_bench_tab.txt" : "zq_import_bench_blank.txt"))
                               .string();
  if (std::filesystem::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(0, 100000), value(0, 1500);
  out << "X" << delimiter << "Y" << delimiter << "Z" << delimiter << "U\n";
  char line[128];
  for (int r = 0; r < kRecords; ++r) {
    std::snprintf(line, sizeof line, "%.3f%c%.3f%c%.4f%c%.4f\n", coord(rng), delimiter, coord(rng), delimiter,
                  value(rng), delimiter, value(rng));
    out << line;
  }
  return path;
}

void RunImport(benchmark::State& state, char delimiter) {
  const std::string path = BigFile(delimiter);
  zq::ResetAnalysisState();
  auto& s = zq::State();
  s.wsXField = 1;
  s.wsYField = 2;
  s.wsZField = 3;
  s.baseImport.RecordFormat = delimiter == '\t' ? 1 : 2;
  s.baseImport.CharacterSeparator = delimiter;
  s.baseImport.FieldNameFormat = 1;  // names separated as the data are
  zq::Sheet current(zq::Sheet::kMaxColumns, 500);
  current.SetHeaderRowCount(3);
  for (auto _ : state) {
    zq::StagedImport staged;
    std::array<int, 64> decimals{};
    staged.sheet = zq::StagingCopy(current, 0, decimals);
    if (!zq::StageTextImport(path, s.baseImport, '.', decimals, staged)) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(staged.sheet.RowCount());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(kRecords) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_ImportTabSeparated(benchmark::State& state) { RunImport(state, '\t'); }
void BM_ImportFreeFormat(benchmark::State& state) { RunImport(state, ' '); }

BENCHMARK(BM_ImportTabSeparated)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportFreeFormat)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
