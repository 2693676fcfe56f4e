// Transformation, offset and back-transformation choices of Z and Z2.
#include "statistics/transform_choice.h"

#include <algorithm>

#include "core/analysis_hooks.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/statistics.h"
#include "core/status.h"
#include "core/transforms.h"
#include "frequency/frequency_data.h"
#include "statistics/covariate_statistics.h"
#include "statistics/regression.h"

namespace zq {

namespace {

int& TypeOf(AnalysisVariable v) {
  auto& s = State();
  return v == AnalysisVariable::Z2 ? s.transformTypeZ2 : s.transformTypeZ;
}
double& LogOffsetOf(AnalysisVariable v) {
  auto& s = State();
  return v == AnalysisVariable::Z2 ? s.logOffsetZ2 : s.logOffsetZ;
}
double& SqrtOffsetOf(AnalysisVariable v) {
  auto& s = State();
  return v == AnalysisVariable::Z2 ? s.sqrtOffsetZ2 : s.sqrtOffsetZ;
}
bool Built(AnalysisVariable v) {
  const auto& s = State();
  return v == AnalysisVariable::Z2 ? s.covariateBuilt : s.dataBuilt;
}

// Transforms the variable's values by its current settings; false after a refusal.
bool Transform(AnalysisVariable v) {
  auto& s = State();
  bool failed = false;
  if (v == AnalysisVariable::Z2) TransformCovariateArray(s.coLocated, s.coLocatedTransformed, failed);
  else TransformDataArray(s.dataZ, s.dataZTransformed, failed);
  return !failed;
}

// Everything that follows newly transformed values: statistics, back-transform, the
// regression, the stale charts and semivariance results, and the transformed part of the
// Data Summary windows. `semivarianceScope` is what the semivariance resets get.
void AfterTransform(AnalysisVariable v, const std::string& semivarianceScope) {
  auto& s = State();
  auto& h = Hooks();
  if (v == AnalysisVariable::Z2) {
    CovariateDescriptiveStatistics(s.coLocatedTransformed, s.statsZ2Transformed);
    BackTransformCovariateStatistics(s.statsZ2Transformed);
    CrossVariateRegression();
    ClearFrequencyRecords(v, true);
    s.graphRegressX.initialized = false;
    CallHook(h.initializeCovariateSemivarianceParameters, semivarianceScope);
    CallHook(h.initializeCrossSemivarianceParameters, semivarianceScope);
    CallHook(h.buildCovariateSummaryStatistics, 1);
    return;
  }
  DescriptiveStatistics(s.dataZTransformed, s.statsZTransformed);
  BackTransformStatistics(s.statsZTransformed);
  CallHook(h.transformationChangedZ);
  ClearFrequencyRecords(v, true);
  s.graphRegressX.initialized = false;
  CallHook(h.initializeSemivarianceParameters, semivarianceScope);
  CallHook(h.initializeCrossSemivarianceParameters, semivarianceScope);
  CallHook(h.buildSummaryStatistics, 1);
  if (s.covariateBuilt) {
    CrossVariateRegression();
    CallHook(h.initializeCrossSemivarianceParameters, std::string("LeaveTextBoxes"));
    CallHook(h.buildCovariateSummaryStatistics, 1);
  }
}

// The scope of the semivariance resets after a new offset: Z keeps its lag settings, Z2
// and the cross variable go back to their defaults.
std::string OffsetScope(AnalysisVariable v) {
  return v == AnalysisVariable::Z2 ? "All" : "LeaveTextBoxes";
}

}  // namespace

int ChangeTransformation(AnalysisVariable v, int type) {
  int& current = TypeOf(v);
  const int previous = current;
  current = type;
  if (Built(v) && type != previous) {
    SetBusy(true);
    if (!Transform(v)) {
      current = previous;
      SetBusy(false);
      State().parametersChanged = true;
      return previous;
    }
    AfterTransform(v, "LeaveTextBoxes");
    SetBusy(false);
  }
  State().parametersChanged = true;
  return current;
}

OffsetOutcome LeaveOffsetBox(AnalysisVariable v, const std::string& text,
                             const std::string& textBefore) {
  auto& s = State();
  int& type = TypeOf(v);
  double& logOffset = LogOffsetOf(v);
  double& sqrtOffset = SqrtOffsetOf(v);
  const double keptLog = logOffset, keptSqrt = sqrtOffset;
  OffsetOutcome out{text, type};

  // A refused entry: the offsets and the text of before come back. The values transformed
  // with them are still in place (a refused transform writes nothing), so nothing needs
  // computing again, unless the data no longer allow those offsets either (they changed since
  // the offsets were accepted): then the values are left untransformed rather than asked about
  // again and again.
  auto refuse = [&] {
    logOffset = keptLog;
    sqrtOffset = keptSqrt;
    out.refused = true;
    out.boxText = textBefore;
    if (!Built(v) || (type != kTransformLog && type != kTransformSqrt)) return out;
    const auto& original = v == AnalysisVariable::Z2 ? s.statsZ2Original : s.statsZOriginal;
    const TransformSettings t = v == AnalysisVariable::Z2 ? TransformSettingsZ2(s) : TransformSettingsZ(s);
    if (TransformRefusal(t, original, "log").empty()) return out;
    MsgBox(kOffsetRefusedTwice, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    out.transformType = ChangeTransformation(v, kTransformNone);
    out.boxText = FormatGeneral(std::max(logOffset, sqrtOffset));
    return out;
  };

  const auto number = TextToNumber(text);
  if (type == kTransformScale) return out;
  if (!number) return refuse();
  if (type == kTransformNone) {
    logOffset = sqrtOffset = *number;
    s.parametersChanged = true;
    return out;
  }
  bool changed = false;
  if (type == kTransformLog) {
    logOffset = *number;
    changed = logOffset != keptLog;
  } else if (type == kTransformSqrt) {
    sqrtOffset = *number;
    changed = sqrtOffset != keptSqrt;
  }
  if (!Built(v) || !changed) return out;
  SetBusy(true);
  if (!Transform(v)) {
    SetBusy(false);
    return refuse();
  }
  AfterTransform(v, OffsetScope(v));
  s.parametersChanged = true;
  SetBusy(false);
  return out;
}

void ChangeBackTransform(AnalysisVariable v, int option) {
  auto& s = State();
  CallHook(Hooks().closeBackTransformWindows);
  const int type = TypeOf(v);
  bool changed = false;
  auto& back = v == AnalysisVariable::Z2 ? s.backTransformZ2 : s.backTransformZ;
  if (type >= kTransformLog && type <= kTransformScale) {
    changed = back[type - 1] != option;
    back[type - 1] = option;
  }
  if (Built(v) && changed) {
    SetBusy(true);
    if (v == AnalysisVariable::Z2) BackTransformCovariateStatistics(s.statsZ2Transformed);
    else BackTransformStatistics(s.statsZTransformed);
    SetBusy(false);
  }
  s.parametersChanged = true;
}

}  // namespace zq
