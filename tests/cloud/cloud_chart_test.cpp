// The cloud charts from their records: titles and kind texts, the first draw's defaults
// and the kept formatting of later ones, axis ranges and labels, the Y title's switch to and
// from the cross variable, and the h-scattergram's square plot and 1:1 line.
#include <gtest/gtest.h>

#include "cloud/cloud_chart.h"
#include "semivariance/semivariance_fixture.h"

namespace zq {
namespace {

using test::ServicesTest;

// Four samples on a line 10 apart, Z calculated with classes of 10 (offset 0.5).
void FourOnALine() {
  test::SetPrimary({0, 10, 20, 30}, {0, 0, 0, 0}, {1, 3, 2, 6});
  State().wsZName = "Cu";
  State().semLagOffset = 0.5;
  LagSettings& lag = State().semLagSettingsZ;
  lag.activeLag = 30, lag.lagInterval = 10, lag.showModel = false;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  State().cloudVariable = 1;
  State().cloudDirection = -1;
}

TEST_F(ServicesTest, CloudTitlesAndKindTexts) {
  FourOnALine();
  AnalysisState& s = State();
  s.cloudLagClass = 3;
  EXPECT_EQ(CloudTitle(false), "Cu: Variance Cloud (Isotropic Lag Class 3)");
  EXPECT_EQ(CloudKindText(), "frmCloud Isotropic");
  s.cloudLagClass = 2, s.cloudDirection = 45, s.semLagSettingsZ.principalAxis = 22.5;
  EXPECT_EQ(CloudTitle(true), "Cu: h-Scattergram (67.5" + s.degreeMark + "; Lag Class 2)");
  EXPECT_EQ(CloudKindText(), "frmCloud 45" + s.degreeMark);
  s.cloudDirection = 135, s.semLagSettingsZ.principalAxis = 300;  // not folded
  EXPECT_NE(CloudTitle(false).find("(435" + s.degreeMark), std::string::npos);
  s.wsZName.clear();
  EXPECT_EQ(CloudNamePrefix(1), "");
  EXPECT_EQ(CloudNamePrefix(3), " x : ");
}

TEST_F(ServicesTest, CloudChartRangesAndLabels) {
  FourOnALine();
  AnalysisState& s = State();
  s.cloudLagClass = 1;  // [0, 5): no pairs
  chart::Chart2D c;
  int last = 0;
  std::string mode = "INITIALIZEDATAONLY";
  ASSERT_TRUE(DrawCloudChart(c, mode, false, last));
  EXPECT_EQ(mode, "INITIALIZE");  // the record had never been drawn
  EXPECT_EQ(s.cloudPairs.pairCount, 0);
  EXPECT_EQ(last, 1);

  s.cloudLagClass = 2;  // [5, 15): three pairs at 10, values 4, 1, 16
  mode = "INITIALIZEDATAONLY";
  ASSERT_TRUE(DrawCloudChart(c, mode, false, last));
  EXPECT_EQ(s.cloudPairs.pairCount, 3);
  ASSERT_EQ(c.series[0].PointCount(), 3);
  EXPECT_EQ(c.series[0].y[2], 16);
  // X: 5 to 15, padded 5 % at both ends; Y from 0 (no pad) to 16 + 5 %.
  EXPECT_DOUBLE_EQ(c.xAxis.min, 4.5);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 15.5);
  EXPECT_DOUBLE_EQ(c.yAxis.min, 0);
  EXPECT_DOUBLE_EQ(c.yAxis.max, 16.8);
  EXPECT_EQ(c.header.text, "Cu: Variance Cloud (Isotropic Lag Class 2)");
  EXPECT_EQ(c.xAxis.title, "Separation Distance (h)");
  // 4 X labels with 2 blank ticks after each, the last one too.
  ASSERT_EQ(c.xAxis.valueLabels.size(), 12u);
  EXPECT_EQ(c.xAxis.valueLabels[3].value, 5 + 10.0 / 3);
  EXPECT_EQ(c.xAxis.valueLabels[9].text, "15.00");
  EXPECT_EQ(c.xAxis.valueLabels[11].text, " ");

  // A user's formatting stays; a user's X range is replaced by the class bounds.
  GraphDetails& d = s.graphCloud;
  d.titleFontSize = 14, d.symbolShape[1] = 2, d.yAxis.majorTicks = 1;
  d.xAxis.autoScale = false, d.xAxis.userMin = 0, d.xAxis.userMax = 100;
  s.cloudLagClass = 3;  // [15, 25): pair at 20
  mode = "INITIALIZEDATAONLY";
  DrawCloudChart(c, mode, false, last);
  EXPECT_EQ(c.header.font.size, 14);
  EXPECT_EQ(c.series[0].symbol.shape, 2);
  EXPECT_TRUE(c.yAxis.valueLabels.empty());  // one label or fewer: no values
  EXPECT_DOUBLE_EQ(c.xAxis.min, 15);         // no pad without the automatic flag
  EXPECT_DOUBLE_EQ(c.xAxis.max, 25);

  // The Y title follows a switch to and from the cross variable only.
  d.yAxis.titleText = "Mine";
  RefreshCloudRecord(false, false, 2);
  EXPECT_EQ(d.yAxis.titleText, "Mine");
  s.cloudVariable = 3;
  RefreshCloudRecord(false, false, 1);
  EXPECT_EQ(d.yAxis.titleText, "Cross Variance");
  s.cloudVariable = 1;
  RefreshCloudRecord(false, false, 3);
  EXPECT_EQ(d.yAxis.titleText, "Variance");

  // Not calculated: nothing happens.
  s.semLagSettingsZ.calculated = false;
  mode = "INITIALIZE";
  EXPECT_FALSE(DrawCloudChart(c, mode, false, last));
}

TEST_F(ServicesTest, ScattergramIsSquareWithItsOneToOneLine) {
  FourOnALine();
  AnalysisState& s = State();
  s.cloudLagClass = 2;
  s.graphCloud.titleFontSize = 13;
  chart::Chart2D c;
  int last = 7;
  std::string mode = "INITIALIZEDATAONLY";
  ASSERT_TRUE(DrawCloudChart(c, mode, true, last));
  EXPECT_EQ(last, 7);  // only the variance cloud records its variable
  EXPECT_EQ(mode, "INITIALIZE");
  EXPECT_EQ(s.graphCloud.titleFontSize, 13);  // the other chart's record is untouched
  ASSERT_EQ(c.series.size(), 2u);
  // Pairs (1,3), (3,2), (2,6) at 10: x + y rule, the smaller x is the head.
  EXPECT_EQ(c.series[0].y, (std::vector<double>{1, 3, 2}));
  EXPECT_EQ(c.series[0].x, (std::vector<double>{3, 2, 6}));
  EXPECT_EQ(c.xAxis.title, "Tail Value");
  EXPECT_EQ(c.yAxis.title, "Head Value");
  // End values from 0 (the range starts from 0) to 6: X 0 to 6.3, Y the same, the line
  // from corner to corner.
  EXPECT_DOUBLE_EQ(c.xAxis.min, 0);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 6.3);
  EXPECT_DOUBLE_EQ(c.yAxis.min, c.xAxis.min);
  EXPECT_DOUBLE_EQ(c.yAxis.max, c.xAxis.max);
  EXPECT_EQ(c.series[1].x, (std::vector<double>{0, 6.3}));
  EXPECT_EQ(c.series[1].y, (std::vector<double>{0, 6.3}));
  EXPECT_EQ(c.series[1].symbol.shape, chart::kSymbolNone);
  EXPECT_EQ(c.series[1].line.pattern, s.graphScattergramStyle.modelLinePattern);
}

}  // namespace
}  // namespace zq
