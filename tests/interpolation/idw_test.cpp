// Distance weighting: against R gstat's idw(), the weights of normal distance weighting by
// hand, samples on nodes, single neighbours, validation runs and bounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/sheet.h"
#include "interpolation/idw.h"
#include "kriging_fixture.h"

namespace zq::test {
namespace {

bool HaveGstat() { return std::system("Rscript -e 'suppressMessages(library(gstat))' > /dev/null 2>&1") == 0; }

void SetSamples(const std::vector<std::array<double, 3>>& xyz) {
  AnalysisState& s = State();
  s.dataX.clear();
  s.dataY.clear();
  s.dataZ.clear();
  s.dataZTransformed.clear();
  s.dataRecordRow.clear();
  for (std::size_t i = 0; i < xyz.size(); ++i) {
    s.dataX.push_back(xyz[i][0]);
    s.dataY.push_back(xyz[i][1]);
    s.dataZ.push_back(xyz[i][2]);
    s.dataZTransformed.push_back(xyz[i][2]);
    s.dataRecordRow.push_back(static_cast<long>(i) + 2);
  }
  s.statsZTransformed.count = static_cast<double>(xyz.size());
}

TEST(Idw, AgreesWithGstatIdw) {
  if (!HaveGstat()) GTEST_SKIP() << "R with gstat is not installed";
  TestServices services;
  SphericalModel model;
  FillKrigingData(300, model, 8);
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  k.xInterval = k.yInterval = 0.25;  // 41 x 41 nodes
  k.maxNeighbors = 12;
  k.searchRadius = 2.0;
  k.minNeighbors = 1;
  for (const double p : {2.0, 1.5}) {
    s.idwSettings.power = p;
    NodeResults nodes;
    ASSERT_TRUE(IDWCalc({}, &nodes));
    ASSERT_EQ(nodes.zest.size(), 41u * 41u);
    const auto dir = std::filesystem::temp_directory_path() / ("zq_idw_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
      std::ofstream d(dir / "data.csv");
      d.precision(17);
      d << "x,y,z\n";
      for (std::size_t i = 0; i < s.dataX.size(); ++i) d << s.dataX[i] << "," << s.dataY[i] << "," << s.dataZ[i] << "\n";
      std::ofstream g(dir / "grid.csv");
      g.precision(17);
      g << "x,y\n";
      for (int iy = 0; iy < 41; ++iy)
        for (int ix = 0; ix < 41; ++ix) g << 0.25 * ix << "," << 0.25 * iy << "\n";
      std::ofstream r(dir / "run.R");
      r << "suppressMessages({library(sp); library(gstat)})\n"
        << "d <- read.csv('" << (dir / "data.csv").string() << "'); coordinates(d) <- ~x+y\n"
        << "g <- read.csv('" << (dir / "grid.csv").string() << "'); coordinates(g) <- ~x+y\n"
        << "k <- idw(z~1, d, g, idp=" << p << ", nmax=12, maxdist=2, debug.level=0)\n"
        << "writeLines(sprintf('%.17g', k$var1.pred), '" << (dir / "out.txt").string() << "')\n";
    }
    ASSERT_EQ(std::system(("Rscript " + (dir / "run.R").string() + " > /dev/null 2>&1").c_str()), 0);
    std::ifstream in(dir / "out.txt");
    std::string tok;
    int m = 0, missing = 0;
    while (in >> tok) {
      ASSERT_LT(m, 41 * 41);
      if (tok == "NA") {
        EXPECT_EQ(nodes.znpairs[m], 0) << m;
        EXPECT_EQ(nodes.zest[m], s.runMissingValue);
        ++missing;
      } else {
        EXPECT_NEAR(nodes.zest[m], std::stod(tok), 1e-9) << m;
      }
      ++m;
    }
    EXPECT_EQ(m, 41 * 41);
    std::filesystem::remove_all(dir);
  }
}

// One row of three nodes at x = 0, 10, 20 (y = 0), searched within 5.
void RowOfThreeNodes(InterpolationSettings& k) {
  k.requestedXMin = 0;
  k.requestedXMax = 20;
  k.requestedYMin = 0;
  k.requestedYMax = 0;
  k.xInterval = 10;
  k.yInterval = 10;
  k.searchRadius = 5;
  k.maxNeighbors = 8;
}

TEST(Idw, NormalWeightsSingleNeighbourAndSampleOnNode) {
  TestServices services;
  SphericalModel model;
  FillKrigingData(1, model);
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  // Samples at distances 3 and 4 from node 0 and one sample on node 20.
  SetSamples({{0, 3, 10}, {4, 0, 40}, {20, 0, 7}});
  RowOfThreeNodes(k);
  s.idwSettings.inverse = false;
  s.idwSettings.power = 2;
  s.idwSettings.smoothing = 1;
  NodeResults nodes;
  ASSERT_TRUE(IDWCalc({}, &nodes));
  ASSERT_EQ(nodes.zest.size(), 3u);
  // Weights (3 + 1)^2 = 16 and (4 + 1)^2 = 25.
  EXPECT_NEAR(nodes.zest[0], (16 * 10.0 + 25 * 40.0) / 41, 1e-12);
  EXPECT_EQ(nodes.znpairs[0], 2);
  EXPECT_EQ(nodes.zest[1], s.runMissingValue);  // nothing within 5
  EXPECT_EQ(nodes.zest[2], 7);                   // one neighbour, on the node
  EXPECT_EQ(s.idwSettings.minDistance, 0.001);
  EXPECT_EQ(nodes.zestvar[0], s.runMissingValue);

  // Power 1 normal weighting: a sample twice as far weighs twice as much.
  EXPECT_EQ(DistanceWeight(false, 4, 0, 1), 2 * DistanceWeight(false, 2, 0, 1));
  EXPECT_EQ(DistanceWeight(true, 3, 1, 2), 1.0 / 16);

  // A sample exactly on a node weighs in at the minimum distance 0.001: with inverse weights
  // of power 2 and no smoothing it all but decides the node, (10 / 9 + 5.5E6 + 40 / 16) /
  // (1 / 9 + 1E6 + 1 / 16) = 5.5000027.
  SetSamples({{0, 3, 10}, {0, 0, 5.5}, {4, 0, 40}});
  s.idwSettings.inverse = true;
  s.idwSettings.smoothing = 0;
  ASSERT_TRUE(IDWCalc({}, &nodes));
  EXPECT_NEAR(nodes.zest[0], 5.5000027, 5e-8);
  EXPECT_EQ(nodes.znpairs[0], 3);

  // Bounds after the estimate; fewer than minNeighbors leaves the node out with its count.
  k.boundZ = true;
  k.zEstMin = 6;
  k.zEstMax = 8;
  ASSERT_TRUE(IDWCalc({}, &nodes));
  EXPECT_EQ(nodes.zest[0], 6);
  k.boundZ = false;
  k.minNeighbors = 4;
  ASSERT_TRUE(IDWCalc({}, &nodes));
  EXPECT_EQ(nodes.zest[0], s.runMissingValue);
  EXPECT_EQ(nodes.znpairs[0], 3);
}

// A location on a sample weighs that sample like any other, at the minimum distance (0.0001 of
// the X interval) with the smoothing and the power: a smoothing set against spikes at the
// samples keeps them away. The sums are worked out here from the three distances of the
// node at (0, 0): 3 to (0, 3), the minimum distance to the sample on it, 4 to (4, 0).
TEST(Idw, ASampleOnTheLocationIsWeightedAtTheMinimumDistance) {
  TestServices services;
  SphericalModel model;
  FillKrigingData(1, model);
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  SetSamples({{0, 3, 10}, {0, 0, 5.5}, {4, 0, 40}});
  RowOfThreeNodes(k);
  // Weighted mean of 10, 5.5 and 40 with the weights given.
  auto mean = [](double wA, double wOn, double wC) { return (wA * 10 + wOn * 5.5 + wC * 40) / (wA + wOn + wC); };
  const struct Case {
    double xInterval;
    bool inverse;
    double power, smoothing, expected;
  } cases[] = {
      // X interval 10: the sample on the node counts at distance 0.001.
      {10, true, 2, 5, mean(1 / 64.0, 1 / (5.001 * 5.001), 1 / 81.0)},   // 12.80
      {10, true, 2, 0, mean(1 / 9.0, 1 / (0.001 * 0.001), 1 / 16.0)},    // 5.5000027
      {10, true, 1, 0, mean(1 / 3.0, 1 / 0.001, 1 / 4.0)},
      {10, false, 1, 0, mean(3, 0.001, 4)},                              // 27.14
      {10, false, 2, 1, mean(16, 1.001 * 1.001, 25)},
      // No X interval: the minimum distance is 0. A smoothing still gives the sample a
      // finite weight, 1 / 5^2; without one its weight has no bound and it holds the node.
      {0, true, 2, 5, mean(1 / 64.0, 1 / 25.0, 1 / 81.0)},
      {0, true, 2, 0, 5.5},
      {0, false, 1, 0, mean(3, 0, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "interval " << c.xInterval << (c.inverse ? " inverse" : " normal")
                                      << " power " << c.power << " smoothing " << c.smoothing);
    k.xInterval = c.xInterval;
    s.idwSettings.inverse = c.inverse;
    s.idwSettings.power = c.power;
    s.idwSettings.smoothing = c.smoothing;
    NodeResults nodes;
    ASSERT_TRUE(IDWCalc({}, &nodes));
    EXPECT_EQ(s.idwSettings.minDistance, 0.0001 * c.xInterval);
    EXPECT_NEAR(nodes.zest[0], c.expected, 1e-12 * std::abs(c.expected));
    EXPECT_EQ(nodes.znpairs[0], 3);
  }
  // The two values worked out in the report of the fault.
  EXPECT_NEAR(cases[0].expected, 12.80, 0.005);
  EXPECT_NEAR(cases[3].expected, 27.14, 0.005);
}

TEST(Idw, CrossValidationNeverUsesTheSampleItselfAndJackknifeChecks) {
  TestServices services;
  SphericalModel model;
  FillKrigingData(1, model);
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  // The first two samples share a place; the third is elsewhere.
  SetSamples({{1, 1, 10}, {1, 1, 20}, {2, 1, 30}, {5, 5, 1}});
  k.searchRadius = 100;
  k.runMode = kModeCrossValidation;
  s.idwSettings.power = 1;
  ASSERT_TRUE(IDWCalc({}));
  ASSERT_EQ(s.xvalCount, 4);
  // Sample 1: neighbours 3 (d 1, value 30) and 4 (d sqrt 32, value 1).
  const double w4 = 1 / std::sqrt(32.0);
  EXPECT_NEAR(s.xvalEstimated[0], (30 + w4) / (1 + w4), 1e-12);
  EXPECT_EQ(s.xvalActual[0], 10);
  EXPECT_EQ(s.xvalRecord[0], 2);

  k.runMode = kModeJackknife;
  k.jackknifeDefined = true;
  auto sheet = std::make_shared<Sheet>(2, 5);
  sheet->SetNumber(1, 1, 1);
  sheet->SetNumber(1, 2, 2);
  s.krgSecondaryData[kSecJackknife - 1] = sheet;
  EXPECT_FALSE(IDWCalc({}));
  EXPECT_TRUE(services.messages.Saw("The jackknife data worksheet has too few columns; each row should contain an "
                                    "x-coordinate value,\r\na y-coordinate value, and a measured data value. Please "
                                    "change the kriging type or correct the jackknife  worksheet in the Interpolation "
                                    "window.",
                                    "Zequira Data Alert"));
  EXPECT_TRUE(s.cancelFlag);
  sheet->SetColumnCount(3);
  sheet->SetNumber(1, 3, 4);
  for (int r = 2; r <= 5; ++r)
    for (int c = 1; c <= 3; ++c) sheet->SetNumber(r, c, r + c);
  sheet->SetText(5, 2, "n/a");
  EXPECT_FALSE(IDWCalc({}));
  EXPECT_TRUE(services.messages.Saw("invalid data (e.g. record 5). Calculations cannot continue."));
  sheet->SetNumber(5, 2, 0.5);
  ASSERT_TRUE(IDWCalc({}));
  EXPECT_EQ(s.xvalCount, 5);

  // A zero radius is refused.
  k.runMode = kModeGrid;
  k.searchRadius = 0;
  EXPECT_FALSE(IDWCalc({}));
  EXPECT_TRUE(services.messages.Saw(
      "Calculation inconsistency; the rescaling value (0) is too small because the search radius is too small",
      "Zequira Calculation Alert"));
}

// A sheet that an earlier build saved with a number beyond the worksheet's limit kept as text
// (record 2): the run stops and names the record, rather than use the number or drop the record.
TEST(Idw, ANumberBeyondTheWorksheetsLimitIsInvalidDataOfItsRecord) {
  struct Case {
    const char* name;
    int runMode;
    int purpose;
    int cols;
    const char* invalid;
  };
  for (const Case& c :
       {Case{"jackknife", kModeJackknife, kSecJackknife, 3,
             "Some rows in the jackknife data worksheet contain invalid data (e.g. record 2). Calculations cannot "
             "continue."},
        Case{"specified points", kModeSpecifiedPoints, kSecGridPoints, 2,
             "Some rows in the interpolation data worksheet contain invalid data (e.g. record 2). Calculations "
             "cannot continue."}}) {
    for (const char* beyond : {"1e17", "-100000000000000", "1,5e14"}) {
      SCOPED_TRACE(std::string(c.name) + " " + beyond);
      TestServices services;
      SphericalModel model;
      FillKrigingData(1, model);
      AnalysisState& s = State();
      SetSamples({{1, 1, 10}, {2, 1, 30}, {5, 5, 1}});
      s.krgSettings.searchRadius = 100;
      s.krgSettings.runMode = c.runMode;
      s.krgSettings.jackknifeDefined = true;
      s.idwSettings.power = 1;
      auto sheet = std::make_shared<Sheet>(c.cols, 5);
      for (int r = 1; r <= 3; ++r)
        for (int col = 1; col <= c.cols; ++col) sheet->SetNumber(r, col, r + col);
      sheet->SetText(2, 1, beyond);
      s.krgSecondaryData[c.purpose - 1] = sheet;
      EXPECT_FALSE(IDWCalc({}));
      EXPECT_TRUE(services.messages.Saw(c.invalid, "Zequira Data Alert"))
          << (services.messages.shown.empty() ? "no message" : services.messages.shown.back().text);
      // The limit itself is a number the sheet holds.
      sheet->SetText(2, 1, "-99999999999999");
      EXPECT_TRUE(IDWCalc({}));
    }
  }
}

}  // namespace
}  // namespace zq::test

#include "interpolation/run_driver.h"
#include "interpolation/run_fixture.h"

namespace zq::test {
namespace {

// The same through a run of the driver: the written grid holds the weighted mean at the node
// on a sample. Node (0, 0) of the 5 x 5 grid (interval 2.5) has a sample on it, the other two
// samples at 3 and 4; the minimum distance is 0.00025.
TEST_F(RunTest, DistanceWeightingRunWritesTheWeightedMeanAtANodeOnASample) {
  AnalysisState& s = State();
  s.dataX = {0, 0, 4};
  s.dataY = {3, 0, 0};
  s.dataZ = s.dataZTransformed = {10, 5.5, 40};
  s.dataRecordRow = {2, 3, 4};
  s.statsZTransformed.count = 3;
  s.idwSettings.inverse = true;
  s.idwSettings.power = 2;
  s.idwSettings.smoothing = 5;
  ASSERT_TRUE(RunInterpolation("idw"));
  const double wOn = 1 / (5.00025 * 5.00025);
  const double expected = (10 / 64.0 + 5.5 * wOn + 40 / 81.0) / (1 / 64.0 + wOn + 1 / 81.0);
  GridFileHandle f;
  InterpolationSettings h;
  SimulationSettings sim;
  std::string error;
  ASSERT_TRUE(GridFileIO("READ", f, Path("site.krg"), h, sim, error)) << error;
  GridNodes nodes;
  ASSERT_TRUE(ReadGridNodes(f, h, nodes, error)) << error;
  ASSERT_EQ(h.nx, 5);
  ASSERT_FALSE(nodes.z.empty());
  EXPECT_NEAR(nodes.z[0], expected, 0.005);  // written with two decimals: 12.80
}

TEST_F(RunTest, DistanceWeightingRunWritesTheGrid) {
  ASSERT_TRUE(RunInterpolation("idw"));
  EXPECT_EQ(State().krgRunType, kRunDistanceWeighting);
  EXPECT_TRUE(std::filesystem::exists(Path("site.krg")));
  EXPECT_EQ(State().krgSettings.validN, 25);
  EXPECT_EQ(State().mapInputFile, Path("site.krg"));
  EXPECT_TRUE(std::find(services.status.history.begin(), services.status.history.end(), "Interpolating....") !=
              services.status.history.end());
}

}  // namespace
}  // namespace zq::test
