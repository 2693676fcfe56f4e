// A 3 x 2 grid run with one node without estimate, written through the grid-file routine in
// any layout, and helpers to read files and count lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/analysis_state.h"
#include "interpolation/grid_file.h"
#include "interpolation/output_records.h"
#include "support/scripted_services.h"

namespace zq::test {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Counts newline characters, so text after the last one is not a line: "a\nb" gives 1.
inline int CountLines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

inline std::string GoldenPath(const std::string& name) { return std::string(ZQ_TEST_DATA_DIR) + "/interpolation/" + name; }

// Nodes (ix, iy) = (1,1) 5.5 sd 0.5 n 4; (2,1) 6 sd 1 n 5; (3,1) none; (1,2) 7.25 sd 0.2 n 3;
// (2,2) 8 sd 1.5 n 6; (3,2) 4.75 sd 0.3 n 2. Grid x 1, 3, 5; y 10, 12.
class GridFileTest : public ServicesTest {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running in parallel apart; a directory left by
    // an earlier process with the same id is removed first.
    dir = std::filesystem::temp_directory_path() /
          ("zq_grid_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AnalysisState& s = State();
    s.krgRunType = kRunKriging;
    // Must equal the -99 in Nodes(), which marks the node without estimate.
    s.runMissingValue = -99;
    s.runZFormat = "#0.00";
    s.runErrorFormat = "#0.00";
    InterpolationSettings& k = s.krgSettings;
    k.pointKriging = 1;
    k.twoD = true;
    k.runMode = kModeGrid;
    k.errorAsSD = true;
    k.setTitle = "Test set";
    k.xTitle = "Easting";
    k.yTitle = "Northing";
    k.zTitle = "Depth";
    k.errorTitle = "Estimation Standard Deviation";
    k.xInterval = 2;
    k.yInterval = 2;
    k.gridXMin = 1;
    k.gridXMax = 5;
    k.gridYMin = 10;
    k.gridYMax = 12;
    // Follows from the ranges: (5 - 1) / 2 + 1 = 3 and (12 - 10) / 2 + 1 = 2. The default grid of
    // WriteGrid repeats these numbers and must change with them.
    k.nx = 3;
    k.ny = 2;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  NodeResults Nodes() const {
    NodeResults n;
    n.zest = {5.5, 6.0, -99, 7.25, 8.0, 4.75};
    // These are variances, while errorAsSD asks for standard deviations: 2.25 stands for the 1.5
    // listed above.
    n.zestvar = {0.25, 1.0, -99, 0.04, 2.25, 0.09};
    n.znpairs = {4, 5, 0, 3, 6, 2};
    return n;
  }

  // "WRITE", the rows, "REWRITE", as a run does them.
  bool WriteGrid(int format, const std::string& path, NodeResults nodes, OutputGrid grid = {3, 2, 1, 2, 10, 2}) {
    AnalysisState& s = State();
    s.krgSettings.outputFormat = format;
    // One handle serves all three steps, since the rows go to the stream that "WRITE" opened. The
    // first failing step returns false, skips the rest and drops the error text.
    GridFileHandle f;
    std::string error;
    if (!GridFileIO("WRITE", f, path, s.krgSettings, s.simSettings, error)) return false;
    if (!WriteOutputData(*f.rows(), grid, nodes)) return false;
    return GridFileIO("REWRITE", f, path, s.krgSettings, s.simSettings, error);
  }

  std::filesystem::path dir;
};

}  // namespace zq::test
