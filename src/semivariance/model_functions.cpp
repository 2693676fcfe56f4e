// Variogram model formulas (Deutsch and Journel, GSLIB, 2nd ed., section II.3, with the
// practical ranges of the exponential and gaussian models written as 3a and sqrt(3) a).
#include "semivariance/model_functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {

double ModelSemivariance(int modelType, double nugget, double partialSill, double range, double h) {
  if (h <= 0) return 0.0;
  if (range <= 0) return nugget + (modelType == kModelLinear ? 0.0 : partialSill);
  const double r = h / range;
  switch (modelType) {
    case kModelLinear: return nugget + partialSill * r;
    case kModelLinearSill: return nugget + partialSill * std::min(r, 1.0);
    case kModelSpherical: return nugget + (r < 1.0 ? partialSill * (1.5 * r - 0.5 * r * r * r) : partialSill);
    case kModelExponential: return nugget + partialSill * (1.0 - std::exp(-r));
    case kModelGaussian: return nugget + partialSill * (1.0 - std::exp(-r * r));
    default: return nugget + partialSill;
  }
}

double AnisotropicRange(double majorRange, double minorRange, double angleDeg) {
  if (majorRange <= 0 || minorRange <= 0) return std::max(majorRange, minorRange);
  const double d = angleDeg * std::numbers::pi / 180.0;
  const double c = std::cos(d) / majorRange;
  const double s = std::sin(d) / minorRange;
  return 1.0 / std::sqrt(c * c + s * s);
}

}  // namespace zq
