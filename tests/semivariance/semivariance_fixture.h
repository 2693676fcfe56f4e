// Test data for the semivariance tests: samples written straight into the analysis state,
// with the statistics and separation bounds the data-array build would give them.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/analysis_state.h"
#include "semivariance/semivariance_calc.h"
#include "support/scripted_services.h"

namespace zq::test {

// Takes two passes, first the mean, then the squared deviations from it: {1, 2, 3} gives mean 2,
// sum of squares 2, sample variance 1 and population variance 2/3. It expects at least two values,
// since the sample variance divides by n - 1.
inline StatisticsRecord StatsOf(const std::vector<double>& z) {
  StatisticsRecord r;
  r.count = static_cast<double>(z.size());
  double mean = 0;
  for (double v : z) mean += v;
  mean /= z.size();
  double ss = 0;
  for (double v : z) ss += (v - mean) * (v - mean);
  r.mean = mean;
  r.minimum = *std::min_element(z.begin(), z.end());
  r.maximum = *std::max_element(z.begin(), z.end());
  r.correctedSumOfSquares = ss;
  r.sampleVariance = ss / (z.size() - 1);
  r.populationVariance = ss / z.size();
  return r;
}

// Visits each pair once, so the cost grows with the square of the sample count. Two samples at one
// place give a minimum of 0.
inline void SetDistances(LagSettings& lag, const std::vector<double>& x,
                         const std::vector<double>& y) {
  // The first pair replaces both start values; with fewer than two samples they stay as they are.
  double lo = 1e300, hi = 0;
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = i + 1; j < x.size(); ++j) {
      const double h = std::hypot(x[i] - x[j], y[i] - y[j]);
      lo = std::min(lo, h);
      hi = std::max(hi, h);
    }
  lag.minDistance = lo;
  lag.maxDistance = hi;
}

// Primary samples Z at (x, y).
inline void SetPrimary(const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<double>& z, bool twoD = true) {
  AnalysisState& s = State();
  s.dataX = x;
  s.dataY = y;
  // Raw and transformed values are the same here, as for a variable without a transform.
  s.dataZTransformed = z;
  s.dataZ = z;
  s.statsZTransformed = StatsOf(z);
  s.data2D = twoD;
  s.dataBuilt = true;
  SetDistances(s.semLagSettingsZ, x, y);
}

// Index i of the four vectors belongs to one point.
struct RandomSamples {
  std::vector<double> x, y, z, z2;
};

// One generator feeds x, y, z and z2 in turn, so a seed repeats its samples, and adding or
// reordering a draw changes the values that follow.
inline RandomSamples MakeRandom(int n, unsigned seed, double extent = 100) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(0, extent);
  RandomSamples r;
  for (int i = 0; i < n; ++i) {
    r.x.push_back(u(g));
    r.y.push_back(u(g));
    // A smooth trend plus noise, all positive.
    r.z.push_back(10 + 0.05 * r.x.back() + std::sin(r.y.back() / 10) + u(g) / 50);
    r.z2.push_back(5 + 0.02 * r.y.back() + std::cos(r.x.back() / 15) + u(g) / 40);
  }
  return r;
}

// Co-located Z (row 1, missingMarker where absent) and Z2 (row 2) at (x, y).
inline void SetCoLocated(const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& z, const std::vector<double>& z2,
                         bool twoD = true) {
  AnalysisState& s = State();
  s.dataXZ2 = x;
  s.dataYZ2 = y;
  s.coLocatedTransformed.Resize(static_cast<int>(x.size()));
  std::vector<double> present;
  for (size_t i = 0; i < x.size(); ++i) {
    // At counts from 1, so point i lands in column i + 1.
    s.coLocatedTransformed.At(1, static_cast<int>(i) + 1) = z[i];
    s.coLocatedTransformed.At(2, static_cast<int>(i) + 1) = z2[i];
    // Points without Z stay out of its statistics; the marker would otherwise enter the mean and
    // the minimum.
    if (z[i] != missingMarker) present.push_back(z[i]);
  }
  s.statsZ2Transformed = StatsOf(z2);
  // Statistics already set by SetPrimary are kept, as they cover the primary samples and not just
  // the co-located ones.
  if (!present.empty() && s.statsZTransformed.count == 0) s.statsZTransformed = StatsOf(present);
  s.data2D = twoD;
  s.covariateBuilt = true;
  SetDistances(s.semLagSettingsZ2, x, y);
  SetDistances(s.semLagSettingsX, x, y);
}

}  // namespace zq::test
