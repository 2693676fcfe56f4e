// Writing and reading a 2,000 x 2,000 interpolation grid in each layout: the rows through the
// number formatter into the temporary file, the header put in front, then the file read
// back (header, statistics, node values). Counters are nodes per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/analysis_state.h"
#include "interpolation/grid_file.h"
#include "interpolation/output_records.h"

namespace {

using namespace zq;

// Nodes along each side, so a grid holds 4,000,000.
constexpr int kN = 2000;

// The layout code is part of the name, so each layout has its own file, and the writing and
// reading benchmarks of one layout share it.
std::string PathFor(int format) {
  return (std::filesystem::temp_directory_path() / ("zq_grid_bench_" + std::to_string(format))).string();
}

// The last node lies at 1999 * 0.5 = 999.5. The missing value must match the -99 that MakeNodes
// puts in.
void Arrange(int format) {
  ResetAnalysisState();
  AnalysisState& s = State();
  s.krgRunType = kRunKriging;
  s.runMissingValue = -99;
  InterpolationSettings& k = s.krgSettings;
  k.outputFormat = format;
  k.twoD = true;
  k.runMode = kModeGrid;
  k.nx = k.ny = kN;
  k.xInterval = k.yInterval = 0.5;
  k.gridXMin = k.gridYMin = 0;
  k.gridXMax = k.gridYMax = (kN - 1) * 0.5;
}

NodeResults MakeNodes() {
  NodeResults n;
  n.Assign(static_cast<std::size_t>(kN) * kN);
  for (std::size_t i = 0; i < n.zest.size(); ++i) {
    // Every 97th node, from node 0 on, is missing; the others lie between 50 and 150, so none can
    // be mistaken for -99.
    n.zest[i] = i % 97 == 0 ? -99 : 100 + 50 * std::sin(i * 1e-3);
    n.zestvar[i] = 1 + (i % 13) * 0.1;
    n.znpairs[i] = 16;
  }
  return n;
}

// All three steps share one handle, and REWRITE must come after the rows. The nodes are made on
// each call, so the time of BM_WriteGrid includes filling them.
void WriteGrid(int format) {
  AnalysisState& s = State();
  GridFileHandle f;
  std::string error;
  GridFileIO("WRITE", f, PathFor(format), s.krgSettings, s.simSettings, error);
  NodeResults nodes = MakeNodes();
  WriteOutputData(*f.rows(), OutputGrid{kN, kN, 0, 0.5, 0, 0.5}, nodes);
  GridFileIO("REWRITE", f, PathFor(format), s.krgSettings, s.simSettings, error);
}

void BM_WriteGrid(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  Arrange(format);
  for (auto _ : state) WriteGrid(format);
  // The total over all passes, which kIsRate divides by the elapsed time: 10 passes in 5 s give
  // 8,000,000.
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(kN) * kN * state.iterations(),
                                                 benchmark::Counter::kIsRate);
  std::filesystem::remove(PathFor(format));
}

void BM_ReadGrid(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  Arrange(format);
  // Written once before the loop, so only reading is timed.
  WriteGrid(format);
  for (auto _ : state) {
    GridFileHandle f;
    InterpolationSettings h;
    SimulationSettings sim;
    GridNodes nodes;
    std::string error;
    // The header read fills h, which ReadGridNodes then needs; the || skips the nodes when the
    // header fails.
    if (!GridFileIO("READ", f, PathFor(format), h, sim, error) || !ReadGridNodes(f, h, nodes, error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(nodes.z.data());
  }
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(kN) * kN * state.iterations(),
                                                 benchmark::Counter::kIsRate);
  std::filesystem::remove(PathFor(format));
}

BENCHMARK(BM_WriteGrid)->Arg(kGridNative)->Arg(kGridSurfer)->Arg(kGridArcInfo)->Arg(kGridGSLib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGrid)->Arg(kGridNative)->Arg(kGridSurfer)->Arg(kGridArcInfo)->Arg(kGridGSLib)->Unit(benchmark::kMillisecond);

}  // namespace
