// Descriptive statistics of a variable and the least-squares regression of Z on Z2.
#pragma once

#include <cstddef>
#include <vector>

#include "core/analysis_state.h"

namespace zq {

// Fills count, minimum, maximum, range, mean, both variances, the standard deviation,
// skewness, excess kurtosis, their standard errors and the corrected sum of squares from
// n values; leaves missingCount and the back-transformed fields alone. n = 0 writes the
// count only. Every value counts (-999 included). Dispersion and moments come from the
// deviations about the mean, so large offsets (1e8 + small spread) keep their accuracy.
// Standard errors of skewness and kurtosis: Sokal and Rohlf, Biometry, 3rd ed., p. 138-139.
void DescribeValues(const double* values, std::size_t n, StatisticsRecord& record);

// The statistics record of Z (or any array of usable values).
void DescriptiveStatistics(const std::vector<double>& values, StatisticsRecord& record);

// Least-squares line of Z (row 1, dependent) on Z2 (row 2) over the columns whose row 1 is
// not exactly missingMarker. `reserved` is carried into the result unchanged. No pair: every
// field but `reserved` is 0. Coefficients the pairs cannot define are missingMarker.
RegressionRecord RegressRowOneOnRowTwo(const CoLocatedMatrix& matrix, double reserved);

}  // namespace zq
