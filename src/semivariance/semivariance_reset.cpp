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

std::string Lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  return r;
}

}  // namespace

SemivarianceWindowHooks& SemivarianceHooks() {
  static SemivarianceWindowHooks hooks;
  return hooks;
}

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
    st.semLagOffset = st.preferences.semOffset ? 0.5 : 0;
    l.showSampleVariance = false;
    l.showModel = true;
    if (v == AnalysisVariable::Z) {
      l.subsample = st.preferences.semSubsample;
      l.subsampleSize = st.preferences.semNSubsamples;
    }
  }
  if (hooks.clearGraphRecords) hooks.clearGraphRecords(v);
  sv.tabDrawn.fill(false);
  if (hooks.closeDependentWindows)
    hooks.closeDependentWindows(v, s.find("anisomap") != std::string::npos);
  sv.results.isotropic.EraseResults();
  for (auto& d : sv.results.directional) d.EraseResults();
  sv.lag.calculated = false;
  sv.lag.nActiveClasses = -999;
  sv.lag.nClasses = 0;
  sv.iso.Reset();
  sv.aniso.Reset();
  for (auto& f : sv.fractal) f = FractalFit{};
  if (hooks.resetCloudState) hooks.resetCloudState();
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
