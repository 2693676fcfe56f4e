// Grids whose interval divides the requested range in decimal arithmetic while the binary
// quotient falls just below or just above the whole number ((4.92 - 0.62) / 0.05 is
// 85.99999999999999): the node count of the run, the count the uniform-grid dialog shows,
// and the grid each written layout describes, read back by GDAL where it has a reader (Surfer
// and ArcInfo grids, and the native grid's rows as an XYZ grid) and otherwise by the test's own
// parse of the header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <filesystem>
#include <unistd.h>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "interpolation/run_driver.h"
#include "interpolation_window/grid_dialog.h"
#include "semivariance/model_functions.h"
#include "support/scripted_services.h"
#include "support/shell_output.h"

namespace zq::test {
namespace {

using krigwin::GridAxisId;
using krigwin::GridEntry;
using krigwin::UniformGridModel;

// The grid a file describes: node counts, first node and interval along X and Y.
struct Geometry {
  int nx = 0, ny = 0;
  double x0 = 0, dx = 0, y0 = 0, dy = 0;
  bool hasY = false;  // GDAL gave a Y spacing
};

// gdalinfo's size and geotransform; the geotransform places cell corners, so the first node
// lies half a cell in from the corner (rows run from the top).
bool GdalGeometry(const std::string& path, Geometry& g) {
  const std::string text = Shell("gdalinfo -json '" + path +
                                 "' 2>/dev/null | /usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin); "
                                 "t=d.get('geoTransform'); print(d['size'][0], d['size'][1], "
                                 "*(t if t else [0, 0, 0, 0, 0, 0]), 1 if t else 0)\"");
  std::istringstream in(text);
  double t[6];
  int haveTransform = 0;
  if (!(in >> g.nx >> g.ny >> t[0] >> t[1] >> t[2] >> t[3] >> t[4] >> t[5] >> haveTransform)) return false;
  if (!haveTransform) return false;
  g.dx = t[1];
  g.x0 = t[0] + t[1] / 2;
  // Rows from the top (a negative step) or, for an XYZ grid of rising Y, from the bottom.
  g.dy = std::fabs(t[5]);
  g.y0 = t[5] < 0 ? t[3] + t[5] * (g.ny - 0.5) : t[3] + t[5] / 2;
  g.hasY = g.ny > 1;
  return true;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::string t = text;
  for (char& c : t)
    if (c == '\t' || c == ';' || c == '=') c = ' ';
  std::istringstream in(t);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end && *end == '\0' && end != word.c_str()) out.push_back(v);
  }
  return out;
}

// "   range: a - b" of the native header.
std::pair<double, double> RangeLine(const std::string& line) {
  const std::size_t colon = line.find(':');
  const std::size_t dash = line.find(" - ", colon);
  return {std::stod(line.substr(colon + 1, dash - colon - 1)), std::stod(line.substr(dash + 3))};
}

struct Case {
  double x0, x1, dx;  // requested X range and interval
  double y0, y1, dy;  // requested Y range and interval (two-dimensional cases)
  bool twoD;
  int nx, ny;  // the nodes decimal arithmetic gives
};

// Twelve samples over [0, 12] x [0, 12] with a fitted spherical model of Z, for kriging runs
// into a folder of the test's own.
class GridDecimalTest : public ServicesTest {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zq_grid_decimal_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AnalysisState& s = State();
    s.preferences.fmtX = s.preferences.fmtY = "#0.00";
    for (int i = 0; i < 12; ++i) {
      s.dataX.push_back(i);
      s.dataY.push_back((i * 5) % 12);
      s.dataZ.push_back(2 + 0.3 * i + (i % 3));
      s.dataRecordRow.push_back(i + 2);
    }
    s.dataZTransformed = s.dataZ;
    s.dataBuilt = true;
    s.data2D = true;
    s.statsZTransformed.count = s.statsZOriginal.count = 12;
    s.dataBounds = {0, 11, 0, 11};
    s.wsDataTitle = "Sample set";
    s.wsZName = "Depth";
    VariogramModel& v = s.semModelIsoZ;
    v.fitted = true;
    v.modelType = kModelSpherical;
    v.nugget[kModelSpherical - 1] = 0.2;
    v.partialSill[kModelSpherical - 1] = 1.5;
    v.majorRange[kModelSpherical - 1] = v.minorRange[kModelSpherical - 1] = 6;
    s.semLagSettingsZ.calculated = true;
    InterpolationSettings& k = s.krgSettings;
    k.pointKriging = 1;
    k.maxNeighbors = 12;
    k.minNeighbors = 1;
    k.searchRadius = 100;
    k.krigingType = kKrigOrdinary;
    k.runMode = kModeGrid;
    k.regularGrid = true;
    k.xTitle = "X";
    k.yTitle = "Y";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // The grid requested through the dialog, as a user types the intervals.
  void Request(const Case& c) {
    AnalysisState& s = State();
    InterpolationSettings& k = s.krgSettings;
    s.data2D = c.twoD;
    k.twoD = c.twoD;
    k.requestedXMin = c.x0;
    k.requestedXMax = c.x1;
    k.requestedYMin = c.twoD ? c.y0 : 0;
    k.requestedYMax = c.twoD ? c.y1 : 0;
    k.xInterval = k.yInterval = 1;
    k.nx = k.ny = 1;
    dialog.Load();
    ASSERT_EQ(dialog.EnterInterval(GridAxisId::X, FormatGeneral(c.dx)), GridEntry::Changed);
    if (c.twoD) {
      ASSERT_EQ(dialog.EnterInterval(GridAxisId::Y, FormatGeneral(c.dy)), GridEntry::Changed);
    }
  }
  UniformGridModel dialog;
  std::filesystem::path dir;
};

TEST_F(GridDecimalTest, NodeCountsDialogCountsAndWrittenHeadersFollowDecimalArithmetic) {
  if (!HaveGdal()) GTEST_SKIP() << "gdalinfo (Debian's gdal-bin) is not installed";
  const Case cases[] = {
      // (4.92 - 0.62) / 0.05 and (5.68 - 0.58) / 0.05 fall just below 86 and 102.
      {0.62, 4.92, 0.05, 0.58, 5.68, 0.05, true, 87, 103},
      // 0.3 / 0.1 and 0.7 / 0.1 fall just below 3 and 7.
      {0, 0.3, 0.1, 0, 0.7, 0.1, true, 4, 8},
      // (0.33 - 0.03) / 0.03 and (0.9 - 0.6) / 0.03 fall just above 10.
      {0.03, 0.33, 0.03, 0.6, 0.9, 0.03, true, 11, 11},
      // One-dimensional: 1.3 / 0.1, 1.15 / 0.05 and 0.3 / 0.03 just below, 1.2 / 0.3 just above.
      {2.2, 3.5, 0.1, 0, 0, 0, false, 14, 1},
      {0, 1.15, 0.05, 0, 0, 0, false, 24, 1},
      {2.1, 2.4, 0.03, 0, 0, 0, false, 11, 1},
      {10.1, 11.3, 0.3, 0, 0, 0, false, 5, 1},
  };
  const struct {
    const char* name;
    int format;
  } layouts[] = {{"grid.krg", kGridNative}, {"grid.grd", kGridSurfer}, {"grid.asc", kGridArcInfo},
                 {"grid.out", kGridGSLib}};
  int run = 0;
  for (const Case& c : cases) {
    ++run;
    SCOPED_TRACE(FormatGeneral(c.x0) + ".." + FormatGeneral(c.x1) + " by " + FormatGeneral(c.dx) +
                 (c.twoD ? ", " + FormatGeneral(c.y0) + ".." + FormatGeneral(c.y1) + " by " + FormatGeneral(c.dy)
                         : std::string(", one-dimensional")));
    ASSERT_NO_FATAL_FAILURE(Request(c));
    EXPECT_EQ(dialog.texts().xCount, std::to_string(c.nx));
    if (c.twoD) {
      EXPECT_EQ(dialog.texts().yCount, std::to_string(c.ny));
    }
    for (const auto& l : layouts) {
      const std::string name = std::to_string(run) + l.name;
      SCOPED_TRACE(name);
      State().krgSettings.outputFormat = l.format;
      State().krgOutputFile = Path(name);
      ASSERT_TRUE(RunInterpolation("krig"));
      const InterpolationSettings& k = State().krgSettings;
      EXPECT_EQ(k.nx, c.nx);
      EXPECT_EQ(k.ny, c.ny);
      // The count the dialog showed is the run's.
      EXPECT_EQ(dialog.texts().xCount, std::to_string(k.nx));

      const std::vector<std::string> lines = Lines(Path(name));
      ASSERT_GE(lines.size(), 6u);
      Geometry g;
      switch (l.format) {
        case kGridNative: {
          // The header's interval and ranges, and the nodes of the rows.
          const int headerLines = c.twoD ? 15 : 14;
          ASSERT_GE(lines.size(), static_cast<std::size_t>(headerLines) + 1);
          const std::vector<double> interval = Numbers(lines[3].substr(lines[3].find(':') + 1));
          ASSERT_EQ(interval.size(), c.twoD ? 2u : 1u) << lines[3];
          EXPECT_NEAR(interval[0], c.dx, 1e-12);
          const auto xr = RangeLine(lines[5]);
          std::vector<std::array<double, 2>> nodes;
          for (std::size_t i = headerLines; i < lines.size(); ++i) {
            const std::vector<double> f = Numbers(lines[i]);
            if (f.empty()) continue;
            nodes.push_back({f[0], c.twoD ? f[1] : 0.0});
          }
          ASSERT_EQ(nodes.size(), static_cast<std::size_t>(c.nx * c.ny));
          // The header's range runs from the first node to the last.
          EXPECT_NEAR(xr.first, nodes.front()[0], 1e-9);
          EXPECT_NEAR(xr.second, nodes.back()[0], 1e-9);
          EXPECT_NEAR((xr.second - xr.first) / (c.nx - 1), c.dx, 1e-9);
          if (c.twoD) {
            EXPECT_NEAR(interval[1], c.dy, 1e-12);
            const auto yr = RangeLine(lines[7]);
            EXPECT_NEAR(yr.first, nodes.front()[1], 1e-9);
            EXPECT_NEAR(yr.second, nodes.back()[1], 1e-9);
            EXPECT_NEAR((yr.second - yr.first) / (c.ny - 1), c.dy, 1e-9);
            // GDAL's XYZ reader takes the grid from the node coordinates (rows of equal Y).
            std::sort(nodes.begin(), nodes.end(),
                      [](const auto& a, const auto& b) { return std::tie(a[1], a[0]) < std::tie(b[1], b[0]); });
            {
              std::ofstream xyz(Path("nodes.xyz"));
              xyz.precision(17);
              for (const auto& n : nodes) xyz << n[0] << ' ' << n[1] << " 1\n";
            }
            ASSERT_TRUE(GdalGeometry(Path("nodes.xyz"), g));
            EXPECT_EQ(g.nx, c.nx);
            EXPECT_EQ(g.ny, c.ny);
            EXPECT_NEAR(g.dx, c.dx, 1e-9);
            EXPECT_NEAR(g.dy, c.dy, 1e-9);
            EXPECT_NEAR(g.x0, xr.first, 1e-9);
            EXPECT_NEAR(g.y0, yr.first, 1e-9);
          }
          break;
        }
        case kGridSurfer: {
          // GDAL takes the cell size from the ranges and the counts; a grid of one row has no
          // Y spacing for it, so its X spacing is read from the header here.
          const std::vector<double> counts = Numbers(lines[1]), x = Numbers(lines[2]);
          ASSERT_EQ(counts.size(), 2u);
          ASSERT_EQ(x.size(), 2u);
          EXPECT_EQ(counts[0], c.nx);
          EXPECT_EQ(counts[1], c.ny);
          EXPECT_NEAR((x[1] - x[0]) / (c.nx - 1), c.dx, 1e-12);
          if (c.twoD) {
            ASSERT_TRUE(GdalGeometry(Path(name), g));
            EXPECT_EQ(g.nx, c.nx);
            EXPECT_EQ(g.ny, c.ny);
            EXPECT_NEAR(g.dx, c.dx, 1e-9);
            EXPECT_NEAR(g.dy, c.dy, 1e-9);
            EXPECT_NEAR(g.x0, k.gridXMin, 1e-9);
            EXPECT_NEAR(g.y0, k.gridYMin, 1e-9);
          }
          break;
        }
        case kGridArcInfo: {
          ASSERT_TRUE(GdalGeometry(Path(name), g));
          EXPECT_EQ(g.nx, c.nx);
          EXPECT_EQ(g.ny, c.ny);
          EXPECT_NEAR(g.dx, c.dx, 1e-9);
          EXPECT_NEAR(g.x0, k.gridXMin, 1e-9);
          // The last node lies where the requested range ends (these ranges divide evenly).
          EXPECT_NEAR(g.x0 + (g.nx - 1) * g.dx, c.x1, 1e-9);
          if (c.twoD) {
            EXPECT_NEAR(g.dy, c.dy, 1e-9);
            EXPECT_NEAR(g.y0 + (g.ny - 1) * g.dy, c.y1, 1e-9);
          }
          break;
        }
        case kGridGSLib: {
          // GDAL reads no GSLib grid: the title line's nx, xmin, xsiz, ny, ymin, ysiz.
          const std::string& t = lines[0];
          auto value = [&](const std::string& key) {
            const std::size_t at = t.find(key + "=");
            EXPECT_NE(at, std::string::npos) << key;
            return at == std::string::npos ? 0.0 : std::stod(t.substr(at + key.size() + 1));
          };
          EXPECT_EQ(value("nx"), c.nx);
          EXPECT_EQ(value("ny"), c.ny);
          EXPECT_NEAR(value("xsiz"), c.dx, 1e-12);
          EXPECT_NEAR(value("xmin") + (c.nx - 1) * value("xsiz"), c.x1, 1e-9);
          if (c.twoD) {
            EXPECT_NEAR(value("ysiz"), c.dy, 1e-12);
            EXPECT_NEAR(value("ymin") + (c.ny - 1) * value("ysiz"), c.y1, 1e-9);
          }
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zq::test
