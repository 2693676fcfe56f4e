// The covariate's statistics, transform and back-transform, over the shared kernels.
#include "statistics/covariate_statistics.h"

#include <algorithm>

#include "core/statistics.h"
#include "core/transforms.h"

namespace zq {

// Describes, transforms and back-transforms row 2 of a co-located matrix through the shared
// kernels; the two transform routines read statsZ2Original from the shared state, so that record
// must be filled first.
void CovariateDescriptiveStatistics(const CoLocatedMatrix& matrix, StatisticsRecord& record) {
  const int m = matrix.Columns();
  DescribeValues(m > 0 ? matrix.Row(2) : nullptr, static_cast<std::size_t>(m), record);
}

void TransformCovariateArray(const CoLocatedMatrix& original, CoLocatedMatrix& working,
                             bool& failed) {
  const auto& s = State();
  const int columns = std::min(original.Columns(), working.Columns());
  // The count is held to the narrower matrix: 120 values with 100 columns give 100. At 0 no row is
  // asked for.
  const int n = std::clamp(static_cast<int>(s.statsZ2Original.count), 0, columns);
  failed = !TransformValues(TransformSettingsZ2(s), s.statsZ2Original,
                            n > 0 ? original.Row(2) : nullptr, n > 0 ? working.Row(2) : nullptr,
                            static_cast<std::size_t>(n), "logarithmic");
}

void BackTransformCovariateStatistics(StatisticsRecord& record) {
  const auto& s = State();
  BackTransformWith(TransformSettingsZ2(s), s.statsZ2Original, record);
}

}  // namespace zq
