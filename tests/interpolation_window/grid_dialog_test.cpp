// The uniform grid dialog's rules: Optimize, the ties between range, interval and count, the
// largest grid, Cancel, and the counts it shows against the nodes an engine lays out.
#include <gtest/gtest.h>

#include "core/analysis_state.h"
#include "interpolation/grid_layout.h"
#include "interpolation/idw.h"
#include "interpolation/output_records.h"
#include "interpolation_window/grid_dialog.h"
#include "support/scripted_services.h"

namespace zq::krigwin {
namespace {

using test::ServicesTest;

class GridDialogTest : public ServicesTest {
 protected:
  // Data over [x0, x1] x [y0, y1]; the requested range is the data range.
  void Data(double x0, double x1, double y0, double y1, bool twoD = true) {
    AnalysisState& s = State();
    s.dataBuilt = true;
    s.data2D = twoD;
    s.dataBounds = {x0, x1, y0, y1};
    InterpolationSettings& k = s.krgSettings;
    k.twoD = twoD;
    k.requestedXMin = x0;
    k.requestedXMax = x1;
    k.requestedYMin = y0;
    k.requestedYMax = y1;
    k.xInterval = k.yInterval = 0;
    k.nx = k.ny = 0;
  }
  const InterpolationSettings& K() const { return State().krgSettings; }
  UniformGridModel dialog;
};

TEST_F(GridDialogTest, OptimizeSplits188NodesInProportionToTheDataRanges) {
  struct Case {
    double xr, yr;
    bool twoD;
    int nx, ny;
  } cases[] = {{300, 100, true, 141, 47}, {0.3, 0.1, true, 141, 47}, {100, 100, true, 94, 94}, {0, 50, true, 2, 186},
               {0, 0, true, 101, 87}, {100, 0, false, 101, 0}};
  for (const Case& c : cases) {
    const NodeCounts n = OptimizedNodeCounts(c.xr, c.yr, c.twoD);
    EXPECT_EQ(n.nx, c.nx) << c.xr << " x " << c.yr;
    EXPECT_EQ(n.ny, c.ny) << c.xr << " x " << c.yr;
  }
}

TEST_F(GridDialogTest, LoadWithoutAGridOptimizesAndShowsTheCountsARunLaysOut) {
  Data(0, 300, 0, 100);
  dialog.Load();
  EXPECT_EQ(K().nx, 141);
  EXPECT_EQ(K().ny, 47);
  EXPECT_DOUBLE_EQ(K().xInterval, 2.1429);  // 300 / 140 to the decimals of "#0.00" plus two
  EXPECT_EQ(dialog.texts().xInterval, "2.1429");
  EXPECT_EQ(dialog.texts().xCount, "141");
  EXPECT_EQ(dialog.texts().yCount, "47");

  Data(0, 100, 0, 100);
  dialog.Load();
  EXPECT_EQ(K().nx, 94);
  EXPECT_EQ(K().ny, 94);

  // One-dimensional data: 101 nodes, the Y row hidden and untouched.
  Data(0, 100, 0, 0, false);
  dialog.Load();
  EXPECT_EQ(K().nx, 101);
  EXPECT_DOUBLE_EQ(K().xInterval, 1);
  EXPECT_EQ(K().ny, 0);
  EXPECT_FALSE(dialog.texts().yRowVisible);

  // No extent in X: the split gives 2 columns, but a zero range holds one node, and the
  // dialog shows what a run lays out.
  Data(5, 5, 0, 50);
  dialog.Load();
  EXPECT_EQ(K().nx, 1);
  EXPECT_EQ(K().ny, 186);
  EXPECT_EQ(dialog.texts().xInterval, "0.00E+00");
}

TEST_F(GridDialogTest, ATinyIntervalKeepsThreeSignificantDigits) {
  Data(0, 0.0043, 0, 0.0043);
  State().krgSettings.twoD = false;
  State().data2D = false;
  dialog.Load();  // 101 nodes over 0.0043: 0.000043
  EXPECT_DOUBLE_EQ(K().xInterval, 4.3e-05);
  EXPECT_EQ(dialog.texts().xInterval, "4.30E-05");
  // A format that shows the range's ends lays the 101 nodes out.
  State().preferences.fmtX = "0.0000";
  State().krgSettings.xInterval = 0;
  dialog.Load();
  EXPECT_DOUBLE_EQ(K().xInterval, 0.000043);
  EXPECT_EQ(K().nx, 101);
}

TEST_F(GridDialogTest, EntriesMoveRangeIntervalAndCountTogether) {
  Data(0, 100, 0, 100);
  InterpolationSettings& k = State().krgSettings;
  k.xInterval = 10;
  k.nx = 11;
  k.yInterval = 10;
  k.ny = 11;
  dialog.Load();

  // An interval of 7 over 100: 15 nodes; the interval stays 7.
  EXPECT_EQ(dialog.EnterInterval(GridAxisId::X, "7"), GridEntry::Changed);
  EXPECT_EQ(K().nx, 15);
  EXPECT_EQ(K().xInterval, 7);
  // An interval of 6: 100 / 6 = 16.7 intervals, a run lays out 17 of them, 18 nodes.
  EXPECT_EQ(dialog.EnterInterval(GridAxisId::X, "6"), GridEntry::Changed);
  EXPECT_EQ(K().nx, 18);
  // An interval above the range becomes the range: 2 nodes.
  EXPECT_EQ(dialog.EnterInterval(GridAxisId::X, "500"), GridEntry::Changed);
  EXPECT_EQ(K().xInterval, 100);
  EXPECT_EQ(K().nx, 2);
  // Not above 0, or no number: refused, nothing changes.
  EXPECT_EQ(dialog.EnterInterval(GridAxisId::X, "0"), GridEntry::Refused);
  EXPECT_EQ(dialog.EnterInterval(GridAxisId::X, "-3"), GridEntry::Refused);
  EXPECT_EQ(dialog.EnterInterval(GridAxisId::X, "x"), GridEntry::Refused);
  EXPECT_EQ(K().xInterval, 100);
  // An interval that rounds to 0 at four decimals ("#0.00" and two more) is no interval.
  EXPECT_EQ(dialog.EnterInterval(GridAxisId::Y, "0.00004"), GridEntry::Refused);
  EXPECT_EQ(K().yInterval, 10);
  EXPECT_EQ(K().ny, 11);

  // A count refits the interval: 21 nodes over 100 give 5.
  EXPECT_EQ(dialog.EnterCount(GridAxisId::Y, "21"), GridEntry::Changed);
  EXPECT_EQ(K().yInterval, 5);
  EXPECT_EQ(K().ny, 21);
  EXPECT_EQ(dialog.EnterCount(GridAxisId::Y, "21"), GridEntry::Unchanged);
  // One node over a range: the interval is the whole range, and a run lays out its two ends.
  EXPECT_EQ(dialog.EnterCount(GridAxisId::Y, "1"), GridEntry::Changed);
  EXPECT_EQ(K().yInterval, 100);
  EXPECT_EQ(K().ny, 2);

  // A maximum typed equal to the stored one changes nothing.
  EXPECT_EQ(dialog.EnterMax(GridAxisId::X, "100"), GridEntry::Unchanged);
  // A minimum above the maximum becomes the maximum: interval 0, one node.
  EXPECT_EQ(dialog.EnterMin(GridAxisId::X, "150"), GridEntry::Changed);
  EXPECT_EQ(K().requestedXMin, 100);
  EXPECT_EQ(K().xInterval, 0);
  EXPECT_EQ(K().nx, 1);
  EXPECT_EQ(dialog.texts().xInterval, "0.00E+00");
  // A new maximum while the interval is 0: 1 % of the range, 101 nodes.
  EXPECT_EQ(dialog.EnterMin(GridAxisId::X, "0"), GridEntry::Changed);
  EXPECT_EQ(K().xInterval, 1);
  EXPECT_EQ(K().nx, 101);
  EXPECT_EQ(dialog.texts().xMax, "100.00");
}

TEST_F(GridDialogTest, AGridBeyondTheLargestIsRefusedWithTheEnginesMessage) {
  Data(0, 100000, 0, 100000);
  dialog.Load();
  const double before = K().xInterval;
  EXPECT_EQ(dialog.EnterCount(GridAxisId::X, "1000000"), GridEntry::Refused);
  EXPECT_TRUE(services.messages.Saw("nodes is too large", titles::CalculationAlert));
  EXPECT_EQ(K().xInterval, before);
  EXPECT_EQ(dialog.EnterInterval(GridAxisId::X, "0.001"), GridEntry::Refused);
  EXPECT_EQ(K().xInterval, before);
  // Within the limit it is accepted.
  EXPECT_EQ(dialog.EnterCount(GridAxisId::X, "5000"), GridEntry::Changed);
  EXPECT_EQ(K().nx, 5000);
}

TEST_F(GridDialogTest, CancelPutsBackTheGridOfTheOpeningResetTakesTheDataRange) {
  Data(0, 100, 0, 50);
  State().krgSettings.xInterval = State().krgSettings.yInterval = 5;
  State().krgSettings.nx = 21;
  State().krgSettings.ny = 11;
  const InterpolationSettings before = K();
  dialog.Load();
  dialog.EnterMin(GridAxisId::X, "20");
  dialog.EnterCount(GridAxisId::Y, "7");
  dialog.Reset();
  EXPECT_EQ(K().requestedXMin, 0);
  dialog.EnterMax(GridAxisId::Y, "80");
  dialog.Cancel();
  EXPECT_EQ(K().requestedXMin, before.requestedXMin);
  EXPECT_EQ(K().requestedXMax, before.requestedXMax);
  EXPECT_EQ(K().requestedYMin, before.requestedYMin);
  EXPECT_EQ(K().requestedYMax, before.requestedYMax);
  EXPECT_EQ(K().xInterval, before.xInterval);
  EXPECT_EQ(K().yInterval, before.yInterval);
  EXPECT_EQ(K().nx, before.nx);
  EXPECT_EQ(K().ny, before.ny);
}

// The count the dialog shows is the count of nodes an engine estimates.
TEST_F(GridDialogTest, CountsShownEqualTheNodesAnEngineLaysOut) {
  AnalysisState& s = State();
  s.dataX = {0, 3, 7, 11};
  s.dataY = {0, 5, 2, 9};
  s.dataZTransformed = {1, 2, 3, 4};
  s.statsZTransformed.count = 4;
  InterpolationSettings& k = s.krgSettings;
  k.maxNeighbors = 4;
  k.minNeighbors = 1;
  k.searchRadius = 1e9;
  k.runMode = kModeGrid;
  struct Case {
    double min, max;
    const char* interval;
  } cases[] = {{0, 15000, "10000"}, {0, 100, "7"}, {0, 100, "6"}, {0, 1, "0.0013"},
               {-2.5, 7.25, "0.3"}, {0, 10, "3.3333"}, {100, 100.5, "0.125"}};
  for (const Case& c : cases) {
    Data(c.min, c.max, 0, 1);
    k.xInterval = 1;
    k.yInterval = 1;
    k.nx = k.ny = 1;
    dialog.Load();
    ASSERT_NE(dialog.EnterInterval(GridAxisId::X, c.interval), GridEntry::Refused) << c.interval;
    const int shown = std::stoi(dialog.texts().xCount) * std::stoi(dialog.texts().yCount);
    NodeResults nodes;
    ASSERT_TRUE(IDWCalc({}, &nodes)) << c.interval;
    EXPECT_EQ(static_cast<int>(nodes.zest.size()), shown) << c.min << ".." << c.max << " by " << c.interval;
  }
}

}  // namespace
}  // namespace zq::krigwin
