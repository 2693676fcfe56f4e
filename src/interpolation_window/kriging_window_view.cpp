// The interpolation window's view of the settings.
#include "interpolation_window/kriging_window_view.h"

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/sheet.h"
#include "core/text_utils.h"
#include "interpolation_window/field_rules.h"
#include "interpolation_window/output_file.h"

namespace zq::krigwin {

namespace {

// A distance of the grid labels or search boxes in its pattern; an interval the pattern
// shows as 0 is shown in "Scientific" instead.
std::string IntervalLabel(double interval, const std::string& pattern) {
  // The pattern is used as it stands, unlike in UniformGridModel::IntervalText: at two decimals
  // 0.004 reads 0.00 and turns to "Scientific" here, while the dialog still has digits for it.
  const std::string text = FormatNumber(interval, pattern);
  auto v = FormattedTextToNumber(text);
  return v && *v == 0 ? FormatNumber(interval, "Scientific") : text;
}

// A run type without a case of its own brings the kriging tab to the front.
const char* TabOfRunType(int runType) {
  switch (runType) {
    case kRunDistanceWeighting: return "idw";
    case kRunSimulation: return "simulate";
    case kRunCokriging: return "cokrig";
    default: return "krig";
  }
}

}  // namespace

bool JackknifeSheetLacksDriftColumn() {
  const AnalysisState& s = State();
  if (!s.krgSettings.jackknifeDefined) return false;
  // The kSec constants count from 1, the array of sheets from 0.
  const Sheet* sheet = s.krgSecondaryData[kSecJackknife - 1].get();
  if (!sheet) return true;
  return sheet->LastDataColumn() < (s.data2D ? 4 : 3);
}

// Fills the view group by group from State(). The references c and m are live, so the assignments
// to them below change the project's settings and not just the view. A member left unassigned
// keeps its default from the header; for a Choice that means the window's selection stays. Each
// place that alters a setting raises settled, which marks the project modified at the end.
KrigingWindowView PrepareKrigingWindow() {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  CokrigingSettings& c = s.krgCokrigSettings;
  SimulationSettings& m = s.simSettings;
  const IdwSettings& w = s.idwSettings;
  const Preferences& p = s.preferences;
  const std::string& mark = s.degreeMark;
  bool settled = false;  // a setting changed here
  KrigingWindowView v;

  // Kriging type.
  switch (k.krigingType) {
    case kKrigSimple:
    case kKrigNonstationaryMeans:
      // Nonstationary means appear as "Simple" with the second sub-option. The mean box is open
      // only for the stationary kind. externalDriftTicked is not assigned, so the window keeps its
      // tick although the box is disabled.
      v.krigType = 1;
      v.krigSimpleType = k.krigingType == kKrigSimple ? 0 : 1;
      v.krigSimpleTypeEnabled = true;
      v.defineNonstationaryEnabled = true;
      v.simpleKrigingMean.enabled = k.krigingType == kKrigSimple;
      v.externalDriftEnabled = false;
      v.polynomialTrendEnabled = v.defineDriftEnabled = v.definePolynomialEnabled = false;
      break;
    case kKrigOrdinary:
    case kKrigExternalDrift:
      // External drift has no option of its own: it is "Ordinary" with the drift box ticked.
      v.krigType = 0;
      v.simpleKrigingMean.enabled = false;
      v.externalDriftTicked = k.krigingType == kKrigExternalDrift;
      break;
    default: break;
  }
  if (k.krigingType == kKrigExternalDrift && k.validationType == kModeJackknife && JackknifeSheetLacksDriftColumn())
    v.jackknifeNote = "Jackknife data need a drift column";
  v.polynomialTrendTicked = k.polynomialTrend;
  v.indicatorTicked = k.indicatorKriging;
  v.cutoff.enabled = k.indicatorKriging;
  // Texts in a data format are filled only once data are built; until then they stay empty.
  if (s.dataBuilt) {
    v.cutoff.text = FormatNumber(k.cutoffs[0], p.fmtZOriginal);
    v.simpleKrigingMean.text = FormatNumber(k.skMean, p.fmtZOriginal);
  }

  // Validation.
  if (k.validationType == kModeCrossValidation) v.validationType = 0;
  // In any other mode validationType stays empty and the selection in the window is kept.
  if (k.validationType == kModeJackknife) v.validationType = 1;
  v.defineJackknifeEnabled = k.validationType == kModeJackknife;

  // Any model index other than 0 selects the second option, so the view does not tell the nonzero
  // ones apart.
  v.krigVariogram = k.anisotropicModel == 0 ? 0 : 1;
  v.krigUseRelative = k.relativeVariogram;
  v.cokrigUseRelative = c.relativeVariogram;

  // Primary search.
  v.searchAngleCaption = "Angle (" + mark + "N):";
  const bool round = k.searchShape == 0;
  v.searchShape = round ? 0 : 1;
  v.searchRadius.enabled = round;
  // A round search uses the radius alone, every other shape the angle, length and width, so one
  // set of boxes is always closed.
  v.searchAngle.enabled = v.searchLength.enabled = v.searchWidth.enabled = !round;
  v.octantTicked = k.useOctants;
  v.octantMaximum.enabled = k.useOctants;
  if (s.dataBuilt) {
    v.searchRadius.text = FormatNumber(k.searchRadius, p.fmtX);
    v.searchAngle.text = AngleText(k.searchAngle, mark);
    v.searchLength.text = FormatNumber(k.searchLength, p.fmtX);
    v.searchWidth.text = FormatNumber(k.searchWidth, p.fmtX);
  }
  // The neighbour counts have the fixed pattern "0" and need no data format, so they are shown
  // even before data are built.
  v.minNeighbors = FormatNumber(k.minNeighbors, "0");
  v.maxNeighbors = FormatNumber(k.maxNeighbors, "0");
  v.octantMaximum.text = FormatNumber(k.octantMax, "0");

  // Covariate search.
  const bool round2 = c.searchShape == 0;
  v.searchShape2 = round2 ? 0 : 1;
  v.searchRadius2.enabled = round2;
  v.searchAngle2.enabled = v.searchLength2.enabled = v.searchWidth2.enabled = !round2;
  v.octantTicked2 = c.useOctants;
  v.octantMaximum2.enabled = c.useOctants;
  v.octantMaximum2.text = FormatNumber(c.octantMax, "0");
  v.minNeighbors2.text = FormatNumber(c.minNeighbors, "0");
  v.maxNeighbors2.text = FormatNumber(c.maxNeighbors, "0");
  // These texts wait for both the covariate and the primary data, and are written in the primary X
  // format.
  if (s.covariateBuilt && s.dataBuilt) {
    v.searchRadius2.text = FormatNumber(c.searchRadius, p.fmtX);
    v.searchAngle2.text = AngleText(c.searchAngle, mark);
    v.searchLength2.text = FormatNumber(c.searchLength, p.fmtX);
    v.searchWidth2.text = FormatNumber(c.searchWidth, p.fmtX);
  }
  v.sameAsPrimary = c.searchSameAsPrimary;
  v.covariateTabEnabled = !c.searchSameAsPrimary;
  // Has to follow the assignments above, which enable boxes by shape and octants; run earlier,
  // they would open some of them again.
  if (c.searchSameAsPrimary) {
    for (FieldView* f : {&v.searchRadius2, &v.searchAngle2, &v.searchLength2, &v.searchWidth2, &v.octantMaximum2,
                         &v.minNeighbors2, &v.maxNeighbors2})
      f->enabled = false;
  }

  // Cokriging options.
  switch (c.cokrigingType) {
    case kCokrigSimple: v.cokrigType = 1; break;
    case kCokrigStandardizedOrdinary: v.cokrigType = 2; break;
    case kCokrigOrdinary: v.cokrigType = 0; break;
    default: break;
  }
  v.cokrigModelZ = c.zModel == 0 ? 0 : 1;
  v.cokrigModelZ2 = c.z2Model == 0 ? 0 : 1;
  v.cokrigModelX = c.crossModel == 0 ? 0 : 1;

  // Distance weighting.
  v.power = PlainNumber(w.power);
  v.smoothing = PlainNumber(w.smoothing);
  v.distanceWeighting = w.inverse ? 0 : 1;

  // Interpolation grid.
  if (s.dataBuilt) {
    v.xMin = FormatNumber(k.requestedXMin, p.fmtX);
    v.xMax = FormatNumber(k.requestedXMax, p.fmtX);
    v.xInterval = IntervalLabel(k.xInterval, p.fmtX);
    v.xCount = CountText(k.nx, 1'000'000);
    v.xDash = "-";
    // The star marks a requested range that differs from the data range: data to 10 and a request
    // to 8 show "8.00 *" at two decimals. The stored values are compared, not the texts, so a
    // difference too small to be seen is marked too.
    if (k.requestedXMin != s.dataBounds[0] || k.requestedXMax != s.dataBounds[1]) v.xMax = QPTrim(v.xMax) + " *";
    if (s.data2D) {
      v.polygonEnabled = true;
      v.yRowVisible = true;
      v.yMin = FormatNumber(k.requestedYMin, p.fmtY);
      v.yMax = FormatNumber(k.requestedYMax, p.fmtY);
      v.yInterval = IntervalLabel(k.yInterval, p.fmtY);
      v.yCount = CountText(k.ny, 1'000'000);
      v.yDash = "-";
      if (k.requestedYMin != s.dataBounds[2] || k.requestedYMax != s.dataBounds[3]) v.yMax = QPTrim(v.yMax) + " *";
      v.cokrigAnisoEnabled = true;
    } else {
      v.polygonEnabled = false;
      v.yRowVisible = false;
      v.cokrigAnisoEnabled = false;
      // Along a line there is no anisotropy.
      if (c.zModel != 0 || c.z2Model != 0 || c.crossModel != 0) settled = true;
      c.zModel = c.z2Model = c.crossModel = 0;
      // The three choices were already filled from the old models further up and must be set again
      // to match.
      v.cokrigModelZ = v.cokrigModelZ2 = v.cokrigModelX = 0;
    }
  }
  v.polygonTicked = k.usePolygon;
  v.boundZTicked = k.boundZ;
  // While no data are built polygonEnabled is empty, and the button then follows the tick alone.
  v.definePolygonEnabled = k.usePolygon && v.polygonEnabled.value_or(true);
  v.defineZBoundsEnabled = k.boundZ;

  // Discretisation.
  v.krigDiscretization = k.pointKriging == 0 ? 0 : 1;
  // The discretization boxes are open for block kriging only, which is pointKriging 0.
  v.krigDiscretizationX = {FormatNumber(k.discretizationX, "0"), k.pointKriging == 0};
  v.krigDiscretizationY = {FormatNumber(k.discretizationY, "0"), k.pointKriging == 0};
  v.cokrigDiscretization = c.pointKriging == 0 ? 0 : 1;
  v.cokrigDiscretizationX = {FormatNumber(c.discretizationX, "0"), c.pointKriging == 0};
  v.cokrigDiscretizationY = {FormatNumber(c.discretizationY, "0"), c.pointKriging == 0};

  // Grid kind: the user's choice of a regular grid or specified points.
  v.gridKind = k.regularGrid ? 0 : 1;
  v.defineUniformGridEnabled = k.regularGrid;
  v.defineGridEnabled = !k.regularGrid;

  // Output file and format: the name carries the extension of its format.
  v.outputFormatIndex = ListIndexOfFormat(k.outputFormat);
  // This call may rewrite the file name and format in State(), so it must precede
  // AbbreviatedOutputFile: "a.grd" under the native format becomes "a.krg". A code outside the
  // list gives -1 and leaves the name alone.
  if (v.outputFormatIndex >= 0 && SelectOutputFormat(v.outputFormatIndex)) settled = true;
  v.outputFile = AbbreviatedOutputFile();
  v.errorOutput = k.errorAsSD ? 1 : 0;

  // Simulation.
  if (s.data2D) {
    v.simAnisoEnabled = true;
    if (m.zModel == 0 || m.zModel == 1) v.simModel = m.zModel;
  } else {
    v.simAnisoEnabled = false;
    // Unlike the cokriging models, this one is reset even when no data are built.
    if (m.zModel != 0) settled = true;
    m.zModel = 0;
    v.simModel = 0;
  }
  v.nMultigrids = {FormatNumber(m.nMultigrids, "0"), m.useMultigrid};
  v.multigridTicked = m.useMultigrid;
  v.nSimulations = CountText(m.nSimulations, 100'000);
  v.differentSeedTicked = m.differentSeed;
  // A value outside 0 to 3 has no option and leaves the selection as it is.
  if (m.simKrigingType >= 0 && m.simKrigingType <= 3) v.simKrigingType = m.simKrigingType;
  v.simSecondaryDataEnabled = m.simKrigingType != kSimSimple;
  v.simOutput = m.probabilityOutput == 0 ? 0 : 1;
  // missingMarker stands for a threshold not yet set. With a mean of 6.246 and two decimals, half
  // is 3.123 and 3.12 is stored. The result replaces the marker, even when it is the fallback 0,
  // so later calls do not work it out again.
  if (m.probabilityThreshold == missingMarker) {
    // Half the mean of the transformed Z, as the threshold box shows it. Only of data built:
    // a new project fills the window before its statistics are reset, and the threshold is
    // then 0 as at start-up, not half the mean of the project given up.
    m.probabilityThreshold =
        s.dataBuilt && s.statsZTransformed.count > 0
            ? FormattedTextToNumber(FormatNumber(s.statsZTransformed.mean / 2, p.fmtZOriginal)).value_or(0.0)
            : 0.0;
    settled = true;
  }
  v.probabilityThreshold = FormatNumber(m.probabilityThreshold, p.fmtZOriginal);

  // Method tab.
  v.methodTab = TabOfRunType(s.krgRunType);
  v.validateEnabled = s.krgRunType != kRunSimulation;

  // The flag is only raised here, so a change noted earlier is not lost when nothing was settled.
  if (settled) s.parametersChanged = true;
  return v;
}

}  // namespace zq::krigwin
