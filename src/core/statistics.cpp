// Descriptive statistics and the least-squares regression, both from centred sums.
#include "core/statistics.h"

#include <algorithm>
#include <cmath>

namespace zq {

// Computes summary statistics of an array and a least-squares line, each in a first pass for the
// mean and extremes and a second that sums powers or products of deviations from that mean. The
// vector overload forwards to the pointer version, and the regression does its own passes because
// it skips columns whose row 1 holds the marker. Results go into the record passed in or returned,
// and nothing is kept between calls.
void DescribeValues(const double* x, std::size_t n, StatisticsRecord& r) {
  r.count = static_cast<double>(n);
  // The count is stored first, so an empty array still reports 0 while the other fields keep their
  // earlier values. Going on would dereference the end pointer below.
  if (n == 0) return;
  const auto [lo, hi] = std::minmax_element(x, x + n);
  r.minimum = *lo;
  r.maximum = *hi;
  r.range = r.maximum - r.minimum;
  const double N = static_cast<double>(n);
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += x[i];
  double mean = sum / N;
  // Equal values are settled here because a rounded mean could leave tiny false deviations, and
  // the moment ratios would divide by a variance of zero.
  if (r.range == 0) {
    r.mean = r.minimum;  // exact, whatever the rounding of the sum
    r.correctedSumOfSquares = r.populationVariance = r.sampleVariance = 0;
    r.standardDeviation = r.skewness = r.kurtosis = 0;
    r.skewnessStdError = r.kurtosisStdError = 0;
    return;
  }
  // One correction step on the mean (the sum of deviations), then the centred moments.
  double corr = 0;
  for (std::size_t i = 0; i < n; ++i) corr += x[i] - mean;
  mean += corr / N;
  r.mean = mean;
  double s2 = 0, s3 = 0, s4 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = x[i] - mean;
    const double d2 = d * d;
    s2 += d2;
    s3 += d2 * d;
    s4 += d2 * d2;
  }
  r.correctedSumOfSquares = s2;
  r.populationVariance = s2 / N;
  // For 1, 2, 3, 4 the mean is 2.5 and s2 is 5, so the population variance is 1.25 and the sample
  // variance 5 / 3.
  r.sampleVariance = n > 1 ? s2 / (N - 1) : 0;
  r.standardDeviation = std::sqrt(r.sampleVariance);
  const double m2 = s2 / N, m3 = s3 / N, m4 = s4 / N;
  // Squares of a very small spread can underflow to 0 although the range is not 0, hence the
  // second guard. For 1, 2, 3, 4 m4 is 2.5625 and the kurtosis 2.5625 / 1.5625 - 3 = -1.36.
  if (m2 > 0) {
    r.skewness = m3 / (m2 * std::sqrt(m2));
    r.kurtosis = m4 / (m2 * m2) - 3;
  } else {
    r.skewness = r.kurtosis = 0;
  }
  // The factor N - 2 is zero at n = 2, and N - 3 in the next formula is zero at n = 3, which sets
  // the two minimum counts.
  r.skewnessStdError =
      n >= 3 ? std::sqrt(6 * N * (N - 1) / ((N - 2) * (N + 1) * (N + 3))) : 0;
  r.kurtosisStdError =
      n >= 4 ? std::sqrt(24 * N * (N - 1) * (N - 1) / ((N - 3) * (N - 2) * (N + 3) * (N + 5)))
             : 0;
}

void DescriptiveStatistics(const std::vector<double>& values, StatisticsRecord& record) {
  DescribeValues(values.data(), values.size(), record);
}

RegressionRecord RegressRowOneOnRowTwo(const CoLocatedMatrix& matrix, double reserved) {
  RegressionRecord out;
  out.reserved = reserved;
  const int m = matrix.Columns();
  const double* zs = m > 0 ? matrix.Row(1) : nullptr;
  const double* z2s = m > 0 ? matrix.Row(2) : nullptr;
  std::size_t k = 0;
  double sx = 0, sy = 0;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int i = 0; i < m; ++i) {
    const double y = zs[i];
    if (y == missingMarker) continue;
    const double x = z2s[i];
    if (k == 0) {
      // The first pair seeds the extremes, since starting from 0 would give a wrong minimum for
      // all-positive data.
      xmin = xmax = x;
      ymin = ymax = y;
    } else {
      xmin = std::min(xmin, x), xmax = std::max(xmax, x);
      ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
    ++k;
    sx += x;
    sy += y;
  }
  if (k == 0) {
    out.n = out.zMin = out.z2Min = out.zMax = out.z2Max = 0;
    out.intercept = out.slope = out.slopeStdError = out.r = out.r2 = out.covariance = 0;
    return out;
  }
  const double n = static_cast<double>(k);
  const double mx = sx / n, my = sy / n;
  double Sxx = 0, Syy = 0, Sxy = 0;
  // This pass must skip the same columns as the first, or the sums would not match the means and
  // k.
  for (int i = 0; i < m; ++i) {
    if (zs[i] == missingMarker) continue;
    const double dx = z2s[i] - mx, dy = zs[i] - my;
    Sxx += dx * dx;
    Syy += dy * dy;
    Sxy += dx * dy;
  }
  out.n = n;
  out.zMin = ymin, out.zMax = ymax, out.z2Min = xmin, out.z2Max = xmax;
  // Each coefficient is stored only where its formula is defined.
  const bool xSpread = xmax > xmin && Sxx > 0;
  const bool ySpread = ymax > ymin && Syy > 0;
  out.covariance = k >= 2 ? Sxy / (n - 1) : missingMarker;
  if (xSpread) {
    out.slope = Sxy / Sxx;
    out.intercept = my - mx * out.slope;
  } else {
    out.slope = out.intercept = missingMarker;
  }
  if (xSpread && ySpread) {
    // Rounding can push the ratio just past 1 in size for points on a line.
    out.r = std::clamp(Sxy / std::sqrt(Sxx * Syy), -1.0, 1.0);
    out.r2 = out.r * out.r;
  } else {
    out.r = out.r2 = missingMarker;
  }
  if (xSpread && k >= 3) {
    // Residual variance is Syy less the part the line explains, held at 0 against rounding. For
    // (x, y) = (1, 2), (2, 4), (3, 5), Sxx = 2, Sxy = 3 and Syy = 4.667, so the slope is 1.5, the
    // residual 0.167 and the error 0.289.
    const double residual = std::max(0.0, Syy - Sxy * Sxy / Sxx) / (n - 2);
    out.slopeStdError = std::sqrt(residual / Sxx);
  } else {
    out.slopeStdError = missingMarker;
  }
  return out;
}

}  // namespace zq
