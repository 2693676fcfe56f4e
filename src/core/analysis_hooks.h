// Calls from the data build and the statistics reset into windows and other subsystems.
// The program installs them at start-up; every one left empty is simply skipped, so the
// build and the resets run headless in tests and tools.
#pragma once

#include <cstdint>
#include <functional>
#include <string>


namespace zq {

struct AnalysisHooks {
  // Data worksheet window (frmDataWS).
  std::function<void()> showDataWorksheet;         // show it and bring it to the front
  std::function<void()> labelAssignedDataColumns;  // relabel the assignment header row
  std::function<void()> showFilterDialog;          // frmFilter, modal
  std::function<void()> filterCheckBoxCleared;     // chkFilterData unticked
  std::function<void(int row, int col)> setActiveCell;
  std::function<void(int row, int col)> cellMaskChanged;  // repaint a masked cell
  std::function<void(bool rebuildNeeded)> setRebuildButton;
  // The duplicate query (frmDuplicateQuery), modal. It clears cancelFlag on load; OK sets
  // dupeAskAgainOff, preferences.dupeContinueActionType and parametersChanged; Cancel sets
  // cancelFlag. Left empty, the stored action is applied without asking.
  std::function<void(const std::string& label)> showDuplicateQuery;

  // Main window.
  std::function<void(bool enabled)> enableExportActiveData;
  std::function<void(bool enabled)> enableCovariateTools;
  std::function<void()> refreshWindowCaptions;
  std::function<void(int contextId)> showHelp;  // the help topic, as the Help buttons open it

  // Graph settings editor: a changed graph background preference (the old colour, an Rgb)
  // reaches every graph record still on the old colour, and the loaded windows redraw.
  std::function<void(std::int32_t oldColor)> replaceGraphBackgroundColor;
  std::function<void()> unloadCovariateWindows;  // the Z2 and X windows, when no covariate

  // Other subsystems' initialisers and refreshers.
  std::function<void(const std::string& scope)> initializeSemivarianceParameters;
  std::function<void(const std::string& scope)> initializeCovariateSemivarianceParameters;
  std::function<void(const std::string& scope)> initializeCrossSemivarianceParameters;
  std::function<void(const std::string& scope)> initializeMapParameters;
  std::function<void(const std::string& scope)> initializeKrigingParameters;
  // Z was transformed anew (another transformation or offset) while the data stay built: the
  // interpolation settings taken from the transformed values (the simple-kriging mean) follow.
  std::function<void()> transformationChangedZ;
  std::function<void(bool data2D)> adjustMapType;  // 2-D: 0 or 1 becomes 3; 1-D: 1
  // The fitted models a new build invalidates: variable 1 (Z) and 2 (Z2): the anisotropic
  // model unfitted; the isotropic one unfitted, type 0, every type's parameters and the
  // automatic-fit block -999 (effective ranges kept). Variable 3 (X): the anisotropic model
  // unfitted.
  std::function<void(int variable)> resetModelsAfterBuild;
  std::function<void()> refreshAutocorWindow;
  std::function<void()> refreshCovariateAutocorWindow;
  std::function<void()> refreshCrossAutocorWindow;
  // Graph records to redraw from their defaults: the frequency charts, regression chart and
  // posting maps of variable 1 (Z) or 2 (Z2); `statisticsReset` selects the statistics
  // reset's set (which also clears the posting levels) instead of the build's.
  std::function<void(int variable, bool statisticsReset)> clearGraphRecords;
  std::function<void(int part)> buildSummaryStatistics;
  std::function<void(int part)> buildCovariateSummaryStatistics;
  // The statistics windows (frequency, listing, posting, regression) of Z and Z2, or of Z2
  // only, unloaded when loaded.
  std::function<void(bool covariateOnly)> unloadStatisticsWindows;
  // A new back-transformation choice: the windows showing back-transformed results close
  // (the cross-validation values worksheet, the map image and transect windows). Chained.
  std::function<void()> closeBackTransformWindows;
};

AnalysisHooks& Hooks();

// Calls a hook when it is installed.
template <typename F, typename... A>
void CallHook(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

// Installs `fn` on a hook that several window modules serve (the graph records each window
// clears, the windows each module unloads): it runs after the functions installed before it,
// which keep running, so no module's installation replaces another's. An empty `fn` changes
// nothing. Hooks with one server (a window to show, a question to ask, a value to answer) are
// assigned instead. src/shell/README.md lists the chained hooks.
template <typename... A, typename F>
void AppendHook(std::function<void(A...)>& hook, F fn) {
  std::function<void(A...)> next(std::move(fn));
  if (!next) return;
  if (!hook) {
    hook = std::move(next);
    return;
  }
  hook = [first = std::move(hook), next = std::move(next)](A... a) {
    first(a...);
    next(a...);
  };
}

}  // namespace zq
