// Kriging engine set-up and run framing: the grid, the model, the data copy, the location
// sources and their secondary values, the search and the block discretisation, then the
// location loop (spread over worker threads) and the end of the run.
#include "interpolation/kriging_engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>

#include "core/analysis_state.h"
#include "core/cpu_count.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/sheet_values.h"
#include "core/transforms.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/kriging_run.h"
#include "interpolation/grid_layout.h"
#include "interpolation/location_sheets.h"
#include "interpolation/model_adapter.h"
#include "interpolation/output_records.h"
#include "interpolation/secondary_grid.h"
#include "interpolation/validation_results.h"
#include "semivariance/model_functions.h"

namespace zq {

using krig::KrigingRun;
using krig::KrigingWorkspace;
using krig::LocationResult;

namespace {

const std::string kCrLf = "\r\n";
// Shows the warning and marks the run as cancelled. It does not end the run: the caller must still
// return false after it.
void Refuse(const std::string& text, const char* title, MsgButtons buttons = MsgButtons::OK) {
  MsgBox(text, title, buttons, MsgIcon::Warning);
  State().cancelFlag = true;
}

// Rows and columns of a worksheet that hold data.
int DataRows(const Sheet* s) { return s ? s->LastDataRow() : 0; }
// A null sheet counts as having no columns, so the column checks of the set-up functions refuse it
// before any of them dereferences the pointer.
int DataCols(const Sheet* s) { return s ? s->LastDataColumn() : 0; }

// Jackknife locations (run mode 2). False when refused.
bool SetUpJackknife(KrigingRun& run, bool twoD, std::vector<double>& actual) {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  if (!k.jackknifeDefined) {
    Refuse(krig_messages::kJackknifeUndefined, titles::DataAlert, MsgButtons::OKCancel);
    return false;
  }
  const Sheet* sheet = s.krgSecondaryData[kSecJackknife - 1].get();
  const int rows = DataRows(sheet), cols = DataCols(sheet);
  const bool drift = run.krigingType == kKrigExternalDrift;
  std::string msg;
  // A sheet that was not loaded skips this message and falls to the column checks, where its count
  // of 0 is too small in each of the four layouts.
  if (sheet && rows == 0) {
    msg = "Jackknife worksheet is empty.";
  } else if (twoD && drift && cols < 4) {
    msg = std::string("The jackknife data worksheet has too few columns; each ") + "row should contain an x-coordinate value," +
          kCrLf + "a y-coordinate value, " + "a measured data value, and a drift term.";
  } else if (twoD && cols < 3) {
    msg = std::string("The jackknife data worksheet has too few columns; each ") + "row should contain an x-coordinate value," +
          kCrLf + "a y-coordinate value, " + "and a measured data value.";
  } else if (!twoD && drift && cols < 3) {
    msg = "The jackknife data worksheet has too few columns; each" + kCrLf +
          "row should contain an x-coordinate value, a measured data" + kCrLf + "value, and a drift term.";
  } else if (!twoD && cols < 2) {
    msg = "The jackknife data worksheet has too few columns;" + kCrLf + "each " +
          "row should contain an x-coordinate value and a measured data value.";
  }
  if (!msg.empty()) {
    // Clearing the flag makes the next jackknife run stop at the "undefined" refusal above until
    // the data are defined again.
    k.jackknifeDefined = false;
    Refuse(msg + " Validation cannot proceed.", titles::DataAlert);
    return false;
  }
  // Columns are x, y, measured value, drift. One-dimensional data have no y and the later columns
  // move one to the left, so the need ranges from 2 to 4.
  const int needed = twoD ? (drift ? 4 : 3) : (drift ? 3 : 2);
  // The needed cells are checked before the run is touched. The filling pass below can therefore
  // ignore the result of CellNumber.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= needed; ++c) {
      double v;
      if (!CellNumber(*sheet, r, c, v)) {
        Refuse(std::string("Some rows in the jackknife data worksheet contain ") + "invalid data (e.g. record " +
                   std::to_string(r) + "). Calculations " + "cannot continue.",
               titles::DataAlert);
        return false;
      }
    }
  run.locationCount = rows;
  run.locX.assign(rows, 0.0);
  // Without a y column the locations stay on Y = ymn, the line on which Krig3d also puts
  // one-dimensional samples.
  run.locY.assign(rows, run.ymn);
  actual.assign(rows, missingMarker);
  if (drift) run.locDrift.assign(rows, 0.0);
  for (int r = 1; r <= rows; ++r) {
    CellNumber(*sheet, r, 1, run.locX[r - 1]);
    if (twoD) CellNumber(*sheet, r, 2, run.locY[r - 1]);
    CellNumber(*sheet, r, twoD ? 3 : 2, actual[r - 1]);
    if (drift) CellNumber(*sheet, r, twoD ? 4 : 3, run.locDrift[r - 1]);
  }
  // Validation begins after the last check in this function, so refused data do not start a new
  // set of results.
  BeginValidation(rows, twoD, false, ValidationRecords::JackknifeRows);
  return true;
}

// Specified points (run mode 3). False when refused.
bool SetUpSpecifiedPoints(KrigingRun& run, bool twoD) {
  AnalysisState& s = State();
  const Sheet* sheet = s.krgSecondaryData[kSecGridPoints - 1].get();
  const int rows = DataRows(sheet), cols = DataCols(sheet);
  std::string msg;
  // A null sheet passes this test and is caught by the column counts below, since it has 0 columns
  // and at least one is needed.
  if (sheet && rows == 0) msg = "The interpolate Worksheet is empty.";
  else if (twoD && cols < 2)
    msg = std::string("The interpolation data worksheet has too few columns; each ") +
          "row should contain x-coordinate and y-coordinate values.";
  else if (!twoD && cols < 1)
    msg = std::string("The interpolation data worksheet has too few columns; each ") + "row should contain an x-coordinate value.";
  if (!msg.empty()) {
    Refuse(msg + " Please change the interpolation type or correct the interpolation " +
               " worksheet in the Interpolation window.",
           titles::DataAlert);
    return false;
  }
  // As with the jackknife data, a complete check comes first, so that a bad row refuses the run
  // before any location is stored.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= (twoD ? 2 : 1); ++c) {
      double v;
      if (!CellNumber(*sheet, r, c, v)) {
        Refuse(std::string("Some rows in the interpolation data worksheet contain ") + "invalid data (e.g. record " +
                   std::to_string(r) + "). Calculations " + "cannot continue.",
               titles::DataAlert);
        return false;
      }
    }
  run.locationCount = rows;
  run.locX.assign(rows, 0.0);
  run.locY.assign(rows, run.ymn);
  for (int r = 1; r <= rows; ++r) {
    CellNumber(*sheet, r, 1, run.locX[r - 1]);
    if (twoD) CellNumber(*sheet, r, 2, run.locY[r - 1]);
  }
  // Scattered points have no grid interval to serve as block size, so the configured sizes replace
  // the extents Krig3d took from the grid. The block discretisation reads them later, so this must
  // run before it. One-dimensional data use a square block.
  run.blockExtentX = s.krgSettings.blockSizeX;
  run.blockExtentY = twoD ? s.krgSettings.blockSizeY : s.krgSettings.blockSizeX;
  return true;
}

// Local means or drift values of the grid nodes (kriging types 2 and 3 in a grid run).
bool SetUpGridSecondary(KrigingRun& run, bool twoD) {
  AnalysisState& s = State();
  // Both kinds of secondary value end up in locDrift; the kriging type decides whether they are
  // means or drift values, and here which sheet and which wording to use.
  const bool means = run.krigingType == kKrigNonstationaryMeans;
  const Sheet* sheet = s.krgSecondaryData[(means ? kSecNonstationaryMeans : kSecDrift) - 1].get();
  const std::string specify = "to be interpolated before calculations can begin. ";
  if (!sheet) {
    Refuse(means ? "Nonstationary means must be specified for every grid node " + specify +
                       "Please define nonstationary " + "means or change the kriging type."
                 : "Drift values must be specified for every grid node " + specify + "Please define external " +
                       "drift values or change the kriging type.",
           titles::DataAlert);
    return false;
  }
  const int rows = DataRows(sheet), cols = DataCols(sheet);
  if (rows == 0 || cols < (twoD ? 3 : 2)) {
    Refuse(means ? "The nonstationary means worksheet has no data; values must be specified for every grid node " +
                       specify + "Please redefine the nonstationary " +
                       "means values, redefine the interpolation range, or change the kriging type."
                 : "The drift worksheet has no data; values must be specified for every grid node " + specify +
                       "Please define drift " + "values or change the kriging type.",
           titles::DataAlert);
    return false;
  }
  // Nodes that a polygon will later exclude still need a row, because the rows are matched to
  // nodes by position over the full grid.
  if (rows != run.nxy) {
    const std::string counts = std::to_string(rows) + " values) does not match the number of " +
                               "grid points to be interpolated (" + std::to_string(run.nxy) +
                               "). Values must be specified for every grid node " + specify;
    Refuse(means ? "The number of records in the nonstationary means worksheet (" + counts +
                       "Please define nonstationary " + "means or change the kriging type."
                 : "The number of records in the drift worksheet (" + counts + "Please redefine the drift " +
                       "values, redefine the interpolation range, or change the kriging type.",
           titles::DataAlert);
    return false;
  }
  // Every row's coordinates against its node: a sheet filled for another grid, or sorted,
  // would otherwise put its values on the wrong nodes.
  const SecondaryCoordinateMismatch m =
      FindSecondaryCoordinateMismatch(*sheet, run.nx, run.ny, run.xmn, run.ymn, run.xsiz, run.ysiz, twoD,
                                      static_cast<int>(DecimalsInFormat(s.preferences.fmtX)),
                                      static_cast<int>(DecimalsInFormat(s.preferences.fmtY)));
  // A row of 0 means that no mismatch was found; otherwise it is the worksheet row to report.
  if (m.row != 0) {
    Refuse(SecondaryCoordinateMismatchText(m, s.preferences.fmtX, s.preferences.fmtY, "Calculations cannot continue."),
           titles::DataAlert);
    return false;
  }
  const int col = twoD ? 3 : 2;
  // Worksheet rows hold node (ix, iy) at (ix - 1) * ny + iy; the engine numbers X fastest.
  run.locDrift.assign(run.nxy, 0.0);
  for (long r = 1; r <= run.nxy; ++r) {
    double v;
    if (!CellNumber(*sheet, static_cast<int>(r), col, v)) {
      Refuse(std::string("Some records in the secondary data worksheet contain ") + "invalid data (e.g. record " +
                 std::to_string(r) + "). Calculations " + "cannot continue.",
             titles::DataAlert);
      return false;
    }
    // The sheet runs with Y fastest and the engine with X fastest. With nx = 3 and ny = 4, row 7
    // is ix = 1, iy = 2 and goes to element 2 * 3 + 1 = 7.
    const long ix = (r - 1) / run.ny, iy = (r - 1) - ix * run.ny;
    run.locDrift[iy * run.nx + ix] = v;
  }
  return true;
}

// The locations of a run that lists them, in the order of their super blocks (stable).
std::vector<long> VisitOrder(const KrigingRun& run) {
  const krig::SuperBlockGrid& g = run.superBlocks;
  std::vector<int> block(run.locationCount);
  // A counting sort in three passes. The extra element lets the count of block b sit at b + 1, so
  // the running sum turns counts into starting positions in place.
  std::vector<long> start(g.BlockCount() + 1, 0);
  for (long k = 0; k < run.locationCount; ++k) {
    int ix, iy, iz;
    g.Locate(run.locX[k], run.locY[k], run.ymn, ix, iy, iz);
    block[k] = ix + iy * g.nx + iz * g.nx * g.ny;
    ++start[block[k] + 1];
  }
  // With 2, 0 and 1 locations in three blocks, start goes from 0, 2, 0, 1 to 0, 2, 2, 3: block 0
  // fills from position 0 and block 2 from position 2.
  for (int b = 0; b < g.BlockCount(); ++b) start[b + 1] += start[b];
  std::vector<long> order(run.locationCount);
  // Taking k in rising order and advancing the block's position after each use keeps locations of
  // the same block in their original order.
  for (long k = 0; k < run.locationCount; ++k) order[start[block[k]]++] = k;
  return order;
}

}  // namespace

// Builds a KrigingRun from the settings in State(), then lets the workers read it while
// krig::EstimateLocation solves one location at a time. The grid comes first, since its origin and
// intervals feed the samples, blocks and locations; the model must be finished before the
// rescaling and block covariances use it. Results are gathered by location number, so threads and
// visiting order do not affect where they land.
bool Krig3d(const KrigingCall& call, NodeResults* nodesOut) {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  // The location loop polls this flag, so one left set by an earlier run would cancel this run at
  // once.
  s.cancelFlag = false;
  s.xvalHasSampleIds = false;

  KrigingRun run;
  run.krigingType = std::clamp<int>(k.krigingType, 0, 3);
  run.runMode = std::clamp<int>(k.runMode, 0, 3);
  run.indicator = k.indicatorKriging;
  run.estimateTrend = k.estimateTrend;
  run.boundZ = k.boundZ;
  // Compared with the estimates in their own units (transformed when not back-transformed).
  const ZEstimateBounds bounds = ZEstimateBoundsOfRun(call.backtransform);
  run.zEstMin = bounds.min;
  run.zEstMax = bounds.max;
  run.backtransform = call.backtransform;
  run.missingValue = s.runMissingValue;
  run.maxNeighbors = std::clamp<int>(k.maxNeighbors, 1, krig::kMaxNeighbors);
  run.minNeighbors = std::clamp<int>(k.minNeighbors, 1, krig::kMaxNeighbors);
  const bool twoD = k.twoD;

  // Grid.
  LayOutRunGrid(k, s.preferences, LineY::CopyX);
  // Read back from the settings, because the layout has just written the node counts and the first
  // and last nodes there.
  run.nx = k.nx;
  run.ny = k.ny;
  // Widened before multiplying, so the product is formed in long and not in int.
  run.nxy = static_cast<long>(run.nx) * run.ny;
  if (run.runMode == kModeGrid && !CheckGridSize(run.nx, run.ny)) return false;
  run.xmn = k.gridXMin;
  run.xsiz = k.xInterval;
  run.ymn = k.gridYMin;
  run.ysiz = k.yInterval;
  // A block along a line of one-dimensional data is as wide as it is long.
  run.blockExtentX = k.xInterval;
  // The two extents set the size of the averaged block for grid and validation runs; a
  // specified-points run replaces them in SetUpSpecifiedPoints.
  run.blockExtentY = twoD ? k.yInterval : k.xInterval;
  if (run.krigingType == kKrigSimple) run.skMean = k.skMean;

  // Model of Z.
  const KrigingModel& rec = k.anisotropicModel != 0 ? s.krgModelAnisoZ : s.krgModelIsoZ;
  // The type doubles as the 1-based index into the per-type arrays, so it must lie in 1 to 10
  // before any of them is read.
  const int t1 = rec.structures[0].modelType;
  if (t1 < 1 || t1 > 10 || rec.nugget[t1 - 1] == missingMarker || rec.structures[0].partialSill[t1 - 1] == missingMarker ||
      rec.structures[0].rangeMajor[t1 - 1] == missingMarker) {
    Refuse(krig_messages::kNoModel, titles::CalculationAlert);
    return false;
  }
  krig::CovarianceModel& model = run.model;
  model.c0 = rec.nugget[t1 - 1];
  // Four is the length of the ratio and angle arrays below, although the model record has room for
  // nine structures.
  model.nst = std::clamp<int>(rec.nStructures, 1, 4);
  std::array<double, 4> ratio{1, 1, 1, 1}, angle{0, 0, 0, 0};
  for (int st = 0; st < model.nst; ++st) {
    const KrigingStructure& str = rec.structures[st];
    const int t = std::clamp<int>(str.modelType, 1, 10);
    model.it[st] = str.modelType;
    model.cc[st] = str.partialSill[t - 1];
    model.aa[st] = str.rangeMajor[t - 1];
    if (k.anisotropicModel != 0) {
      // The structures share one principal direction; they can differ in their range ratio.
      angle[st] = PrincipalAxisZ(s);
      // Ranges of 100 along the major axis and 40 along the minor give 0.4. A zero major range
      // gives 1, which avoids the division.
      ratio[st] = str.rangeMajor[t - 1] != 0 ? str.rangeMinor[t - 1] / str.rangeMajor[t - 1] : 1.0;
      // A minor range that is zero, unset (-999) or NaN fails this test, and the structure is then
      // treated as isotropic.
      if (!(ratio[st] > 0)) ratio[st] = 1.0;
    }
    // The linear model has no sill, so its covariance rests on an arbitrary constant. That
    // constant drops out when the weights are held to a sum of 1, a condition these two kriging
    // types do not impose.
    if (model.it[st] == kModelLinear && (run.krigingType == kKrigSimple || run.krigingType == kKrigNonstationaryMeans)) {
      Refuse(krig_messages::kLinearSimpleKriging, titles::CalculationAlert);
      return false;
    }
  }
  double sill = model.c0;
  for (int st = 0; st < model.nst; ++st) sill += model.cc[st];
  // Relative values add up to 1: a nugget of 2 and a partial sill of 6 become 0.25 and 0.75. A
  // zero total is left as it is, since it cannot be divided by.
  if (k.relativeVariogram && sill != 0) {
    model.c0 /= sill;
    for (int st = 0; st < model.nst; ++st) model.cc[st] /= sill;
  }

  // Locations of the run (part of the set-up that may refuse it).
  std::vector<double> actual;
  std::vector<long> records;
  std::vector<std::string> ids;
  // The smallest of the recorded count and the two array lengths, so that the copying loops cannot
  // read past dataX or dataZTransformed.
  const long n = std::min<long>(std::lround(s.statsZTransformed.count),
                                static_cast<long>(std::min(s.dataZTransformed.size(), s.dataX.size())));
  const bool validation = run.runMode == kModeCrossValidation || run.runMode == kModeJackknife;
  // Local means are read per grid node by SetUpGridSecondary, so there are none to use at
  // validation or listed locations.
  if (run.krigingType == kKrigNonstationaryMeans && run.runMode != kModeGrid) {
    Refuse(krig_messages::kNoLocalMeans, titles::DataAlert);
    return false;
  }
  // The specified-points sheet supplies coordinates and no drift column, while the grid, jackknife
  // and cross-validation runs each have a source for the drift.
  if (run.krigingType == kKrigExternalDrift && run.runMode == kModeSpecifiedPoints) {
    Refuse(krig_messages::kNoPointDrift, titles::DataAlert);
    return false;
  }
  switch (run.runMode) {
    case kModeGrid: run.locationCount = run.nxy; break;
    case kModeCrossValidation: {
      run.locationCount = std::max(0L, n);
      const bool withIds = s.wsSIDField > 0;
      BeginValidation(static_cast<int>(run.locationCount), twoD, withIds, ValidationRecords::DataRows);
      run.locX.resize(run.locationCount);
      // One-dimensional locations keep this Y, which matches the Y given to the samples further
      // down.
      run.locY.assign(run.locationCount, run.ymn);
      actual.resize(run.locationCount);
      records.resize(run.locationCount);
      if (withIds) ids.resize(run.locationCount);
      for (long i = 0; i < run.locationCount; ++i) {
        run.locX[i] = s.dataX[i];
        if (twoD && i < static_cast<long>(s.dataY.size())) run.locY[i] = s.dataY[i];
        // The measured value comes from dataZ, not from the transformed values being kriged. Short
        // arrays fall back to the missing marker here and to the running number for the record.
        actual[i] = i < static_cast<long>(s.dataZ.size()) ? s.dataZ[i] : missingMarker;
        records[i] = i < static_cast<long>(s.dataRecordRow.size()) ? s.dataRecordRow[i] : i + 1;
        if (withIds && i < static_cast<long>(s.dataSampleId.size())) ids[i] = s.dataSampleId[i];
      }
      break;
    }
    case kModeJackknife:
      if (!SetUpJackknife(run, twoD, actual)) return false;
      records.resize(run.locationCount);
      for (long i = 0; i < run.locationCount; ++i) records[i] = i + 1;
      break;
    default:
      if (!SetUpSpecifiedPoints(run, twoD)) return false;
      break;
  }

  // Search values.
  const double major = k.searchShape == 0 ? k.searchRadius : k.searchLength;
  const double minor = k.searchShape == 0 ? major : k.searchWidth;
  run.radiusSquared = major * major;
  // A search ellipse 200 long and 50 wide gives 0.25. If either axis is 0 the search is treated as
  // round.
  const double searchAnisotropy = major != 0 && minor != 0 ? minor / major : 1.0;
  run.octantLimit = k.useOctants ? std::max<int>(0, k.octantMax) : 0;

  // Indicator cutoffs.
  if (run.indicator) {
    const int nc = std::clamp<int>(k.cutoffCount, 1, 99);
    run.cutoffValues.resize(nc);
    // The samples are held transformed, so the cutoffs go through the transformation too;
    // otherwise the two would be compared in different units.
    for (int c = 0; c < nc; ++c) run.cutoffValues[c] = TransformValue(k.cutoffs[c]);
  }

  // Drift terms.
  for (int t = 0; t < 9; ++t) run.driftFlags[t] = k.polynomialTrend && k.driftTerms[t] != 0 ? 1 : 0;

  // Data.
  if (run.krigingType == kKrigExternalDrift && s.wsDriftField == 0) {
    // Drift is needed at the samples as well as at the locations, so a run without a drift column
    // among the data stops here.
    Refuse(krig_messages::kNoDriftColumn, titles::DataAlert);
    return false;
  }
  krig::SampleSet& sm = run.samples;
  const long nd = std::max(0L, n);
  sm.x.resize(nd);
  sm.y.resize(nd);
  sm.z.assign(nd, run.ymn);
  sm.value.resize(nd);
  // The drift value is 1 unless the external-drift branch below replaces it with the sample's own.
  sm.drift.assign(nd, 1.0);
  for (long i = 0; i < nd; ++i) {
    sm.value[i] = s.dataZTransformed[i];
    sm.x[i] = s.dataX[i];
    sm.y[i] = twoD && i < static_cast<long>(s.dataY.size()) ? s.dataY[i] : run.ymn;
    if (run.krigingType == kKrigExternalDrift) sm.drift[i] = i < static_cast<long>(s.dataDrift.size()) ? s.dataDrift[i] : 0.0;
  }
  if (run.runMode == kModeCrossValidation && run.krigingType == kKrigExternalDrift) {
    // In a cross-validation the location is the sample, so its drift is the sample's. It is copied
    // before the super blocks are built, while sample i and location i are still the same point.
    run.locDrift.assign(run.locationCount, 0.0);
    for (long i = 0; i < run.locationCount; ++i) run.locDrift[i] = sm.drift[i];
  }
  if (run.runMode == kModeGrid && (run.krigingType == kKrigNonstationaryMeans || run.krigingType == kKrigExternalDrift)) {
    if (!SetUpGridSecondary(run, twoD)) return false;
  }

  // Bounds of everything searched: the samples and every location.
  const krig::SearchBox box = krig::SearchExtent(run.runMode == kModeGrid, run.nx, run.ny, run.xmn, run.ymn, run.xsiz,
                                                 run.ysiz, sm, nd, run.locX, run.locY);
  const double bx0 = box.x0, bx1 = box.x1, by0 = box.y0, by1 = box.y1;

  // Rotation matrices and rescale.
  double ratioMin = 1.0;
  for (int st = 0; st < model.nst; ++st) {
    model.rot[st] = krig::ZQ3_SETROT(angle[st], 0, 0, ratio[st], 1);
    // The smallest ratio marks the strongest anisotropy among the structures; the linear sill
    // below needs it to bound the longest distance.
    ratioMin = std::min(ratioMin, ratio[st]);
  }
  // The linear model has no sill: its covariance is a constant above every semivariance the
  // run can meet minus the semivariance (the kriging weights do not depend on the constant).
  const double span = std::hypot(bx1 - bx0, by1 - by0) / ratioMin;
  // The diagonal of the search box is divided by the smallest ratio to allow for anisotropic
  // distances. A 300 by 400 box has a diagonal of 500, or 1000 at ratio 0.5; with range 100 and
  // partial sill 2, the constant is 2 * 10 = 20. It never drops below the partial sill for a box
  // smaller than the range.
  for (int st = 0; st < model.nst; ++st)
    if (model.it[st] == kModelLinear)
      model.linearSill[st] = model.aa[st] > 0 ? model.cc[st] * std::max(1.0, span / model.aa[st]) : model.cc[st];
  // Called once the sills, rotations and linear constants are in place; cmax is read after it, and
  // both the rescaling and the covariances below depend on the finished model.
  model.Finish();
  run.maxCovariance = model.cmax;
  run.searchRot = krig::ZQ3_SETROT(k.searchAngle, 0, 0, searchAnisotropy, 1);
  // A radius of 100 and a largest covariance of 4 give 10000. The floor of 0.0001 keeps a model
  // without variance from dividing by zero.
  double rescale = run.radiusSquared >= 1 ? 4.0 * run.radiusSquared / std::max(run.maxCovariance, 0.0001)
                                          : 2.0 * major / std::max(run.maxCovariance, 0.0001);
  // The negated test refuses a NaN as well as the 0 that a zero radius gives.
  if (!(rescale > 0)) {
    Refuse("Calculation inconsistency; the rescaling value (" + FormatGeneral(rescale) +
               ") is too small because the search radius is too small" +
               " relative to structural variance cc+c0. Calculation cannot continue.",
           titles::CalculationAlert);
    return false;
  }
  // The inverse is kept: 10000 above becomes 0.0001, the factor that also scales the drift means
  // below.
  run.rescale = 1.0 / rescale;

  // Super blocks and search offsets.
  run.superBlocks = krig::ZQ3_SETSUPR(run.nx, run.ny, 1, bx0, bx1, by0, by1, run.ymn, run.ymn, sm);
  // The offsets depend on the block network, the search rotation and the radius, so a change to
  // any of these means computing them again.
  run.offsets = krig::ZQ3_PICKSUP(run.superBlocks, run.searchRot, run.radiusSquared);

  // Constraint rows.
  if (run.krigingType == kKrigSimple || run.krigingType == kKrigNonstationaryMeans) {
    // These two types have no unbiasedness constraint, so polynomial terms the user switched on
    // are cleared rather than turned into rows.
    run.driftFlags.fill(0);
    run.driftTermCount = 0;
  } else {
    // One row makes the weights add up to 1, and a further row stands for each polynomial term in
    // use and for the external drift. Terms x and y plus an external drift make 4.
    run.driftTermCount = 1 + static_cast<int>(std::count(run.driftFlags.begin(), run.driftFlags.end(), 1)) +
                         (run.krigingType == kKrigExternalDrift ? 1 : 0);
  }

  // Block discretisation.
  const int pbx = k.pointKriging ? 1 : std::clamp<int>(k.discretizationX, 1, 64);
  const int pby = k.pointKriging ? 1 : std::clamp<int>(k.discretizationY, 1, 64);
  const double dx = run.blockExtentX / std::max(pbx, 1), dy = run.blockExtentY / std::max(pby, 1);
  for (int a = 1; a <= pbx; ++a)
    for (int b = 1; b <= pby; ++b) {
      // Points sit at the centres of equal cells: an extent of 10 with two points gives 2.5 and
      // 7.5. Point kriging has a single point.
      run.blockX.push_back((a - 0.5) * dx);
      run.blockY.push_back((b - 0.5) * dy);
      run.blockZ.push_back(0.5);
    }
  const std::size_t ndb = run.blockX.size();
  // The covariance of a point with itself, that is, at zero distance.
  run.pointCovariance = krig::ZQ3_COVA3(run.blockX[0], run.blockY[0], run.blockZ[0], run.blockX[0], run.blockY[0],
                                        run.blockZ[0], model);
  if (ndb == 1) {
    run.blockCovariance = run.pointCovariance;
  } else {
    double sum = 0;
    for (std::size_t i = 0; i < ndb; ++i)
      for (std::size_t j = 0; j < ndb; ++j) {
        double c = krig::ZQ3_COVA3(run.blockX[i], run.blockY[i], run.blockZ[i], run.blockX[j], run.blockY[j],
                                   run.blockZ[j], model);
        // The nugget is removed where a point is paired with itself, as it belongs to a single
        // point and not to the average over a block. With 4 points this affects 4 of the 16 pairs.
        if (i == j) c -= model.c0;
        sum += c;
      }
    run.blockCovariance = sum / static_cast<double>(ndb * ndb);
  }
  run.driftMeans.fill(0);
  for (std::size_t i = 0; i < ndb; ++i) {
    const double x = run.blockX[i], y = run.blockY[i], z = run.blockZ[i];
    // The order must match driftTerms of the settings, because driftFlags and driftMeans are
    // indexed by the same t.
    const double f[9] = {x, y, z, x * x, y * y, z * z, x * y, x * z, y * z};
    for (int t = 0; t < 9; ++t) run.driftMeans[t] += f[t];
  }
  // Averages the terms over the block points and applies the rescaling. For x at 2.5 and 7.5 the
  // means before rescaling are 5 for x and 31.25 for x squared, which is not the square of the
  // mean.
  for (int t = 0; t < 9; ++t) run.driftMeans[t] = run.driftMeans[t] / static_cast<double>(ndb) * run.rescale;

  // Polygon mask (grid runs read it).
  bool masked = false;
  if (!ApplyPolygonMaskForRun(k.usePolygon, run.locationCount, masked)) return false;
  // The mask is indexed by grid node, so runs over listed locations do not take it.
  if (masked && run.runMode == kModeGrid) run.mask = s.krgPolygonMask;

  // Location loop.
  bool driftMessagePending = true;
  ProgressService& progress = Services::Progress();
  progress.SetLabel("Interpolating " + FormatNumber(static_cast<double>(run.locationCount), "0,0") + " locations....");
  progress.SetValue(0);
  NodeResults nodes;
  nodes.Assign(run.locationCount);
  // The workspace is scratch memory that changes from one location to the next, so each thread
  // makes its own while the run itself is shared.
  auto makeWorkspace = [&run]() {
    KrigingWorkspace ws;
    ws.close.reserve(256);
    ws.cutoffProbabilities.assign(run.cutoffValues.size(), -1.0);
    return ws;
  };
  // Writes go by location number, not by place in the visiting order. No two threads hold the same
  // location, so the arrays need no lock.
  auto store = [&](long i, const LocationResult& r) {
    nodes.zest[i] = r.estimate;
    nodes.zestvar[i] = r.variance;
    nodes.znpairs[i] = r.count;
  };
  // Shows the message at most once per run. It is called from the calling thread alone; workers
  // raise sawShortfall instead of opening a message box.
  auto showDriftMessage = [&]() {
    if (driftMessagePending) {
      driftMessagePending = false;
      MsgBox(krig_messages::kDriftShortfall, titles::CalculationAlert, MsgButtons::OK, MsgIcon::Warning);
    }
  };

  // Locations other than grid nodes are visited block by block of the super-block network,
  // so that one location's neighbours, their covariances and its search radius serve the
  // next (a location's result does not depend on the order of the visits).
  const std::vector<long> visitOrder = run.runMode == kModeGrid ? std::vector<long>() : VisitOrder(run);
  // An empty order stands for grid runs, whose nodes are visited in their own numbering.
  auto visit = [&visitOrder](long i) { return visitOrder.empty() ? i : visitOrder[i]; };

  int threads = call.threads > 0 ? call.threads : UsableCpuCount();
  if (run.locationCount < 512) threads = 1;
  bool cancelled = false;
  if (threads == 1) {
    KrigingWorkspace ws = makeWorkspace();
    for (long i = 0; i < run.locationCount; ++i) {
      // Progress and cancellation are looked at once in 256 locations, when the low eight bits of
      // i are zero.
      if ((i & 255) == 0) {
        progress.SetValue(static_cast<double>(i) / run.locationCount);
        if (progress.CancelRequested() || s.cancelFlag) {
          cancelled = true;
          break;
        }
      }
      const long k = visit(i);
      const LocationResult r = krig::EstimateLocation(run, ws, k);
      store(k, r);
      if (r.driftShortfall) showDriftMessage();
    }
  } else {
    constexpr long kChunk = 256;
    std::atomic<long> next{0};
    std::atomic<long> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> sawShortfall{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&]() {
        KrigingWorkspace ws = makeWorkspace();
        for (;;) {
          // A chunk covers places in the visiting order, so a worker stays among neighbouring
          // blocks and can reuse its last search. A start beyond the count ends the worker.
          const long first = next.fetch_add(kChunk);
          if (first >= run.locationCount || stop.load(std::memory_order_relaxed)) break;
          const long last = std::min(run.locationCount, first + kChunk);
          for (long i = first; i < last; ++i) {
            const long k = visit(i);
            const LocationResult r = krig::EstimateLocation(run, ws, k);
            store(k, r);
            // Relaxed order is enough: the flag carries no other data, and the join below comes
            // before its final reading.
            if (r.driftShortfall) sawShortfall.store(true, std::memory_order_relaxed);
          }
          done.fetch_add(last - first);
        }
      });
    }
    // The calling thread waits here, showing progress and passing a cancel request on through
    // stop, which workers check before starting another chunk.
    while (done.load() < run.locationCount && !stop.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      progress.SetValue(static_cast<double>(done.load()) / std::max(1L, run.locationCount));
      if (sawShortfall.load()) showDriftMessage();
      if (progress.CancelRequested() || s.cancelFlag) stop = true;
    }
    // After the join the plain result arrays can be read here, and no worker still refers to the
    // locals of this function.
    for (auto& th : pool) th.join();
    cancelled = stop.load();
    // A shortfall in the last chunks can be raised after the final poll above, so it is looked at
    // once more. A cancelled run stays silent.
    if (!cancelled && sawShortfall.load()) showDriftMessage();
  }
  if (cancelled) {
    // A cancellation through the progress service has not necessarily set this flag, so it is set
    // here for the caller.
    s.cancelFlag = true;
    s.krgPolygonMask.clear();
    return false;
  }
  progress.SetValue(1.0);

  // End of the run.
  if (nodesOut) *nodesOut = nodes;
  if (validation) {
    // An indicator run adds no points, yet FinishValidation still runs and closes what
    // BeginValidation opened.
    if (!run.indicator) {
      for (long i = 0; i < run.locationCount; ++i) {
        // Locations without an estimate carry the missing value and stay out of the comparison
        // with measured values.
        if (nodes.zest[i] == run.missingValue) continue;
        AppendValidationPoint(nodes.zest[i], actual[i], records[i], run.locX[i], run.locY[i],
                              ids.empty() ? std::string() : ids[i]);
      }
    }
    FinishValidation();
  } else if (call.output) {
    OutputGrid grid{run.nx, run.ny, run.xmn, run.xsiz, run.ymn, run.ysiz};
    if (!WriteOutputData(*call.output, grid, nodes)) {
      // The failed write leaves by its own return, so the mask is cleared here as well as at the
      // normal end.
      s.krgPolygonMask.clear();
      return false;
    }
  }
  s.krgPolygonMask.clear();
  return true;
}

}  // namespace zq
