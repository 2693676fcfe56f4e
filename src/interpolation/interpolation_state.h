// Interpolation settings, cross-validation results and run codes.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

namespace zq {

struct InterpolationState {
  // RunType: 0 kriging, 1 distance weighting, 2 conditional simulation, 3 cokriging.
  int krgRunType = 0;
};

}  // namespace zq
