// The transect of a one-dimensional kriging run: samples along a line kriged by the run
// driver, the grid and its posting file loaded as the map input, and the four series, the
// variate switches, gaps, axes, mode words and stops of TransectDrawKL.
#include <gtest/gtest.h>

#include "core/number_format.h"
#include "core/status.h"
#include "interpolation/run_driver.h"
#include "interpolation/run_fixture.h"
#include "maps/map_hooks.h"
#include "maps/map_input.h"
#include "maps/transect_draw.h"

namespace zq::test {
namespace {

class FakeTransect : public TransectView {
 public:
  void SetWindowCaption() override { ++captions; }
  void SetHelpContext(int id) override { help = id; }
  chart::Chart2D& Chart() override { return chart; }
  void SetBatched(bool b) override { batched = b; }
  bool IsShown() const override { return shown; }
  void ShowAndRaise() override {
    shown = true;
    ++raises;
  }
  void PressExit() override {
    State().cancelFlag = false;
    shown = false;
    ++exits;
  }
  chart::Chart2D chart;
  int help = 0, captions = 0, raises = 0, exits = 0;
  bool batched = false, shown = false;
};

class Transect : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    MapHooks() = MapWindowHooks{};
    RunHooks() = RunDriverHooks{};
    AnalysisState& s = State();
    // Thirty samples along a line: one-dimensional data kriged along X.
    s.data2D = false;
    s.dataY.assign(s.dataX.size(), 0.0);
    s.krgSettings.twoD = false;
    s.krgSettings.xInterval = 0.5;
    s.krgSettings.errorAsSD = true;
    ASSERT_TRUE(RunInterpolation("krig"));
    s.mapInputFile = Path("site.krg");
    s.mapFileType = kGridDetect;
    LoadMapInputFile(true);
    ASSERT_TRUE(s.mapLoaded());
    ASSERT_FALSE(s.mapGridInfo.twoD);
    s.mapContourDetails.showZ = s.mapContourDetails.showError = s.mapContourDetails.showPosting = true;
  }
  void TearDown() override {
    MapHooks() = MapWindowHooks{};
    RunTest::TearDown();
  }
  FakeTransect view;
};

TEST_F(Transect, SeriesFollowTheGridNodeByNodeAndPostTheSamples) {
  AnalysisState& s = State();
  const InterpolationSettings& h = s.mapGridInfo;
  ASSERT_EQ(h.nx, 21);  // 0 to 10 by 0.5
  ASSERT_EQ(s.mapGridError.size(), s.mapGridZ.size());
  TransectDrawKL(view, "INITIALIZE");
  EXPECT_TRUE(view.shown);
  EXPECT_FALSE(view.batched);
  EXPECT_FALSE(IsBusy());
  EXPECT_EQ(view.help, 126);
  EXPECT_TRUE(s.graphMap.initialized);
  EXPECT_TRUE(s.graphMapStyle.referenceLinePresent);
  const auto& ser = view.chart.series;
  ASSERT_EQ(ser.size(), 4u);
  EXPECT_EQ(view.chart.holeValue, h.missingValue);
  for (int k = 0; k < 3; ++k) ASSERT_EQ(ser[k].PointCount(), h.nx) << k;
  for (int i = 0; i < h.nx; ++i) {
    const double x = 0.5 * i, z = s.mapGridZ[i], e = s.mapGridError[i];
    ASSERT_NE(z, h.missingValue);
    EXPECT_DOUBLE_EQ(ser[0].x[i], x);
    EXPECT_DOUBLE_EQ(ser[0].y[i], z);
    EXPECT_DOUBLE_EQ(ser[1].x[i], x);
    EXPECT_DOUBLE_EQ(ser[1].y[i], z + e);
    EXPECT_DOUBLE_EQ(ser[2].x[i], x);
    EXPECT_DOUBLE_EQ(ser[2].y[i], z - e);
    EXPECT_GT(e, 0);
  }
  // The posted samples are the data: X and Z as the posting file holds them ("#0.00").
  ASSERT_EQ(ser[3].PointCount(), 30);
  for (int i = 0; i < 30; ++i) {
    EXPECT_NEAR(ser[3].x[i], s.dataX[i], 0.005);
    EXPECT_NEAR(ser[3].y[i], s.dataZTransformed[i], 0.005);
  }
  // Lines: Z solid, the band dotted, the samples as the class-1 symbol without a line.
  EXPECT_EQ(ser[0].line.pattern, chart::kLineSolid);
  EXPECT_EQ(ser[0].symbol.shape, chart::kSymbolNone);
  EXPECT_EQ(ser[1].line.pattern, chart::kLineDotted);
  EXPECT_EQ(ser[2].line, ser[1].line);
  EXPECT_EQ(ser[3].line.pattern, chart::kLineNone);
  EXPECT_EQ(ser[3].symbol.shape, s.graphMap.symbolShape[1]);
  EXPECT_EQ(ser[3].symbol.color, s.graphMap.symbolColor[1]);

  // Every shown point lies inside the drawn axes.
  for (const auto& one : ser)
    for (int i = 0; i < one.PointCount(); ++i) {
      EXPECT_GE(one.y[i], view.chart.yAxis.min);
      EXPECT_LE(one.y[i], view.chart.yAxis.max);
      EXPECT_GE(one.x[i], view.chart.xAxis.min);
      EXPECT_LE(one.x[i], view.chart.xAxis.max);
    }
  EXPECT_EQ(view.chart.yAxis.title, s.graphMap.zAxis.titleText);
}

TEST_F(Transect, TheVariateSwitchesTurnSeriesOff) {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  struct Case {
    bool z, error, posting;
    int help;
  } cases[] = {{true, false, false, 126}, {false, true, false, 127}, {false, false, true, 128}, {true, false, true, 126}};
  for (const Case& k : cases) {
    c.showZ = k.z, c.showError = k.error, c.showPosting = k.posting;
    TransectDrawKL(view, "initialize");
    const auto& ser = view.chart.series;
    ASSERT_EQ(ser.size(), 4u);
    EXPECT_EQ(view.help, k.help);
    EXPECT_EQ(ser[0].PointCount() > 0, k.z);
    EXPECT_EQ(ser[1].PointCount() > 0, k.error);
    EXPECT_EQ(ser[2].PointCount() > 0, k.error);
    EXPECT_EQ(ser[3].PointCount() > 0, k.posting);
    EXPECT_EQ(s.graphMapStyle.referenceLinePresent, k.error);
    if (!k.error) {
      EXPECT_EQ(ser[1].line.pattern, chart::kLineNone);
    }
    if (!k.posting) {
      EXPECT_EQ(ser[3].symbol.shape, chart::kSymbolNone);
    }
  }
  // No variate: nothing is drawn, the help topic stays, the window stays as it was.
  c.showZ = c.showError = c.showPosting = false;
  view.shown = false;
  TransectDrawKL(view, "INITIALIZE");
  EXPECT_FALSE(view.shown);
  EXPECT_EQ(view.help, 126);
  EXPECT_FALSE(IsBusy());
}

TEST_F(Transect, MissingNodesLeaveGapsInEverySeries) {
  AnalysisState& s = State();
  const double hole = s.mapGridInfo.missingValue;
  s.mapGridZ[3] = hole;
  s.mapGridError[7] = hole;
  TransectDrawKL(view, "INITIALIZE");
  const auto& ser = view.chart.series;
  EXPECT_EQ(ser[0].y[3], hole);
  EXPECT_EQ(ser[1].y[3], hole);
  EXPECT_EQ(ser[2].y[3], hole);
  EXPECT_NE(ser[0].y[7], hole);  // the estimate is there, only its band breaks
  EXPECT_EQ(ser[1].y[7], hole);
  EXPECT_EQ(ser[2].y[7], hole);
  EXPECT_TRUE(view.chart.IsHole(ser[1].y[7]));
  // An input without an error column (distance weighting): the band is all gaps.
  s.mapGridError.clear();
  TransectDrawKL(view, "INITIALIZE");
  for (double y : view.chart.series[1].y) EXPECT_EQ(y, hole);
}

TEST_F(Transect, ModeWordsRebuildOrOnlyRestyle) {
  AnalysisState& s = State();
  TransectDrawKL(view, "INITIALIZE");
  // A restyle keeps the data the chart holds.
  view.chart.series[0].y[0] = 1234;
  s.graphMap.titleText = "Along the line";
  s.graphMapStyle.modelLineColor = MakeRgb(255, 0, 0);
  TransectDrawKL(view, "NOINITIALIZE");
  EXPECT_EQ(view.chart.series[0].y[0], 1234);
  EXPECT_EQ(view.chart.header.text, "Along the line");
  EXPECT_TRUE(view.chart.header.shown);
  EXPECT_EQ(view.chart.series[0].line.color, MakeRgb(255, 0, 0));
  // Any word rebuilds a record that is not initialised, and "Initialize" in any case rebuilds.
  s.graphMap.initialized = false;
  TransectDrawKL(view, "whatever");
  EXPECT_EQ(view.chart.series[0].y[0], s.mapGridZ[0]);
  view.chart.series[0].y[0] = 1234;
  TransectDrawKL(view, "InItIaLiZe");
  EXPECT_EQ(view.chart.series[0].y[0], s.mapGridZ[0]);
  // An empty title or footnote is switched off; a shown footnote sits 10 from the left.
  s.graphMap.titleText.clear();
  s.graphMap.footnoteText = "Kriged";
  TransectDrawKL(view, "NOINITIALIZE");
  EXPECT_FALSE(view.chart.header.shown);
  EXPECT_TRUE(view.chart.footer.shown);
  EXPECT_EQ(view.chart.footer.left, 10);
  EXPECT_EQ(view.chart.footer.adjust, 1);
}

TEST_F(Transect, AxisRangesAndLabels) {
  // Automatic: a tenth of the range on each side, none below a minimum of exactly 0.
  TransectAxisRange r = TransectRange(true, 10, 20, 0, 0);
  EXPECT_DOUBLE_EQ(r.axisMin, 9);
  EXPECT_DOUBLE_EQ(r.axisMax, 21);
  r = TransectRange(true, 0, 30, 0, 0);
  EXPECT_DOUBLE_EQ(r.axisMin, 0);
  EXPECT_DOUBLE_EQ(r.axisMax, 33);
  r = TransectRange(false, 0, 30, 5, 25);
  EXPECT_DOUBLE_EQ(r.axisMin, 5);
  EXPECT_DOUBLE_EQ(r.axisMax, 25);

  // Z from 0 to 30 with 4 labels and 2 blank ticks after each: 0, 10, 20, 30 and blanks.
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  c.showError = c.showPosting = false;
  for (int i = 0; i < s.mapGridInfo.nx; ++i) s.mapGridZ[i] = 30.0 * i / (s.mapGridInfo.nx - 1);
  GraphAxis& z = s.graphMap.zAxis;
  z.autoScale = true;
  z.autoMin = 0, z.autoMax = 30;
  z.majorTicks = 4, z.minorTicks = 2;
  z.numberFormat = "#0";
  TransectDrawKL(view, "INITIALIZE");
  const chart::Axis& y = view.chart.yAxis;
  EXPECT_DOUBLE_EQ(y.min, 0);
  EXPECT_DOUBLE_EQ(y.max, 33);
  ASSERT_EQ(y.valueLabels.size(), 12u);
  const char* texts[12] = {"0", " ", " ", "10", " ", " ", "20", " ", " ", "30", " ", " "};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(y.valueLabels[i].text, texts[i]) << i;
  EXPECT_NEAR(y.valueLabels[11].value, 36.67, 0.01);
  // One label or none: no labels at all.
  z.majorTicks = 1;
  TransectDrawKL(view, "NOINITIALIZE");
  EXPECT_TRUE(view.chart.yAxis.valueLabels.empty());
}

TEST_F(Transect, AStopAbandonsTheDrawing) {
  AnalysisState& s = State();
  // A shown window is closed through its Exit, which clears the stop.
  view.shown = true;
  services.progress.cancelAfter = 3;
  s.cancelFlag = false;
  TransectDrawKL(view, "INITIALIZE");
  EXPECT_EQ(view.exits, 1);
  EXPECT_FALSE(view.shown);
  EXPECT_FALSE(s.cancelFlag);
  EXPECT_FALSE(IsBusy());
  EXPECT_FALSE(view.batched);
  // A first drawing (window not shown) stays hidden and leaves the stop set for the caller.
  services.progress.cancelChecks = 0;
  TransectDrawKL(view, "INITIALIZE");
  EXPECT_FALSE(view.shown);
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_EQ(view.exits, 1);
}

TEST_F(Transect, PostingWithoutAPostingFileIsAbandoned) {
  AnalysisState& s = State();
  std::filesystem::remove(Path("site.pos"));
  s.mapPostingCount = 0;
  s.mapPostingX.clear();
  s.mapPostingY.clear();
  view.shown = true;
  services.messages.Answer(MsgAnswer::No);  // no other posting file
  TransectDrawKL(view, "INITIALIZE");
  EXPECT_FALSE(view.shown);
  EXPECT_EQ(view.captions, 0);
  EXPECT_FALSE(IsBusy());
}

}  // namespace
}  // namespace zq::test
