// Registration of the variance cloud.
#include "cloud/cloud_commands_qt.h"

#include "cloud/frmCloud.h"
#include "cloud/frmCloudWS.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "semivariance/semivariance_calc.h"
#include "variogram_graphs/autocor_hooks.h"

namespace zq {

// Connects the variance cloud to the targets and hooks through which the autocorrelation windows
// and the semivariance resets reach it. An opener stores the selection in the shared analysis
// state before the window sets itself up, so the window takes no arguments. A reset returns that
// state to lag class 1 with no pairs.
void ResetCloudState() {
  AnalysisState& st = State();
  st.cloudLagClass = 1;
  // A negative direction selects series 0 in the pair loop, the series without a direction test.
  st.cloudDirection = -999;
  CloudPairList& p = st.cloudPairs;
  p.pairCount = 0;
  p.classUpper = p.classLower = p.minPairValue = p.maxPairValue = missingMarker;
  p.headRecord.clear(), p.tailRecord.clear(), p.pairDistance.clear(), p.pairValue.clear();
}

void OpenCloudWindow(AnalysisVariable v, int lagClass, int direction) {
  AnalysisState& st = State();
  st.cloudVariable = static_cast<int>(v);
  st.cloudLagClass = lagClass;
  st.cloudDirection = direction;
  frmCloud* w = frmCloud::Instance();
  w->FormCloudSet();
  w->ShowWindow();
}

void OpenCloudWindowMode(AnalysisVariable v, int direction, bool scattergram) {
  AnalysisState& st = State();
  st.cloudScattergramMode = scattergram ? 1 : 0;
  // The class chosen last is kept, but a stored 0 opens class 1, since classes count from 1.
  OpenCloudWindow(v, std::max(1, st.cloudLagClass), direction);
}

void RegisterCloudCommands() {
  AutocorTargets().openCloud = OpenCloudWindow;
  AutocorTargets().openCloudMode = OpenCloudWindowMode;
  auto& h = SemivarianceHooks();
  h.resetCloudState = ResetCloudState;
  AppendHook(h.clearGraphRecords, [](AnalysisVariable v) {
    AnalysisState& st = State();
    st.graphCloud.initialized = false;
    if (v == AnalysisVariable::Z) st.graphScattergram.initialized = false;
  });
  AppendHook(h.closeDependentWindows, [](AnalysisVariable, bool) {
    frmCloudWS::Unload();
    frmCloud::Unload();
  });
}

}  // namespace zq
