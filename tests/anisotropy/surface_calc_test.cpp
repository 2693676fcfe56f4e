// The semivariance surface: the cell rule (holes below four pairs, pairs on cell edges), the
// cross variable, the symmetry of the surface, the value range, the graph records of a new and
// of a recomputed surface, progress and cancel, and agreement with R gstat's variogram map
// (and cross-variogram map) cell by cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "anisotropy/surface_calc.h"
#include "core/analysis_state.h"
#include "semivariance/surface_accumulation.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

struct Samples {
  std::vector<double> x, y, z, z2;
};

SurfaceInput InputOf(const Samples& s, int n, double cell, bool cross = false) {
  SurfaceInput in;
  in.n = n;
  in.cellSize = cell;
  in.x = s.x.data();
  in.y = s.y.data();
  in.head = s.z.data();
  in.tail = cross ? s.z2.data() : s.z.data();
  in.cross = cross;
  in.recordCount = static_cast<long>(s.x.size());
  return in;
}

double Cell(const SurfaceCells& c, int n, int i, int j) { return c.values[SurfaceCellIndex(n, i, j)]; }
int Count(const SurfaceCells& c, int n, int i, int j) { return c.counts[SurfaceCellIndex(n, i, j)]; }

// Five samples 10 apart on an east-west line: four pairs 10 apart (squared differences
// 1, 1, 4, 4: sum 10), three 20 apart, two 30 apart.
Samples Line() { return {{0, 10, 20, 30, 40}, {0, 0, 0, 0, 0}, {0, 1, 2, 4, 6}, {}}; }

TEST_F(ServicesTest, SurfaceCellsHoldHalfTheMeanOfFourPairsOrMore) {
  SurfaceCells c;
  ASSERT_TRUE(ComputeSurfaceCells(InputOf(Line(), 2, 10), c));
  ASSERT_EQ(c.values.size(), 25u);
  EXPECT_EQ(Count(c, 2, 1, 0), 4);
  EXPECT_DOUBLE_EQ(Cell(c, 2, 1, 0), 1.25);
  EXPECT_DOUBLE_EQ(Cell(c, 2, -1, 0), 1.25);  // every pair is entered both ways
  EXPECT_EQ(Count(c, 2, 2, 0), 3);
  EXPECT_EQ(Cell(c, 2, 2, 0), missingMarker);  // three pairs: a hole
  EXPECT_EQ(Cell(c, 2, 0, 0), missingMarker);
  EXPECT_EQ(Cell(c, 2, 0, 1), missingMarker);
  EXPECT_DOUBLE_EQ(c.zMin, 0);  // only positive values: the range still starts at 0
  EXPECT_DOUBLE_EQ(c.zMax, 1.25);

  // A separation on a cell edge goes to the cell farther from the origin (15 / 10 to cell 2),
  // its mirror to the mirror cell, in whichever order the two records come.
  for (const Samples& edge : {Samples{{0, 15}, {0, 0}, {0, 1}, {}}, Samples{{15, 0}, {0, 0}, {1, 0}, {}}}) {
    ASSERT_TRUE(ComputeSurfaceCells(InputOf(edge, 2, 10), c));
    EXPECT_EQ(Count(c, 2, 2, 0), 1);
    EXPECT_EQ(Count(c, 2, -2, 0), 1);
    EXPECT_EQ(Count(c, 2, 1, 0) + Count(c, 2, -1, 0), 0);
  }

  // n = 0: one cell at the origin.
  ASSERT_TRUE(ComputeSurfaceCells(InputOf(Line(), 0, 10), c));
  EXPECT_EQ(c.values.size(), 1u);
  EXPECT_EQ(c.values[0], missingMarker);
  EXPECT_DOUBLE_EQ(c.zMin, 0);
  EXPECT_DOUBLE_EQ(c.zMax, 0);
}

TEST_F(ServicesTest, CrossSurfaceMultipliesTheTwoDifferencesAndSkipsRowsWithoutZ) {
  Samples s = Line();
  s.z2 = {0, -1, -2, -4, -6};  // Z2 falls where Z rises: negative products
  s.x.push_back(50);
  s.y.push_back(0);
  s.z.push_back(missingMarker);  // a covariate sample without a primary value
  s.z2.push_back(100);
  SurfaceCells c;
  SurfaceInput in = InputOf(s, 1, 10, true);
  ASSERT_TRUE(ComputeSurfaceCells(in, c));
  EXPECT_EQ(Count(c, 1, 1, 0), 4);
  EXPECT_DOUBLE_EQ(Cell(c, 1, 1, 0), -1.25);
  EXPECT_DOUBLE_EQ(c.zMin, -1.25);
  EXPECT_DOUBLE_EQ(c.zMax, 0);  // never below 0
}

// Every cell holds the same count and value as its mirror cell (-i, -j), to the last bit.
void ExpectSymmetric(const SurfaceCells& c, int n, const std::string& what) {
  int asymmetric = 0;
  for (int i = -n; i <= n; ++i)
    for (int j = -n; j <= n; ++j)
      if (Count(c, n, i, j) != Count(c, n, -i, -j) || Cell(c, n, i, j) != Cell(c, n, -i, -j)) ++asymmetric;
  EXPECT_EQ(asymmetric, 0) << what;
}

TEST_F(ServicesTest, SurfaceIsSymmetricWithPairsOnCellEdges) {
  // Whole-metre coordinates in the extent of R's meuse sample, with cells of 100 m: many
  // separations are an odd multiple of 50 m, half way between two cell centres.
  std::mt19937_64 g(11);
  std::uniform_int_distribution<int> ux(178605, 181390), uy(329714, 333611);
  std::normal_distribution<double> noise(0, 1);
  Samples s;
  for (int i = 0; i < 155; ++i) {
    s.x.push_back(ux(g));
    s.y.push_back(uy(g));
    s.z.push_back(std::log(200 + 0.1 * (s.x.back() - 178605)) + noise(g));
    s.z2.push_back(0.5 * s.z.back() + noise(g));
  }
  const int n = 15;
  const double cell = 100;
  long onEdge = 0, inRange = 0;
  for (size_t i = 0; i < s.x.size(); ++i)
    for (size_t j = i + 1; j < s.x.size(); ++j) {
      const double qx = (s.x[j] - s.x[i]) / cell, qy = (s.y[j] - s.y[i]) / cell;
      if (std::fabs(qx) >= n + 0.5 || std::fabs(qy) >= n + 0.5) continue;
      ++inRange;
      if (std::fabs(qx - std::trunc(qx)) == 0.5 || std::fabs(qy - std::trunc(qy)) == 0.5) ++onEdge;
    }
  ASSERT_GT(onEdge, 100) << "the fixture puts pairs on cell edges";

  Samples covariate = s;
  covariate.z = s.z2;  // the covariate's own surface comes from its values alone
  struct Case {
    const char* what;
    SurfaceInput in;
  };
  for (const Case& k : {Case{"Z", InputOf(s, n, cell)}, Case{"Z2", InputOf(covariate, n, cell)},
                        Case{"X", InputOf(s, n, cell, true)}}) {
    SurfaceCells c;
    ASSERT_TRUE(ComputeSurfaceCells(k.in, c));
    ExpectSymmetric(c, n, k.what);
    long pairs = 0;
    for (int32_t v : c.counts) pairs += v;
    EXPECT_EQ(pairs, 2 * inRange) << k.what;  // every pair within the map, entered twice
  }
}

TEST_F(ServicesTest, SurfaceCellsMatchGstatVariogramMap) {
  if (std::system("Rscript -e 'suppressPackageStartupMessages(library(gstat))' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "R with gstat absent";
  // Coordinates drawn from the reals: no separation falls on a cell edge.
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> u(0, 100);
  Samples s;
  for (int i = 0; i < 300; ++i) {
    s.x.push_back(u(g));
    s.y.push_back(u(g));
    s.z.push_back(std::sin(s.x.back() / 15) + 0.02 * s.y.back() + 0.3 * u(g) / 100);
    s.z2.push_back(std::cos(s.y.back() / 20) - 0.5 * s.z.back() + 0.2 * u(g) / 100);
  }
  const int n = 8;
  const double width = 6;
  const std::string dir = std::string(ZQ_BINARY_DIR) + "/tests/anisotropy";
  std::filesystem::create_directories(dir);

  // The surface of Z, and the cross surface of Z with Z2 (gstat's cross-variogram map).
  for (const bool cross : {false, true}) {
    SCOPED_TRACE(cross ? "cross" : "Z");
    SurfaceCells c;
    ASSERT_TRUE(ComputeSurfaceCells(InputOf(s, n, width, cross), c));
    const std::string in = dir + (cross ? "/gstat_cross_map_points.txt" : "/gstat_map_points.txt");
    {
      std::ofstream f(in);
      f.precision(17);
      for (size_t i = 0; i < s.x.size(); ++i) {
        f << s.x[i] << ' ' << s.y[i] << ' ' << s.z[i];
        if (cross) f << ' ' << s.z2[i];
        f << '\n';
      }
    }
    const std::string cmd = "Rscript " + std::string(ZQ_TEST_DATA_DIR) + "/anisotropy/gstat_variogram_map.R " + in +
                            " " + std::to_string(width) + " " + std::to_string(n * width) + (cross ? " cross" : "");
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buf[512];
    int cells = 0, valued = 0;
    long gstatPairs = 0;
    while (fgets(buf, sizeof buf, pipe)) {
      std::istringstream line(buf);
      double dx, dy, gamma;
      long np;
      ASSERT_TRUE(line >> dx >> dy >> np >> gamma) << buf;
      const int i = static_cast<int>(std::lround(dx / width)), j = static_cast<int>(std::lround(dy / width));
      ASSERT_LE(std::abs(i), n);
      ASSERT_LE(std::abs(j), n);
      EXPECT_EQ(Count(c, n, i, j), np) << i << ", " << j;
      if (np >= kSurfaceMinPairs) {
        EXPECT_NEAR(Cell(c, n, i, j), gamma, 1e-9 * std::fabs(gamma)) << i << ", " << j;
        ++valued;
      }
      gstatPairs += np;
      ++cells;
    }
    EXPECT_EQ(pclose(pipe), 0);
    long ours = 0;
    for (int32_t k : c.counts) ours += k;
    EXPECT_EQ(ours, gstatPairs);
    EXPECT_GT(valued, 200);
    EXPECT_EQ(cells, (2 * n + 1) * (2 * n + 1));
  }
}

class SurfaceRecordsTest : public ServicesTest {
 protected:
  GraphDetails graph;
  ContourDetails contours = DefaultAnisoMapContourDetails();
  ChartStyle style;
  chart::ElevationGrid grid;
  SurfaceRecords Records() { return {graph, contours, style}; }
};

TEST_F(SurfaceRecordsTest, NewSurfaceGetsDefaultsRangesAndLevels) {
  AnalysisState& st = State();
  st.preferences.fmtX = "#0.0";
  st.graphVariogramZ[VariogramGraphIndex(1, 0)].yAxis.numberFormat = "#0.000";
  st.azimuthLine.startX = 12;
  const Samples s = Line();
  ASSERT_TRUE(CalculateAnisotropyMap("initialize", "frmAnisoMap", Records(), InputOf(s, 2, 10), grid));
  EXPECT_FALSE(st.cancelFlag);
  EXPECT_EQ(st.azimuthLine.startX, -999);
  EXPECT_TRUE(graph.initialized);
  EXPECT_EQ(graph.graphId, "frmAnisoMap");
  EXPECT_EQ(graph.xAxis.titleText, "Separation Distance E - W");
  EXPECT_EQ(graph.yAxis.titleText, "Separation Distance N - S");
  EXPECT_EQ(graph.zAxis.titleText, "Semivariance");
  EXPECT_EQ(graph.legendText, "Semivariance");
  EXPECT_EQ(graph.legendFontSize, 7);
  EXPECT_EQ(graph.xAxis.titleFontSize, 9);
  EXPECT_EQ(graph.xAxis.majorTicks, 4);
  EXPECT_DOUBLE_EQ(graph.xAxis.axisMin, -20);
  EXPECT_DOUBLE_EQ(graph.yAxis.axisMax, 20);
  EXPECT_EQ(graph.yAxis.numberFormat, "#0.0");
  EXPECT_EQ(graph.zAxis.numberFormat, "#0.000");
  EXPECT_DOUBLE_EQ(graph.zAxis.axisMax, 1.25);
  EXPECT_TRUE(style.initialized);
  EXPECT_TRUE(contours.initialised);
  EXPECT_DOUBLE_EQ(contours.heightWidthRatio, 0.5);
  // Fifteen bands at equal steps over 0 .. 1.25.
  EXPECT_DOUBLE_EQ(contours.zLevels[1], 0);
  EXPECT_DOUBLE_EQ(contours.zLevels[16], 1.25);
  EXPECT_NEAR(contours.zLevels[2], 1.25 / 15, 1e-12);
  // The grid: rows along X from -20, holes marked.
  EXPECT_EQ(grid.rowCount, 5);
  EXPECT_EQ(grid.columnCount, 5);
  EXPECT_DOUBLE_EQ(grid.rowOrigin, -20);
  EXPECT_DOUBLE_EQ(grid.rowDelta, 10);
  EXPECT_DOUBLE_EQ(grid.At(3, 2), 1.25);
  EXPECT_TRUE(grid.IsHole(grid.At(2, 2)));

  // Recomputed with "DATAONLY": what the user edited stays, ranges and levels follow the data.
  graph.titleText = "My surface";
  graph.zAxis.titleText = "Gamma";
  Samples s2 = s;
  for (double& v : s2.z) v *= 2;
  ASSERT_TRUE(CalculateAnisotropyMap("DATAONLY", "frmAnisoMap", Records(), InputOf(s2, 2, 10), grid));
  EXPECT_EQ(graph.titleText, "My surface");
  EXPECT_EQ(graph.zAxis.titleText, "Gamma");
  EXPECT_DOUBLE_EQ(graph.zAxis.axisMax, 5);
  EXPECT_DOUBLE_EQ(contours.zLevels[16], 5);
}

TEST_F(SurfaceRecordsTest, LargeSurfaceShowsProgressAndCancelLeavesEverythingAsItWas) {
  std::mt19937_64 g(3);
  std::uniform_real_distribution<double> u(0, 1000);
  Samples s;
  for (int i = 0; i < 2000; ++i) {
    s.x.push_back(u(g));
    s.y.push_back(u(g));
    s.z.push_back(u(g));
  }
  ASSERT_TRUE(CalculateAnisotropyMap("INITIALIZE", "frmAnisoMap", Records(), InputOf(s, 20, 25), grid));
  ASSERT_EQ(services.progress.labels.size(), 1u);
  EXPECT_EQ(services.progress.labels[0], "Creating semivariance map (2,000,000 data pairs)....");
  EXPECT_EQ(services.progress.ends, 1);
  EXPECT_EQ(grid.rowCount, 41);

  const GraphDetails before = graph;
  const ContourDetails contoursBefore = contours;
  const std::vector<double> gridBefore = grid.z;
  State().azimuthLine.startX = 7;
  services.progress.cancelAfter = 10;
  for (double& v : s.z) v += 1000;
  EXPECT_FALSE(CalculateAnisotropyMap("INITIALIZE", "frmAnisoMap", Records(), InputOf(s, 20, 25), grid));
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(graph, before);
  EXPECT_FALSE(contours.initialised);
  contours.initialised = true;
  EXPECT_EQ(contours, contoursBefore);
  EXPECT_EQ(grid.z, gridBefore);
  EXPECT_EQ(State().azimuthLine.startX, 7);
  EXPECT_EQ(services.progress.ends, 2);
  EXPECT_EQ(services.status.current, "");

  // 1000 records run quietly and cannot be stopped.
  s.x.resize(1000);
  s.y.resize(1000);
  s.z.resize(1000);
  services.progress.cancelAfter = 0;
  EXPECT_TRUE(CalculateAnisotropyMap("DATAONLY", "frmAnisoMap", Records(), InputOf(s, 20, 25), grid));
  EXPECT_EQ(services.progress.begins, 2);
}

TEST_F(SurfaceRecordsTest, NoCellSizeIsRefusedWithoutTouchingTheChart) {
  grid.Resize(2, 2, 3);
  EXPECT_FALSE(CalculateAnisotropyMap("INITIALIZE", "frmAnisoMap", Records(), InputOf(Line(), 2, 0), grid));
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(grid.rowCount, 2);
  EXPECT_FALSE(graph.initialized);
}

}  // namespace
}  // namespace zq
