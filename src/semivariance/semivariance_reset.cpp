// Resets of the semivariance state of one variable, and the autocorrelation window refresh.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/analysis_state.h"
#include "core/status.h"
#include "semivariance/semivariance_calc.h"
#include "semivariance/semivariance_vars.h"

namespace zq {
namespace {

// Returns the semivariance state of one variable to its starting values, drops fitted models once
// the data are rebuilt, and reloads the autocorrelation window or marks it for later. The
// per-variable entry points all lead to one routine per task, which reaches its variable through
// the references of VarsOf, so every write lands in the shared State(). Work on windows goes
// through the hooks, and a hook is tested before it is called, so the state is reset even where
// none is installed.
std::string Lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  return r;
}

// The initialised flags of the charts that show a variable's results: cleared so that each is
// laid out from its defaults when next drawn. Every reset also clears the five charts of the
// cross variogram (kind 1), which draw Z and Z2 together.
void ClearResultGraphRecords(AnalysisState& st, AnalysisVariable v) {
  auto clearAll = [](auto& records) {
    for (auto& r : records) r.initialized = false;
  };
  // These records lie one after another from the index of direction -1. The loop matters when Z or
  // Z2 is reset; for X the switch below clears the whole array anyway.
  for (int d = 0; d < 5; ++d) st.graphVariogramX[VariogramGraphIndex(1, -1) + d].initialized = false;
  st.graphPolygonMap.initialized = false;
  switch (v) {
    case AnalysisVariable::Z:
      clearAll(st.graphVariogramZ);
      st.graphCloud.initialized = st.graphScattergram.initialized = false;
      st.graphAnisoMapZ.initialized = false;
      break;
    case AnalysisVariable::Z2:
      clearAll(st.graphVariogramZ2);
      st.graphCloudZ2.initialized = st.graphScattergramZ2.initialized = false;
      st.graphAnisoMapZ2.initialized = false;
      break;
    case AnalysisVariable::X:
      clearAll(st.graphVariogramX);
      st.graphCloudX.initialized = st.graphScattergramX.initialized = false;
      st.graphAnisoMapX.initialized = false;
      break;
  }
}

}  // namespace

// The object is built on the first call and then shared, so a hook installed through this
// reference is seen by every later caller.
SemivarianceWindowHooks& SemivarianceHooks() {
  static SemivarianceWindowHooks hooks;
  return hooks;
}

// The scope is compared without regard to case. Only "all" also puts the lag settings back to
// their defaults; with any other scope the user's axis, tolerance and lag interval survive, while
// results, fits and models are cleared whatever the scope.
void InitializeSemivariance(AnalysisVariable v, std::string_view scope) {
  AnalysisState& st = State();
  SemivarianceVars sv = VarsOf(st, v);
  auto& hooks = SemivarianceHooks();
  const std::string s = Lower(scope);
  SetStatusText(v == AnalysisVariable::Z
                    ? "Initializing semivariance parameters; please wait...."
                    : "Initializing covariate semivariance parameters; please wait....");
  st.parametersChanged = true;
  if (s == "all") {
    LagSettings& l = sv.lag;
    l.principalAxis = 0;
    l.axisTolerance = 22.5;
    l.activeLag = l.minDistance = l.maxDistance = l.lagInterval = missingMarker;
    // One offset serves all three variables, so resetting Z2 or X with "all" sets it for Z too.
    st.semLagOffset = st.preferences.semOffset ? 0.5 : 0;
    l.showSampleVariance = false;
    l.showModel = true;
    if (v == AnalysisVariable::Z) {
      l.subsample = st.preferences.semSubsample;
      l.subsampleSize = st.preferences.semNSubsamples;
    }
  }
  ClearResultGraphRecords(st, v);
  if (hooks.clearGraphRecords) hooks.clearGraphRecords(v);
  sv.tabDrawn.fill(false);
  // The second argument tells whether the scope mentions the anisotropy map: "AnisoMap" is lowered
  // to "anisomap", find returns 0, and true is passed.
  if (hooks.closeDependentWindows)
    hooks.closeDependentWindows(v, s.find("anisomap") != std::string::npos);
  sv.results.isotropic.EraseResults();
  for (auto& d : sv.results.directional) d.EraseResults();
  // The flag and class counts must agree with the arrays just emptied. CrossVariogramRunsNegative,
  // for example, takes the smaller of -999 and 0 as its class limit, visits no class and returns
  // false.
  sv.lag.calculated = false;
  sv.lag.nActiveClasses = -999;
  sv.lag.nClasses = 0;
  sv.iso.Reset();
  sv.aniso.Reset();
  for (auto& f : sv.fractal) f = FractalFit{};
  if (hooks.resetCloudState) hooks.resetCloudState();
  // The variance cloud shows whichever variable was reset last: its chart starts afresh.
  st.graphCloud.initialized = false;
  // Called once the state is cleared, so a window that reads it finds the reset values.
  if (hooks.loadAutocorWindow) hooks.loadAutocorWindow(v);
  if (hooks.hideAutocorCharts) hooks.hideAutocorCharts(v);
  SetStatusText("");
}

void InitializeSemivarianceParameters(std::string_view scope) {
  InitializeSemivariance(AnalysisVariable::Z, scope);
}
void InitializeCovariateSemivarianceParameters(std::string_view scope) {
  InitializeSemivariance(AnalysisVariable::Z2, scope);
}
void InitializeCrossSemivarianceParameters(std::string_view scope) {
  InitializeSemivariance(AnalysisVariable::X, scope);
}

// Code 2 selects Z2 and 3 selects X; any other number, 0 included, falls to Z. The anisotropic
// model loses only its fitted flag and keeps its numbers, and X returns before its isotropic model
// is touched.
void ResetModelsAfterBuild(int variable) {
  AnalysisState& st = State();
  const AnalysisVariable v = variable == 2 ? AnalysisVariable::Z2
                             : variable == 3 ? AnalysisVariable::X
                                             : AnalysisVariable::Z;
  SemivarianceVars sv = VarsOf(st, v);
  sv.aniso.fitted = false;
  if (v == AnalysisVariable::X) return;
  // The fitted values no longer describe the data; the effective ranges are left as they are.
  VariogramModel& m = sv.iso;
  m.fitted = false;
  m.modelType = 0;
  // The list holds pointers because a braced list of the arrays themselves would hold copies, and
  // the fill would not reach the model.
  for (ModelSlots* slots : {&m.nugget, &m.partialSill, &m.sill, &m.majorRange, &m.minorRange, &m.r2, &m.rss})
    slots->fill(missingMarker);
  BestFit& b = m.bestFit;
  b.bestModelType = 0;
  b.nugget = b.partialSill = b.majorRange = b.minorRange = b.rss = b.r2 = b.sill = missingMarker;
}

// A window that is hidden, or has no visibility hook, is not loaded; the pending flag records that
// its contents are out of date.
void RefreshAutocorWindow(AnalysisVariable v) {
  auto& hooks = SemivarianceHooks();
  if (hooks.autocorWindowVisible && hooks.autocorWindowVisible(v)) {
    if (hooks.loadAutocorWindow) hooks.loadAutocorWindow(v);
    VarsOf(State(), v).redrawPending = false;
  } else {
    VarsOf(State(), v).redrawPending = true;
  }
}
void RefreshAutocorWindow() { RefreshAutocorWindow(AnalysisVariable::Z); }
void RefreshCovariateAutocorWindow() { RefreshAutocorWindow(AnalysisVariable::Z2); }
void RefreshCrossAutocorWindow() { RefreshAutocorWindow(AnalysisVariable::X); }

}  // namespace zq
