// The regression of Z on Z2 over the co-located samples.
#pragma once

#include <memory>

#include "core/records.h"

namespace zq {

class Sheet;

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
  // The sheet of the regression values worksheet while that window is loaded (null
  // otherwise); the project file saves and restores it.
  std::shared_ptr<Sheet> regressListingX;
};

}  // namespace zq
