// Statistics, transform and back-transform of the covariate Z2 (row 2 of a co-located matrix).
#pragma once

#include "core/analysis_state.h"

namespace zq {

// The statistics of row 2 of the matrix; count is its number of columns. missingCount and
// the back-transformed fields are left alone; every value counts.
void CovariateDescriptiveStatistics(const CoLocatedMatrix& matrix, StatisticsRecord& record);

// Row 2 of `working` from row 2 of `original` by transformTypeZ2, for the count of
// statsZ2Original (minimum and range from that record). A refused transform shows its
// "logarithmic" or square-root alert, sets failed and writes nothing.
void TransformCovariateArray(const CoLocatedMatrix& original, CoLocatedMatrix& working,
                             bool& failed);

// backMean, backVariance and backStdDev of a transformed Z2 record by transformTypeZ2 and
// its backTransformZ2 option.
void BackTransformCovariateStatistics(StatisticsRecord& record);

}  // namespace zq
