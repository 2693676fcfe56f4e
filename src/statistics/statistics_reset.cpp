// The statistics initialisers of the reset cascade.
#include "statistics/statistics_reset.h"

#include <algorithm>
#include <cctype>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/status.h"

namespace zq {
namespace {

// Puts the shared statistics state back to its empty condition, for both variables or for Z2
// alone. Each reset first drops the built flags, then unloads windows, erases values and graph
// records through hooks, and calls the summary build last. That order matters: the build reads the
// flags and, finding them false, clears the window instead of drawing from erased records.
bool IsAll(std::string_view scope) {
  return scope.size() == 3 && std::equal(scope.begin(), scope.end(), "all", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The eleven fields a reset marks missing; the population variance, corrected sum of
// squares, range and back-transformed fields keep their values.
void MarkMissing(StatisticsRecord& r) {
  r.count = r.missingCount = r.minimum = r.maximum = r.mean = missingMarker;
  r.sampleVariance = r.standardDeviation = missingMarker;
  r.kurtosis = r.kurtosisStdError = r.skewness = r.skewnessStdError = missingMarker;
}

// Both offsets are zeroed along with the type because the offset box shows the larger of the two
// when no transform is set.
void NoTransformZ(DataState& s) {
  s.transformTypeZ = kTransformNone;
  s.logOffsetZ = s.sqrtOffsetZ = 0;
  s.backTransformZ = {0, 0, 0};
}

void NoTransformZ2(DataState& s) {
  s.transformTypeZ2 = kTransformNone;
  s.logOffsetZ2 = s.sqrtOffsetZ2 = 0;
  s.backTransformZ2 = {0, 0, 0};
}

// Two X limits followed by two Y limits, the order in which CoordinateColumn reads them.
constexpr std::array<double, 4> kNoBounds{missingMarker, missingMarker, missingMarker,
                                          missingMarker};

}  // namespace

void InitializeStatistics(std::string_view scope) {
  auto& s = State();
  auto& h = Hooks();
  SetStatusText("Initializing statistics; please wait....");
  s.parametersChanged = true;
  s.dataBuilt = false;
  s.covariateBuilt = false;
  CallHook(h.unloadStatisticsWindows, false);
  s.dataBounds = kNoBounds;
  s.dataBoundsZ2 = kNoBounds;
  s.wsSIDName.clear(), s.wsXName.clear(), s.wsYName.clear(), s.wsZName.clear(),
      s.wsZ2Name.clear();
  if (IsAll(scope)) {
    NoTransformZ(s);
    NoTransformZ2(s);
  }
  // Original and transformed records are both erased whatever the scope; the scope decides only
  // whether the transform settings survive.
  for (auto* r : {&s.statsZOriginal, &s.statsZTransformed, &s.statsZ2Original,
                  &s.statsZ2Transformed})
    MarkMissing(*r);
  s.regressionX = RegressionRecord{};  // every field missingMarker
  CallHook(h.clearGraphRecords, 1, true);
  CallHook(h.clearGraphRecords, 2, true);
  CallHook(h.buildSummaryStatistics, 0);
  SetStatusText("");
}

void InitializeCovariateStatistics(std::string_view scope) {
  auto& s = State();
  auto& h = Hooks();
  SetStatusText("Initializing statistics; please wait....");
  s.parametersChanged = true;
  // With this flag false DrawRegressionChart returns NotBuilt, so the regression record kept here
  // is not drawn until the covariate is built again.
  s.covariateBuilt = false;
  // The argument marks a reset of Z2 alone; UnloadStatisticsWindows ignores it and unloads the
  // regression windows either way.
  CallHook(h.unloadStatisticsWindows, true);
  s.dataBoundsZ2 = kNoBounds;
  if (IsAll(scope)) NoTransformZ2(s);
  MarkMissing(s.statsZ2Original);
  MarkMissing(s.statsZ2Transformed);
  CallHook(h.clearGraphRecords, 2, true);
  CallHook(h.buildCovariateSummaryStatistics, 0);
  SetStatusText("");
}

}  // namespace zq
