// The sample files every benchmark and every reference script reads, so that each comparison
// runs on identical inputs. bench/make_bench_data writes them (bench/run_benchmarks.py runs it
// first); a benchmark program that finds one missing writes it the same way.
//
//   samples_N.txt   N = 2,000, 20,000 and 100,000 samples on [0, 1000] x [0, 1000]: a header
//                   "x<TAB>y<TAB>z", then x and y with 6 decimals and z with 9, drawn from
//                   s <- (1664525 s + 1013904223) mod 2^32 from s = 12345, three draws u1, u2,
//                   u3 per sample: x = 1000 u1, y = 1000 u2,
//                   z = 10 + 3 sin(x / 150) + 2 cos(y / 200) + u3 (before rounding).
//   import_tab.txt, import_blank.txt
//                   10^6 records of four fields (X, Y, Z, U) under a names record, tab
//                   separated and blank separated (about 40 MB each).
// The grids are GridStep / GridLast below.
// The folder is $ZQ_BENCH_DATA, or zequira-bench-data in the temporary folder.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/cpu_count.h"

namespace zqbench {

inline std::filesystem::path DataFolder() {
  const char* env = std::getenv("ZQ_BENCH_DATA");
  return env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "zequira-bench-data";
}

inline std::filesystem::path SamplesPath(int n) { return DataFolder() / ("samples_" + std::to_string(n) + ".txt"); }
inline std::filesystem::path ImportPath(char delimiter) {
  return DataFolder() / (delimiter == '\t' ? "import_tab.txt" : "import_blank.txt");
}

inline constexpr int kSampleCounts[] = {2000, 20000, 100000};

// CPU seconds of the whole process (every thread) so far.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The grids of the benchmarks: `side` x `side` nodes from 0 by 1000 / side (200 nodes 0, 5,
// .., 995; 1,000 nodes 0, 1, .., 999), intervals that hold exactly, so that every tool lays
// out the same nodes.
inline double GridStep(int side) { return 1000.0 / side; }
inline double GridLast(int side) { return GridStep(side) * (side - 1); }

// Cores the process may run on (what the engines take for "every core").
inline int CoresAvailable() { return zq::UsableCpuCount(); }
inline constexpr int kImportRecords = 1000000;

// Writes `text` to `path` through a temporary name, so that a reader never sees half a file.
inline void WriteWhole(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  const std::filesystem::path part = path.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + part.string());
  }
  std::filesystem::rename(part, path);
}

inline void WriteSamples(int n) {
  std::uint64_t seed = 12345;
  auto next = [&seed]() {
    seed = (1664525ull * seed + 1013904223ull) % 4294967296ull;
    return static_cast<double>(seed) / 4294967296.0;
  };
  std::string text = "x\ty\tz\n";
  text.reserve(static_cast<std::size_t>(n) * 40);
  char line[128];
  for (int i = 0; i < n; ++i) {
    const double x = 1000 * next(), y = 1000 * next(), e = next();
    const double z = 10 + 3 * std::sin(x / 150) + 2 * std::cos(y / 200) + e;
    std::snprintf(line, sizeof line, "%.6f\t%.6f\t%.9f\n", x, y, z);
    text += line;
  }
  WriteWhole(SamplesPath(n), text);
}

inline void WriteImportFile(char delimiter) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(0, 100000), value(0, 1500);
  std::string text = std::string("X") + delimiter + "Y" + delimiter + "Z" + delimiter + "U\n";
  text.reserve(static_cast<std::size_t>(kImportRecords) * 40);
  char line[128];
  for (int r = 0; r < kImportRecords; ++r) {
    const double a = coord(rng), b = coord(rng), c = value(rng), d = value(rng);
    std::snprintf(line, sizeof line, "%.3f%c%.3f%c%.4f%c%.4f\n", a, delimiter, b, delimiter, c, delimiter, d);
    text += line;
  }
  WriteWhole(ImportPath(delimiter), text);
}

// Writes the files that are missing (all of them with `force`).
inline void EnsureData(bool force = false) {
  for (int n : kSampleCounts)
    if (force || !std::filesystem::exists(SamplesPath(n))) WriteSamples(n);
  for (char d : {'\t', ' '})
    if (force || !std::filesystem::exists(ImportPath(d))) WriteImportFile(d);
}

struct Samples {
  std::vector<double> x, y, z;
};

// The samples of samples_N.txt, written first when missing.
inline Samples ReadSamples(int n) {
  if (!std::filesystem::exists(SamplesPath(n))) WriteSamples(n);
  std::ifstream in(SamplesPath(n), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  Samples s;
  std::size_t pos = text.find('\n') + 1;  // past the header
  while (pos < text.size()) {
    double v[3];
    for (double& value : v) {
      while (pos < text.size() && (text[pos] == '\t' || text[pos] == ' ')) ++pos;
      const auto r = std::from_chars(text.data() + pos, text.data() + text.size(), value);
      if (r.ec != std::errc()) throw std::runtime_error("bad sample file " + SamplesPath(n).string());
      pos = static_cast<std::size_t>(r.ptr - text.data());
    }
    s.x.push_back(v[0]);
    s.y.push_back(v[1]);
    s.z.push_back(v[2]);
    pos = text.find('\n', pos);
    pos = pos == std::string::npos ? text.size() : pos + 1;
  }
  if (static_cast<int>(s.x.size()) != n) throw std::runtime_error("short sample file " + SamplesPath(n).string());
  return s;
}

}  // namespace zqbench
