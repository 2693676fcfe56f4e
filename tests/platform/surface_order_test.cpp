// A steep surface drawn far to near shows at every pixel the zone of the surface point
// nearest the eye there (found independently by a search over all triangles), from every
// side and from below.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>

#include "chart/cell_triangles.h"
#include "chart/geometry.h"
#include "platform/chart_renderer.h"

namespace zq {
namespace {

chart::Chart3D SteepSurface() {
  chart::Chart3D c;
  c.viewMode = chart::kViewSurface;
  c.grid.Resize(14, 14);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0, 1);
  for (double& v : c.grid.z) v = u(rng);  // every cell a cliff
  c.contour.levels = {0.2, 0.4, 0.6, 0.8};
  const Rgb colours[5] = {MakeRgb(230, 25, 75), MakeRgb(60, 180, 75), MakeRgb(0, 130, 200), MakeRgb(245, 130, 48),
                          MakeRgb(145, 30, 180)};
  for (Rgb col : colours) c.contour.styles.push_back({col, {}});
  c.contour.isZoned = true;
  c.contour.zoneMethod = 1;
  c.isShaded = false;
  c.isMeshed = false;
  c.zscale = 150;
  c.xAxis.shown = c.yAxis.shown = c.zAxis.shown = false;
  c.header.shown = c.footer.shown = false;
  return c;
}

// Inner pixels of the surface (away from zone edges) and how many of them show another zone
// than that of the front-most surface point.
struct Count {
  int checked = 0, wrong = 0;
};
Count WrongPixels(const chart::Chart3D& c) {
  QImage img(360, 360, QImage::Format_RGB32);
  img.fill(Qt::white);
  chart::ChartLayout layout;
  {
    QPainter p(&img);
    layout = RenderChart3D(p, c, QRectF(0, 0, 360, 360));
  }
  const int w = img.width(), h = img.height();
  // The reference: every triangle of the surface projected and rasterised with a depth
  // buffer, nearest point kept.
  std::vector<int> expected(static_cast<size_t>(w) * h, -1);
  std::vector<double> depth(expected.size(), 1e300);
  const chart::Projector3D pr(c, layout.plot);
  const chart::ElevationGrid& g = c.grid;
  chart::TriVertex tri[4][3];
  for (int cc = 0; cc + 1 < g.columnCount; ++cc)
    for (int r = 0; r + 1 < g.rowCount; ++r) {
      const int nt = chart::CellTriangles(g, r, cc, tri);
      for (int t = 0; t < nt; ++t) {
        chart::Projector3D::Screen s3[3];
        for (int k = 0; k < 3; ++k) s3[k] = pr.Project(tri[t][k].x, tri[t][k].y, tri[t][k].v);
        const double d = (s3[1].x - s3[0].x) * (s3[2].y - s3[0].y) - (s3[2].x - s3[0].x) * (s3[1].y - s3[0].y);
        if (d == 0) continue;
        const int x0 = std::max(0, static_cast<int>(std::min({s3[0].x, s3[1].x, s3[2].x})));
        const int x1 = std::min(w - 1, static_cast<int>(std::max({s3[0].x, s3[1].x, s3[2].x})) + 1);
        const int y0 = std::max(0, static_cast<int>(std::min({s3[0].y, s3[1].y, s3[2].y})));
        const int y1 = std::min(h - 1, static_cast<int>(std::max({s3[0].y, s3[1].y, s3[2].y})) + 1);
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double a = ((px - s3[0].x) * (s3[2].y - s3[0].y) - (s3[2].x - s3[0].x) * (py - s3[0].y)) / d;
            const double b = ((s3[1].x - s3[0].x) * (py - s3[0].y) - (px - s3[0].x) * (s3[1].y - s3[0].y)) / d;
            if (a < 0 || b < 0 || a + b > 1) continue;
            const double z = s3[0].depth + a * (s3[1].depth - s3[0].depth) + b * (s3[2].depth - s3[0].depth);
            const size_t at = static_cast<size_t>(y) * w + x;
            if (z >= depth[at]) continue;
            depth[at] = z;
            const double v = tri[t][0].v + a * (tri[t][1].v - tri[t][0].v) + b * (tri[t][2].v - tri[t][0].v);
            expected[at] = c.contour.ZoneOf(v);
          }
      }
    }
  int checked = 0, wrong = 0;
  for (int y = 2; y < h - 2; ++y)
    for (int x = 2; x < w - 2; ++x) {
      const int zone = expected[static_cast<size_t>(y) * w + x];
      if (zone < 0) continue;
      bool inner = true;
      for (int dy = -2; dy <= 2 && inner; ++dy)
        for (int dx = -2; dx <= 2 && inner; ++dx) inner = expected[static_cast<size_t>(y + dy) * w + x + dx] == zone;
      if (!inner) continue;
      ++checked;
      // The zone whose colour is nearest (anti-aliased seams blend a little of what lies
      // behind into a pixel).
      const QRgb got = img.pixel(x, y);
      int nearest = -1, best = 1 << 30;
      for (size_t k = 0; k < c.contour.styles.size(); ++k) {
        const Rgb z = c.contour.styles[k].fillColor;
        const int d = std::abs(qRed(got) - chart::RedOf(z)) + std::abs(qGreen(got) - chart::GreenOf(z)) +
                      std::abs(qBlue(got) - chart::BlueOf(z));
        if (d < best) best = d, nearest = static_cast<int>(k);
      }
      if (nearest != zone) {
        ++wrong;
      }
    }
  EXPECT_GT(checked, 2000);
  return {checked, wrong};
}

TEST(SurfaceOrder, SteepGridsShowTheFrontMostSurfaceFromEverySide) {
  // Sorting cells by their 3-D depth gets about 3 % of these pixels wrong (up to 10 % in
  // one view); what is left are slivers where two triangles of neighbouring cells cross.
  chart::Chart3D c = SteepSurface();
  Count all;
  for (double elevation : {30.0, 60.0, -25.0})
    for (double rotation : {35.0, 125.0, 215.0, 305.0}) {
      SCOPED_TRACE(testing::Message() << "elevation " << elevation << ", rotation " << rotation);
      c.view.elevation = elevation;
      c.view.rotation = rotation;
      const Count n = WrongPixels(c);
      EXPECT_LT(n.wrong, 0.005 * n.checked);
      all.checked += n.checked;
      all.wrong += n.wrong;
    }
  EXPECT_LT(all.wrong, 0.003 * all.checked);
}

TEST(SurfaceOrder, ASurfaceStaysInsideAxisRangesNarrowerThanItsGrid) {
  // X and Y set to the inner part of the grid (the anisotropy maps narrow them by 5 %): no
  // surface colour outside the plot cube on screen, where the axis labels are.
  chart::Chart3D c = SteepSurface();
  for (chart::Axis* a : {&c.xAxis, &c.yAxis}) {
    a->min = 2, a->max = 11;
    a->minIsDefault = a->maxIsDefault = false;
  }
  c.view.elevation = 30;
  c.view.rotation = 35;
  QImage img(360, 360, QImage::Format_RGB32);
  img.fill(Qt::white);
  chart::ChartLayout layout;
  {
    QPainter p(&img);
    layout = RenderChart3D(p, c, QRectF(0, 0, 360, 360));
  }
  const chart::Projector3D pr(c, layout.plot);
  QPolygonF cube;
  for (double x : {pr.X0(), pr.X1()})
    for (double y : {pr.Y0(), pr.Y1()})
      for (double z : {pr.Z0(), pr.Z1()}) {
        const auto s = pr.Project(x, y, z);
        cube << QPointF(s.x, s.y);
      }
  const QRectF box = cube.boundingRect().adjusted(-2, -2, 2, 2);
  int inside = 0, outside = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb got = img.pixel(x, y);
      bool surface = false;
      for (const auto& z : c.contour.styles)
        surface = surface || (qRed(got) == chart::RedOf(z.fillColor) && qGreen(got) == chart::GreenOf(z.fillColor) &&
                              qBlue(got) == chart::BlueOf(z.fillColor));
      if (surface) ++(box.contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside);
    }
  EXPECT_GT(inside, 5000);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace zq
