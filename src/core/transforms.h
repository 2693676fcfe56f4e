// Transforms of Z and Z2 (log, square root, 0-1 scaling) and their back-transforms.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/analysis_state.h"

namespace zq {

// One variable's transform choice, read from the state (Z or Z2).
struct TransformSettings {
  int type = kTransformNone;
  double logOffset = 0;
  double sqrtOffset = 0;
  std::array<int, 3> back{1, 1, 1};  // log, square root, scaling
};
TransformSettings TransformSettingsZ(const DataState& s);
TransformSettings TransformSettingsZ2(const DataState& s);

// One value by a transform, with `original` giving the minimum and range of the data.
// missingMarker passes through; a value outside the transform's domain (log or square root
// at or below the negative offset, scaling with a zero range) gives missingMarker.
// An unknown type gives 0.
double TransformWith(const TransformSettings& t, const StatisticsRecord& original, double value);

// The refusal text when the data (their minimum) lie outside the transform's domain, "" when
// the transform can be applied. `logWord` is "log" for Z and "logarithmic" for Z2.
std::string TransformRefusal(const TransformSettings& t, const StatisticsRecord& original,
                             const char* logWord);

// Transforms n values into out. When the data lie outside the domain, shows the refusal
// (title "Zequira Alert", warning icon), writes nothing and returns false. A scaling of
// data without spread is refused silently. An unknown type writes nothing and succeeds.
// The values are data, every one a value: -999 is transformed like any other.
bool TransformValues(const TransformSettings& t, const StatisticsRecord& original,
                     const double* in, double* out, std::size_t n, const char* logWord);

// backMean, backVariance and backStdDev of a transformed record. The weighted log option
// uses the lognormal moments (Journel and Huijbregts, Mining Geostatistics, 1978, p. 572):
// mean m* = exp(m + v/2) before the offset, variance m*^2 (exp(v) - 1). The scaling's
// standard option takes the variance back by the squared range.
void BackTransformWith(const TransformSettings& t, const StatisticsRecord& original,
                       StatisticsRecord& record);

// Z: one value by the current Z transform (statsZOriginal gives minimum and range).
double TransformValue(double value);
// Z: transformed(i) for the count of statsZOriginal, and, with a covariate, row 1 of
// coLocatedTransformed (-999 where the sample's row gave no Z). failed: the refusal was shown, nothing written.
void TransformDataArray(const std::vector<double>& original, std::vector<double>& transformed,
                        bool& failed);
// Z: the back-transformed fields of statsZTransformed (or any record of transformed Z).
void BackTransformStatistics(StatisticsRecord& record);

}  // namespace zq
