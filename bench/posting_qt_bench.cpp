// A posting map of 100,000 samples: building the chart from the data arrays, drawing it
// whole, drawing it zoomed into a tenth of each axis (what every repaint costs while the
// user zooms), and the nearest-sample query of each mouse move.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <numeric>
#include <random>

#include "core/analysis_state.h"
#include "platform/chart_renderer.h"
#include "qt_bench_app.h"
#include "posting/posting_chart.h"

namespace {

using zq::bench::App;

// n samples scattered over 1000 x 800 m with a smooth trend and noise.
void PutSamples(int n) {
  using namespace zq;
  ResetAnalysisState();
  AnalysisState& s = State();
  // The fixed seed gives the same samples on each run, so timings can be compared between runs.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  s.dataX.resize(n), s.dataY.resize(n), s.dataZ.resize(n), s.dataRecordRow.resize(n);
  for (int i = 0; i < n; ++i) {
    s.dataX[i] = 1000 * u(rng);
    s.dataY[i] = 800 * u(rng);
    // Z follows the X just drawn, so X must be set first: it runs from 100 at X = 0 with no noise
    // to just under 100 + 100 + 50 = 250.
    s.dataZ[i] = 100 + 0.1 * s.dataX[i] + 50 * u(rng);
    s.dataRecordRow[i] = i + 1;
  }
  // Sample indexes from 0 in rising order of Z, while the record rows above count from 1. The
  // first and last entries then give the Z minimum and maximum, so n must be at least 1.
  s.dataSortIndex.resize(n);
  std::iota(s.dataSortIndex.begin(), s.dataSortIndex.end(), 0L);
  std::sort(s.dataSortIndex.begin(), s.dataSortIndex.end(),
            [&](long a, long b) { return s.dataZ[a] < s.dataZ[b]; });
  s.statsZOriginal.count = s.statsZTransformed.count = n;
  s.statsZOriginal.minimum = s.dataZ[s.dataSortIndex.front()];
  s.statsZOriginal.maximum = s.dataZ[s.dataSortIndex.back()];
  s.dataBounds = {0, 1000, 0, 800};
  s.dataBuilt = s.data2D = true;
  s.graphPosting2dZLevels.numberOfBreaks = 10;
}

// Reads the samples from the shared state, so PutSamples must run first. The chart comes back by
// value, which lets Draw narrow its axes.
zq::chart::Chart2D Build() {
  std::string mode = "INITIALIZE";
  return *zq::BuildPostingChart(zq::PostingChart::Posting2dZ, mode);
}

void BM_PostingBuild100k(benchmark::State& state) {
  PutSamples(100000);
  for (auto _ : state) benchmark::DoNotOptimize(Build());
}

// The chart is built before the loop, so only the drawing is timed.
void Draw(benchmark::State& state, bool zoomed) {
  App();
  PutSamples(100000);
  auto c = Build();
  if (zoomed) {
    // 100 of 1000 m by 80 of 800 m: about 1,000 of the 100,000 samples lie in view, though the
    // chart still holds them all.
    c.xAxis.min = 450, c.xAxis.max = 550;
    c.yAxis.min = 350, c.yAxis.max = 430;
  }
  QImage img(900, 750, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Made anew for each frame: its destructor ends the painting before the next painter opens on
    // the same image.
    QPainter p(&img);
    zq::RenderChart2D(p, c, QRectF(0, 0, 900, 750), zq::RenderOptions{});
  }
}

void BM_PostingBuildAndDraw100k(benchmark::State& state) {
  App();
  PutSamples(100000);
  QImage img(900, 750, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    const auto c = Build();
    QPainter p(&img);
    zq::RenderChart2D(p, c, QRectF(0, 0, 900, 750), zq::RenderOptions{});
  }
}

void BM_PostingDraw100k(benchmark::State& s) { Draw(s, false); }
void BM_PostingDrawZoomed100k(benchmark::State& s) { Draw(s, true); }

void BM_PostingNearestSample100k(benchmark::State& state) {
  App();
  PutSamples(100000);
  const auto c = Build();
  QImage img(900, 750, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  // Drawn once, untimed, for the layout that the query needs to relate pixels to samples.
  const auto layout = zq::RenderChart2D(p, c, QRectF(0, 0, 900, 750), zq::RenderOptions{});
  int px = 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zq::chart::FindNearestPoint(c, layout, px, 300));
    // Steps one pixel right per query and wraps from 700 to 1, staying inside the 900-pixel image.
    px = px % 700 + 1;
  }
}

BENCHMARK(BM_PostingBuild100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostingBuildAndDraw100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostingDraw100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostingDrawZoomed100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostingNearestSample100k)->Unit(benchmark::kMillisecond);

}  // namespace
