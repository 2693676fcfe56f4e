// Distance-weighting engine: grid, locations, search set-up, location loop and the end of
// the run.
#include "interpolation/idw.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "core/analysis_state.h"
#include "core/cpu_count.h"
#include "core/number_format.h"
#include "core/services.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/kriging_library.h"
#include "interpolation/grid_layout.h"
#include "interpolation/location_sheets.h"
#include "interpolation/output_records.h"
#include "interpolation/validation_results.h"

namespace zq {

namespace {


// Holds the inputs of one run. IDWCalc fills it before the location loop and Estimate takes it as
// const, so the worker threads share one copy without locking; what a search changes lives in
// IdwWork.
struct IdwRun {
  bool inverse = true;
  double power = 1, smoothing = 0, minDistance = 0;
  int maxNeighbors = 16, minNeighbors = 1;
  int runMode = kModeGrid;
  bool validation = false, boundZ = false, backtransform = false;
  double zEstMin = 0, zEstMax = 0, missingValue = -99;
  int nx = 1, ny = 1;
  double xmn = 0, xsiz = 0, ymn = 0, ysiz = 0;
  long locationCount = 0;
  std::vector<double> locX, locY;  // non-grid runs
  std::vector<bool> mask;          // grid runs: node (ix, iy) at ix * ny + iy (0-based)
  krig::SampleSet samples;
  krig::SuperBlockGrid blocks;
  std::vector<krig::BlockOffset> offsets;
  krig::RotationMatrix rot{};
  double radiusSquared = 0;
  int octantLimit = 0;
};

// The count can be above zero without an estimate: a location with too few neighbours reports how
// many were found, while a masked node reports 0.
struct IdwResult {
  double estimate;
  long count;
  bool estimated;
};

// Per-thread search lists.
struct IdwWork {
  std::vector<krig::CloseSample> close;
  krig::SearchHint hint;  // where the last search was and how far its neighbours reached
};

// b^p: integer powers (up to 64) by repeated squaring, a multiplication or a few instead of
// pow; other powers by pow.
double RaiseTo(double b, double p) {
  if (p == 1) return b;
  if (p != std::floor(p) || std::abs(p) > 64) return std::pow(b, p);
  unsigned e = static_cast<unsigned>(std::abs(p));
  // The bits of the exponent pick the squares to multiply. For p = 5 (binary 101), r takes b,
  // skips b^2 and takes b^4, giving b^5. A power of 0 skips the loop and gives 1; a negative power
  // inverts the result at the end.
  double r = 1, f = b;
  for (; e != 0; e >>= 1, f *= f)
    if (e & 1) r *= f;
  return p < 0 ? 1.0 / r : r;
}

// Estimate at location m (0-based).
IdwResult Estimate(const IdwRun& run, IdwWork& work, long m) {
  std::vector<krig::CloseSample>& close = work.close;
  double x, y;
  if (run.runMode == kModeGrid) {
    // Nodes are numbered with X fastest. With nx = 3, location 7 is iy = 2, ix = 1.
    const long iy = m / run.nx, ix = m - iy * run.nx;
    if (!run.mask.empty()) {
      // The mask runs with Y fastest, unlike the location number, so the index is rebuilt here: ix
      // = 1, iy = 2 with ny = 4 reads element 6.
      const std::size_t k = static_cast<std::size_t>(ix) * run.ny + iy;
      if (k < run.mask.size() && run.mask[k]) return {run.missingValue, 0, false};
    }
    x = run.xmn + ix * run.xsiz;
    y = run.ymn + iy * run.ysiz;
  } else {
    x = run.locX[m];
    y = run.locY[m];
  }
  const krig::SampleSet& sm = run.samples;
  const double z = run.ymn;
  // Validation asks for four spare neighbours because samples lying on the location are refused
  // below. With maxNeighbors 16 the search keeps 20, so up to four refusals still leave 16. An
  // octant search takes the full list (keep = 0).
  int keep = run.octantLimit > 0 ? 0 : run.maxNeighbors + (run.validation ? 4 : 0);
  // The size matches the upper clamp of maxNeighbors in IDWCalc; raising one without the other
  // would overrun these arrays.
  double dxs[64], dys[64], vals[64];
  int n = 0;
  for (;;) {
    // The nearest few by distance (the weights are summed in that order), or the full list.
    if (keep > 0)
      krig::NearestSamples(x, y, z, run.radiusSquared, run.rot, run.offsets, sm, run.blocks, close, keep, true,
                           work.hint);
    else
      krig::ZQ3_SRCHSUPR(x, y, z, run.radiusSquared, run.rot, run.offsets, run.octantLimit, sm, run.blocks, close, 0);
    const int sorted = keep == 0 ? static_cast<int>(close.size()) : std::min<int>(keep, static_cast<int>(close.size()));
    n = 0;
    for (int i = 0; i < sorted && n < run.maxNeighbors; ++i) {
      const int j = close[i].index;
      const double dx = sm.x[j] - x, dy = sm.y[j] - y;
      // A validated location must not be estimated from its own sample. The test goes by position,
      // so duplicates at the same coordinates are left out too.
      if (run.validation && std::abs(dx) + std::abs(dy) < 1e-20) continue;
      dxs[n] = dx;
      dys[n] = dy;
      vals[n] = sm.value[j];
      ++n;
    }
    // A shortened list that came back full may have cut off usable samples. With keep = 20 and
    // five refusals, 15 are left of the 16 wanted, so the search is repeated. It repeats at most
    // once, since keep is then 0.
    if (n < run.maxNeighbors && keep > 0 && static_cast<int>(close.size()) >= keep) {
      keep = 0;  // the shortened list ran out after refusals: search again in full
      continue;
    }
    break;
  }
  if (n < run.minNeighbors || n == 0) return {run.missingValue, n, false};
  double est;
  // The weighted mean of a single value is that value, whatever its weight, so no weight is
  // computed.
  if (n == 1) {
    est = vals[0];
  } else {
    // A sample on the location is weighed at the minimum distance, with the smoothing and the
    // power, like any other; only a weight that has no bound (a zero interval, so a minimum
    // distance of 0, and no smoothing) gives the location the value of the samples on it, the
    // limit the weighted mean tends to.
    double sw = 0, swv = 0, onSum = 0;
    int on = 0;
    // With no smoothing an even power of the distance is a power of its square: no root.
    const bool squares = run.smoothing == 0 && run.power == std::floor(run.power) && std::abs(run.power) <= 64 &&
                         std::fmod(run.power, 2.0) == 0;
    for (int i = 0; i < n; ++i) {
      double h2 = dxs[i] * dxs[i] + dys[i] * dys[i];
      // With an X interval of 10 the minimum distance is 0.001, so h2 becomes 1E-06, and an
      // inverse weight of power 2 without smoothing is about a million.
      if (h2 == 0) h2 = run.minDistance * run.minDistance;
      double w;
      if (squares) {
        // Halving the power makes up for the squared distance: for offsets 3 and 4, h2 is 25, and
        // power 4 gives 25^2 = 625, the same as 5^4.
        const double t = RaiseTo(h2, run.power / 2);
        w = run.inverse ? 1.0 / t : t;
      } else {
        w = DistanceWeight(run.inverse, std::sqrt(h2), run.smoothing, run.power);
      }
      // Samples of unbounded weight are averaged apart from the sums, because adding infinity to
      // sw and swv would turn their quotient into NaN.
      if (std::isinf(w) && w > 0) {
        onSum += vals[i];
        ++on;
        continue;
      }
      if (!std::isfinite(w)) continue;  // a weight that cannot be computed leaves the sample out
      sw += w;
      swv += w * vals[i];
    }
    if (on > 0) {
      est = onSum / on;
    } else {
      // Written as a negated test so that a NaN sum is refused along with a zero one, which arises
      // when the weights underflow. The location then counts as not estimated.
      if (!(sw > 0)) return {run.missingValue, 0, false};
      est = swv / sw;
    }
  }
  if (run.backtransform) {
    // The call also takes a variance. This method has none, so a placeholder goes in and is
    // dropped afterwards.
    double var = run.missingValue;
    BackTransformZEST(est, var);
  }
  if (run.boundZ) {
    // The limits are applied after the back-transformation because zEstMin and zEstMax were
    // fetched for the units the estimate has at this point.
    if (est < run.zEstMin) est = run.zEstMin;
    if (est > run.zEstMax) est = run.zEstMax;
  }
  return {est, n, true};
}

}  // namespace

// For d = 3, smoothing 1 and power 2 the inverse weight is 1/16 and the normal one 16. A zero d +
// smoothing with a positive power makes the inverse weight infinite, which Estimate handles
// separately.
double DistanceWeight(bool inverse, double d, double smoothing, double power) {
  const double t = RaiseTo(d + smoothing, power);
  return inverse ? 1.0 / t : t;
}

// The set-up steps build on one another: the grid gives the plane and origin for the samples, the
// samples and locations give the search box, and the box gives the blocks and offsets. The
// settings in State() are updated on the way by the grid layout.
bool IDWCalc(const IdwCall& call, NodeResults* nodesOut) {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  IdwSettings& w = s.idwSettings;
  // Cleared first because the location loop polls this flag and would take one left from an
  // earlier run as a cancellation.
  s.cancelFlag = false;
  s.xvalHasSampleIds = false;
  w.minDistance = 0.0001 * k.xInterval;
  const bool twoD = k.twoD;

  IdwRun run;
  run.inverse = w.inverse;
  run.power = w.power;
  run.smoothing = w.smoothing;
  run.minDistance = w.minDistance;
  run.maxNeighbors = std::clamp<int>(k.maxNeighbors, 1, 64);
  run.minNeighbors = std::max<int>(k.minNeighbors, 1);
  run.runMode = std::clamp<int>(k.runMode, 0, 3);
  run.validation = run.runMode == kModeCrossValidation || run.runMode == kModeJackknife;
  run.boundZ = k.boundZ;
  // Compared with the estimates in their own units (transformed when not back-transformed).
  const ZEstimateBounds bounds = ZEstimateBoundsOfRun(call.backtransform);
  run.zEstMin = bounds.min;
  run.zEstMax = bounds.max;
  run.backtransform = call.backtransform;
  run.missingValue = s.runMissingValue;

  // Grid.
  LayOutRunGrid(k, s.preferences);
  run.nx = k.nx;
  run.ny = k.ny;
  run.xmn = k.gridXMin;
  run.xsiz = k.xInterval;
  run.ymn = k.gridYMin;
  run.ysiz = k.yInterval;
  if (run.runMode == kModeGrid && !CheckGridSize(run.nx, run.ny)) return false;

  // Samples.
  const long n = std::max(0L, std::min<long>(std::lround(s.statsZTransformed.count),
                                             static_cast<long>(std::min(s.dataZTransformed.size(), s.dataX.size()))));
  krig::SampleSet& sm = run.samples;
  sm.x.resize(n);
  sm.y.resize(n);
  // Samples and search locations share the plane z = ymn, so the three-dimensional search sees no
  // vertical distance.
  sm.z.assign(n, run.ymn);
  sm.value.resize(n);
  sm.drift.assign(n, 1.0);
  for (long i = 0; i < n; ++i) {
    sm.x[i] = s.dataX[i];
    sm.y[i] = twoD && i < static_cast<long>(s.dataY.size()) ? s.dataY[i] : 0.0;
    sm.value[i] = s.dataZTransformed[i];
  }

  // Locations.
  std::vector<double> actual;
  std::vector<long> records;
  std::vector<std::string> ids;
  switch (run.runMode) {
    // The cast comes before the product so that it is formed in long rather than int.
    case kModeGrid: run.locationCount = static_cast<long>(run.nx) * run.ny; break;
    case kModeCrossValidation: {
      run.locationCount = n;
      const bool withIds = s.wsSIDField > 0;
      BeginValidation(static_cast<int>(n), twoD, withIds, ValidationRecords::DataRows);
      run.locX = sm.x;
      run.locY = sm.y;
      actual.resize(n);
      records.resize(n);
      if (withIds) ids.resize(n);
      for (long i = 0; i < n; ++i) {
        // Measured values come from dataZ, while the samples being averaged carry
        // dataZTransformed.
        actual[i] = i < static_cast<long>(s.dataZ.size()) ? s.dataZ[i] : missingMarker;
        records[i] = i < static_cast<long>(s.dataRecordRow.size()) ? s.dataRecordRow[i] : i + 1;
        if (withIds && i < static_cast<long>(s.dataSampleId.size())) ids[i] = s.dataSampleId[i];
      }
      break;
    }
    case kModeJackknife: {
      LocationList list;
      // The list is read before validation begins, so a refused list returns without starting a
      // new set of results.
      if (!ReadJackknifeLocations(twoD, list)) return false;
      run.locationCount = static_cast<long>(list.x.size());
      run.locX = std::move(list.x);
      run.locY = std::move(list.y);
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
      break;
    }
  }

  // Search.
  const double radius = k.searchShape == 0 ? k.searchRadius : k.searchLength;
  // An ellipse 200 long and 50 wide gives 0.25. A round search or a zero length gives 1, which
  // also avoids dividing by zero.
  const double ratio = k.searchShape == 0 || radius == 0 ? 1.0 : k.searchWidth / radius;
  run.radiusSquared = radius * radius;
  run.octantLimit = k.useOctants ? std::max<int>(0, k.octantMax) : 0;
  // The engine has no variogram: the radius check uses a placeholder covariance of 2.
  const double rescale = run.radiusSquared >= 1 ? 4.0 * run.radiusSquared / 2.0 : 2.0 * radius / 2.0;
  // A zero radius gives 0 and is refused here; the negated comparison refuses NaN as well.
  if (!(rescale > 0)) {
    MsgBox("Calculation inconsistency; the rescaling value (" + FormatGeneral(rescale) +
               ") is too small because the search radius is too small" +
               " relative to structural variance cc+c0. Calculation cannot continue.",
           titles::CalculationAlert, MsgButtons::OK, MsgIcon::Warning);
    s.cancelFlag = true;
    return false;
  }
  run.rot = krig::ZQ3_SETROT(k.searchAngle, 0, 0, ratio > 0 ? ratio : 1.0, 1);
  const krig::SearchBox box = krig::SearchExtent(run.runMode == kModeGrid, run.nx, run.ny, run.xmn, run.ymn, run.xsiz,
                                                 run.ysiz, sm, n, run.locX, run.locY);
  const double bx0 = box.x0, bx1 = box.x1, by0 = box.y0, by1 = box.y1;
  // locX and locY were copied from the samples earlier, so the locations stay in step with actual,
  // records and ids even if the samples are rearranged for the blocks.
  run.blocks = krig::ZQ3_SETSUPR(run.nx, run.ny, 1, bx0, bx1, by0, by1, run.ymn, run.ymn, sm);
  run.offsets = krig::ZQ3_PICKSUP(run.blocks, run.rot, run.radiusSquared);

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
  // Bytes rather than vector<bool>, whose packed bits would make threads writing neighbouring
  // locations race on the same word.
  std::vector<unsigned char> estimated(run.locationCount, 0);
  auto solve = [&](IdwWork& work, long first, long last) {
    for (long m = first; m < last; ++m) {
      const IdwResult r = Estimate(run, work, m);
      nodes.zest[m] = r.estimated ? r.estimate : run.missingValue;
      nodes.zestvar[m] = run.missingValue;
      nodes.znpairs[m] = r.count;
      estimated[m] = r.estimated ? 1 : 0;
    }
  };
  int threads = call.threads > 0 ? call.threads : UsableCpuCount();
  if (run.locationCount < 2048) threads = 1;
  bool cancelled = false;
  constexpr long kChunk = 1024;
  if (threads == 1) {
    IdwWork work;
    for (long first = 0; first < run.locationCount; first += kChunk) {
      progress.SetValue(static_cast<double>(first) / run.locationCount);
      if (progress.CancelRequested() || s.cancelFlag) {
        cancelled = true;
        break;
      }
      solve(work, first, std::min(run.locationCount, first + kChunk));
    }
  } else {
    std::atomic<long> next{0}, done{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&]() {
        IdwWork work;
        for (;;) {
          // The atomic step hands a chunk to one thread alone. For 3000 locations the chunks start
          // at 0, 1024 and 2048; the next start, 3072, ends the worker.
          const long first = next.fetch_add(kChunk);
          if (first >= run.locationCount || stop.load(std::memory_order_relaxed)) break;
          const long last = std::min(run.locationCount, first + kChunk);
          solve(work, first, last);
          done.fetch_add(last - first);
        }
      });
    // The calling thread does no estimating here: it shows progress and turns a cancel request
    // into the stop flag, which workers check between chunks.
    while (done.load() < run.locationCount && !stop.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      progress.SetValue(static_cast<double>(done.load()) / run.locationCount);
      if (progress.CancelRequested() || s.cancelFlag) stop = true;
    }
    // Joining makes the workers' plain writes to nodes and estimated visible here, and must come
    // before the locals they refer to go away.
    for (auto& th : pool) th.join();
    cancelled = stop.load();
  }
  if (cancelled) {
    s.cancelFlag = true;
    s.krgPolygonMask.clear();
    return false;
  }
  progress.SetValue(1.0);

  // Copied before anything is written, so the caller has the arrays even when the output fails.
  if (nodesOut) *nodesOut = nodes;
  bool ok = true;
  if (run.validation) {
    for (long m = 0; m < run.locationCount; ++m) {
      // The separate flag decides, so a genuine estimate that happens to equal the missing value
      // still counts.
      if (!estimated[m]) continue;
      AppendValidationPoint(nodes.zest[m], actual[m], records[m], run.locX[m], twoD ? run.locY[m] : 0.0,
                            ids.empty() ? std::string() : ids[m]);
    }
    FinishValidation();
  } else if (call.output) {
    OutputGrid grid{run.nx, run.ny, run.xmn, run.xsiz, run.ymn, run.ysiz};
    ok = WriteOutputData(*call.output, grid, nodes);
  }
  // The mask belongs to this run's grid; leaving it would keep a stale one in the shared state.
  s.krgPolygonMask.clear();
  return ok;
}

}  // namespace zq
