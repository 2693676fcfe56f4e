// Log-log (fractal) regression: ordinary least squares on log10 axes (Mandelbrot's fractal
// dimension of a profile, D = 2 - H with H half the log-log variogram slope).
#include "semivariance/fractal_regression.h"

#include <algorithm>
#include <cmath>

namespace zq {
namespace {
double Finite(double v) { return std::isfinite(v) ? v : missingMarker; }
}  // namespace

void RegressLogVariogram(const std::vector<double>& logSemivariance,
                         const std::vector<double>& logDistance, int classCount, FractalFit& fit) {
  fit.valid = false;
  const int top = std::min({classCount, static_cast<int>(logSemivariance.size()),
                            static_cast<int>(logDistance.size())});
  int n = 0;
  double sx = 0, sxx = 0, sy = 0, syy = 0, sxy = 0;
  for (int k = 0; k < top; ++k) {
    if (logSemivariance[k] == missingMarker || logDistance[k] == missingMarker) continue;
    const double x = logDistance[k], y = logSemivariance[k];
    ++n;
    sx += x;
    sxx += x * x;
    sy += y;
    syy += y * y;
    sxy += x * y;
  }
  if (n < 3) return;
  const double N = n;
  const double mx = sx / N, my = sy / N;
  const double qxx = sxx - sx * sx / N, qyy = syy - sy * sy / N, qxy = sxy - sx * sy / N;
  // Every class at one distance (Qxx zero, or rounding noise of zero) leaves no line through
  // the points; a level line (Qxy zero, or its noise) gives D = 2 with no error to give for it,
  // |SE(b) / b| having b = 0 below. Neither is a fit.
  if (!(qxx > 1e-12 * sxx) || std::fabs(qxy) <= 1e-12 * std::fabs(sxy)) {
    fit.fractalDimension = fit.fractalDimensionError = fit.r2 = missingMarker;
    fit.intercept = fit.slope = missingMarker;
    fit.classesUsed = n;
    return;
  }
  const double b = qxy / qxx;
  const double a = my - b * mx;
  const double rr = qxx * qyy;
  const double r = rr > 0 ? qxy / std::sqrt(rr) : 0.0;
  const double rss = qyy - qxy * qxy / qxx;
  const double s2 = rss / (N - 2);
  const double v = s2 / qxx;
  const double seb = v > 0 ? std::sqrt(v) : 0.0;
  const double d = 2 - std::fabs(b) / 2;
  fit.fractalDimension = Finite(d);
  fit.r2 = Finite(r * r);
  fit.intercept = Finite(a);
  fit.slope = Finite(b);
  fit.fractalDimensionError = Finite(std::fabs(seb / b) * d);
  fit.classesUsed = n;
  fit.valid = true;
}

}  // namespace zq
