// The interpolation window's commands on the settings.
#include "interpolation_window/window_actions.h"

#include "core/analysis_state.h"
#include "core/services.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/run_driver.h"
#include "interpolation_window/kriging_window_view.h"

namespace zq::krigwin {

// Carries out what the window's controls ask for by changing the shared State(): it checks the
// jackknife sheet against external drift, makes sure data are built and starts validation runs.
// The three kriging type functions only return a code, and storing it is left to the caller.
// Windows are unloaded or closed through EngineHooks functions that are tested before the call, so
// the commands also work when none is installed.
int KrigingTypeOfKrigOption(int index, bool stationarySelected) {
  if (index == 0) return kKrigOrdinary;
  return stationarySelected ? kKrigSimple : kKrigNonstationaryMeans;
}

int KrigingTypeOfSimpleOption(int index) { return index == 0 ? kKrigSimple : kKrigNonstationaryMeans; }

int KrigingTypeOfExternalDrift(bool ticked) { return ticked ? kKrigExternalDrift : kKrigOrdinary; }

void CheckJackknifeForExternalDrift() {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  const bool loaded = s.krgSecondaryData[kSecJackknife - 1] != nullptr;
  if (k.jackknifeDefined) {
    if (!loaded) {
      k.jackknifeDefined = false;
      return;
    }
    if (!JackknifeSheetLacksDriftColumn()) return;
    const MsgAnswer a = MsgBox(
        "The current jackknife worksheet does not have a column for drift terms\r\nand will need to be redefined. "
        "Click OK to continue or Cancel.",
        titles::Alert, MsgButtons::OKCancel, MsgIcon::Warning);
    if (a != MsgAnswer::OK) {
      k.krigingType = kKrigOrdinary;
      return;
    }
    k.jackknifeDefined = false;
  }
  // Also reached when jackknifeDefined was already false, so a leftover sheet goes without a
  // question.
  if (s.krgSecondaryData[kSecJackknife - 1]) {
    if (EngineHooks().unloadSecondaryDataWindow) EngineHooks().unloadSecondaryDataWindow(kSecJackknife);
    // Without a window to unload, the sheet itself goes: the next Define builds a new one.
    s.krgSecondaryData[kSecJackknife - 1].reset();
  }
}

void CloseValidationWindows() {
  if (EngineHooks().closeValidationWindows) EngineHooks().closeValidationWindows();
}

GateResult PassDataGate(bool covariate, const std::string& firstLine, const char* title, const DataGateHooks& hooks) {
  const AnalysisState& s = State();
  // Reads the flag afresh at each call, because a rebuild changes it while the loop runs.
  auto built = [&] { return covariate ? s.covariateBuilt : s.dataBuilt; };
  bool triedBuild = false;
  while (!built()) {
    if (triedBuild || !hooks.canRebuild || !hooks.canRebuild()) {
      MsgBox(firstLine + "\r\nworksheet contains sufficient data; see the Data Worksheet window.", title, MsgButtons::OK,
             MsgIcon::Warning);
      return GateResult::Refused;
    }
    // Allows one rebuild only: if it reports success but the flag is still false, the next pass
    // shows the message instead of looping for ever.
    triedBuild = true;
    if (!hooks.rebuild || !hooks.rebuild()) return GateResult::BuildFailed;
  }
  return GateResult::Open;
}

bool RunValidation(std::string_view methodTab) {
  AnalysisState& s = State();
  CloseValidationWindows();
  // The mode reaches the run through the shared settings, so it must be set before the call.
  s.krgSettings.runMode = s.krgSettings.validationType;
  const bool ok = RunInterpolation(methodTab);
  s.krgSettings.runMode = kModeGrid;
  return ok;
}

}  // namespace zq::krigwin
