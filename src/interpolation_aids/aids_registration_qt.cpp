// Registration of the interpolation aids (see aids_registration_qt.h).
#include "interpolation_aids/aids_registration_qt.h"

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/polygon_mask.h"
#include "interpolation/simulation.h"
#include "interpolation_aids/frmPolygonMap.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_aids/frmXValid.h"
#include "interpolation_aids/frmXValidWS.h"
#include "semivariance/semivariance_calc.h"

namespace zq {

namespace {

// Exit of the cross-validation graph (the results go) and the values list unloaded.
void CloseValidationWindows() {
  if (frmXValid* g = frmXValid::Existing()) g->cmdExit_Click();
  frmXValidWS::Unload();
}

}  // namespace

void RegisterInterpolationAidsCommands() {
  InterpolationHooks& e = EngineHooks();
  e.openSecondaryDataWindow = [](int purpose) { frmSecondaryDataWS::Open(purpose); };
  e.unloadSecondaryDataWindow = [](int purpose) { frmSecondaryDataWS::Unload(purpose); };
  // The simulation's Define button (and Yes to a refused simulation): the purpose of the
  // simulation's kriging type.
  SimHooks().openSecondaryData = [] {
    AnalysisState& s = State();
    static constexpr int kPurposeOfType[4] = {0, kSecLocalMeans, kSecSimDrift, kSecCovariate};
    const int type = s.simSettings.simKrigingType;
    if (type >= 1 && type <= 3) s.krgSecondaryDataPurpose = kPurposeOfType[type];
    frmSecondaryDataWS::Open(s.krgSecondaryDataPurpose);
  };

  MaskHooks().openPolygonWorksheet = [] { frmPolygonWS::Open(); };
  InstallPolygonMask([]() -> const Sheet* { return State().polygonOutlineSheet.get(); });
  e.unloadPolygonWindow = [] { frmPolygonWS::Unload(); };

  e.drawCrossValidationGraph = [](const std::string& m) {
    std::string mode = m;
    DrawCrossValidationGraph(mode);
  };
  e.showCrossValidationWindow = [] { frmXValid::ShowAfterValidation(); };
  AppendHook(e.closeValidationWindows, [] { CloseValidationWindows(); });
  // Another back-transformation chosen: the listed estimates are stale; the graph stays.
  AppendHook(Hooks().closeBackTransformWindows, [] { frmXValidWS::Unload(); });
  // A new semivariance makes the validation results and the outline map's view stale.
  AppendHook(SemivarianceHooks().closeDependentWindows, [](AnalysisVariable, bool) {
    CloseValidationWindows();
    frmPolygonMap::Unload();
  });
}

}  // namespace zq
