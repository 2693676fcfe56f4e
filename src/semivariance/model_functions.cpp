// Variogram model formulas (Deutsch and Journel, GSLIB, 2nd ed., section II.3, with the
// practical ranges of the exponential and gaussian models written as 3a and sqrt(3) a).
#include "semivariance/model_functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {

double AnisotropicRange(double majorRange, double minorRange, double angleDeg) {
  if (majorRange <= 0 || minorRange <= 0) return std::max(majorRange, minorRange);
  const double d = angleDeg * std::numbers::pi / 180.0;
  const double c = std::cos(d) / majorRange;
  const double s = std::sin(d) / minorRange;
  return 1.0 / std::sqrt(c * c + s * s);
}

}  // namespace zq
