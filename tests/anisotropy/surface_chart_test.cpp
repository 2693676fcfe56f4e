// The surface chart's look from its records: the 2-d map and the 3-d surface with their
// ranges and proportions, the value labels, banded and line-only levels and their legend.
#include <gtest/gtest.h>

#include "anisotropy/surface_chart.h"
#include "core/number_format.h"
#include "core/program_defaults.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

class SurfaceChartTest : public ServicesTest {
 protected:
  void SetUp() override {
    auto axis = [](GraphAxis& a, double lo, double hi, const char* format) {
      a.axisMin = lo;
      a.axisMax = hi;
      a.majorTicks = 4;
      a.minorTicks = 2;
      a.numberFormat = format;
      a.titleText = "T";
    };
    axis(g.xAxis, -300, 300, "#0.00");
    axis(g.yAxis, -150, 150, "#0.00");
    axis(g.zAxis, 0, 100, "#0.0");
    g.zAxis.autoScale = true;
    c.bandCount = 15;
    for (int i = 1; i <= 16; ++i) c.zLevels[i] = (i - 1) * 100.0 / 15;
  }
  GraphDetails g;
  ContourDetails c = DefaultAnisoMapContourDetails();
  ChartStyle s;
  chart::Chart3D chart;
};

TEST_F(SurfaceChartTest, ProjectionSetsRangesProportionsAndMouseActions) {
  c.projection = 3;
  BuildSurfaceChart(chart, g, c, s);
  EXPECT_EQ(chart.viewMode, chart::kViewSurface);
  EXPECT_DOUBLE_EQ(chart.xAxis.min, -270);  // narrowed by 5 % of the span at each end
  EXPECT_DOUBLE_EQ(chart.xAxis.max, 270);
  EXPECT_DOUBLE_EQ(chart.zAxis.min, -5);  // an automatic Z range is widened
  EXPECT_DOUBLE_EQ(chart.zAxis.max, 105);
  EXPECT_DOUBLE_EQ(chart.xscale, 200);  // 600 by 300 at a height / width of 0.5
  EXPECT_DOUBLE_EQ(chart.yscale, 100);
  EXPECT_EQ(SurfaceMouseActions(c), (std::vector<std::string>{"Off", "Rotate", "Move", "Scale", "Zoom"}));
  // The four separation labels asked for, with two blank ticks after each but the last; the
  // outer ones lie outside the narrowed axis. Z keeps its four too.
  ASSERT_EQ(chart.xAxis.valueLabels.size(), 10u);
  EXPECT_DOUBLE_EQ(chart.xAxis.valueLabels[0].value, -300);
  EXPECT_EQ(chart.xAxis.valueLabels[1].text, " ");
  EXPECT_DOUBLE_EQ(chart.xAxis.valueLabels[3].value, -100);
  EXPECT_DOUBLE_EQ(chart.xAxis.valueLabels[9].value, 300);
  EXPECT_EQ(chart.zAxis.valueLabels.size(), 10u);
  EXPECT_EQ(chart.zAxis.valueLabels[0].text, "0.0");

  c.projection = 2;
  g.zAxis.autoScale = false;
  BuildSurfaceChart(chart, g, c, s);
  EXPECT_EQ(chart.viewMode, chart::kViewContour2D);
  EXPECT_DOUBLE_EQ(chart.xAxis.min, -300);
  EXPECT_DOUBLE_EQ(chart.zAxis.max, 100);
  EXPECT_FALSE(chart.isMeshed);
  EXPECT_EQ(SurfaceMouseActions(c), (std::vector<std::string>{"Off", "Move", "Scale", "Zoom"}));

  // A height / width of 0 leaves the proportions undivided; a surface of holes keeps a height.
  c.heightWidthRatio = 0;
  g.zAxis.axisMin = g.zAxis.axisMax = 0;
  BuildSurfaceChart(chart, g, c, s);
  EXPECT_DOUBLE_EQ(chart.xscale, 100);
  EXPECT_GT(chart.zAxis.max, chart.zAxis.min);
}

TEST_F(SurfaceChartTest, SeparationLabelsShowMagnitudes) {
  // The separations either side of the origin are distances: the X and Y labels show their
  // magnitudes, as many as the record asks for; the Z labels keep the sign.
  struct Case {
    int asked;
    std::vector<std::string> texts;
  };
  g.xAxis.axisMin = g.yAxis.axisMin = -185.25;
  g.xAxis.axisMax = g.yAxis.axisMax = 185.25;
  g.xAxis.minorTicks = g.yAxis.minorTicks = 0;
  g.zAxis.axisMin = -12.5;
  g.zAxis.axisMax = 12.5;
  g.zAxis.minorTicks = 0;
  g.zAxis.numberFormat = "#0.00";
  for (const Case& k : {Case{1, {}}, Case{2, {"185.25", "185.25"}}, Case{3, {"185.25", "0.00", "185.25"}},
                        Case{4, {"185.25", "61.75", "61.75", "185.25"}},
                        Case{5, {"185.25", "92.63", "0.00", "92.63", "185.25"}}}) {
    g.xAxis.majorTicks = g.yAxis.majorTicks = k.asked;
    BuildSurfaceChart(chart, g, c, s);
    for (const chart::Axis* a : {&chart.xAxis, &chart.yAxis}) {
      std::vector<std::string> texts;
      for (const auto& l : a->valueLabels) texts.push_back(l.text);
      EXPECT_EQ(texts, k.texts) << k.asked;
    }
  }
  g.zAxis.majorTicks = 3;
  BuildSurfaceChart(chart, g, c, s);
  std::vector<std::string> z;
  for (const auto& l : chart.zAxis.valueLabels) z.push_back(l.text);
  EXPECT_EQ(z, (std::vector<std::string>{"-12.50", "0.00", "12.50"}));
}

TEST_F(SurfaceChartTest, BandedAndLineOnlyLevelsWithTheirLegends) {
  c.surfaceColorBands = true;
  c.legendContinuous = false;
  BuildSurfaceChart(chart, g, c, s);
  ASSERT_EQ(chart.contour.levels.size(), 16u);
  ASSERT_EQ(chart.contour.styles.size(), 17u);
  EXPECT_EQ(chart.contour.styles[16].fillColor, c.bandColors[16]);
  EXPECT_EQ(chart.legend.type, chart::kLegendStepped);
  ASSERT_EQ(chart.legend.labels.size(), 17u);
  EXPECT_EQ(chart.legend.labels[1], "> 0.0");
  EXPECT_EQ(chart.legend.labels[16], "> 100.0");

  c.legendContinuous = true;
  BuildSurfaceChart(chart, g, c, s);
  EXPECT_EQ(chart.legend.type, chart::kLegendContinuous);
  EXPECT_EQ(chart.legend.labels[1], "0.0");

  // Only the floor banded: still the banded path.
  c.surfaceColorBands = false;
  c.floorColorBands = true;
  BuildSurfaceChart(chart, g, c, s);
  EXPECT_EQ(chart.contour.levels.size(), 16u);

  c.floorColorBands = false;
  BuildSurfaceChart(chart, g, c, s);
  ASSERT_EQ(chart.contour.levels.size(), 15u);
  EXPECT_EQ(chart.contour.styles.size(), 16u);
  EXPECT_EQ(chart.legend.type, chart::kLegendStepped);
  ASSERT_EQ(chart.legend.labels.size(), 15u);
  EXPECT_EQ(chart.legend.labels[0], "");
  EXPECT_EQ(chart.legend.labels[1], FormatNumber(c.zLevels[2], "#0.0"));

  // A band count past what the records hold is held to 15.
  c.bandCount = 40;
  BuildSurfaceChart(chart, g, c, s);
  EXPECT_EQ(chart.contour.levels.size(), 15u);
}

TEST_F(SurfaceChartTest, BlankTitlesAreHidden) {
  g.titleText = "  ";
  g.footnoteText = "note";
  BuildSurfaceChart(chart, g, c, s);
  EXPECT_FALSE(chart.header.shown);
  EXPECT_TRUE(chart.footer.shown);
  EXPECT_EQ(chart.footer.text, "note");
}

}  // namespace
}  // namespace zq
