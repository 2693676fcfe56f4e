// Defaults of the graph records, equal contour levels and the font-choice helpers.
#include <gtest/gtest.h>

#include "core/analysis_state.h"
#include "core/graph_records.h"
#include "maps/map_state.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using GraphRecordsTest = test::ServicesTest;

// The preferences are set before the call because InitGraphDetails copies from them: the
// background colour reaches both the plot exterior and the legend interior, fmtX goes to the X
// axis, and fmtZOriginal goes to the Y and Z axes alike. Three distinct colour components and two
// different formats make a mixed-up source show.
TEST_F(GraphRecordsTest, InitGraphDetailsFillsTheDefaults) {
  State().preferences.graphBackgroundColor = MakeRgb(1, 2, 3);
  State().preferences.fmtX = "#0.0";
  State().preferences.fmtZOriginal = "0.000";
  GraphDetails d;
  ChartStyle s;
  d.chartKind = kChartXY;
  InitGraphDetails(d, s, "frmAutocorgraph");
  EXPECT_TRUE(d.initialized);
  EXPECT_EQ(d.graphId, "frmAutocorgraph");
  EXPECT_EQ(d.seriesCount, 1);
  EXPECT_EQ(d.legacyHeightWidth, 1.0);
  EXPECT_EQ(d.plotExteriorColor, MakeRgb(1, 2, 3));
  EXPECT_EQ(d.legendInteriorColor, MakeRgb(1, 2, 3));
  EXPECT_EQ(d.titleFontName, "Arial");
  EXPECT_EQ(d.footnoteFontSize, 8);
  EXPECT_EQ(d.legendFontStyle, "Normal");
  // Symbol slots count from 1, so the leading 0 only pads the table to let shapes[i] line up with
  // symbolShape[i].
  const int shapes[] = {0, 11, 1, 1, 10, 1, 6, 1, 9, 1, 1};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(d.symbolShape[i], shapes[i]);
    EXPECT_EQ(d.symbolSize[i], 9);
  }
  EXPECT_EQ(d.xAxis.majorTicks, 4);
  EXPECT_EQ(d.yAxis.majorTicks, 5);
  EXPECT_EQ(d.zAxis.majorTicks, 5);
  EXPECT_EQ(d.xAxis.minorTicks, 2);
  EXPECT_TRUE(d.xAxis.autoScale);
  EXPECT_EQ(d.xAxis.autoMax, 1);
  EXPECT_EQ(d.yAxis.axisMax, 1);
  EXPECT_EQ(d.xAxis.numberFormat, "#0.0");
  EXPECT_EQ(d.yAxis.numberFormat, "0.000");
  EXPECT_EQ(d.zAxis.numberFormat, "0.000");
  EXPECT_EQ(d.xAxis.valueFontName, "Arial");
  // The style came along.
  EXPECT_TRUE(s.initialized);
  // One call fills both records; the caller passes the style in and needs no second initializer
  // for it.
  EXPECT_EQ(s.legendBorderType, 6);
  EXPECT_EQ(s.modelLinePattern, 2);
  EXPECT_EQ(s.referenceLinePattern, 4);
  EXPECT_TRUE(s.legendBorderPrinted);
  EXPECT_FALSE(s.graphBorderPrinted);
}

// InitGraphDetails overwrites selected fields and does not clear the record first, so whatever a
// reused record held in the other fields survives. Every value planted here differs from the usual
// default, which makes an added reset visible.
TEST_F(GraphRecordsTest, FieldsNotInTheDefaultsKeepTheirValues) {
  GraphDetails d;
  ChartStyle s;
  d.xAxis.valueColor = MakeRgb(255, 0, 0);
  d.yAxis.valueColor = MakeRgb(255, 0, 0);
  d.xAxis.titleColor = MakeRgb(255, 0, 0);
  d.zAxis.autoMax = 77;
  d.zAxis.userMax = 78;
  d.zAxis.axisMax = 79;
  d.barCount = 12;
  d.errorAxisTitle = "SD";
  d.xAxis.spareFontName = "Courier";
  InitGraphDetails(d, s, "frmFrequency");
  EXPECT_EQ(d.xAxis.valueColor, MakeRgb(255, 0, 0));
  EXPECT_EQ(d.yAxis.valueColor, MakeRgb(255, 0, 0));
  // The contrast case: the title colour is reset to 0 although the value colour of the same axis
  // is kept.
  EXPECT_EQ(d.xAxis.titleColor, 0);
  EXPECT_EQ(d.zAxis.autoMax, 77);
  EXPECT_EQ(d.zAxis.userMax, 78);
  EXPECT_EQ(d.zAxis.axisMax, 79);
  EXPECT_EQ(d.zAxis.autoMin, 0);
  EXPECT_EQ(d.barCount, 12);
  EXPECT_EQ(d.errorAxisTitle, "SD");
  EXPECT_EQ(d.xAxis.spareFontName, "Courier");
}

// The style depends on the id and the chart kind together. Among these cases the legend is off
// just for the cloud and polygon ids, whatever the kind, while frmCloud gains lines on all sides
// when its kind changes from XY to 3-D.
TEST_F(GraphRecordsTest, StyleDefaultsDependOnTheKindWords) {
  struct Case { const char* id; int kind; bool legend, allSides; } cases[] = {
      {"frmPosting2d", kChartXY, true, true},  {"frmCloud", kChartXY, false, false},
      {"frmCloud", kChart3D, false, true},     {"FRMANISOMAP", kChart3D, true, true},
      {"frmPolygon", kChartXY, false, true},   {"frmTransect", kChartXY, true, false},
      {"frmMapGraphKL", kChart3D, true, true}, {"frmComparison", kChartBar, true, false}};
  for (auto c : cases) {
    GraphDetails d;
    ChartStyle s;
    // The kind must be in the record before the call, since the style defaults are chosen from it.
    d.chartKind = c.kind;
    InitGraphDetails(d, s, c.id);
    EXPECT_EQ(s.legendPresent, c.legend) << c.id;
    EXPECT_EQ(s.axisLinesAllSides, c.allSides) << c.id;
  }
}

// Levels are band edges stored from index 1, so n bands fill indices 1 to n + 1. Four bands over 0
// to 10 give a step of 2.5; the error range 1 to 3 gets a step of 0.5, hence 1 + 2 x 0.5 = 2 at
// index 3.
TEST_F(GraphRecordsTest, EqualContourLevels) {
  ContourDetails c;
  c.bandCount = 4;
  c.dataZMin = 0, c.dataZMax = 10;
  c.dataErrorMin = 1, c.dataErrorMax = 3;
  c.zLevels[0] = -5;
  c.zLevels[6] = 99;
  SetEqualContourLevels(c);
  const double z[] = {0, 2.5, 5, 7.5, 10};
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(c.zLevels[i], z[i - 1]);
  EXPECT_DOUBLE_EQ(c.errorLevels[3], 2);
  EXPECT_DOUBLE_EQ(c.errorLevels[5], 3);
  EXPECT_EQ(c.zLevels[0], -5);  // the missing-value band is left alone
  EXPECT_EQ(c.zLevels[6], 99);  // so are levels above the top one
  // 15 bands reach index 16; more bands never write beyond it; none stores the maximum.
  c.bandCount = 15;
  SetEqualContourLevels(c);
  EXPECT_DOUBLE_EQ(c.zLevels[16], 10);
  c.bandCount = 20;
  SetEqualContourLevels(c);
  // Twenty bands make the step 0.5, and index 16 holds 15 x 0.5 = 7.5: the levels are cut off at
  // the last slot, not stretched to reach the maximum.
  EXPECT_DOUBLE_EQ(c.zLevels[16], 7.5);
  c.bandCount = 0;
  SetEqualContourLevels(c);
  // With no bands the top level's index, bandCount + 1, is 1.
  EXPECT_DOUBLE_EQ(c.zLevels[1], 10);
}

TEST(FontChoiceTest, PresetAndWriteBack) {
  FontChoice f = FontChoiceFromLabels("Times", "10.5", "Underlined Bold");
  EXPECT_TRUE(f.bold);
  EXPECT_TRUE(f.underline);
  EXPECT_FALSE(f.italic);
  // Halves go to the even whole size: 10.5 becomes 10, and 11.5 below becomes 12.
  EXPECT_EQ(f.size, 10);
  EXPECT_EQ(FontChoiceFromLabels("Times", "11.5", "").size, 12);
  f = FontChoice{};
  EXPECT_EQ(FontStyleText(f), "Regular");
  f.bold = f.italic = true;
  EXPECT_EQ(FontStyleText(f), "Bold Italic");
  f.italic = false, f.strikeout = true;
  EXPECT_EQ(FontStyleText(f), "Bold Strikethrough");
  EXPECT_EQ(FontSizeText(10), "10");
  EXPECT_EQ(FontSizeText(10.5), "10.5");
}

// Each variable takes five consecutive records, in the order -1, 0, 45, 90, 135, and variables
// count from 1. The index is therefore 5 x (variable - 1) plus the direction's place: variable 2
// at direction 0 gives 5 + 1 = 6, and variable 11 at 135 gives 50 + 4 = 54.
TEST(GraphIndexTest, VariogramRecordOrder) {
  EXPECT_EQ(VariogramGraphIndex(1, -1), 0);
  EXPECT_EQ(VariogramGraphIndex(1, 135), 4);
  EXPECT_EQ(VariogramGraphIndex(2, 0), 6);
  EXPECT_EQ(VariogramGraphIndex(11, 135), 54);
}

}  // namespace
}  // namespace zq
