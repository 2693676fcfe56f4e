// Table files whose shape once cost far more than their size: an HTML file of 100,000 tables
// (the list of their names, made unique), and a Lotus worksheet of one cell in its last row
// and column (read into records that hold only their cells).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tables/table_source.h"

namespace {

std::string File(const std::string& name, const std::string& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void BM_HtmlListOf100000Tables(benchmark::State& state) {
  std::string html = "<html><body>";
  for (int i = 0; i < 100000; ++i) html += "<table><caption>Same</caption><tr><td>1</td></tr></table>";
  html += "</body></html>";
  const std::string path = File("zq_bench_tables.html", html);
  for (auto _ : state) {
    std::string error;
    auto source = zq::OpenTableSource(path, "html", error);
    if (!source) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(source);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_HtmlListOf100000Tables)->Unit(benchmark::kMillisecond);

void BM_LotusCellInTheLastRowAndColumn(benchmark::State& state) {
  auto u16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
  auto record = [&](int op, const std::string& body) { return u16(op) + u16(static_cast<int>(body.size())) + body; };
  const std::string bytes = record(0x0000, u16(0x0406)) +
                            record(0x000D, std::string(1, '\xFF') + u16(255) + u16(65535) + u16(7)) +
                            record(0x0001, "");
  const std::string path = File("zq_bench_far.wk1", bytes);
  for (auto _ : state) {
    std::string error;
    auto source = zq::OpenTableSource(path, "lotus", error);
    zq::Table table;
    if (!source || !source->ReadTable("A:", table, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(table);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LotusCellInTheLastRowAndColumn)->Unit(benchmark::kMillisecond);

}  // namespace
