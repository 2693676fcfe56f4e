// Window operations that the interpolation logic asks for but cannot do itself (it opens no
// window). The windows install them at start-up; an empty hook is skipped, so logic and
// tests run without any window.
#pragma once

#include <functional>
#include <string>

namespace zq {

struct InterpolationHooks {
  // Loads the cross-validation graph window hidden when it is not loaded and draws the
  // validation results into it; mode "INITIALIZE" (graph record to its defaults first) or
  // "DATAONLY".
  std::function<void(const std::string& mode)> drawCrossValidationGraph;
  // Fills krgPolygonMask for `locationCount` locations of a masked run; false when the user
  // cancelled the pass.
  std::function<bool(int locationCount)> applyPolygonMask;
  // Refills every control of the interpolation window from the settings records.
  std::function<void()> loadKrigingWindow;
  // Shows krgOutputFile again in the interpolation window's name box, when the window is
  // loaded (the project's Save As may have moved the output).
  std::function<void()> showOutputFile;
  // Presses Exit of the cross-validation graph window and unloads the values window, when
  // they are loaded.
  std::function<void()> closeValidationWindows;
  // Unloads the secondary-data window of a purpose (1..7) when it is loaded.
  std::function<void(int purpose)> unloadSecondaryDataWindow;
  // Opens (creating it when needed) the secondary-data window of a purpose of the kriging
  // tab and the validation panel: 1 drift values, 2 nonstationary means, 4 jackknife data,
  // 5 specified points. The simulation's purposes go through SimHooks().openSecondaryData.
  std::function<void(int purpose)> openSecondaryDataWindow;
  // Brings the cross-validation graph window to the front after a validation run.
  std::function<void()> showCrossValidationWindow;
  // Unloads the polygon worksheet window when it is loaded.
  std::function<void()> unloadPolygonWindow;
};

// The installed hooks (all empty until the windows install theirs).
InterpolationHooks& EngineHooks();

// Fills State().krgPolygonMask for a run that uses polygons, through the installed hook.
// `applied` tells whether the mask now holds this run's nodes. False, with cancelFlag set
// and the mask cleared, when the mask could not be applied: the run stops.
bool ApplyPolygonMaskForRun(bool usePolygon, long locationCount, bool& applied);

}  // namespace zq
