// Writes a gallery of sample charts as PNG files under the build folder
// (artefacts/platform/chart_*.png), for a person to look at, and checks they are not blank.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/chart_renderer.h"
#include "chart_samples.h"
#include "support/returns_within.h"
#include "support/screenshot_qt.h"

namespace zq {
namespace {

template <typename Chart, typename Render>
QImage Draw(const Chart& c, Render render, int w = 720, int h = 540) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  render(p, c, QRectF(0, 0, w, h), RenderOptions{});
  p.end();
  return img;
}

int DistinctColours(const QImage& img) {
  QSet<QRgb> seen;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) seen.insert(img.pixel(x, y));
  return seen.size();
}

// Continuous colours, a colour-bar legend, no contour lines.
chart::Chart3D SmoothMap() {
  auto c = test::ContourMapSample(81, 91);
  c.contour.zoneMethod = 0;
  c.contour.isContoured = false;
  c.legend.type = chart::kLegendContinuous;
  c.legend.labels.clear();
  c.zAxis.numberFormat = "#0";
  c.labels.clear();
  c.xAxis.gridOnXY = c.yAxis.gridOnXY = true;
  c.border = {chart::kBorderEtchedIn, 1};
  return c;
}

// Stepped zones with contour lines on a surface standing on a pedestal, wireframe off.
chart::Chart3D PedestalSurface() {
  auto c = test::SurfaceSample(31, 35);
  test::SetBands(c, 300, 800, 5, true);
  c.contour.zoneMethod = 1;
  c.isSolid = true;
  c.isMeshed = false;
  c.floor.isContoured = false;
  c.view.rotation = -40;
  c.view.elevation = 25;
  c.legend.type = chart::kLegendStepped;
  c.zAxis.numberFormat = "#0";
  return c;
}

TEST(ChartGalleryTest, WritesSampleCharts) {
  struct Item {
    const char* name;
    QImage image;
  };
  const Item items[] = {
      {"scatter_model", Draw(test::VariogramSample(), RenderChart2D)},
      {"histogram", Draw(test::HistogramSample(), RenderChart2D)},
      {"loglog", Draw(test::LogLogSample(), RenderChart2D)},
      {"contour_map", Draw(test::ContourMapSample(), RenderChart3D, 720, 620)},
      {"surface_3d", Draw(test::SurfaceSample(), RenderChart3D, 760, 600)},
      {"transect", Draw(test::TransectSample(), RenderChart2D, 760, 480)},
      {"contour_smooth", Draw(SmoothMap(), RenderChart3D, 720, 620)},
      {"surface_pedestal", Draw(PedestalSurface(), RenderChart3D, 760, 600)},
      {"surface_200x200", Draw(test::SurfaceSample(200, 200), RenderChart3D, 760, 600)},
      {"small_variogram", Draw(test::VariogramSample(), RenderChart2D, 280, 200)},
      {"small_surface", Draw(test::SurfaceSample(), RenderChart3D, 300, 220)},
  };
  for (const auto& it : items) {
    ASSERT_FALSE(test::SaveArtefactImage(it.image, QString("chart_") + it.name).isEmpty());
    EXPECT_GT(DistinctColours(it.image), 8) << it.name;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Charts before any data arrive, or with nothing but holes, still draw their frame.
TEST(ChartGalleryTest, EmptyAndHoleOnlyChartsDraw) {
  chart::Chart3D empty3;
  chart::Chart3D holes = test::ContourMapSample(5, 5);
  for (double& v : holes.grid.z) v = holes.grid.holeValue;
  chart::Chart3D flat = test::SurfaceSample(4, 4);
  for (double& v : flat.grid.z) v = 7;
  chart::Chart2D empty2;
  chart::Chart2D log2 = test::LogLogSample();
  for (double& y : log2.series[0].y) y = -1;  // nothing positive to show
  for (int mode : {chart::kViewSurface, chart::kViewContour2D}) {
    for (chart::Chart3D* c : {&empty3, &holes, &flat}) {
      c->viewMode = mode;
      EXPECT_GT(DistinctColours(Draw(*c, RenderChart3D, 300, 200)), 1);
    }
  }
  EXPECT_GT(DistinctColours(Draw(empty2, RenderChart2D, 300, 200)), 1);
  EXPECT_GT(DistinctColours(Draw(log2, RenderChart2D, 300, 200)), 1);
}

// A surface whose values differ in the last place (a nearly constant estimate), its axes
// numbered automatically: the surface and its cube draw, within a bound, in 3-D and flat.
TEST(ChartGalleryTest, ASurfaceOfValuesThatDifferInTheLastPlaceDraws) {
  for (const double base : {100.0, 500000.0, -500000.0, 1e15}) {
    const double next = std::nextafter(std::nextafter(base, 1e300), 1e300);
    chart::Chart3D c = test::SurfaceSample(6, 5);
    for (std::size_t i = 0; i < c.grid.z.size(); ++i) c.grid.z[i] = i % 2 ? next : base;
    test::SetBands(c, base, next, 4, false);
    for (int mode : {chart::kViewSurface, chart::kViewContour2D}) {
      SCOPED_TRACE(std::to_string(base) + (mode == chart::kViewSurface ? " 3-D" : " flat"));
      c.viewMode = mode;
      QImage img;
      test::ExpectReturnsWithin(std::chrono::seconds(20), "the drawing of a surface at " + std::to_string(base),
                                [&] { img = Draw(c, RenderChart3D, 480, 360); });
      EXPECT_GT(DistinctColours(img), 10) << "nothing drawn";
    }
  }
}

// A bar centred on the axis minimum shows only its half inside the plot: nothing of the bar
// colour left of the Y axis.
TEST(ChartGalleryTest, BarsStopAtThePlotSides) {
  chart::Chart2D c = test::HistogramSample();
  c.series[0].x[0] = 0;  // the first class centred on the minimum, as the histograms have it
  c.xAxis.min = 0, c.xAxis.max = 1300;
  c.xAxis.minIsDefault = c.xAxis.maxIsDefault = false;
  c.barOutline.pattern = chart::kLineNone;
  QImage img(720, 540, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  chart::ChartLayout L;
  {
    QPainter p(&img);
    L = RenderChart2D(p, c, QRectF(0, 0, 720, 540), RenderOptions{});
  }
  const QColor bar = ToQColor(c.barColor);
  int inside = 0, outside = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == bar) ++(x >= L.plot.x - 1 && x <= L.plot.Right() + 1 ? inside : outside);
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace zq
