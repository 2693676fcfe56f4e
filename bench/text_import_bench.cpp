// Importing a text data file of a million records of four fields (about 40 MB, tab separated
// and free format: import_tab.txt and import_blank.txt of bench_data.h) into a staging copy
// of the data worksheet, as the import window does: reading, header detection, splitting,
// cell conversion and placement. Records per second; the peak memory of a run shows in the
// output of bench/run_benchmarks.py (the process's maximum resident set).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_data.h"
#include "core/analysis_state.h"
#include "core/sheet.h"
#include "worksheet/import_window_logic.h"

namespace {

constexpr int kRecords = zqbench::kImportRecords;

std::string BigFile(char delimiter) {
  if (!std::filesystem::exists(zqbench::ImportPath(delimiter))) zqbench::WriteImportFile(delimiter);
  return zqbench::ImportPath(delimiter).string();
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
