// The regression of Z on Z2 over the co-located samples.
#pragma once

#include "core/records.h"

namespace zq {

struct RegressionRecord {
  double n = 0;
  double zMin = 0, zMax = 0, z2Min = 0, z2Max = 0;
  double intercept = 0, slope = 0, slopeStdError = 0, r = 0, r2 = 0, covariance = 0;
};

struct StatisticsState {
  RegressionRecord regressionX;
};

}  // namespace zq
