// Hit testing, pixel mapping, equal-scale margins and the 3-D projection.
#include <gtest/gtest.h>

#include "chart/geometry.h"

namespace zq::chart {
namespace {

ChartLayout Layout100() {
  ChartLayout l;
  l.chart = {0, 0, 200, 160};
  l.plot = {40, 20, 100, 100};
  l.xLo = 0, l.xHi = 10, l.yLo = 0, l.yHi = 10;
  return l;
}

TEST(GeometryTest, PixelDataRoundTripLinearAndLog) {
  ChartLayout l = Layout100();
  EXPECT_DOUBLE_EQ(l.XToPixel(5), 90);
  EXPECT_DOUBLE_EQ(l.YToPixel(5), 70);
  EXPECT_DOUBLE_EQ(l.PixelToX(140), 10);
  EXPECT_DOUBLE_EQ(l.PixelToY(120), 0);
  l.xLog = true;
  l.xLo = 1, l.xHi = 100;
  EXPECT_DOUBLE_EQ(l.XToPixel(10), 90);
  EXPECT_NEAR(l.PixelToX(90), 10, 1e-12);
  EXPECT_EQ(l.RegionAt(90, 70), kRegionPlotArea);
  EXPECT_EQ(l.RegionAt(10, 70), kRegionChartArea);
  EXPECT_EQ(l.RegionAt(300, 70), kRegionNone);
}

TEST(GeometryTest, NearestPointWithinThreeButNotFourPixels) {
  Chart2D chart;
  chart.SetSeriesCount(2);
  chart.series[0].x = {5, 8, chart.holeValue};
  chart.series[0].y = {5, 8, 2};
  chart.series[1].x = {0, 10};
  chart.series[1].y = {0, 0};
  ChartLayout l = Layout100();
  struct Case { double px, py; int distance; bool onPoint; } cases[] = {
      {93, 70, 3, true}, {90, 67, 3, true}, {94, 70, 4, false}, {90, 74, 4, false}};
  for (auto c : cases) {
    auto n = FindNearestPoint(chart, l, c.px, c.py);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->series, 1);
    EXPECT_EQ(n->point, 1);
    EXPECT_EQ(n->DistanceInPixels(), c.distance);
    EXPECT_EQ(n->series == 1 && n->DistanceInPixels() <= 3, c.onPoint);
  }
  // Holes and hidden series are not found.
  auto n = FindNearestPoint(chart, l, l.XToPixel(0), l.YToPixel(2));
  EXPECT_EQ(n->series, 2);
  chart.series[1].shown = false;
  n = FindNearestPoint(chart, l, l.XToPixel(0), l.YToPixel(0));
  EXPECT_EQ(n->series, 1);
}

TEST(GeometryTest, EqualizedMarginsGiveEqualScales) {
  // X range twice the Y range: the plot becomes twice as wide as high.
  Margins m = EqualizeMargins(500, 400, {50, 40, 50, 60}, 200, 100);
  EXPECT_EQ(m, (Margins{83, 115, 117, 135}));  // 100 px freed: 33 to the left, 67 to the right
  EXPECT_EQ(500 - m.left - m.right, 300);
  EXPECT_EQ(400 - m.top - m.bottom, 150);
  // Taller than wide: 160 x 320; a legend's room in the right margin stays.
  m = EqualizeMargins(400, 500, {40, 40, 40, 40}, 50, 100);
  EXPECT_EQ(m.left, 93);
  EXPECT_EQ(400 - m.left - m.right, 160);
  EXPECT_EQ(500 - m.top - m.bottom, 320);
  m = EqualizeMargins(400, 500, {40, 40, 150, 40}, 50, 100);
  EXPECT_GE(m.right, 150);
  // A zero range leaves the automatic margins.
  EXPECT_EQ(EqualizeMargins(400, 500, {1, 2, 3, 4}, 0, 100), (Margins{1, 2, 3, 4}));
}

TEST(GeometryTest, TopViewMapsXRightYUpWithAspect) {
  Chart3D c;
  c.grid.Resize(3, 2, 0);
  c.grid.rowDelta = 50;   // X 0..100
  c.grid.columnDelta = 50;  // Y 0..50
  c.grid.At(2, 1) = 1;
  c.xscale = 200, c.yscale = 100;
  c.view.elevation = 90, c.view.rotation = 0, c.view.perspective = 1000;
  Projector3D p(c, {0, 0, 400, 400});
  auto a = p.Project(0, 0, 0), b = p.Project(100, 0, 0), d = p.Project(0, 50, 0);
  EXPECT_GT(b.x, a.x);
  EXPECT_LT(d.y, a.y);  // screen y grows downwards
  EXPECT_NEAR((b.x - a.x) / (a.y - d.y), 2.0, 0.01);
  // In a tilted view a higher point is drawn higher up.
  c.view.elevation = 30;
  Projector3D q(c, {0, 0, 400, 400});
  EXPECT_LT(q.Project(50, 25, 1).y, q.Project(50, 25, 0).y);
  ChartLayout l;
  l.plot = {0, 0, 400, 400};
  auto hit = PixelToData3D(c, l, q.Project(60, 20, SurfaceValue(c.grid, 60, 20)).x,
                           q.Project(60, 20, SurfaceValue(c.grid, 60, 20)).y);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->x, 60, 1.5);
  EXPECT_NEAR(hit->y, 20, 1.5);
}

}  // namespace
}  // namespace zq::chart

namespace zq::chart {
namespace {

TEST(Chart2DTest, HoleValueAndLogAxesLeaveValuesOut) {
  Chart2D c;
  c.SetSeriesCount(2);
  c.series[0].x = {1, 2, -999, 4};
  c.series[0].y = {5, -999, 100, 0.5};
  c.series[1].x = {0.5};
  c.series[1].y = {-3};
  double x0, x1, y0, y1;
  ASSERT_TRUE(c.DataBounds(x0, x1, y0, y1));
  EXPECT_EQ(x0, 0.5);
  EXPECT_EQ(x1, 4);
  EXPECT_EQ(y0, -3);
  EXPECT_EQ(y1, 5);  // the point whose x is a hole is left out, y 100 with it
  c.yAxis.logScale = true;
  ASSERT_TRUE(c.DataBounds(x0, x1, y0, y1));
  EXPECT_EQ(y0, 0.5);  // -3 cannot be shown on a log axis
  c.series[1].shown = false;
  c.holeValue = 5;
  ASSERT_TRUE(c.DataBounds(x0, x1, y0, y1));
  EXPECT_EQ(y1, 100);
  EXPECT_EQ(x0, -999);
}

}  // namespace
}  // namespace zq::chart
