// Variogram model semivariance and the anisotropy ellipse, the one definition that model
// fitting, the charts and kriging share.
#pragma once

#include <algorithm>
#include <cmath>

namespace zq {

// ModelType: 1 linear, 2 linear to sill (no longer offered), 3 spherical, 4 exponential,
// 5 gaussian.
enum ModelType { kModelLinear = 1, kModelLinearSill = 2, kModelSpherical = 3, kModelExponential = 4,
                 kModelGaussian = 5 };

// Semivariance of a model at separation h >= 0: 0 at h = 0, nugget + structure beyond.
//   linear         c0 + (C / a) h                (no sill)
//   linear to sill c0 + C min(h / a, 1)
//   spherical      c0 + C (1.5 h/a - 0.5 (h/a)^3) for h < a, c0 + C beyond
//   exponential    c0 + C (1 - exp(-h / a))      effective range 3a
//   gaussian       c0 + C (1 - exp(-(h / a)^2))  effective range sqrt(3) a
// c0 the nugget, C the partial sill, a the range parameter. A range of 0 or less gives the
// pure nugget.
// (Inline: kriging evaluates it for every covariance of every system.)
inline double ModelSemivariance(int modelType, double nugget, double partialSill, double range, double h) {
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

// Range in a direction at angle `angleDeg` from the principal (major) axis: the radius of the
// ellipse with semi-axes `majorRange` and `minorRange`,
//   1 / sqrt(cos^2(d) / A^2 + sin^2(d) / B^2).
double AnisotropicRange(double majorRange, double minorRange, double angleDeg);

}  // namespace zq
