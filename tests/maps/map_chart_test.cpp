// The map chart model: axes, margins and proportions, tick value labels, contour zones and
// their colours, the legend, the surface look and the posting labels.
#include <gtest/gtest.h>

#include "maps/map_chart.h"
#include "maps/map_fixture.h"

namespace zq::test {
namespace {

// Checks how the settings in AnalysisState turn into a Chart3D. Apart from the tick label test,
// which fills a bare axis, the tests start from the loaded 3 x 2 grid, change axis, contour or
// posting fields of the state, and hand a chart to the Apply functions or to BuildMapChart. A
// chart is often passed again after a setting has changed, so a call must also undo what the
// former one left in it. Data flows back as well: band colours and the initialized flag in the
// state change during these calls.
class Chart : public MapTest {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can rely on a loaded grid.
  void SetUp() override {
    MapTest::SetUp();
    ASSERT_TRUE(WriteGrid(kGridNative, Path("g.krg"), Nodes()));
    Load(Path("g.krg"));
    ASSERT_TRUE(State().mapLoaded());
  }
  static std::vector<std::string> LabelTexts(const chart::Axis& a) {
    std::vector<std::string> t;
    for (const auto& l : a.valueLabels) t.push_back(l.text);
    return t;
  }
};

TEST_F(Chart, MarginsAndProportionsOfTheSurfaceAndTheFlatMap) {
  AnalysisState& s = State();
  GraphDetails& g = s.graphMap;
  g.xAxis.axisMin = 0, g.xAxis.axisMax = 100;
  g.yAxis.axisMin = 0, g.yAxis.axisMax = 50;
  g.zAxis.axisMin = 0, g.zAxis.axisMax = 10;
  chart::Chart3D c;
  s.mapType() = kMap3D;
  ApplyMapAxes(c, kMapChartZ);
  // The surface gets 5 % of the extent on each side: 0 to 100 becomes -5 to 105, 0 to 50 becomes
  // -2.5 to 52.5. The longer extent is scaled to 200 and the other in proportion, 200 * 50 / 100 =
  // 100.
  EXPECT_DOUBLE_EQ(c.xAxis.min, -5);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 105);
  EXPECT_DOUBLE_EQ(c.yAxis.min, -2.5);
  EXPECT_DOUBLE_EQ(c.yAxis.max, 52.5);
  EXPECT_DOUBLE_EQ(c.zAxis.min, -0.5);  // automatic Z range: 5 % further
  EXPECT_DOUBLE_EQ(c.xscale, 200);
  EXPECT_DOUBLE_EQ(c.yscale, 100);
  // A fixed Z range gets no margin. The range is read from the state again, so the -0.5 of the
  // former call does not add up.
  g.zAxis.autoScale = false;
  ApplyMapAxes(c, kMapChartZ);
  EXPECT_DOUBLE_EQ(c.zAxis.min, 0);

  s.mapType() = kMap2D;
  // Z grid lines are wanted here, yet the flat map has no wall to draw them on and must leave them
  // off.
  s.mapContourDetails.gridLinesZ = true;
  ApplyMapAxes(c, kMapChartZ);
  EXPECT_DOUBLE_EQ(c.xAxis.min, 0);
  EXPECT_DOUBLE_EQ(c.yAxis.max, 50);
  EXPECT_DOUBLE_EQ(c.xscale, 200);
  EXPECT_DOUBLE_EQ(c.yscale, 100);
  EXPECT_FALSE(c.xAxis.gridOnXZ || c.yAxis.gridOnYZ || c.zAxis.gridOnXZ || c.zAxis.gridOnYZ);

  g.yAxis.axisMax = 100;  // equal extents
  ApplyMapAxes(c, kMapChartZ);
  EXPECT_DOUBLE_EQ(c.xscale, 200);
  EXPECT_DOUBLE_EQ(c.yscale, 200);
}

TEST_F(Chart, TickValueLabelsWithBlankMinorTicks) {
  chart::Axis a;
  // Four major ticks with two minor ones between give 3 * 3 + 1 = 10 labels, 90 / 9 = 10 apart.
  // Minor ticks carry a single space, not an empty text.
  AddMapTickLabels(a, 0, 90, 4, 2, "#0");
  EXPECT_EQ(LabelTexts(a), (std::vector<std::string>{"0", " ", " ", "30", " ", " ", "60", " ", " ", "90"}));
  EXPECT_DOUBLE_EQ(a.valueLabels[1].value, 10);
  EXPECT_DOUBLE_EQ(a.valueLabels[8].value, 80);
  chart::Axis one;
  // One major tick leaves no interval to divide, so no labels are added.
  AddMapTickLabels(one, 0, 90, 1, 2, "#0");
  EXPECT_TRUE(one.valueLabels.empty());
}

TEST_F(Chart, ColourBandsAndContourLinesOnly) {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  c.bandCount = 10;
  c.dataZMin = 0, c.dataZMax = 125;
  // Ten equal steps over 0 to 125 are 12.5 each, which makes 11 levels and 12 zones, counting
  // those below the first level and above the last.
  SetEqualContourLevels(c);
  c.bandColors[0] = 7;
  s.graphMap.zAxis.numberFormat = "#0.00";
  c.legendContinuous = false;
  chart::Chart3D k;
  ApplyMapContours(k, kMapChartZ);
  ApplyMapLegend(k, kMapChartZ);
  ASSERT_EQ(k.contour.levels.size(), 11u);
  ASSERT_EQ(k.contour.styles.size(), 12u);
  // The calls write to the details too: slot 0, set to 7 above, comes out equal to slot 1.
  EXPECT_EQ(c.bandColors[0], c.bandColors[1]);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(k.contour.styles[i].fillColor, c.bandColors[i]);
  ASSERT_EQ(k.legend.labels.size(), 12u);
  EXPECT_EQ(k.legend.labels[0], "");
  EXPECT_EQ(k.legend.labels[2], "> 12.50");
  EXPECT_EQ(k.legend.type, chart::kLegendStepped);
  c.legendContinuous = true;
  ApplyMapLegend(k, kMapChartZ);
  EXPECT_EQ(k.legend.labels[2], "12.50");

  c.surfaceColorBands = false;
  c.surfaceContour = true;
  ApplyMapContours(k, kMapChartZ);
  ApplyMapLegend(k, kMapChartZ);
  EXPECT_EQ(k.contour.levels.size(), 10u);
  EXPECT_EQ(k.contour.styles.size(), 11u);
  EXPECT_FALSE(k.contour.isZoned);
  EXPECT_EQ(k.contour.styles[3].line.color, c.bandColors[3]);
  ASSERT_EQ(k.legend.labels.size(), 10u);  // levels 2 to 10 and the empty first label
  EXPECT_EQ(k.legend.labels[1], "12.50");
  // legendContinuous is still true here; with contour lines alone the legend is stepped all the
  // same.
  EXPECT_EQ(k.legend.type, chart::kLegendStepped);

  c.surfaceColorBands = true;  // lines over bands are black
  ApplyMapContours(k, kMapChartZ);
  EXPECT_EQ(k.contour.styles[3].line.color, chart::kBlack);
}

TEST_F(Chart, FlatMapAndSurfaceLook) {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  c.surfaceWireframe = true;
  c.wireframeWeave = 7;
  c.floorColorBands = true;
  chart::Chart3D k;
  c.projection = kMap3D;
  ApplyMapSurface(k);
  EXPECT_EQ(k.viewMode, chart::kViewSurface);
  EXPECT_TRUE(k.isShaded && k.isMeshed && k.floor.isZoned);
  EXPECT_EQ(k.rowMeshFilter, 7);
  // The wireframe and floor flags stay set in the details, so the flat projection has to override
  // them and clear what the surface view set in the same chart.
  c.projection = kMap2D;
  ApplyMapSurface(k);
  EXPECT_EQ(k.viewMode, chart::kViewContour2D);
  EXPECT_FALSE(k.isShaded || k.isMeshed || k.isSolid || k.floor.isZoned);
}

TEST_F(Chart, PostingLabelsSitOnTheSurfaceAndAreBuiltOnce) {
  AnalysisState& s = State();
  s.mapContourDetails.showPosting = true;
  // The first point is the middle of the cell x 1 to 3, y 10 to 12; the second lies beyond the
  // grid's last node at (5, 12).
  s.mapPostingX = {2, 100};
  s.mapPostingY = {11, 100};
  s.mapPostingCount = 2;
  chart::Chart3D k;
  ASSERT_EQ(BuildMapChart(k, kMapChartZ), MapChartBuild::Done);
  ASSERT_EQ(k.labels.size(), 2u);
  EXPECT_EQ(k.labels[0].text, "x");
  EXPECT_DOUBLE_EQ(k.labels[0].z, chart::SurfaceValue(k.grid, 2, 11));
  EXPECT_DOUBLE_EQ(k.labels[1].z, s.graphMap.zAxis.axisMin);  // off the grid: on the floor
  EXPECT_TRUE(s.graphMap.initialized);
  EXPECT_TRUE(k.labels[0].shown);

  // A rebuild would put "x" back, so the changed text shows that the second call reuses the
  // labels. Switching posting off then hides them without removing them.
  k.labels[0].text = "kept";
  BuildMapChart(k, kMapChartZ);
  EXPECT_EQ(k.labels[0].text, "kept");
  s.mapContourDetails.showPosting = false;
  BuildMapChart(k, kMapChartZ);
  EXPECT_FALSE(k.labels[0].shown);
}

TEST_F(Chart, ThePostingPlaneIsFlatWhiteAndWithoutLegend) {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  c.showZ = false;
  c.showPosting = true;
  c.postingOnly = true;
  s.mapPostingX = {2};
  s.mapPostingY = {11};
  s.mapPostingCount = 1;
  s.graphMap.zAxis.userMin = 1;
  s.graphMap.zAxis.userMax = 9;
  chart::Chart3D k;
  ASSERT_EQ(BuildMapChart(k, kMapChartPosting), MapChartBuild::Done);
  // Two rows and two columns are enough for a plane: its four nodes are the corners of the
  // requested area, and the row step is the whole X extent.
  EXPECT_EQ(k.grid.rowCount, 2);
  EXPECT_DOUBLE_EQ(k.grid.rowOrigin, s.mapGridInfo.requestedXMin);
  EXPECT_DOUBLE_EQ(k.grid.rowDelta, s.mapGridInfo.requestedXMax - s.mapGridInfo.requestedXMin);
  EXPECT_EQ(k.grid.z, std::vector<double>(4, 1.0));
  for (const auto& z : k.contour.styles) EXPECT_EQ(z.fillColor, chart::kWhite);
  EXPECT_FALSE(k.legend.shown);
  // The plane lies at 1 and the label at 9, the two ends of the user range set above, so the label
  // stands clear of the plane.
  EXPECT_DOUBLE_EQ(k.labels[0].z, 9);
}

}  // namespace
}  // namespace zq::test
