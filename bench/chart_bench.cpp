// Contouring of a 500 x 500 grid: filled bands and contour lines, and the surface values
// that a contour map's picture is made of.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/contour.h"

namespace {

zq::chart::ElevationGrid Grid(int n) {
  zq::chart::ElevationGrid g;
  g.Resize(n, n);
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) {
      const double x = r * 4.0 / n, y = c * 4.0 / n;
      g.At(r, c) = std::sin(3 * x) * std::cos(2 * y) + 0.5 * std::exp(-(x - 2) * (x - 2) - (y - 2) * (y - 2));
      if ((r - n / 3) * (r - n / 3) + (c - n / 4) * (c - n / 4) < n * n / 100) g.At(r, c) = g.holeValue;
    }
  return g;
}

std::vector<double> Levels() {
  std::vector<double> l;
  for (int i = 0; i <= 10; ++i) l.push_back(-1.2 + 2.6 * i / 10);
  return l;
}

void BM_ContourBands500(benchmark::State& state) {
  const auto g = Grid(500);
  const auto levels = Levels();
  for (auto _ : state) benchmark::DoNotOptimize(zq::chart::ContourBands(g, levels));
}
BENCHMARK(BM_ContourBands500)->Unit(benchmark::kMillisecond);

void BM_ContourLines500(benchmark::State& state) {
  const auto g = Grid(500);
  const auto levels = Levels();
  for (auto _ : state)
    for (double l : levels) benchmark::DoNotOptimize(zq::chart::ContourLines(g, l));
}
BENCHMARK(BM_ContourLines500)->Unit(benchmark::kMillisecond);

// The picture of a 2-D map: one surface value per pixel of a 700 x 700 plot.
void BM_SurfaceValuesForPicture500(benchmark::State& state) {
  const auto g = Grid(500);
  for (auto _ : state) {
    double sum = 0;
    for (int j = 0; j < 700; ++j)
      for (int i = 0; i < 700; ++i) sum += zq::chart::SurfaceValue(g, (i + 0.5) / 700 * 499, (j + 0.5) / 700 * 499);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SurfaceValuesForPicture500)->Unit(benchmark::kMillisecond);

}  // namespace
