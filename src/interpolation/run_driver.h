// The interpolation run: the checks before a run, the output file name, the run values, the
// engine call, the grid file's header and the posting file, and the hand-over of a finished
// grid to the map window. The engines are registered per RunType (kriging is built in), so
// the distance-weighting, simulation and cokriging engines plug in without changes here.
#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>

namespace zq {

// An engine: writes the rows of a grid or specified-points run to `output` (null for the
// validation runs) and leaves the run statistics in krgSettings. False when refused,
// cancelled or failed (cancelFlag set).
using InterpolationEngine = std::function<bool(bool& backtransform, std::ostream* output)>;

// Installs the engine of a RunType (0 kriging, 1 distance weighting, 2 simulation,
// 3 cokriging); an empty function removes it. Kriging (Krig3d) is installed at start.
void SetInterpolationEngine(int runType, InterpolationEngine engine);

// Window work the run asks for; an empty hook is skipped (logic and tests run without
// windows).
struct RunDriverHooks {
  // Unloads the file viewer window when it is loaded (and rebuilds the Window menu).
  std::function<void()> unloadFileViewer;
  // Selects the first entry ("native") of the output-format list of the interpolation window.
  std::function<void()> selectNativeOutputFormat;
  // InitializeMapParameters of the map window ("PARTIAL": it forgets its grid).
  std::function<void(std::string_view scope)> initializeMapParameters;
  // LoadMapInputFile: reads mapInputFile / mapFileType into the map window; false when that
  // failed (a grid of too few nodes leaves cancelFlag clear).
  std::function<bool()> loadMapInputFile;
  // With the autoDrawMap preference: shows the map window, presses Draw and brings the map
  // image (two-dimensional grid) or transect window to the front.
  std::function<void()> drawMap;
  // Brings the interpolation window to the front at the end of a run.
  std::function<void()> bringKrigingWindowToFront;
};
RunDriverHooks& RunHooks();

// Whether a run of krgRunType may start; otherwise false after one message ("Zequira
// Calculation Alert"). Mode "CALCULATE" (any case) adds the ArcInfo interval test.
bool CheckReadyToInterpolate(std::string_view mode);

// The Calculate button: runs the method of the selected tab ("krig", "simulate", "cokrig";
// any other key is distance weighting). True when the run finished (files written, grid
// handed to the map window); false when refused, cancelled or failed. A cancelled or failed
// run leaves no output file of its own and the previous files as they were.
bool RunInterpolation(std::string_view methodTab);

namespace run_messages {
inline constexpr const char* kNoData =
    "Sorry, you cannot interpolate until the data worksheet has been filled or rebuilt; see the Data Worksheet window.";
inline constexpr const char* kNoSemivarianceKriging =
    "Sorry, you must calculate semivariance prior to kriging; use the Calculate command on the Autocorrelation window.";
inline constexpr const char* kNoSemivarianceSimulation =
    "Sorry, you must calculate semivariance prior to simulation; use the Calculate command on the Autocorrelation "
    "window.";
inline constexpr const char* kNoModel =
    "Sorry, you must choose a semivariogram model prior to kriging; use the Show Model check box on the "
    "Autocorrelation window.";
// Covariate data are defined by a Z2 column of the data worksheet, so that is where it sends the
// user.
inline constexpr const char* kNoCovariate =
    "Sorry, you cannot cokrig until the covariate data have been defined and analyzed. See the Data Worksheet "
    "window.";
inline constexpr const char* kNoCovariateSemivariance =
    "Sorry, you must calculate covariate semivariance prior to cokriging; use the Calculate command on the "
    "Semivariance - Covariate window.";
inline constexpr const char* kNoCrossSemivariance =
    "Sorry, you must calculate cross-semivariance prior to kriging; use the Calculate command on the "
    "Cross-Semivariance window.";
inline constexpr const char* kNoOutputFile = "Output file not yet specified.";
inline constexpr const char* kSpecifiedPointsFormat =
    "Interpolating specific points (points that are not on a regular grid)\r\nrequires an output format that reports "
    "the coordinate location for each\r\ninterpolated point; click OK to continue calculation with a Zequira output "
    "format or Cancel.";
inline constexpr const char* kNoEngine = "Sorry, this interpolation method is not available.";
inline constexpr const char* kWriteErrorText = "File error while writing Krig output file";
}  // namespace run_messages

}  // namespace zq
