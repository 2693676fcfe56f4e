// Semivariance settings, results and fitted models of Z, Z2 and the cross variable X.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

namespace zq {

// Lag settings of one analysed variable.
struct LagSettings {
  double activeLag = missingMarker;
  double minDistance = missingMarker;
  double maxDistance = missingMarker;
  bool uniformIntervals = true;
  double lagInterval = missingMarker;
  std::string intervalFileName;
};

// Fitted variogram model of one variable (isotropic or anisotropic fit).
struct VariogramModel {
  bool fitted = false;
  int modelType = 3;
};

struct SemivarianceState {
  LagSettings semLagSettingsZ;
  LagSettings semLagSettingsZ2;
  LagSettings semLagSettingsX;
  // 0.5 of an interval or 0; one offset for all three variables.
  double semLagOffset = 0;
  bool semCalculatedZ = false;
  bool semCalculatedZ2 = false;
  bool semCalculatedX = false;
  VariogramModel semModelZ, semModelAnisoZ;
  VariogramModel semModelZ2, semModelAnisoZ2;
  VariogramModel semModelX, semModelAnisoX;
};

}  // namespace zq
