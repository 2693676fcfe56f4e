// The map of a loaded grid: a 500 x 500 grid built into its chart and drawn as a 2-D contour
// map with posted samples, and a frame of a 200 x 200 surface as the mouse turns it (the
// dragging preview) and when it comes to rest.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "core/analysis_state.h"
#include "maps/map_chart.h"
#include "core/graph_records.h"
#include "maps/map_input.h"
#include "platform/chart_renderer.h"

namespace {

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
  return app;
}

// A loaded n x n map input with 470 posted samples, drawn as `mapType`.
void LoadSurface(int n, int mapType) {
  using namespace zq;
  ResetAnalysisState();
  AnalysisState& s = State();
  InterpolationSettings& h = s.mapGridInfo;
  h.twoD = true;
  h.nx = h.ny = n;
  h.gridXMin = h.gridYMin = 0;
  h.gridXMax = 260, h.gridYMax = 300;
  h.missingValue = -99;
  s.mapGridZ.resize(static_cast<size_t>(n) * n);
  double lo = 1e300, hi = -1e300;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) {
      const double x = 4.0 * (i - 1) / n, y = 4.0 * (j - 1) / n;
      const double v = 500 + 400 * std::sin(3 * x) * std::cos(2 * y) + 300 * std::exp(-(x - 2) * (x - 2) - (y - 2) * (y - 2));
      s.mapGridZ[MapNodeIndex(n, i, j)] = v;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
  h.zEstimateMin = lo, h.zEstimateMax = hi;
  h.xName = "Easting", h.yName = "Northing", h.zName = "V";
  SetMap2DGraphRecords();
  ContourDetails& c = s.mapContourDetails;
  c.initialised = true;
  c.projection = mapType;
  c.bandCount = 10;
  c.surfaceContour = true;
  SetEqualContourLevels(c);
  c.showPosting = true;
  for (int k = 0; k < 470; ++k) {
    s.mapPostingX.push_back(std::fmod(k * 73.3, 260));
    s.mapPostingY.push_back(std::fmod(k * 41.7, 300));
  }
  s.mapPostingCount = 470;
}

void BM_ContourMapOfA500Grid(benchmark::State& state) {
  App();
  LoadSurface(500, zq::kMap2D);
  QImage img(900, 750, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    zq::chart::Chart3D chart;
    zq::State().graphMap.initialized = false;  // labels built anew, as after a load
    zq::BuildMapChart(chart, zq::kMapChartZ);
    QPainter p(&img);
    zq::RenderChart3D(p, chart, QRectF(0, 0, 900, 750));
  }
}

void SurfaceFrames(benchmark::State& state, bool dragging) {
  App();
  LoadSurface(200, zq::kMap3D);
  zq::chart::Chart3D chart;
  zq::BuildMapChart(chart, zq::kMapChartZ);
  QImage img(900, 750, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    chart.view.rotation += 3;
    QPainter p(&img);
    zq::RenderChart3D(p, chart, QRectF(0, 0, 900, 750), zq::RenderOptions{false, dragging});
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Surface200Turning(benchmark::State& s) { SurfaceFrames(s, true); }
void BM_Surface200AtRest(benchmark::State& s) { SurfaceFrames(s, false); }

BENCHMARK(BM_ContourMapOfA500Grid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Surface200Turning)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Surface200AtRest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
