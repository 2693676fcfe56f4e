// Interpolation settings defaults and their derivation from the data.
#include "interpolation/kriging_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/status.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/grid_layout.h"
#include "interpolation/model_adapter.h"

namespace zq {

namespace {

// Compares letter by letter without regard to case. The length is tested first, so the three index
// reads stay inside the view; "ALL" and "aLl" pass, while "All " with a trailing blank does not
// and is handled as a partial scope.
bool IsAll(std::string_view scope) {
  return scope.size() == 3 && std::tolower(scope[0]) == 'a' && std::tolower(scope[1]) == 'l' &&
         std::tolower(scope[2]) == 'l';
}

// A distance rounded to the decimals shown; one that the rounding would make 0 keeps its
// value, since searches divide by it.
double RoundDistance(double v, int decimals) {
  // With 2 decimals, 0.004 rounds to 0 but was positive, so 0.004 itself is returned; 12.346 gives
  // 12.35. A v of 0 or below gets its rounded value, since only a positive distance is rescued.
  const double r = RoundHalfEven(v, decimals);
  return r > 0 || !(v > 0) ? r : v;
}

// The hook is tested before the call, so the settings can also be initialised with no window code
// attached. Only the window is dealt with here; the caller resets the fields of the slot itself.
void UnloadSecondary(int purpose) {
  if (EngineHooks().unloadSecondaryDataWindow) EngineHooks().unloadSecondaryDataWindow(purpose);
}

// RefreshSimpleKrigingMean stores this value and AdoptSimpleKrigingMean compares against it with
// exact inequality. Both must get it from here, or a derived mean would be taken for a typed one
// over a rounding difference.
double DerivedSimpleKrigingMean(const AnalysisState& s) {
  return RoundHalfEven(s.statsZTransformed.mean, static_cast<int>(DecimalsInFormat(s.preferences.fmtZOriginal)));
}

}  // namespace

// The parts are joined by tabs into one key that is only compared for equality. An offset enters
// the key only under the transformation that uses it, so changing sqrtOffsetZ while Z is
// log-transformed does not discard a typed mean.
std::string SimpleKrigingMeanBasis(const AnalysisState& s) {
  std::string basis = std::to_string(s.wsZField) + "\t" + s.wsZName + "\t" + std::to_string(s.transformTypeZ);
  if (s.transformTypeZ == kTransformLog) basis += "\t" + NumberToText(s.logOffsetZ);
  if (s.transformTypeZ == kTransformSqrt) basis += "\t" + NumberToText(s.sqrtOffsetZ);
  return basis;
}

void RefreshSimpleKrigingMean() {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  // Without built data there is nothing to derive from or to compare with: a typed mean and its
  // basis stay untouched and are judged at the next call with built data.
  if (!s.dataBuilt) {
    if (!s.krgSkMeanTyped) k.skMean = missingMarker;
    return;
  }
  const std::string basis = SimpleKrigingMeanBasis(s);
  // A typed mean stays only if it is set and its basis still matches. Otherwise the derived mean
  // replaces it and the typed flag is cleared, so later calls go on following the data.
  if (s.krgSkMeanTyped && k.skMean != missingMarker && s.krgSkMeanBasis == basis) return;
  k.skMean = DerivedSimpleKrigingMean(s);
  s.krgSkMeanTyped = false;
  s.krgSkMeanBasis = basis;
}

void SimpleKrigingMeanAfterTransformation() {
  // The mean is refreshed before the window is loaded, so that the window is filled from the new
  // value.
  RefreshSimpleKrigingMean();
  if (EngineHooks().loadKrigingWindow) EngineHooks().loadKrigingWindow();
}

// The basis is recorded together with the value, because RefreshSimpleKrigingMean drops a typed
// mean whose basis differs from the present one. Typing the missing marker sets the flag too, but
// the next refresh with built data derives the mean anyway.
void TypeSimpleKrigingMean(double mean) {
  AnalysisState& s = State();
  s.krgSettings.skMean = mean;
  s.krgSkMeanTyped = true;
  s.krgSkMeanBasis = SimpleKrigingMeanBasis(s);
}

void AdoptSimpleKrigingMean() {
  AnalysisState& s = State();
  const double mean = s.krgSettings.skMean;
  // The typed state is inferred from the value: if the data give 2.35, a stored 2.4 counts as
  // typed and a stored 2.35 as derived. The order of the tests matters, as the derived mean is
  // computed only when data are built. Without built data the mean counts as derived and the basis
  // is empty.
  s.krgSkMeanTyped = s.dataBuilt && mean != missingMarker && mean != DerivedSimpleKrigingMean(s);
  s.krgSkMeanBasis = s.dataBuilt ? SimpleKrigingMeanBasis(s) : std::string();
}

// Overwrites the requested range, the node counts and the intervals without testing whether they
// were set; the caller decides when that is wanted. k.twoD must be current, because it enters the
// node counts and decides whether ny and yInterval are written at all.
void DeriveDefaultGrid() {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  k.requestedXMin = s.dataBounds[0];
  k.requestedXMax = s.dataBounds[1];
  k.requestedYMin = s.dataBounds[2];
  k.requestedYMax = s.dataBounds[3];
  const double xr = DecimalDifference(k.requestedXMax, k.requestedXMin);
  const double yr = DecimalDifference(k.requestedYMax, k.requestedYMin);
  const NodeCounts c = OptimizedNodeCounts(xr, yr, k.twoD);
  k.nx = c.nx;
  // The interval is fitted to the node count just stored, so the count has to be set first.
  k.xInterval = FitGridInterval(xr, k.nx, static_cast<int>(DecimalsInFormat(s.preferences.fmtX)));
  if (k.twoD) {
    k.ny = c.ny;
    // Y is tested for an interval of 0 at its own decimals, not two more as X is.
    const int dy = static_cast<int>(DecimalsInFormat(s.preferences.fmtY));
    k.yInterval = FitGridInterval(yr, k.ny, dy, dy);
  }
}

// Works in two stages joined by missingMarker. Scope "All" first writes fixed defaults and puts
// the marker in several data-dependent fields; the block for built data then fills the fields that
// hold the marker. A partial call skips the first stage, so values already set pass through the
// second unchanged. A new derived setting needs its marker in the first stage and its test in the
// second.
void InitializeKrigingParameters(std::string_view scope) {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  const Preferences& p = s.preferences;
  const bool all = IsAll(scope);
  SetStatusText("Initializing kriging parameters; please wait....");
  s.parametersChanged = true;
  s.krgRunType = kRunKriging;

  if (all) {
    if (EngineHooks().unloadPolygonWindow) EngineHooks().unloadPolygonWindow();
    // Output file name: "Untitled.krg" in the current folder, or the project's name.
    s.krgOutputFileTyped = false;
    std::string out = s.krgOutputFile;
    // "untitled.krg" has 12 characters, so the last 12 of the path are compared in lower case,
    // whatever the folder. The size test keeps the unsigned subtraction from wrapping on shorter
    // names, which leave lower empty and so never match.
    std::string lower = out.size() >= 12 ? out.substr(out.size() - 12) : std::string();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (out.empty() || (lower == "untitled.krg" && !s.parameterFilePath.empty())) {
      std::string name = "Untitled.krg";
      s.krgOutputFile = QualifyFileName(name);
    } else if (!s.parameterFilePath.empty()) {
      // Only the file name's extension is replaced (a dot in a folder name stays).
      std::string path = s.parameterFilePath;
      // A path of blanks alone is emptied by this erase; the search in the next line then gives
      // npos, and npos + 1 wraps to 0, a valid position in an empty string.
      path.erase(0, path.find_first_not_of(' '));
      path.erase(path.find_last_not_of(' ') + 1);
      s.krgOutputFile = StripExtension(path) + ".krg";
    }

    k.pointKriging = 0;
    k.discretizationX = 2;
    k.discretizationY = 2;
    k.runMode = kModeGrid;
    k.pointsFile.clear();
    k.outputFormat = kGridNative;
    k.boundZ = false;
    k.setTitle.clear();
    k.maxNeighbors = 16;
    k.minNeighbors = 1;
    k.usePolygon = false;
    k.anisotropicModel = 0;
    // The marker in this one field stands for the whole grid: it alone is tested below, and
    // DeriveDefaultGrid then refills the range, the node counts and the intervals together.
    k.requestedXMin = missingMarker;
    k.skMean = missingMarker;
    s.krgSkMeanTyped = false;
    s.krgSkMeanBasis.clear();
    k.krigingType = kKrigOrdinary;
    k.indicatorKriging = false;
    k.cutoffCount = 1;
    k.cutoffs.fill(missingMarker);
    k.searchShape = 0;
    k.searchWidth = k.searchRadius;
    k.searchLength = k.searchRadius;
    k.searchAngle = PrincipalAxisZ(s);
    k.useOctants = false;
    k.octantMax = 1;
    k.driftTerms.fill(0);
    k.polynomialTrend = false;
    k.estimateTrend = false;

    // The secondary-data slots are reset by the same pattern: unload the window, mark the slot
    // undefined, clear the file name, and put the columns back to the worksheet defaults of the
    // preferences.
    UnloadSecondary(kSecDrift);
    k.driftDefined = false;
    k.driftFile.clear();
    k.driftXColumn = p.wsDefaultSecXField;
    k.driftYColumn = p.wsDefaultSecYField;
    k.driftDataColumn = p.wsDefaultSecDataField;
    UnloadSecondary(kSecNonstationaryMeans);
    k.nsMeansDefined = false;
    k.nsMeansFile.clear();
    k.nsMeansXColumn = p.wsDefaultSecXField;
    k.nsMeansYColumn = p.wsDefaultSecYField;
    k.nsMeansDataColumn = p.wsDefaultSecDataField;
    // The jackknife slot is reset on every call below.
    UnloadSecondary(kSecGridPoints);
    k.gridPointsDefined = false;
    k.gridPointsFile.clear();
    k.gridPointsXColumn = p.wsDefaultSecXField;
    k.gridPointsYColumn = p.wsDefaultSecYField;

    k.errorAsSD = p.krgReportVarianceAsSD;
    k.relativeVariogram = false;
    k.validationType = kModeCrossValidation;
    k.regularGrid = true;
    k.xFormat = p.fmtX;
    k.yFormat = p.fmtY;
    k.zFormat = p.fmtZOriginal;
    k.errorFormat = p.fmtZSVarOriginal;
    k.missingValue = missingMarker;
  }

  // Has to precede DeriveDefaultGrid below, which reads twoD.
  k.twoD = s.data2D;
  // A change of the data that resets the cutoff and the bounds below derives the mean again
  // too, as does a change of Z; a typed mean of the same Z and transformation stays.
  RefreshSimpleKrigingMean();

  if (s.dataBuilt) {
    const int dx = static_cast<int>(DecimalsInFormat(p.fmtX));
    const int dz = static_cast<int>(DecimalsInFormat(p.fmtZOriginal));
    // The radius comes first because length and width are derived from it. With all three unset
    // and a greatest separation of 100, the radius and length become 100 and the width 50.
    if (k.searchRadius == missingMarker) k.searchRadius = RoundDistance(MaxSeparationZ(s), dx);
    if (k.searchLength == missingMarker) k.searchLength = k.searchRadius;
    if (k.searchWidth == missingMarker) k.searchWidth = RoundDistance(k.searchRadius / 2, dx);
    if (k.searchAngle == missingMarker) k.searchAngle = PrincipalAxisZ(s);
    // Only the first cutoff gets a default, three quarters of the greatest original Z: a maximum
    // of 40 gives 30.
    if (k.cutoffs[0] == missingMarker) k.cutoffs[0] = RoundHalfEven(0.75 * s.statsZOriginal.maximum, dz);
    if (k.requestedXMin == missingMarker) DeriveDefaultGrid();
    if (k.zEstMin == missingMarker) k.zEstMin = s.statsZOriginal.minimum;
    if (k.zEstMax == missingMarker) k.zEstMax = s.statsZOriginal.maximum;
    k.xName = s.wsXName;
    k.yName = s.wsYName;
    k.zName = s.wsZName;
    k.errorName = s.wsZName + " (SD)";
  } else {
    // Putting the markers back makes the next call with built data derive these again, even in a
    // partial scope; values the user had set for them are not kept.
    k.searchRadius = k.searchLength = k.searchWidth = missingMarker;
    k.cutoffs[0] = missingMarker;
    k.requestedXMin = k.requestedXMax = k.requestedYMin = k.requestedYMax = missingMarker;
    k.zEstMin = k.zEstMax = k.errorEstMin = k.errorEstMax = missingMarker;
    k.xName.clear();
    k.zName.clear();
    k.errorName.clear();
    k.yName = "Y";
    k.nx = k.ny = 0;
    k.xInterval = k.yInterval = 0;
  }

  UnloadSecondary(kSecJackknife);
  k.jackknifeDefined = false;
  k.jackknifeFile.clear();
  k.jackknifeXColumn = p.wsDefaultSecXField;
  k.jackknifeYColumn = p.wsDefaultSecYField;
  k.jackknifeDataColumn = p.wsDefaultSecDataField;
  k.jackknifeDriftColumn = p.wsDefaultSecData2Field;

  k.xTitle = k.xName;
  k.yTitle = k.yName;
  k.zTitle = k.zName;
  // Copied before errorName is replaced further down, so the two differ: with built data and a Z
  // named "Zn", the title is "Zn (SD)" while errorName becomes the general description.
  k.errorTitle = k.errorName;
  k.gridXMin = k.gridXMax = k.gridYMin = k.gridYMax = missingMarker;
  // The block takes the size of a grid cell in any scope, replacing an earlier block size. This
  // must follow the grid derivation, which may just have changed the intervals.
  k.blockSizeX = k.xInterval;
  k.blockSizeY = k.yInterval;
  k.zEstimateMin = k.zEstimateMax = missingMarker;
  k.errorName = k.errorAsSD ? "Estimation Standard Deviation" : "Estimation Variance";
  k.errorMin = k.errorMax = k.zBandMin = k.zBandMax = k.zEstimateMean = k.zEstimateSD = missingMarker;
  k.validN = k.fileValidN = k.missingN = 0;

  if (all) {
    CokrigingSettings& c = s.krgCokrigSettings;
    c.pointKriging = k.pointKriging;
    c.discretizationX = k.discretizationX;
    c.discretizationY = k.discretizationY;
    c.zModel = c.z2Model = c.crossModel = k.anisotropicModel;
    // Runs after the derivation above, so cokriging starts with the derived search distances
    // rather than the markers. It is a one-time copy: later changes to the kriging settings do not
    // carry over by themselves.
    CopySearchToCokriging(k, c);
    c.skMean = k.skMean;
    c.searchSameAsPrimary = true;
    c.cokrigingType = kCokrigStandardizedOrdinary;
    c.relativeVariogram = false;
    c.secXColumn = p.wsDefaultSecXField;
    c.secYColumn = p.wsDefaultSecYField;
    c.secDataColumn = p.wsDefaultSecDataField;

    IdwSettings& w = s.idwSettings;
    w.inverse = p.idwInverse;
    w.minDistance = 1e-16;
    w.power = p.idwPower;
    w.smoothing = p.idwSmoothing;

    SimulationSettings& m = s.simSettings;
    m.probabilityOutput = 0;
    m.simKrigingType = kSimSimple;
    m.zModel = 0;
    m.useMultigrid = true;
    m.nMultigrids = 3;
    m.nSimulations = 1000;
    m.differentSeed = false;
    UnloadSecondary(kSecCovariate);
    m.covariateDefined = false;
    m.covariateFile.clear();
    m.covariateXColumn = p.wsDefaultSecXField;
    m.covariateYColumn = p.wsDefaultSecYField;
    m.covariateDataColumn = p.wsDefaultSecDataField;
    UnloadSecondary(kSecLocalMeans);
    m.lvmDefined = false;
    m.lvmFile.clear();
    m.lvmXColumn = p.wsDefaultSecXField;
    m.lvmYColumn = p.wsDefaultSecYField;
    m.lvmDataColumn = p.wsDefaultSecDataField;
    UnloadSecondary(kSecSimDrift);
    m.driftDefined = false;
    m.driftFile.clear();
    m.driftXColumn = p.wsDefaultSecXField;
    m.driftYColumn = p.wsDefaultSecYField;
    m.driftDataColumn = p.wsDefaultSecDataField;
    m.colocatedCorrelation = 1.0;
    m.varianceReductionFactor = 1.0;
    m.probabilityThreshold = missingMarker;
  }

  // The covariate's search distances, shown on their own tab, are derived as Z's are, from
  // the covariate samples' greatest separation (their upper limit there): a project reset
  // before the data were built left them unset, and the tab showed -999.
  CokrigingSettings& co = s.krgCokrigSettings;
  // There are three cases. With both data sets built, only unset distances are filled: a greatest
  // separation of 60 gives radius 60, length 60 and width 30. With Z built but no covariate, the
  // distances stay as they are. Without built data they go back to the marker.
  if (s.dataBuilt && s.covariateBuilt) {
    const int dx = static_cast<int>(DecimalsInFormat(p.fmtX));
    if (co.searchRadius == missingMarker) co.searchRadius = RoundDistance(s.semLagSettingsZ2.maxDistance, dx);
    if (co.searchLength == missingMarker) co.searchLength = co.searchRadius;
    if (co.searchWidth == missingMarker) co.searchWidth = RoundDistance(co.searchRadius / 2, dx);
  } else if (!s.dataBuilt) {
    co.searchRadius = co.searchLength = co.searchWidth = missingMarker;
  }

  // The windows are handled last, once the settings are final, since the interpolation window is
  // refilled from them.
  if (EngineHooks().closeValidationWindows) EngineHooks().closeValidationWindows();
  s.graphCrossValidation.initialized = false;
  if (EngineHooks().loadKrigingWindow) EngineHooks().loadKrigingWindow();
  SetStatusText("");
}

}  // namespace zq
