// Redrawing the 55 small charts of an autocorrelation window (eleven statistics, the
// isotropic and four directional charts each) after a Calculate of 2,000 samples: building
// the chart models from the results, trimming the panel copies, and painting them at the
// sizes the window gives them on a 1366 x 768 screen.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <random>

#include "core/analysis_state.h"
#include "graph_settings/chart_copy.h"
#include "platform/chart_renderer.h"
#include "qt_bench_app.h"
#include "semivariance/semivariance_calc.h"
#include "variogram_graphs/draw_dispatch.h"

namespace {

using zq::bench::App;

// 2,000 samples on [0, 1000]^2, a trend plus noise, calculated with the default lag classes.
void Calculated() {
  static bool done = false;
  if (done) return;
  done = true;
  zq::ResetAnalysisState();
  zq::AnalysisState& st = zq::State();
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> u(0, 1000);
  std::normal_distribution<double> e(0, 1);
  double sum = 0, ss = 0, lo = 1e300;
  for (int i = 0; i < 2000; ++i) {
    st.dataX.push_back(u(g));
    st.dataY.push_back(u(g));
    st.dataZ.push_back(50 + 0.02 * st.dataX.back() + 3 * std::sin(st.dataY.back() / 80) + e(g));
    sum += st.dataZ.back();
    lo = std::min(lo, st.dataZ.back());
  }
  st.dataZTransformed = st.dataZ;
  const double mean = sum / 2000;
  for (double z : st.dataZ) ss += (z - mean) * (z - mean);
  st.statsZTransformed.count = 2000;
  st.statsZTransformed.mean = mean;
  st.statsZTransformed.minimum = lo;
  st.statsZTransformed.correctedSumOfSquares = ss;
  st.statsZTransformed.sampleVariance = ss / 1999;
  st.data2D = st.dataBuilt = true;
  zq::LagSettings& lag = st.semLagSettingsZ;
  lag.minDistance = 0.1;
  lag.maxDistance = 1400;
  lag.activeLag = 700;
  lag.lagInterval = 700.0 / 15;
  lag.showSampleVariance = true;
  bool failed = false;
  zq::CalculateSemivariance("fromSemivar", failed);
}

// The models of the 55 small charts: built, then trimmed for their panels.
std::vector<std::pair<zq::chart::Chart2D, bool>> BuildSmallCharts() {
  static constexpr const char* kNames[5] = {"graIso", "graAniso0", "graAniso45", "graAniso90", "graAniso135"};
  std::vector<std::pair<zq::chart::Chart2D, bool>> out;
  for (int kind = 1; kind <= 11; ++kind)
    for (auto& d : zq::DrawAutocorCharts(zq::AnalysisVariable::Z, kind, -999)) {
      const int set = zq::DirectionSet(d.direction);
      out.emplace_back(zq::CopyChartToPanel(d.chart, kNames[set], zq::ChartDetails(zq::AnalysisVariable::Z, kind, d.direction),
                                            zq::State().buttonFaceColor),
                       set == 0);
    }
  return out;
}

void BM_BuildSmallCharts(benchmark::State& state) {
  Calculated();
  for (auto _ : state) {
    auto charts = BuildSmallCharts();
    benchmark::DoNotOptimize(charts.data());
  }
  state.counters["charts"] = static_cast<double>(BuildSmallCharts().size());
}
BENCHMARK(BM_BuildSmallCharts)->Unit(benchmark::kMillisecond);

// Models and painting: the isotropic chart at about 550 x 390 pixels, the directional ones
// at about 330 x 185, as the window lays them out.
void BM_RedrawSmallCharts(benchmark::State& state) {
  App();
  Calculated();
  QImage iso(550, 390, QImage::Format_ARGB32_Premultiplied), dir(330, 185, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    for (const auto& [chart, isotropic] : BuildSmallCharts()) {
      QImage& img = isotropic ? iso : dir;
      QPainter p(&img);
      zq::RenderChart2D(p, chart, QRectF(0, 0, img.width(), img.height()), {});
    }
  }
}
BENCHMARK(BM_RedrawSmallCharts)->Unit(benchmark::kMillisecond);

}  // namespace
