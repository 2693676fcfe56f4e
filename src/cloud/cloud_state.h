// The variance cloud's records: which lag class, direction and variable the cloud window
// shows and in which chart, and the pairs of that class.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/records.h"

namespace zq {

class Sheet;

// The pairs of the shown class and direction, in the order the pair loop meets them (i
// ascending, then j ascending). Element k - 1 holds pair k. The record numbers are data
// worksheet rows (the cross variable: the row of the primary record).
struct CloudPairList {
  std::int64_t pairCount = 0;  // as many as the class holds: 64-bit like the class counts
  double classUpper = missingMarker;
  double classLower = missingMarker;
  double minPairValue = missingMarker;  // starts from 0 in every collection
  double maxPairValue = missingMarker;
  std::vector<std::int32_t> headRecord, tailRecord;
  std::vector<double> pairDistance, pairValue;
  std::vector<double> headValue, tailValue;  // not kept in the project file
  double minEndValue = 0, maxEndValue = 0;   // nor these
  bool operator==(const CloudPairList&) const = default;
};

struct CloudState {
  // AnalysisVariable code: 1 Z, 2 Z2, 3 X.
  std::int32_t cloudVariable = 0;
  // Lag class shown, from 1.
  std::int32_t cloudLagClass = 0;
  // VariogramDirection: negative the isotropic set, else 0, 45, 90 or 135 about the axis.
  std::int32_t cloudDirection = 0;
  // 0 the variance cloud, 1 the h-scattergram.
  std::int32_t cloudScattergramMode = 0;
  CloudPairList cloudPairs;
  // The sheet of the pair listing as the project file keeps it (null when there is none).
  std::shared_ptr<Sheet> cloudListingSheet;
};

}  // namespace zq
