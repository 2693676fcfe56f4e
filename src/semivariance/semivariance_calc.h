// Semivariance calculation of Z, Z2 and the cross variable X: the resets, the lag-class
// accumulation, the derivation of the eleven statistics, the log-log fits and the model
// fits, with the hooks through which the windows take part.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "semivariance/model_fitting.h"
#include "semivariance/pair_accumulation.h"
#include "semivariance/semivariance_state.h"

namespace zq {

// What the windows do when the semivariance state changes. Each hook is optional (empty:
// nothing to do, as when no window is loaded); the window subsystems install them.
struct SemivarianceWindowHooks {
  // Reset: after the reset has cleared the initialised flags of the variable's chart records
  // (ClearResultGraphRecords), the records other modules keep beside them (the cloud charts,
  // the surface contours).
  std::function<void(AnalysisVariable)> clearGraphRecords;
  // Reset: the map reset when a map is loaded; unload the variable's expanded graph and
  // values windows; unload its semivariance surface window unless `keepSurfaceWindow`;
  // close the variance cloud and its listing, the cross-validation windows, the polygon
  // outline, map image and transect windows; rebuild the Window menu.
  std::function<void(AnalysisVariable, bool keepSurfaceWindow)> closeDependentWindows;
  // Reset: the variance cloud's selection and pair list back to "no pairs".
  std::function<void()> resetCloudState;
  // Whether the variable's autocorrelation window is shown.
  std::function<bool(AnalysisVariable)> autocorWindowVisible;
  // Load the variable's autocorrelation window from the settings (scope "All").
  std::function<void(AnalysisVariable)> loadAutocorWindow;
  // Reset: hide the five charts of every tab of the variable's autocorrelation window.
  std::function<void(AnalysisVariable)> hideAutocorCharts;
  // The Define button of the variable's autocorrelation window: show its lag class interval
  // worksheet and select "Nonuniform intervals".
  std::function<void(AnalysisVariable)> openIntervalSheet;
  // Optional, and left empty by the program: the uniform random generator on [0, 1) of the
  // row subsampling. Empty, the module's own generator draws, seeded once per run of the
  // program; a test installs one to pin the rows drawn.
  std::function<double()> uniformRandom;
  // Optional, and left empty by the program: the work sums of a run (pair_accumulation.h),
  // given in place of the pass over the pairs. A test feeds sums that no test could add up
  // pair by pair in its time, such as a class of more than 2^31 pairs.
  std::function<void(const AccumulationJob&, std::vector<double>& sums)> pairSums;
};
SemivarianceWindowHooks& SemivarianceHooks();

// Resets of Z, Z2 and X. `scope` compares without regard to case: "All" also resets the
// settings; any text containing "AnisoMap" keeps the variable's semivariance surface window.
void InitializeSemivarianceParameters(std::string_view scope);
void InitializeCovariateSemivarianceParameters(std::string_view scope);
void InitializeCrossSemivarianceParameters(std::string_view scope);
void InitializeSemivariance(AnalysisVariable v, std::string_view scope);

// After a data build: the fitted models of variable 1 (Z) or 2 (Z2) no longer hold: the
// anisotropic model unfitted; the isotropic one unfitted, type 0, every type's nugget, partial
// sill, sill, ranges, r2 and residual sum of squares and the automatic-fit block -999 (the
// effective ranges are kept). Variable 3 (X): the anisotropic model unfitted.
void ResetModelsAfterBuild(int variable);

// Redraw the variable's autocorrelation window when shown, else mark it for a redraw.
void RefreshAutocorWindow();
void RefreshCovariateAutocorWindow();
void RefreshCrossAutocorWindow();
void RefreshAutocorWindow(AnalysisVariable v);

enum class CalcOutcome { Completed, Failed, Cancelled };

// Calculate of Z, Z2 and X. `source` is "fromSemivar", "fromAnisoMap" or "fromConvertFile";
// only "fromAnisoMap" (any case) changes anything: the surface window stays loaded.
// `failed` is set when the run is refused (user-defined classes that cannot be formed, a lag
// interval that is not positive, too many classes for memory) and left as it was otherwise.
// The run clears cancelFlag first and works on copies: a refused or cancelled run (Esc, the
// progress window's Cancel, Cancel at the truncation alert) leaves the previous results,
// settings and models as they were (cancelFlag is then set); a completed run resets the
// variable (closing the windows that showed the old results) and commits the new ones.
CalcOutcome CalculateSemivariance(std::string_view source, bool& failed);
CalcOutcome CalculateCovariateSemivariance(std::string_view source, bool& failed);
CalcOutcome CalculateCrossSemivariance(std::string_view source, bool& failed);
CalcOutcome CalculateVariable(AnalysisVariable v, std::string_view source, bool& failed);

// The model fit of a variable from its current results (the model line check box and the
// Refit buttons). Clears cancelFlag first.
FitOutcome FitVariableModels(AnalysisVariable v, int mode, bool showProgress);

// The user's upper bounds of a variable's lag class interval worksheet, as the class rule
// reads them: cells of column 1 from row 1 to the last row with data; a cell that is not a
// number repeats the number before it (0 on row 1); numbers <= 0 are passed over; a number
// not above the last accepted one stops with `ascending` false.
struct UpperBounds {
  std::vector<double> bounds;
  bool empty = true;      // the worksheet holds no data row
  bool ascending = true;  // false: refused
  int refusedRow = 0;     // refused: the row whose number is not above the last accepted one
};
UpperBounds ReadLagClassBounds(AnalysisVariable v);
// The same rule on any sheet (the worksheet's own OK check reads with it).
UpperBounds ReadLagClassBounds(const Sheet& sheet);
// The class bounds a calculation uses from the user's bounds: the active lag closes the last
// class when no bound reaches it; `nActive` is the number of classes up to the first bound
// at or beyond the active lag (the classes that receive pairs).
std::vector<double> DefinedClassBounds(const UpperBounds& ub, double activeLag, int& nActive);

// The samples a variable's pair loop runs over: coordinates (zeros standing in for absent Y
// values), values (the cross variable: Z and Z2 of the co-located samples) and the count.
struct VariablePairData {
  std::vector<double> yZeros;  // stands in for absent Y values
  PairData data;
  bool nonNegative = false;
  std::string progressLabelStart;  // "Calculating semivariance (" or the cross text
  const StatisticsRecord* stats = nullptr;
};
VariablePairData PairDataOf(AnalysisVariable v);

}  // namespace zq
