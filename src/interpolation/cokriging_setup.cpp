// Cokriging engine set-up and framing: grid, model slots, means, the samples of the
// covariate records, locations, search, block discretisation, the location loop and the end
// of the run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <limits>
#include <string>

#include "core/analysis_state.h"
#include "core/cpu_count.h"
#include "core/number_format.h"
#include "core/services.h"
#include "interpolation/cokriging.h"
#include "interpolation/cokriging_run.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/grid_layout.h"
#include "interpolation/location_sheets.h"
#include "interpolation/model_adapter.h"
#include "interpolation/output_records.h"
#include "interpolation/validation_results.h"
#include "semivariance/model_functions.h"

namespace zq {

namespace {

// Fills a covariance model from a model record (first structures), turned by `rotOf`'s
// structures; false when the record holds no model.
bool FillModel(const KrigingModel& rec, bool relative, krig::CovarianceModel& m) {
  // The record keeps one nugget per model type, and types count from 1, so type 3 reads nugget[2].
  // The range test stands first because it guards that index. A missing nugget counts as no fitted
  // model.
  const int t1 = rec.structures[0].modelType;
  if (t1 < 1 || t1 > 10 || rec.nugget[t1 - 1] == missingMarker) return false;
  m.c0 = rec.nugget[t1 - 1];
  // At least one structure is read even when the record counts none, and at most four, which is
  // also the number of rotation slots that CokrigCalc fills.
  m.nst = std::clamp<int>(rec.nStructures, 1, 4);
  double sill = m.c0;
  for (int st = 0; st < m.nst; ++st) {
    const KrigingStructure& s = rec.structures[st];
    const int t = std::clamp<int>(s.modelType, 1, 10);
    if (s.partialSill[t - 1] == missingMarker || s.rangeMajor[t - 1] == missingMarker) return false;
    m.it[st] = s.modelType;
    m.cc[st] = s.partialSill[t - 1];
    m.aa[st] = s.rangeMajor[t - 1];
    sill += m.cc[st];
  }
  // Dividing by nugget plus partial sills turns them into shares of the total: a nugget of 2 with
  // sills 3 and 5 becomes 0.2, 0.3 and 0.5. A total of zero is left undivided.
  if (relative && sill != 0) {
    m.c0 /= sill;
    for (int st = 0; st < m.nst; ++st) m.cc[st] /= sill;
  }
  return true;
}

}  // namespace

// Gathers the settings, models, samples and locations into one CokrigingRun, then has
// EstimateLocation solve the locations, on several threads when there are many. The run is
// complete before the first worker starts and the workers only read it. Results go to nodesOut
// when given, and then either to the validation records or to the output. False means refused,
// cancelled or failed.
bool CokrigCalc(const CokrigingCall& call, NodeResults* nodesOut) {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  const CokrigingSettings& c = s.krgCokrigSettings;
  // Clears a cancel left by an earlier run; the location loop tests this flag and would otherwise
  // stop before its first chunk.
  s.cancelFlag = false;
  s.xvalHasSampleIds = false;
  auto refuse = [&](const std::string& text) {
    MsgBox(text, titles::CalculationAlert, MsgButtons::OK, MsgIcon::Warning);
    s.cancelFlag = true;
    return false;
  };

  cokrig::CokrigingRun run;
  run.type = std::clamp<int>(c.cokrigingType, 0, 2);
  run.runMode = std::clamp<int>(k.runMode, 0, 3);
  run.validation = run.runMode == kModeCrossValidation || run.runMode == kModeJackknife;
  run.boundZ = k.boundZ;
  // Compared with the estimates in their own units (transformed when not back-transformed).
  const ZEstimateBounds bounds = ZEstimateBoundsOfRun(call.backtransform);
  run.zEstMin = bounds.min;
  run.zEstMax = bounds.max;
  run.backtransform = call.backtransform;
  run.missingValue = s.runMissingValue;
  // At least one primary neighbour is allowed, while the covariate may have a maximum of zero,
  // which leaves its values out of the system.
  run.maxPrimary = std::clamp<int>(k.maxNeighbors, 1, cokrig::kMaxPerVariable);
  run.maxSecondary = std::clamp<int>(c.maxNeighbors, 0, cokrig::kMaxPerVariable);
  run.minNeighbors = std::max<int>(1, k.minNeighbors);
  const bool twoD = k.twoD;

  // Grid.
  LayOutRunGrid(k, s.preferences, LineY::CopyX);
  run.nx = k.nx;
  run.ny = k.ny;
  run.xmn = k.gridXMin;
  run.xsiz = k.xInterval;
  run.ymn = k.gridYMin;
  run.ysiz = k.yInterval;
  // This one value is the third coordinate of samples and locations alike, and their Y when the
  // data are one-dimensional, so neither adds anything to a separation.
  run.zLayer = k.gridYMin;
  if (run.runMode == kModeGrid && !CheckGridSize(run.nx, run.ny)) return false;
  // A block along a line of one-dimensional data is as wide as it is long.
  double blockX = k.xInterval, blockY = twoD ? k.yInterval : k.xInterval;

  // Means and models.
  if (run.type == kCokrigSimple) run.means = {s.statsZTransformed.mean, s.statsZ2Transformed.mean};
  const KrigingModel& recZ = c.zModel != 0 ? s.krgModelAnisoZ : s.krgModelIsoZ;
  const KrigingModel& recX = c.crossModel != 0 ? s.krgModelAnisoX : s.krgModelIsoX;
  const KrigingModel& recZ2 = c.z2Model != 0 ? s.krgModelAnisoZ2 : s.krgModelIsoZ2;
  // The slots have fixed roles: 0 for Z, 1 for the cross variable, 2 for the covariate. Slot 0
  // also supplies the point and block covariances below.
  if (!FillModel(recZ, c.relativeVariogram, run.models[0]) || !FillModel(recX, c.relativeVariogram, run.models[1]) ||
      !FillModel(recZ2, c.relativeVariogram, run.models[2]))
    return refuse("The variogram models of Z, of the covariate and of the cross variable must all be fitted before "
                  "cokriging. Please fit them first.");
  // Every model is turned and stretched by the structures of the model of Z.
  for (int st = 0; st < 4; ++st) {
    // Structures that the model of Z lacks keep angle 0 and ratio 1, so all four slots are set
    // even when another model has more structures than Z.
    double angle = 0, ratio = 1;
    if (c.zModel != 0 && st < recZ.nStructures) {
      const int t = std::clamp<int>(recZ.structures[st].modelType, 1, 10);
      angle = PrincipalAxisZ(s);
      const double major = recZ.structures[st].rangeMajor[t - 1], minor = recZ.structures[st].rangeMinor[t - 1];
      // A minor range of 50 against a major range of 200 gives 0.25. Without two usable ranges the
      // ratio stays 1, which also avoids a division by zero.
      if (major != 0 && minor > 0) ratio = minor / major;
    }
    const krig::RotationMatrix rot = krig::ZQ3_SETROT(angle, 0, 0, ratio, 1);
    for (auto& m : run.models) m.rot[st] = rot;
  }

  // Samples: one per covariate record.
  const long ns = std::max(0L, std::min<long>(std::lround(s.statsZ2Transformed.count),
                                              std::min<long>(static_cast<long>(s.dataXZ2.size()),
                                                             s.coLocatedTransformed.Columns())));
  krig::SampleSet& sm = run.samples;
  sm.x.resize(ns);
  sm.y.resize(ns);
  sm.z.assign(ns, run.zLayer);
  sm.value.resize(ns);
  sm.drift.resize(ns);
  const double shift = s.statsZTransformed.mean - s.statsZ2Transformed.mean;
  for (long i = 0; i < ns; ++i) {
    sm.x[i] = s.dataXZ2[i];
    sm.y[i] = twoD && i < static_cast<long>(s.dataYZ2.size()) ? s.dataYZ2[i] : run.zLayer;
    // Records are columns counted from 1, with Z in row 1 and the covariate in row 2. Either may
    // be missing; EstimateLocation then uses only the other.
    sm.value[i] = s.coLocatedTransformed.At(1, static_cast<int>(i) + 1);
    const double z2 = s.coLocatedTransformed.At(2, static_cast<int>(i) + 1);
    // The drift member carries the covariate here. Standardized ordinary cokriging moves it to the
    // mean of Z: with means 12 and 5 the shift is 7, so 6 becomes 13. A missing value must stay
    // unshifted or it would no longer be recognised as missing.
    sm.drift[i] = run.type == kCokrigStandardizedOrdinary && z2 != missingMarker ? z2 + shift : z2;
  }

  // Locations.
  std::vector<double> actual;
  std::vector<long> records;
  std::vector<std::string> ids;
  switch (run.runMode) {
    case kModeGrid: run.locationCount = static_cast<long>(run.nx) * run.ny; break;
    // The locations are the Z data themselves; EstimateLocation leaves out the sample at the
    // location being estimated, so a value does not predict itself.
    case kModeCrossValidation: {
      const long n = std::max(0L, std::min<long>(std::lround(s.statsZTransformed.count), static_cast<long>(s.dataX.size())));
      run.locationCount = n;
      const bool withIds = s.wsSIDField > 0;
      BeginValidation(static_cast<int>(n), twoD, withIds, ValidationRecords::DataRows);
      run.locX.resize(n);
      run.locY.resize(n);
      actual.resize(n);
      records.resize(n);
      if (withIds) ids.resize(n);
      for (long i = 0; i < n; ++i) {
        run.locX[i] = s.dataX[i];
        run.locY[i] = twoD && i < static_cast<long>(s.dataY.size()) ? s.dataY[i] : run.zLayer;
        actual[i] = i < static_cast<long>(s.dataZ.size()) ? s.dataZ[i] : missingMarker;
        records[i] = i < static_cast<long>(s.dataRecordRow.size()) ? s.dataRecordRow[i] : i + 1;
        if (withIds && i < static_cast<long>(s.dataSampleId.size())) ids[i] = s.dataSampleId[i];
      }
      break;
    }
    case kModeJackknife: {
      LocationList list;
      if (!ReadJackknifeLocations(twoD, list)) return false;
      run.locationCount = static_cast<long>(list.x.size());
      run.locX = std::move(list.x);
      run.locY = std::move(list.y);
      // The samples of one-dimensional data have their Y at zLayer, so the locations must too, or
      // the difference would count as distance.
      if (!twoD) std::fill(run.locY.begin(), run.locY.end(), run.zLayer);
      actual = std::move(list.actual);
      records.resize(run.locationCount);
      for (long i = 0; i < run.locationCount; ++i) records[i] = i + 1;
      BeginValidation(static_cast<int>(run.locationCount), twoD, false, ValidationRecords::JackknifeRows);
      break;
    }
    default: {
      LocationList list;
      if (!ReadSpecifiedLocations(twoD, list)) return false;
      run.locationCount = static_cast<long>(list.x.size());
      run.locX = std::move(list.x);
      run.locY = std::move(list.y);
      if (!twoD) std::fill(run.locY.begin(), run.locY.end(), run.zLayer);
      // Specified points take their block from the settings instead of the grid cell used by the
      // other modes.
      blockX = k.blockSizeX;
      blockY = twoD ? k.blockSizeY : k.blockSizeX;
      break;
    }
  }

  // Search (one neighbourhood for both variables).
  const double major = k.searchShape == 0 ? k.searchRadius : k.searchLength;
  const double minor = k.searchShape == 0 ? major : k.searchWidth;
  run.radiusSquared = major * major;
  // The radius follows the longer search axis and this ratio shrinks the other: length 100 and
  // width 40 give 0.4. Shape 0 is a circle with ratio 1.
  const double anis = major != 0 && minor > 0 ? minor / major : 1.0;
  run.octantLimit = k.useOctants ? std::max<int>(0, k.octantMax) : 0;
  run.searchRot = krig::ZQ3_SETROT(k.searchAngle, 0, 0, anis, anis);
  const krig::SearchBox box = krig::SearchExtent(run.runMode == kModeGrid, run.nx, run.ny, run.xmn, run.ymn, run.xsiz,
                                                 run.ysiz, sm, ns, run.locX, run.locY);
  const double bx0 = box.x0, bx1 = box.x1, by0 = box.y0, by1 = box.y1;
  // The linear model has no sill: a constant above every semivariance of the run.
  const double span = std::hypot(bx1 - bx0, by1 - by0);
  // With a slope term of 2 over a length of 100 and a box diagonal of 500, the constant is 2 * 5 =
  // 10; a diagonal shorter than the length keeps 2. Finish runs after these constants are set and
  // before a covariance is computed.
  for (auto& m : run.models) {
    for (int st = 0; st < m.nst; ++st)
      if (m.it[st] == kModelLinear) m.linearSill[st] = m.aa[st] > 0 ? m.cc[st] * std::max(1.0, span / m.aa[st]) : m.cc[st];
    m.Finish();
  }
  // The offsets are derived from the blocks, so the blocks come first.
  run.blocks = krig::ZQ3_SETSUPR(run.nx, run.ny, 1, bx0, bx1, by0, by1, run.zLayer, run.zLayer, sm);
  run.offsets = krig::ZQ3_PICKSUP(run.blocks, run.searchRot, run.radiusSquared);

  // Block discretisation and covariances.
  const int pbx = c.pointKriging ? 1 : std::clamp<int>(c.discretizationX, 1, 64);
  const int pby = c.pointKriging ? 1 : std::clamp<int>(c.discretizationY, 1, 64);
  const double dx = blockX / std::max(pbx, 1), dy = blockY / std::max(pby, 1);
  for (int a = 1; a <= pbx; ++a)
    for (int b = 1; b <= pby; ++b) {
      // The points are centred in equal cells around the block's middle: a width of 10 with two
      // points gives -2.5 and 2.5, and a single point gives 0.
      run.blockX.push_back(-0.5 * (blockX + dx) + a * dx);
      run.blockY.push_back(-0.5 * (blockY + dy) + b * dy);
    }
  const krig::CovarianceModel& mz = run.models[0];
  run.pointCovariance = krig::ZQ3_COVA3(0, 0, 0, 0, 0, 0, mz);
  const std::size_t nb = run.blockX.size();
  if (nb == 1) {
    run.blockCovariance = run.pointCovariance;
  } else {
    double sum = 0;
    // The block covariance is the mean over all ordered pairs of points. A point paired with
    // itself leaves out the nugget, as EstimateLocation does for a sample lying on a block point.
    for (std::size_t i = 0; i < nb; ++i)
      for (std::size_t j = 0; j < nb; ++j)
        sum += i == j ? mz.cmax - mz.c0
                      : krig::ZQ3_COVA3(run.blockX[i], run.blockY[i], 0, run.blockX[j], run.blockY[j], 0, mz);
    run.blockCovariance = sum / static_cast<double>(nb * nb);
  }

  // Polygon mask.
  bool masked = false;
  if (!ApplyPolygonMaskForRun(k.usePolygon, run.locationCount, masked)) return false;
  if (masked && run.runMode == kModeGrid) run.mask = s.krgPolygonMask;

  // Location loop.
  ProgressService& progress = Services::Progress();
  progress.SetLabel("Interpolating " + FormatNumber(static_cast<double>(run.locationCount), "0,0") + " locations....");
  progress.SetValue(0);
  NodeResults nodes;
  nodes.Assign(run.locationCount);
  // One byte per location rather than packed bits, so that workers can write neighbouring elements
  // without touching the same memory.
  std::vector<unsigned char> estimated(run.locationCount, 0);
  auto solve = [&](cokrig::CokrigingWork& work, long first, long last) {
    for (long i = first; i < last; ++i) {
      const cokrig::CokrigingResult r = cokrig::EstimateLocation(run, work, i);
      nodes.zest[i] = r.estimate;
      nodes.zestvar[i] = r.variance;
      nodes.znpairs[i] = r.count;
      estimated[i] = r.estimated ? 1 : 0;
    }
  };
  // Locations are independent: workers take chunks of them; results do not depend on it.
  int threads = UsableCpuCount();
  if (run.locationCount < 1024) threads = 1;
  constexpr long kChunk = 256;
  // `next` hands out chunks and `done` counts finished locations. Among 1100 locations the fifth
  // chunk starts at 1024 and is cut to 76.
  std::atomic<long> next{0}, done{0};
  std::atomic<bool> stop{false};
  auto worker = [&]() {
    cokrig::CokrigingWork work;
    for (;;) {
      const long first = next.fetch_add(kChunk);
      // A stop takes effect between chunks; a chunk already begun is finished.
      if (first >= run.locationCount || stop.load(std::memory_order_relaxed)) break;
      const long last = std::min(run.locationCount, first + kChunk);
      solve(work, first, last);
      done.fetch_add(last - first);
      // Only the calling thread touches the progress window: here when it is the sole worker,
      // otherwise in the waiting loop below.
      if (threads == 1) {
        progress.SetValue(static_cast<double>(done.load()) / run.locationCount);
        if (progress.CancelRequested() || s.cancelFlag) stop = true;
      }
    }
  };
  if (progress.CancelRequested() || s.cancelFlag) stop = true;
  if (threads == 1) {
    worker();
  } else {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    while (done.load() < run.locationCount && !stop.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      progress.SetValue(static_cast<double>(done.load()) / run.locationCount);
      if (progress.CancelRequested() || s.cancelFlag) stop = true;
    }
    // The threads are joined after a cancel as well, since they refer to local variables and
    // destroying a running std::thread would end the program.
    for (auto& th : pool) th.join();
  }
  // A cancelled run hands out nothing: nodesOut and the output are not reached.
  if (stop.load()) {
    s.cancelFlag = true;
    s.krgPolygonMask.clear();
    return false;
  }
  // Points are appended after the threads have ended and in location order, so the validation
  // records do not depend on scheduling. Locations without an estimate are left out.
  if (run.validation)
    for (long i = 0; i < run.locationCount; ++i)
      if (estimated[i] && nodes.zest[i] != run.missingValue)
        AppendValidationPoint(nodes.zest[i], actual[i], records[i], run.locX[i], run.locY[i],
                              ids.empty() ? std::string() : ids[i]);
  progress.SetValue(1.0);

  if (nodesOut) *nodesOut = nodes;
  bool ok = true;
  if (run.validation) {
    FinishValidation();
  } else if (call.output) {
    OutputGrid grid{run.nx, run.ny, run.xmn, run.xsiz, run.ymn, run.ysiz};
    ok = WriteOutputData(*call.output, grid, nodes);
  }
  s.krgPolygonMask.clear();
  return ok;
}

}  // namespace zq
