// What the interpolation window's commands do to the settings, apart from the window: the
// kriging type made from its three controls, the check of the jackknife sheet when external
// drift is chosen, the data gate of the boxes and Define buttons that need built data, and
// the validation run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zq::krigwin {

// KrigingType from the controls: a click on "Ordinary" (0) or "Simple" (1) of optKrigType,
// with "Stationary" selected or not; a click on "Stationary" (0) or "Nonstationary" (1);
// ticking or clearing "External Drift".
int KrigingTypeOfKrigOption(int index, bool stationarySelected);
int KrigingTypeOfSimpleOption(int index);
int KrigingTypeOfExternalDrift(bool ticked);

// Run when the kriging type has just become external drift: a jackknife sheet made before
// lacks the drift column jackknifing then needs. The user is asked; Cancel sets the type
// back to ordinary and keeps the jackknife data, OK discards the sheet so that Define builds
// one with a drift column. Jackknife data defined without a sheet are dropped silently.
void CheckJackknifeForExternalDrift();

// Closes the cross-validation windows when they are loaded: their results are stale.
void CloseValidationWindows();

// The data gate of the boxes and Define buttons that need built data (the covariate's, for
// the covariate search). While the data are not built: when the data worksheet can be
// rebuilt, it is (once); otherwise the message "<firstLine>" CR LF "worksheet contains
// sufficient data; see the Data Worksheet window." is shown with `title`.
struct DataGateHooks {
  std::function<bool()> canRebuild;  // the data worksheet's Rebuild is possible
  std::function<bool()> rebuild;     // builds the data arrays; false when the build failed
};
enum class GateResult { Open, Refused, BuildFailed };
GateResult PassDataGate(bool covariate, const std::string& firstLine, const char* title, const DataGateHooks& hooks);
inline constexpr const char* kGateParameters = "Sorry, you cannot set analysis parameters until the data";
inline constexpr const char* kGateZBounds = "Sorry, you cannot define estimation boundaries until the data";
inline constexpr const char* kGatePolygons = "Sorry, you cannot define polygons until the data";
inline constexpr const char* kGateGrid = "Sorry, you cannot define an interpolation grid until the data";

// Validate: the stale validation windows closed, the run of the method tab as a
// cross-validation or jackknife (validationType), and runMode back to 0 whatever the run
// did. True when the run finished.
bool RunValidation(std::string_view methodTab);

}  // namespace zq::krigwin
