// GDAL as the independent reader and writer of the Surfer and ArcInfo layouts: it reads our
// grids with the size, origin, cell size, NoData and statistics of the native header of the
// same run, and grids it writes read back into the same node values.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "interpolation/run_driver.h"
#include "interpolation/run_fixture.h"
#include "support/shell_output.h"

namespace zq::test {
namespace {

struct GdalInfo {
  int sizeX = 0, sizeY = 0;
  bool placed = false;  // GDAL gives the grid a place (no place for a Surfer grid of one row)
  double originX = 0, cellX = 0, originY = 0, cellY = 0, noData = 0, minimum = 0, maximum = 0, mean = 0;
};

// gdalinfo -stats, its JSON taken apart by Debian's python.
bool ReadGdalInfo(const std::string& path, GdalInfo& g) {
  const std::string text = Shell("gdalinfo -stats -json '" + path +
                               "' | /usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin); "
                               "b=d['bands'][0]; t=d.get('geoTransform'); p=t is not None; t=t or [0]*6; "
                               "print(d['size'][0], d['size'][1], int(p), t[0], t[1], t[3], t[5], b['noDataValue'], "
                               "b['minimum'], b['maximum'], b['mean'])\"");
  std::istringstream in(text);
  int placed = 0;
  const bool ok = static_cast<bool>(in >> g.sizeX >> g.sizeY >> placed >> g.originX >> g.cellX >> g.originY >>
                                    g.cellY >> g.noData >> g.minimum >> g.maximum >> g.mean);
  g.placed = placed != 0;
  return ok;
}

class GdalTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (!HaveGdal()) GTEST_SKIP() << "gdalinfo (Debian's gdal-bin) is not installed";
    // A search radius that leaves some nodes without neighbours.
    State().krgSettings.searchRadius = 1.6;
  }
  // Runs kriging into `name` in the layout; the run's header record afterwards.
  InterpolationSettings RunInto(const std::string& name, int format) {
    State().krgSettings.outputFormat = format;
    State().krgOutputFile = Path(name);
    EXPECT_TRUE(RunInterpolation("krig"));
    return State().krgSettings;
  }
  GridNodes ReadNodes(const std::string& path, InterpolationSettings& h) {
    GridFileHandle f;
    SimulationSettings sim;
    std::string error;
    GridNodes n;
    EXPECT_TRUE(GridFileIO("READ", f, path, h, sim, error)) << error;
    EXPECT_TRUE(ReadGridNodes(f, h, n, error)) << error;
    return n;
  }
};

TEST_F(GdalTest, GdalReadsOurSurferAndArcInfoGridsAsTheNativeHeaderDescribesThem) {
  const InterpolationSettings native = RunInto("site.krg", kGridNative);
  ASSERT_GT(native.missingN, 0);
  ASSERT_GT(native.validN, 0);
  const struct {
    const char* name;
    int format;
    double noData;
  } cases[] = {{"site.grd", kGridSurfer, 1.70141e38}, {"site.asc", kGridArcInfo, -99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunInto(c.name, c.format);
    GdalInfo g;
    ASSERT_TRUE(ReadGdalInfo(Path(c.name), g));
    ASSERT_TRUE(g.placed);
    EXPECT_EQ(g.sizeX, native.nx);
    EXPECT_EQ(g.sizeY, native.ny);
    // The corner is the first node minus half an interval; rows run from the top.
    EXPECT_NEAR(g.originX, native.gridXMin - native.xInterval / 2, 1e-4);
    EXPECT_NEAR(g.originY, native.gridYMax + native.yInterval / 2, 1e-4);
    EXPECT_NEAR(g.cellX, native.xInterval, 1e-4);
    EXPECT_NEAR(g.cellY, -native.yInterval, 1e-4);
    EXPECT_NEAR(g.noData, c.noData, std::abs(c.noData) * 1e-6);
    // Values were written with two decimals.
    EXPECT_NEAR(g.minimum, native.zEstimateMin, 0.005);
    EXPECT_NEAR(g.maximum, native.zEstimateMax, 0.005);
    EXPECT_NEAR(g.mean, native.zEstimateMean, 0.005);
  }
}

// Kriging along a line (one-dimensional data): the grid's Y header copies X (first node,
// last node, interval), and GDAL reads each grid of one row with the node values of the
// native grid of the same run.
TEST_F(GdalTest, OneDimensionalGridsCopyXIntoYAndGdalReadsThem) {
  AnalysisState& s = State();
  s.data2D = false;
  s.krgSettings.twoD = false;
  s.krgSettings.yInterval = 7;
  const InterpolationSettings native = RunInto("line.krg", kGridNative);
  ASSERT_EQ(native.ny, 1);
  ASSERT_GT(native.nx, 2);
  ASSERT_GT(native.validN, 0);
  EXPECT_EQ(native.gridYMin, native.gridXMin);
  EXPECT_EQ(native.gridYMax, native.gridXMax);
  EXPECT_EQ(native.yInterval, native.xInterval);
  // Each header writes Y as it writes X.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l.substr(0, l.find('\r')));
    return out;
  };
  auto after = [](const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return std::string("(no " + key + ")");
    const std::size_t from = at + key.size();
    return line.substr(from, line.find(';', from) - from);
  };
  RunInto("line.grd", kGridSurfer);
  const std::vector<std::string> surfer = lines(ReadAll(Path("line.grd")));
  ASSERT_GE(surfer.size(), 4u);
  EXPECT_EQ(surfer[1], std::to_string(native.nx) + "\t1");
  EXPECT_EQ(surfer[3], surfer[2]);  // Y minimum and maximum as X's
  RunInto("line.asc", kGridArcInfo);
  const std::vector<std::string> arc = lines(ReadAll(Path("line.asc")));
  ASSERT_GE(arc.size(), 4u);
  EXPECT_EQ(after(arc[3], "YLLCORNER "), after(arc[2], "XLLCORNER "));
  RunInto("line.out", kGridGSLib);
  const std::vector<std::string> gslib = lines(ReadAll(Path("line.out")));
  ASSERT_FALSE(gslib.empty());
  EXPECT_EQ(after(gslib[0], "ymin="), after(gslib[0], "xmin="));
  EXPECT_EQ(after(gslib[0], "ysiz="), after(gslib[0], "xsiz="));

  for (const char* name : {"line.grd", "line.asc"}) {
    SCOPED_TRACE(name);
    GdalInfo g;
    ASSERT_TRUE(ReadGdalInfo(Path(name), g));
    EXPECT_EQ(g.sizeX, native.nx);
    EXPECT_EQ(g.sizeY, 1);
    if (g.placed) {  // the ArcInfo grid's row lies on the line of the grid's Y header
      EXPECT_NEAR(g.originX, native.gridXMin - native.xInterval / 2, 1e-4);
      EXPECT_NEAR(g.cellX, native.xInterval, 1e-4);
      EXPECT_NEAR(g.originY, native.gridXMin + native.xInterval / 2, 1e-4);
    }
    EXPECT_NEAR(g.minimum, native.zEstimateMin, 0.005);
    EXPECT_NEAR(g.maximum, native.zEstimateMax, 0.005);
    EXPECT_NEAR(g.mean, native.zEstimateMean, 0.005);
  }
}

TEST_F(GdalTest, GridsWrittenByGdalReadBackIntoTheSameNodes) {
  RunInto("site.grd", kGridSurfer);
  RunInto("site.asc", kGridArcInfo);
  InterpolationSettings ours;
  const GridNodes reference = ReadNodes(Path("site.grd"), ours);
  const double ourMissing = ours.missingValue;
  const struct {
    const char* from;
    const char* to;
    const char* driver;
  } cases[] = {{"site.grd", "gdal.asc", "AAIGrid"}, {"site.asc", "gdal.grd", "GSAG"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    Shell("gdal_translate -q -of " + std::string(c.driver) + " '" + Path(c.from) + "' '" + Path(c.to) + "'");
    InterpolationSettings h;
    const GridNodes n = ReadNodes(Path(c.to), h);
    EXPECT_EQ(h.nx, ours.nx);
    EXPECT_EQ(h.ny, ours.ny);
    EXPECT_NEAR(h.gridXMin, ours.gridXMin, 1e-9);
    EXPECT_NEAR(h.gridYMin, ours.gridYMin, 1e-9);
    EXPECT_NEAR(h.xInterval, ours.xInterval, 1e-9);
    ASSERT_EQ(n.z.size(), reference.z.size());
    for (std::size_t i = 0; i < n.z.size(); ++i) {
      const bool missing = reference.z[i] == ourMissing;
      EXPECT_EQ(n.z[i] == h.missingValue, missing) << i;
      // GDAL keeps these grids as 32-bit floats.
      if (!missing) {
        EXPECT_NEAR(n.z[i], reference.z[i], 1e-6 * std::abs(reference.z[i])) << i;
      }
    }
  }
}

// A node without an estimate is written as the header states the missing value, whatever the
// Z pattern makes of that value (-9999 under "0.00E+00" is -1.00E+04): the program's readers and
// GDAL count the same nodes missing as the run did, and the valid nodes keep their number.
class MissingNodeTest : public RunTest {};

TEST_F(MissingNodeTest, MissingNodesReadBackAsMissingInEveryLayout) {
  State().krgSettings.searchRadius = 1.6;
  const struct {
    double missing;
    const char* pattern;
  } values[] = {{-9999, "0.00E+00"}, {-9.999, "0.00"}, {-0.001, "0.00"}, {-99.5, "0"}};
  const struct {
    const char* name;
    int format;
    bool gdal;
  } layouts[] = {{"m.krg", kGridNative, false}, {"m.out", kGridGSLib, false}, {"m.asc", kGridArcInfo, true},
                 {"m.grd", kGridSurfer, true}};
  const bool gdal = HaveGdal();
  if (!gdal) std::printf("gdalinfo (Debian's gdal-bin) is not installed: GDAL's reading is not checked\n");
  for (const auto& v : values) {
    AnalysisState& s = State();
    s.preferences.MissingValue = v.missing;
    s.preferences.fmtZOriginal = v.pattern;
    s.preferences.fmtZSVarOriginal = v.pattern;
    for (const auto& l : layouts) {
      SCOPED_TRACE(std::string(l.name) + " " + v.pattern + " " + std::to_string(v.missing));
      s.krgSettings.outputFormat = l.format;
      const std::string name = std::to_string(&v - values) + l.name;  // a new file each run
      s.krgOutputFile = Path(name);
      ASSERT_TRUE(RunInterpolation("krig"));
      const long validN = s.krgSettings.validN;
      const long missingN = static_cast<long>(s.krgSettings.nx) * s.krgSettings.ny - validN;
      ASSERT_GT(validN, 0);
      ASSERT_GT(missingN, 0);
      GridFileHandle f;
      SimulationSettings sim;
      InterpolationSettings h;
      std::string error;
      GridNodes n;
      ASSERT_TRUE(GridFileIO("READ", f, Path(name), h, sim, error)) << error;
      ASSERT_TRUE(ReadGridNodes(f, h, n, error)) << error;
      ASSERT_EQ(n.z.size(), static_cast<std::size_t>(validN + missingN));
      long missingRead = 0;
      for (double z : n.z) missingRead += z == h.missingValue ? 1 : 0;
      EXPECT_EQ(missingRead, missingN);
      if (l.format == kGridNative) {
        EXPECT_EQ(h.missingValue, v.missing);
        EXPECT_EQ(h.validN, validN);  // the header's count and the nodes agree
        for (std::size_t i = 0; i < n.error.size(); ++i) EXPECT_EQ(n.z[i] == v.missing, n.error[i] == v.missing) << i;
      }
      if (!l.gdal || !gdal) continue;
      // GDAL's share of valid nodes, and the smallest of them: no missing node among them.
      const std::string text = Shell("gdalinfo -stats -json '" + Path(name) +
                                     "' | /usr/bin/python3 -c \"import json,sys; b=json.load(sys.stdin)['bands'][0]; "
                                     "print(b['metadata']['']['STATISTICS_VALID_PERCENT'], b['minimum'])\"");
      double percent = -1, minimum = 0;
      std::istringstream in(text);
      ASSERT_TRUE(static_cast<bool>(in >> percent >> minimum)) << text;
      EXPECT_NEAR(percent / 100 * static_cast<double>(validN + missingN), static_cast<double>(validN), 0.01);
      EXPECT_GT(minimum, v.missing);
    }
  }
}

}  // namespace
}  // namespace zq::test
