// Drawing a 500 x 500 grid as a contour map, and a 200 x 200 surface as the mouse turns it
// (dragging draws a thinned preview) and when it comes to rest.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "platform/chart_renderer.h"
#include "qt_bench_app.h"

namespace {

using zq::bench::App;

// The levels run from -1.2 to 1.4 in steps of 0.26. These 11 levels leave 12 intervals, counting
// the open ones at both ends, hence 12 styles.
zq::chart::Chart3D Sample(int n, int mode) {
  using namespace zq::chart;
  Chart3D c;
  c.viewMode = mode;
  c.grid.Resize(n, n);
  for (int cc = 0; cc < n; ++cc)
    for (int r = 0; r < n; ++r) {
      const double x = r * 4.0 / n, y = cc * 4.0 / n;
      c.grid.At(r, cc) = std::sin(3 * x) * std::cos(2 * y) + 0.5 * std::exp(-(x - 2) * (x - 2) - (y - 2) * (y - 2));
    }
  for (int i = 0; i <= 10; ++i) c.contour.levels.push_back(-1.2 + 2.6 * i / 10);
  c.contour.styles.resize(12);
  // At i = 11 this gives red 220 and green 35, so both stay within 0 to 255.
  for (int i = 0; i < 12; ++i) c.contour.styles[i].fillColor = zq::MakeRgb(20 * i, 255 - 20 * i, 128);
  c.contour.isContoured = true;
  c.legend.shown = true;
  return c;
}

void Draw(benchmark::State& state, int n, int mode, bool preview) {
  App();
  const auto chart = Sample(n, mode);
  QImage img(900, 750, QImage::Format_ARGB32_Premultiplied);
  double rot = 0;
  for (auto _ : state) {
    // The const chart cannot be turned, so each frame works on a copy, whose cost falls inside the
    // timing.
    auto c = chart;
    c.view.rotation = rot += 3;
    // Destroyed at the end of each pass, which frees the image for the next painter; a QImage
    // takes one active painter at a time.
    QPainter p(&img);
    zq::RenderChart3D(p, c, QRectF(0, 0, 900, 750), zq::RenderOptions{false, preview});
  }
}

void BM_ContourMap500(benchmark::State& s) { Draw(s, 500, zq::chart::kViewContour2D, false); }
void BM_Surface200Dragging(benchmark::State& s) { Draw(s, 200, zq::chart::kViewSurface, true); }
void BM_Surface200AtRest(benchmark::State& s) { Draw(s, 200, zq::chart::kViewSurface, false); }
BENCHMARK(BM_ContourMap500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surface200Dragging)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surface200AtRest)->Unit(benchmark::kMillisecond);

}  // namespace
