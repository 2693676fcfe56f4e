// The regression of Z on Z2 over the co-located samples.
#pragma once

#include "core/records.h"

namespace zq {

// Twelve doubles in this order; the project file stores them as one block in this order.
// Values are in the working (transformed) units of each variable. missingMarker after a
// statistics reset, and for a coefficient the pairs cannot define (fewer than 3 pairs, or
// no spread in Z or Z2).
struct RegressionRecord {
  double n = missingMarker;  // pairs used
  double zMin = missingMarker;
  double z2Min = missingMarker;
  double zMax = missingMarker;
  double z2Max = missingMarker;
  double intercept = missingMarker;
  double slope = missingMarker;
  double slopeStdError = missingMarker;
  double r = missingMarker;
  double r2 = missingMarker;
  double reserved = missingMarker;  // never computed; kept and stored as it is
  double covariance = missingMarker;  // n - 1 divisor
  bool operator==(const RegressionRecord&) const = default;
};

struct StatisticsState {
  RegressionRecord regressionX;
};

}  // namespace zq
