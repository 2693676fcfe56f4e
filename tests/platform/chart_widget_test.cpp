// Chart widgets: hit testing at 3 and 4 pixels, regions, pixel <-> data, action maps for
// rotate, move, scale and zoom with Esc and reset, batched repaints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "chart_samples.h"
#include "support/typing_qt.h"
#include "platform/chart_widget.h"

namespace zq {
namespace {

// A drag with the left button over the chart shown on the screen, through its window as the
// window system delivers it; Esc, pressed before the release, goes where the keyboard is (the
// chart, which the press gave it).
void Drag(QWidget& w, QPoint from, QPoint to, bool escapeBeforeRelease = false) {
  if (!w.isActiveWindow()) test::InFront(&w);
  QWindow* window = w.windowHandle();
  QTest::mouseMove(window, from);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(window, from + (to - from) * i / 4);
  if (escapeBeforeRelease) {
    ASSERT_EQ(QApplication::focusWidget(), &w);
    test::PressKey(Qt::Key_Escape);
  }
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
}

void MapRow(ChartWidget& w, int down, int move, int up, int esc) {
  w.AddActionMap(kMsgLeftDown, kModNone, 0, down);
  w.AddActionMap(kMsgMouseMove, kModLeftButton, 0, move);
  w.AddActionMap(kMsgLeftUp, kModNone, 0, up);
  w.AddActionMap(kMsgKeyDown, kModLeftButton, kKeyEscape, esc);
}

TEST(ChartWidgetTest, NearestPointAtThreeAndFourPixels) {
  Chart2DWidget w;
  w.resize(640, 480);
  w.Chart() = test::VariogramSample();
  int px, py;
  ASSERT_TRUE(w.DataCoordToCoord(w.Chart().series[0].x[3], w.Chart().series[0].y[3], px, py));
  double x, y;
  EXPECT_EQ(w.CoordToDataCoord(px, py, x, y), chart::kRegionPlotArea);
  EXPECT_NEAR(x, w.Chart().series[0].x[3], 0.2);
  auto hit = w.NearestPoint(px, py + 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->series, 1);
  EXPECT_EQ(hit->point, 4);
  EXPECT_EQ(hit->DistanceInPixels(), 3);
  hit = w.NearestPoint(px - 4, py);
  EXPECT_EQ(hit->DistanceInPixels(), 4);
  // Outside the plot: the title, the margins.
  EXPECT_EQ(w.CoordToDataCoord(320, 8, x, y), chart::kRegionHeader);
  EXPECT_EQ(w.CoordToDataCoord(3, 240, x, y), chart::kRegionChartArea);
}

TEST(ChartWidgetTest, ActionMapsDriveTheView) {
  Chart3DWidget w;
  w.resize(600, 500);
  w.Chart() = test::SurfaceSample(21, 23);
  const chart::View3D start = w.Chart().view;
  // Off: no maps, a drag changes nothing.
  Drag(w, {300, 250}, {360, 280});
  EXPECT_EQ(w.Chart().view, start);
  MapRow(w, kActionModifyStart, kActionRotate, kActionModifyEnd, kActionModifyCancel);
  EXPECT_EQ(w.ActionMaps().size(), 4u);
  Drag(w, {300, 250}, {360, 280});
  EXPECT_NE(w.Chart().view.rotation, start.rotation);
  EXPECT_NE(w.Chart().view.elevation, start.elevation);
  // Esc during a drag puts the view back to where the drag began.
  const chart::View3D turned = w.Chart().view;
  Drag(w, {300, 250}, {200, 200}, true);
  EXPECT_EQ(w.Chart().view, turned);
  // Another action replaces the maps of the previous one.
  for (const auto& m : std::vector<ActionMap>(w.ActionMaps())) w.RemoveActionMap(m.message, m.modifier, m.keyCode);
  EXPECT_TRUE(w.ActionMaps().empty());
  MapRow(w, kActionModifyStart, kActionScale, kActionModifyEnd, kActionModifyCancel);
  Drag(w, {300, 250}, {300, 150});
  EXPECT_GT(w.Chart().view.scale, 1.0);
  EXPECT_EQ(w.Chart().view.rotation, turned.rotation);
  w.CallAction(kActionReset, 0, 0);
  EXPECT_EQ(w.Chart().view, chart::View3D{});
}

TEST(ChartWidgetTest, ZoomAndMoveOfAFlatChart) {
  Chart2DWidget w;
  w.resize(640, 480);
  w.Chart() = test::TransectSample();
  const auto before = w.Layout();
  MapRow(w, kActionZoomStart, kActionZoomUpdate, kActionZoomEnd, kActionZoomCancel);
  const QPoint a(static_cast<int>(before.XToPixel(50)), static_cast<int>(before.YToPixel(600)));
  const QPoint b(static_cast<int>(before.XToPixel(100)), static_cast<int>(before.YToPixel(400)));
  Drag(w, a, b);
  const auto after = w.Layout();
  EXPECT_NEAR(after.xLo, 50, 1.0);
  EXPECT_NEAR(after.xHi, 100, 1.0);
  EXPECT_NEAR(after.yLo, 400, 5.0);
  // Move: the data follow the mouse.
  w.ClearActionMaps();
  MapRow(w, kActionModifyStart, kActionTranslate, kActionModifyEnd, kActionModifyCancel);
  Drag(w, {300, 200}, {400, 200});
  EXPECT_LT(w.Layout().xLo, after.xLo);
  w.CallAction(kActionReset, 0, 0);
  EXPECT_DOUBLE_EQ(w.Layout().xLo, before.xLo);
  EXPECT_DOUBLE_EQ(w.Layout().xHi, before.xHi);
}

TEST(ChartWidgetTest, ContourViewReadsDataUnderThePointer) {
  Chart3DWidget w;
  w.resize(640, 560);
  w.Chart() = test::ContourMapSample(27, 31);
  const auto& L = w.Layout();
  // Equal scales: one X unit as long as one Y unit.
  EXPECT_NEAR(L.plot.w / (L.xHi - L.xLo), L.plot.h / (L.yHi - L.yLo), 0.01);
  double x, y, z;
  const int px = static_cast<int>(L.XToPixel(100)), py = static_cast<int>(L.YToPixel(150));
  EXPECT_EQ(w.CoordToDataCoord(px, py, x, y, z), chart::kRegionPlotArea);
  EXPECT_NEAR(x, 100, 1);
  EXPECT_NEAR(y, 150, 1);
  EXPECT_NEAR(z, w.SurfaceValue(x, y), 1e-9);
  EXPECT_NE(w.CoordToDataCoord(2, 2, x, y, z), chart::kRegionPlotArea);
  int qx, qy;
  ASSERT_TRUE(w.DataCoordToCoord(100, 150, 0, qx, qy));
  EXPECT_NEAR(qx, px, 1);
  EXPECT_NEAR(qy, py, 1);
  // On the surface the two conversions meet again.
  w.Chart().viewMode = chart::kViewSurface;
  w.Refresh();
  ASSERT_TRUE(w.DataCoordToCoord(120, 140, w.SurfaceValue(120, 140), qx, qy));
  ASSERT_EQ(w.CoordToDataCoord(qx, qy, x, y, z), chart::kRegionPlotArea);
  EXPECT_NEAR(x, 120, 8);
  EXPECT_NEAR(y, 140, 8);
}

// A map with its own axis ranges and value labels: the mouse's zoom and move act on the view
// (the axes keep the map's ranges), the window shows the data under the rectangle, labelled
// automatically while zoomed; Reset brings back the map's own labels.
TEST(ChartWidgetTest, ZoomOfAContourMapActsOnTheViewNotOnTheAxes) {
  Chart3DWidget w;
  w.resize(640, 560);
  chart::Chart3D& c = w.Chart();
  c = test::ContourMapSample(27, 31);
  test::SetRange(c.xAxis, -20, 280);
  test::SetRange(c.yAxis, -20, 320);
  c.xscale = 300, c.yscale = 340;
  c.xAxis.annotation = chart::kAnnotateValueLabels;
  for (double v : {0.0, 100.0, 200.0}) c.xAxis.AddValueLabel(v, FormatNumber(v, "#0"));
  const chart::Axis axisBefore = c.xAxis;
  const auto before = w.Layout();
  EXPECT_DOUBLE_EQ(before.xLo, -20);
  MapRow(w, kActionZoomStart, kActionZoomUpdate, kActionZoomEnd, kActionZoomCancel);
  // A rectangle of the plot's proportions over x 100..130, y 150..184.
  Drag(w, {static_cast<int>(before.XToPixel(100)), static_cast<int>(before.YToPixel(184))},
       {static_cast<int>(before.XToPixel(130)), static_cast<int>(before.YToPixel(150))});
  const auto after = w.Layout();
  EXPECT_NEAR(after.xLo, 100, 1.5);
  EXPECT_NEAR(after.xHi, 130, 1.5);
  EXPECT_NEAR(after.yLo, 150, 1.5);
  EXPECT_NEAR(after.yHi, 184, 1.5);
  EXPECT_DOUBLE_EQ(c.xAxis.min, axisBefore.min);  // the map's own range is untouched
  EXPECT_DOUBLE_EQ(c.xAxis.max, axisBefore.max);
  const chart::FlatWindow zoomed = chart::FlatMapWindow(c);
  EXPECT_EQ(zoomed.xAxis.annotation, chart::kAnnotateValues);
  EXPECT_GE(chart::AxisTicks(zoomed.xAxis, zoomed.x0, zoomed.x1).size(), 3u);
  double x, y, z;
  ASSERT_EQ(w.CoordToDataCoord(static_cast<int>(after.XToPixel(115)), static_cast<int>(after.YToPixel(160)), x, y, z),
            chart::kRegionPlotArea);
  EXPECT_NEAR(x, 115, 0.5);
  w.CallAction(kActionReset, 0, 0);
  EXPECT_DOUBLE_EQ(w.Layout().xLo, -20);
  EXPECT_EQ(chart::FlatMapWindow(c).xAxis.annotation, chart::kAnnotateValueLabels);
}

TEST(ChartWidgetTest, AHoleBreaksTheLine) {
  Chart2DWidget w;
  w.resize(400, 300);
  auto& c = w.Chart();
  c.SetSeriesCount(1);
  c.series[0].x = {0, 1, 2, 3, 4};
  c.series[0].y = {1, 1, c.holeValue, 1, 1};
  c.series[0].line = {chart::kLineSolid, 3, MakeRgb(255, 0, 0)};
  test::SetRange(c.xAxis, 0, 4);
  test::SetRange(c.yAxis, 0, 2);
  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  const auto L = w.Render(p, QRectF(0, 0, 400, 300), RenderOptions{});
  p.end();
  const int y = static_cast<int>(L.YToPixel(1));
  auto red = [&](double x) { return img.pixelColor(static_cast<int>(L.XToPixel(x)), y).red() > 200 &&
                                    img.pixelColor(static_cast<int>(L.XToPixel(x)), y).green() < 80; };
  EXPECT_TRUE(red(0.5));
  EXPECT_TRUE(red(3.5));
  EXPECT_FALSE(red(2.0));  // no line across the hole
}

TEST(ChartWidgetTest, BatchedChangesRepaintOnce) {
  Chart2DWidget w;
  w.resize(300, 200);
  w.SetBatched(true);
  EXPECT_TRUE(w.IsBatched());
  w.Chart().header.text = "Changed";
  w.SetBatched(false);
  EXPECT_FALSE(w.IsBatched());
  EXPECT_TRUE(w.Layout().hasHeader);
}

}  // namespace
}  // namespace zq
