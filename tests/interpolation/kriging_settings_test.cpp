// Interpolation settings defaults and the default grid derived from the data.
#include <gtest/gtest.h>

#include "core/analysis_state.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/model_adapter.h"
#include "support/scripted_services.h"

namespace zq::test {
namespace {

// Checks the settings that InitializeKrigingParameters derives from the analysis state, and the
// copying of fitted models by RefillKrigingModels. Data() writes bounds, statistics and worksheet
// names into State(); a test then adjusts formats or settings, calls the function and reads
// State() back. As that state is shared, the loops over cases reset it before each one, and Data()
// has to come after the reset and before the call.
class KrigingSettingsTest : public ServicesTest {
 protected:
  void Data(double xr, double yr, bool twoD = true) {
    AnalysisState& s = State();
    s.dataBuilt = true;
    s.data2D = twoD;
    s.dataBounds = {10, 10 + xr, 5, 5 + yr};
    s.statsZOriginal.minimum = 1;
    s.statsZOriginal.maximum = 9;
    s.statsZTransformed.mean = 4.25;
    s.semLagSettingsZ.maxDistance = 42.123;
    s.wsXName = "East";
    s.wsYName = "North";
    s.wsZName = "Lead";
  }
};

TEST_F(KrigingSettingsTest, DefaultGridSplitsAbout188Nodes) {
  struct Case {
    double xr, yr;
    int nx, ny;
    double xi, yi;
  };
  // With two nonzero ranges the node counts add up to 188. An interval is the range over the nodes
  // less one, rounded to four decimals: 300 / 140 = 2.1429 and 100 / 46 = 2.1739.
  const Case cases[] = {
      {100, 100, 94, 94, 1.0753, 1.0753},
      {100, 0, 188, 2, 0.5348, 0},
      {0, 0, 101, 87, 0, 0},
      {300, 100, 141, 47, 2.1429, 2.1739},
  };
  for (const Case& c : cases) {
    ResetAnalysisState();
    Data(c.xr, c.yr);
    InitializeKrigingParameters("All");
    const InterpolationSettings& k = State().krgSettings;
    EXPECT_EQ(k.nx, c.nx) << c.xr << "," << c.yr;
    EXPECT_EQ(k.ny, c.ny) << c.xr << "," << c.yr;
    EXPECT_DOUBLE_EQ(k.xInterval, c.xi);
    EXPECT_DOUBLE_EQ(k.yInterval, c.yi);
    EXPECT_EQ(k.requestedXMin, 10);
    EXPECT_EQ(k.requestedYMax, 5 + c.yr);
  }
}

TEST_F(KrigingSettingsTest, TinyIntervalsKeepThreeSignificantDigits) {
  Data(0.0001234 * 100, 0, false);
  State().preferences.fmtX = "#0.0";
  State().krgSettings.ny = 7;
  InitializeKrigingParameters("all");
  EXPECT_EQ(State().krgSettings.nx, 101);
  // 0.01234 / 100 = 0.0001234 would vanish at the three decimals X gets under "#0.0", so three
  // significant digits are kept. The second data set gives 0.01234, which survives rounding as
  // 0.012.
  EXPECT_DOUBLE_EQ(State().krgSettings.xInterval, 0.000123);
  EXPECT_EQ(State().krgSettings.ny, 7);
  ResetAnalysisState();
  Data(1.234, 0, false);
  State().preferences.fmtX = "#0.0";
  InitializeKrigingParameters("ALL");
  EXPECT_DOUBLE_EQ(State().krgSettings.xInterval, 0.012);
}

// The default Y interval is tested for 0 at the decimals of the Y format itself, where X is
// tested at two decimals more: under "#0.0" an interval of 0.01234 keeps three significant
// digits in Y (0.0123) and is rounded to three decimals in X (0.012).
TEST_F(KrigingSettingsTest, TheDefaultYIntervalIsTestedForZeroAtItsOwnDecimals) {
  // Traced for 0.0456: at one decimal it is 0.0, so Y keeps three digits, while X at three
  // decimals is 0.046. In the last row 0.01234 is 0.01 at two decimals, so both axes round to
  // four.
  const struct Case {
    const char* fmt;
    double interval;  // of both axes: equal ranges give 94 x 94 nodes
    double xi, yi;
  } cases[] = {
      {"#0.0", 0.01234, 0.012, 0.0123},
      {"#0.0", 0.0456, 0.046, 0.0456},
      {"#0.0", 0.0678, 0.068, 0.068},  // 0.1 at one decimal: rounded as X is
      {"#0.00", 0.01234, 0.0123, 0.0123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fmt << " " << c.interval);
    ResetAnalysisState();
    Data(c.interval * 93, c.interval * 93);
    State().preferences.fmtX = State().preferences.fmtY = c.fmt;
    InitializeKrigingParameters("All");
    const InterpolationSettings& k = State().krgSettings;
    ASSERT_EQ(k.nx, 94);
    ASSERT_EQ(k.ny, 94);
    EXPECT_DOUBLE_EQ(k.xInterval, c.xi);
    EXPECT_DOUBLE_EQ(k.yInterval, c.yi);
  }
}

TEST_F(KrigingSettingsTest, PartialKeepsUserSettingsAndDerivesUnsetOnes) {
  Data(100, 100);
  InitializeKrigingParameters("All");
  InterpolationSettings& k = State().krgSettings;
  // 42.12 is the maximum lag distance 42.123 at two decimals, 21.06 is half of that, and the
  // cutoff 6.75 is 0.75 times the maximum 9.
  EXPECT_EQ(k.searchRadius, 42.12);
  EXPECT_EQ(k.searchLength, 42.12);
  EXPECT_EQ(k.searchWidth, 21.06);
  EXPECT_EQ(k.cutoffs[0], 6.75);
  EXPECT_EQ(k.skMean, 4.25);
  EXPECT_EQ(k.errorTitle, "Lead (SD)");
  EXPECT_EQ(k.errorName, "Estimation Standard Deviation");
  k.searchRadius = 30;
  k.maxNeighbors = 40;
  InitializeKrigingParameters("PARTIAL");
  EXPECT_EQ(k.searchRadius, 30);
  EXPECT_EQ(k.maxNeighbors, 40);
  // k refers to State() itself and so shows the effect of each call. Without built data even the
  // radius of 30 set above gives way to -999.
  State().dataBuilt = false;
  InitializeKrigingParameters("");
  EXPECT_EQ(k.searchRadius, -999);
  EXPECT_EQ(k.nx, 0);
  EXPECT_EQ(k.yName, "Y");
  EXPECT_EQ(k.errorTitle, "");
}

TEST_F(KrigingSettingsTest, OutputNameFollowsTheProjectFile) {
  AnalysisState& s = State();
  s.krgOutputFile = "/tmp/other.krg";
  s.parameterFilePath = "/data/my.site/site.par";
  InitializeKrigingParameters("All");
  // Only the extension of the file name is replaced; the dot in the folder name my.site must not
  // be taken for its start.
  EXPECT_EQ(s.krgOutputFile, "/data/my.site/site.krg");
  s.krgOutputFile = "/x/UNTITLED.KRG";
  InitializeKrigingParameters("All");
  EXPECT_NE(s.krgOutputFile.find("Untitled.krg"), std::string::npos);
  EXPECT_EQ(s.krgOutputFile.front(), '/');
}

}  // namespace
}  // namespace zq::test

namespace zq::test {
namespace {

TEST_F(KrigingSettingsTest, EngineModelsAreCopiesOfTheFittedModels) {
  AnalysisState& s = State();
  VariogramModel& m = s.semModelAnisoZ;
  m.fitted = true;
  m.modelType = 4;
  // The per-model arrays are indexed by model type less one, so type 4 uses element 3.
  m.nugget[3] = 0.5;
  m.partialSill[3] = 2;
  m.majorRange[3] = 30;
  m.minorRange[3] = 10;
  m.effectiveRange[3] = 90;
  m.bestFit.bestModelType = 4;
  m.bestFit.minorRange = 10;
  RefillKrigingModels(s);
  const KrigingModel& k = s.krgModelAnisoZ;
  EXPECT_TRUE(k.fitted);
  EXPECT_EQ(k.nStructures, 1);
  EXPECT_EQ(k.structures[0].modelType, 4);
  EXPECT_EQ(k.nugget[3], 0.5);
  EXPECT_EQ(k.structures[0].partialSill[3], 2);
  EXPECT_EQ(k.structures[0].rangeMajor[3], 30);
  EXPECT_EQ(k.structures[0].rangeMinor[3], 10);
  EXPECT_EQ(k.structures[0].effectiveRangeMajor[3], 90);
  EXPECT_EQ(k.autoFit.bestModelType, 4);
  EXPECT_EQ(k.autoFit.rangeMinor, 10);
  // Only the anisotropic model was marked fitted, and its flag must not reach the isotropic one.
  EXPECT_FALSE(s.krgModelIsoZ.fitted);
}

}  // namespace
}  // namespace zq::test
