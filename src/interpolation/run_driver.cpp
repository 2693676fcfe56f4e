// The interpolation run driver (the Calculate button of the interpolation window) and the
// checks that precede a run.
#include "interpolation/run_driver.h"

#include <array>
#include <cctype>
#include <string>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "interpolation/grid_file.h"
#include "interpolation/grid_file_text.h"
#include "interpolation/cokriging.h"
#include "interpolation/idw.h"
#include "interpolation/kriging_engine.h"
#include "interpolation/model_adapter.h"
#include "interpolation/posting_file.h"
#include "interpolation/simulation.h"

namespace zq {

namespace {

// The table is built on the first call, so an engine can be installed at any time, even during
// static initialization. Each slot wraps an engine's own call structure in the common signature,
// and its index is the run type that RunInterpolation looks up.
std::array<InterpolationEngine, 4>& Engines() {
  static std::array<InterpolationEngine, 4> engines = [] {
    std::array<InterpolationEngine, 4> e;
    e[kRunKriging] = [](bool& backtransform, std::ostream* output) {
      KrigingCall call;
      call.backtransform = backtransform;
      call.output = output;
      return Krig3d(call);
    };
    e[kRunDistanceWeighting] = [](bool& backtransform, std::ostream* output) {
      IdwCall call;
      call.backtransform = backtransform;
      call.output = output;
      return IDWCalc(call);
    };
    e[kRunSimulation] = [](bool& backtransform, std::ostream* output) {
      return Simulate({backtransform, output, nullptr});
    };
    e[kRunCokriging] = [](bool& backtransform, std::ostream* output) {
      return CokrigCalc({backtransform, output});
    };
    return e;
  }();
  return engines;
}

// Returns false so that a failed check can show its message and refuse the run in one return
// statement.
bool CalculationAlert(const std::string& text) {
  MsgBox(text, titles::CalculationAlert, MsgButtons::OK, MsgIcon::Warning);
  return false;
}

// Sizes are compared first, which keeps b[i] in range. The casts are needed because std::tolower
// is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Zero picks the isotropic model and every other value the anisotropic one. The result refers to
// an argument, so both must outlive its use.
const VariogramModel& Selected(const VariogramModel& iso, const VariogramModel& aniso, int which) {
  return which == 0 ? iso : aniso;
}

}  // namespace

// A run type outside 0 to 3 is ignored. An empty function is accepted and makes RunInterpolation
// report that the method is not available.
void SetInterpolationEngine(int runType, InterpolationEngine engine) {
  if (runType >= 0 && runType < 4) Engines()[runType] = std::move(engine);
}

RunDriverHooks& RunHooks() {
  static RunDriverHooks hooks;
  return hooks;
}

// Reads the method from krgRunType, so the caller must set that first. The checks go from data to
// semivariance to model, and the first failure ends them, so the user sees one message at a time.
// Distance weighting needs only the built data.
bool CheckReadyToInterpolate(std::string_view mode) {
  const AnalysisState& s = State();
  const InterpolationSettings& k = s.krgSettings;
  const int type = s.krgRunType;
  if (!s.dataBuilt) return CalculationAlert(run_messages::kNoData);
  const bool calculatedZ = s.semLagSettingsZ.calculated;
  if ((type == kRunKriging || type == kRunCokriging) && !calculatedZ)
    return CalculationAlert(run_messages::kNoSemivarianceKriging);
  if (type == kRunSimulation && !calculatedZ) return CalculationAlert(run_messages::kNoSemivarianceSimulation);
  // A model type of zero or less means that no model has been chosen. Only the model selected for
  // the run is tested, so a missing isotropic model does not block an anisotropic run.
  if (type != kRunDistanceWeighting &&
      Selected(s.semModelIsoZ, s.semModelAnisoZ, k.anisotropicModel).modelType <= 0)
    return CalculationAlert(run_messages::kNoModel);
  // Cokriging uses three models: the primary one tested above, the covariate's (Z2) and the cross
  // model (X). Each needs its own semivariance and its own selected model.
  if (type == kRunCokriging) {
    const CokrigingSettings& c = s.krgCokrigSettings;
    if (!s.covariateBuilt) return CalculationAlert(run_messages::kNoCovariate);
    if (!s.semLagSettingsZ2.calculated) return CalculationAlert(run_messages::kNoCovariateSemivariance);
    if (!s.semLagSettingsX.calculated) return CalculationAlert(run_messages::kNoCrossSemivariance);
    if (Selected(s.semModelIsoZ2, s.semModelAnisoZ2, c.z2Model).modelType <= 0)
      return CalculationAlert(run_messages::kNoCovariateSemivariance);
    if (Selected(s.semModelIsoX, s.semModelAnisoX, c.crossModel).modelType <= 0)
      return CalculationAlert(run_messages::kNoCrossSemivariance);
  }
  // The intervals are compared exactly, so 10 by 5 is refused, and so are two values that differ
  // only by rounding. One-dimensional runs are exempt.
  if (EqualsNoCase(mode, "CALCULATE") && k.twoD && k.outputFormat == kGridArcInfo && k.xInterval != k.yInterval)
    return CalculationAlert(
        std::string("Sorry, the ArcInfo output file format requires that the Y grid interval be the same") +
        " as the X grid interval; presently your intervals are " + FormatGeneral(k.xInterval) +
        " for the X direction and " + FormatGeneral(k.yInterval) +
        " for the Y direction.  Please either (1) specify another output file format or (2) use the Define" +
        " Uniform Grid command to specify equal grid intervals.");
  return true;
}

// Runs in three stages: checks that may still return at once, the calculation between
// SetBusy(true) and SetBusy(false), and the hand-over of a grid to the map. Failures in the middle
// stage are carried in ok and cancelFlag so that the cleanup is always reached.
bool RunInterpolation(std::string_view methodTab) {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  const RunDriverHooks& hooks = RunHooks();

  // The two validation modes are kept as set. Any other mode is derived afresh from regularGrid,
  // so a value left by an earlier run has no effect.
  if (k.runMode != kModeCrossValidation && k.runMode != kModeJackknife)
    k.runMode = k.regularGrid ? kModeGrid : kModeSpecifiedPoints;
  if (hooks.unloadFileViewer) hooks.unloadFileViewer();
  // A failed run leaves this flag set, and the result of the engine is combined with it below, so
  // it must be cleared before each run.
  s.cancelFlag = false;
  std::string status;
  // The run type is stored before the checks because they read it; it stays changed even when the
  // run is refused.
  if (EqualsNoCase(methodTab, "krig")) {
    s.krgRunType = kRunKriging;
    status = "Kriging....";
  } else if (EqualsNoCase(methodTab, "simulate")) {
    s.krgRunType = kRunSimulation;
    status = "Simulating....";
  } else if (EqualsNoCase(methodTab, "cokrig")) {
    s.krgRunType = kRunCokriging;
    status = "CoKriging....";
  } else {
    s.krgRunType = kRunDistanceWeighting;
    status = "Interpolating....";
  }
  if (!CheckReadyToInterpolate("CALCULATE")) return false;

  const bool writesFile = k.runMode == kModeGrid || k.runMode == kModeSpecifiedPoints;
  if (writesFile) {
    if (gridfile::Trim(s.krgOutputFile).empty()) {
      MsgBox(run_messages::kNoOutputFile, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
      return false;
    }
    // These three formats cannot hold scattered points. The switch to the native format comes
    // before the file name is validated, so that the overwrite question concerns the file that
    // will really be written.
    if (k.runMode == kModeSpecifiedPoints &&
        (k.outputFormat == kGridSurfer || k.outputFormat == kGridArcInfo || k.outputFormat == kGridGSLib)) {
      if (MsgBox(run_messages::kSpecifiedPointsFormat, titles::FileAlert, MsgButtons::OKCancel) != MsgAnswer::OK)
        return false;
      k.outputFormat = kGridNative;
      s.krgOutputFile = StripExtension(s.krgOutputFile) + ".krg";
      if (hooks.selectNativeOutputFormat) hooks.selectNativeOutputFormat();
    }
    if (!ValidateFileName(s.krgOutputFile, kValidateWrite, "CONFIRMOVERWRITE", "NOSUPPRESS")) return false;
  }

  // The map lets go of its input before a run writes a grid (the run may rewrite the very file
  // it shows). A validation run writes no file and leaves the map, its grid and its levels.
  if (writesFile && hooks.initializeMapParameters) hooks.initializeMapParameters("PARTIAL");
  // From here to SetBusy(false) there must be no early return, or the program would stay busy with
  // its progress display open.
  SetBusy(true);
  SetStatusText(status);

  // Run values.
  const Preferences& p = s.preferences;
  s.runMissingValue = p.MissingValue;
  bool backtransform = false;
  // Probability output has a fixed three-decimal format and is not backtransformed; the error
  // column then takes the format of Z itself instead of the variance format.
  if (s.krgRunType == kRunSimulation && s.simSettings.probabilityOutput == 1) {
    s.runZFormat = "0.000";
    s.runErrorFormat = s.transformTypeZ == 0 ? p.fmtZOriginal : p.fmtZTransformed;
  } else if (s.transformTypeZ == kTransformNone) {
    s.runZFormat = p.fmtZOriginal;
    s.runErrorFormat = p.fmtZSVarOriginal;
  } else {
    s.runZFormat = p.fmtZTransformed;
    s.runErrorFormat = p.fmtZSVarTransformed;
    const auto& opt = s.backTransformZ;
    // Each transform looks only at its own option. The log option accepts any value above 0, the
    // other two exactly 1: a 2 turns backtransformation on for log but not for square root or
    // scale.
    backtransform = (s.transformTypeZ == kTransformLog && opt[0] > 0) ||
                    (s.transformTypeZ == kTransformSqrt && opt[1] == 1) ||
                    (s.transformTypeZ == kTransformScale && opt[2] == 1);
  }
  // Layouts that other programs read carry no thousands grouping.
  if (writesFile && k.outputFormat != kGridNative) {
    s.runZFormat = gridfile::PlainPattern(s.runZFormat);
    s.runErrorFormat = gridfile::PlainPattern(s.runErrorFormat);
  }

  // Titles.
  k.setTitle = s.wsDataTitle;
  // The titles must be set before the grid file is started, since the settings are handed to
  // GridFileIO; the posting file takes its titles from them too.
  k.zName = s.wsZName;
  k.errorName = k.errorAsSD ? "Estimation Standard Deviation" : "Estimation Variance";
  k.zTitle = k.zName;
  k.errorTitle = k.errorName;

  Services::Progress().Begin("", status);
  GridFileHandle output;
  std::string errorText = run_messages::kWriteErrorText;
  bool ok = true;
  // Opens the output before the engine runs, because the engine writes its rows to the stream of
  // this handle. Validation runs skip this step.
  if (writesFile) ok = GridFileIO("WRITE", output, s.krgOutputFile, k, s.simSettings, errorText);
  if (ok) {
    RefillKrigingModels(s);
    const InterpolationEngine& engine = Engines()[s.krgRunType];
    // Calling an empty std::function would throw, so a removed engine is caught here and treated
    // as a failed run.
    if (!engine) {
      MsgBox(run_messages::kNoEngine, titles::CalculationAlert, MsgButtons::OK, MsgIcon::Warning);
      ok = false;
    } else {
      // A cancelled run counts as failed even if the engine returned true, which keeps the rewrite
      // and the posting file from being done for partial results.
      ok = engine(backtransform, output.rows()) && !s.cancelFlag;
    }
  }
  // The second pass has to follow the engine, which leaves the run statistics in the settings
  // passed here.
  if (ok && writesFile) {
    errorText = run_messages::kWriteErrorText;
    ok = GridFileIO("REWRITE", output, s.krgOutputFile, k, s.simSettings, errorText);
    if (ok) {
      // A posting file that cannot be written leaves the run counted as successful.
      s.krgPostingFile = PostingFileName(gridfile::Trim(s.krgOutputFile));
      WritePostingFile(s.krgPostingFile);
    }
  }
  // Turns every kind of failure into the cancelled state, so the single test after the cleanup
  // covers them all.
  if (!ok) s.cancelFlag = true;

  // End of every run that passed the checks.
  output.Close();
  SetStatusText("");
  Services::Progress().End();
  if (hooks.bringKrigingWindowToFront) hooks.bringKrigingWindowToFront();
  SetBusy(false);
  s.parametersChanged = true;
  if (s.cancelFlag) return false;

  // Only a regular grid goes to the map; runs for specified points and validation runs are
  // finished here.
  if (k.runMode == kModeGrid) {
    // The map forgets its old grid before the new file name and type are set, and both must be set
    // before the load hook reads them.
    if (hooks.initializeMapParameters) hooks.initializeMapParameters("PARTIAL");
    s.mapInputFile = s.krgOutputFile;
    s.mapFileType = k.outputFormat;
    s.cancelFlag = false;
    // A grid the map input refused (too few nodes, reported there) is not drawn: Draw would
    // read it again and report it a second time.
    const bool loaded = hooks.loadMapInputFile && hooks.loadMapInputFile();
    // Drawing needs the preference, a successful load and a cancelFlag still clear after loading.
    // A failed load does not change the result, since the output files are already written.
    if (p.autoDrawMap && loaded && !s.cancelFlag && hooks.drawMap) hooks.drawMap();
  }
  return true;
}

}  // namespace zq
