// The variance cloud's selection and the pairs of the last cloud, as the project file keeps
// them; the cloud window (when it exists) draws from them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/records.h"

namespace zq {

class Sheet;

// The pairs of one lag class and direction. Element k - 1 holds pair k. The head and tail
// values are not kept: the window collects them again from the data when it draws.
struct CloudPairs {
  std::int32_t count = 0;
  double upperBound = missingMarker, lowerBound = missingMarker;
  double minValue = missingMarker, maxValue = missingMarker;
  std::vector<std::int32_t> head, tail;  // record numbers (1-based)
  std::vector<double> distance, value;
  bool operator==(const CloudPairs&) const = default;
};

struct CloudState {
  std::int32_t cloudVariable = 1;  // AnalysisVariable code: 1 Z, 2 Z2, 3 X
  std::int32_t cloudLagClass = 1;
  std::int32_t cloudDirection = -1;  // -1 isotropic, else 0, 45, 90 or 135
  std::int32_t cloudScattergramMode = 0;  // 0 variance cloud, 1 h-scattergram
  CloudPairs cloudPairs;
  // The sheet of the pair listing window while it is loaded (null otherwise).
  std::shared_ptr<Sheet> cloudListingSheet;
};

}  // namespace zq
