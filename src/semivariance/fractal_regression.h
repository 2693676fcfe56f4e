// Log-log (fractal) regression of one variogram direction.
#pragma once

#include <vector>

#include "semivariance/semivariance_state.h"

namespace zq {

// Least-squares line of log10 semivariance on log10 average distance over the classes
// 1..classCount whose values are not -999, and the fractal dimension D = 2 - |slope| / 2
// with its standard error |SE(slope) / slope| D. Fewer than 3 such classes: only `valid`
// is written (false). Classes all at one distance, or on a level line (slope 0), give no fit:
// `valid` false, `classesUsed` set and -999 in the other fields. Values that come out
// infinite or not a number are stored as -999.
void RegressLogVariogram(const std::vector<double>& logSemivariance,
                         const std::vector<double>& logDistance, int classCount, FractalFit& fit);

}  // namespace zq
