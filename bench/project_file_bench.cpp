// Saving and reopening a project whose variance cloud holds 11 million pairs (a class of
// 20,000 samples spread over a square holds that many), without and with the cloud's pair
// listing of 11 million rows: wall-clock time of the program's own save (WriteParameterFile:
// the file made, written beside the target and renamed over it) and reopen
// (ReadParameterFile: the file read, checked and taken into the state, as Open does after its
// reset). Peak memory is that of the whole process: run one benchmark at a time,
//   /usr/bin/time -v bench/bench_project_file_bench --benchmark_filter=BM_SaveLargeCloud$
//   /usr/bin/time -v bench/bench_project_file_bench --benchmark_filter=BM_OpenLargeCloud$
// (and BM_SaveLargeCloudListing, BM_OpenLargeCloudListing) and read "Maximum resident set
// size" (the project in memory is part of it; a reopen reads the file its save left, so run
// the save first).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include "cloud/cloud_listing.h"
#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/sheet.h"
#include "project/parameter_file.h"
#include "project/project_file.h"

namespace {

constexpr int kSamples = 20000;
constexpr std::int32_t kPairs = 11'000'000;

std::string ProjectPath(bool listing = false) {
  return (std::filesystem::temp_directory_path() /
          (listing ? "zq_bench_large_cloud_listing.par" : "zq_bench_large_cloud.par"))
      .string();
}

// 20,000 samples on a 1000 x 1000 square, built, with a cloud of 11 million of their pairs.
void MakeProject() {
  zq::ResetAnalysisState();
  auto& s = zq::State();
  zq::Sheet sheet(3, kSamples);
  std::mt19937_64 gen(42);
  std::uniform_real_distribution<double> u(0, 1000);
  for (int r = 1; r <= kSamples; ++r) {
    sheet.SetNumber(r, 1, u(gen));
    sheet.SetNumber(r, 2, u(gen));
    sheet.SetNumber(r, 3, u(gen) / 100);
  }
  s.wsXField = 1, s.wsYField = 2, s.wsZField = 3;
  s.wsColumnDecimals.fill(2);
  if (!zq::BuildDataArrays(sheet, "bench")) throw std::runtime_error("build refused");
  zq::CloudPairList& c = s.cloudPairs;
  c.pairCount = kPairs;
  c.headRecord.resize(kPairs), c.tailRecord.resize(kPairs);
  c.pairDistance.resize(kPairs), c.pairValue.resize(kPairs);
  std::uniform_int_distribution<int> record(0, kSamples - 1);
  for (std::int32_t k = 0; k < kPairs; ++k) {
    const int i = record(gen), j = record(gen);
    c.headRecord[k] = s.dataRecordRow[i];
    c.tailRecord[k] = s.dataRecordRow[j];
    c.pairDistance[k] = std::hypot(s.dataX[i] - s.dataX[j], s.dataY[i] - s.dataY[j]);
    c.pairValue[k] = 0.5 * (s.dataZ[i] - s.dataZ[j]) * (s.dataZ[i] - s.dataZ[j]);
  }
  c.classLower = 600, c.classUpper = 640, c.minPairValue = 0, c.maxPairValue = 50;
  s.cloudLagClass = 15;
  s.cloudDirection = -1;
  s.cloudVariable = 1;
  s.parameterFilePath = ProjectPath();
}

// The same project with the pair listing the cloud's List makes (one row per pair).
void MakeProjectWithListing() {
  MakeProject();
  auto& s = zq::State();
  zq::CloudPairList& c = s.cloudPairs;
  c.headValue.resize(kPairs), c.tailValue.resize(kPairs);
  for (std::int32_t k = 0; k < kPairs; ++k) {
    c.headValue[k] = static_cast<double>(c.headRecord[k] % 997) / 10;
    c.tailValue[k] = static_cast<double>(c.tailRecord[k] % 991) / 10;
  }
  s.cloudListingSheet = std::make_shared<zq::Sheet>();
  zq::SetupCloudListingSheet(*s.cloudListingSheet, 1, false);
  zq::FillCloudListing(*s.cloudListingSheet, false);
  if (s.cloudListingSheet->LastDataRow() != kPairs) throw std::runtime_error("listing not filled");
  s.parameterFilePath = ProjectPath(true);
}

// Saves the project `make` builds, once an iteration.
void Save(benchmark::State& st, void (*make)(), bool listing) {
  make();
  for (auto _ : st) {
    if (!zq::WriteParameterFile()) st.SkipWithError("save failed");
  }
  st.counters["pairs"] = kPairs;
  st.counters["MB"] = static_cast<double>(std::filesystem::file_size(ProjectPath(listing))) / 1e6;
}

// Reopens the file its save left (made first when there is none, so that a run of the reopen
// alone measures the memory of the reopen alone). Open resets the project first: what is read
// is all that is in memory. `lost` names what did not come back, if anything.
void Reopen(benchmark::State& st, void (*make)(), bool listing, const char* (*lost)(const zq::AnalysisState&)) {
  if (!std::filesystem::exists(ProjectPath(listing))) {
    make();
    if (!zq::WriteParameterFile()) st.SkipWithError("save failed");
  }
  for (auto _ : st) {
    st.PauseTiming();
    zq::ResetAnalysisState();
    st.ResumeTiming();
    if (!zq::ReadParameterFile(ProjectPath(listing))) {
      st.SkipWithError("reopen refused");
      break;
    }
    if (const char* what = lost(zq::State())) st.SkipWithError(what);
  }
  st.counters["pairs"] = kPairs;
}

void BM_SaveLargeCloud(benchmark::State& st) { Save(st, MakeProject, false); }
BENCHMARK(BM_SaveLargeCloud)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bytes of the file alone, made in memory as the save makes them: the save's time less
// this is the disk's.
void BM_LargeCloudBytes(benchmark::State& st) {
  MakeProject();
  auto& s = zq::State();
  for (auto _ : st) benchmark::DoNotOptimize(zq::WriteParameterBytes(s, zq::StateWorksheetSheets(s, nullptr)));
}
BENCHMARK(BM_LargeCloudBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenLargeCloud(benchmark::State& st) {
  Reopen(st, MakeProject, false, [](const zq::AnalysisState& s) -> const char* {
    return s.cloudPairs.pairCount != kPairs ? "pairs lost" : nullptr;
  });
}
BENCHMARK(BM_OpenLargeCloud)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveLargeCloudListing(benchmark::State& st) { Save(st, MakeProjectWithListing, true); }
BENCHMARK(BM_SaveLargeCloudListing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenLargeCloudListing(benchmark::State& st) {
  Reopen(st, MakeProjectWithListing, true, [](const zq::AnalysisState& s) -> const char* {
    return !s.cloudListingSheet || s.cloudListingSheet->LastDataRow() != kPairs ? "listing lost" : nullptr;
  });
}
BENCHMARK(BM_OpenLargeCloudListing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
