// The variance cloud's pair loop: the rows are cut into blocks of about equal pair counts,
// each block collected on a worker thread into its own list, and the lists joined in block
// order, so that the pairs come in loop order (i ascending, then j ascending) whatever the
// number of threads.
#include "cloud/cloud_pairs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "semivariance/pair_terms.h"
#include "semivariance/semivariance_calc.h"
#include "semivariance/semivariance_vars.h"

namespace zq {

namespace {

// The class rule of the variable's last calculation; `bounds` holds the user's bounds.
struct ClassRule {
  LagClassRule rule;
  std::vector<double> bounds;
  bool usable = false;
};

ClassRule RuleOf(AnalysisVariable v) {
  const LagSettings& lag = VarsOf(State(), v).lag;
  ClassRule r;
  if (lag.uniformIntervals) {
    r.rule.uniform = true;
    r.rule.lagInterval = lag.lagInterval;
    r.rule.offset = State().semLagOffset;
    r.rule.nClasses = lag.nClasses;
    // The comparison also rejects a NaN interval; isfinite rejects an infinite one.
    r.usable = lag.lagInterval > 0 && std::isfinite(lag.lagInterval);
  } else {
    const UpperBounds ub = ReadLagClassBounds(v);
    int nActive = 0;
    // Bounds that do not ascend leave the vector empty and nActive at 0, which makes the rule
    // unusable.
    if (ub.ascending) r.bounds = DefinedClassBounds(ub, lag.activeLag, nActive);
    r.rule.uniform = false;
    r.rule.nClasses = nActive;
    // The rule points into the vector's storage. Returning the struct by value moves or elides the
    // vector and keeps that storage, but a copied ClassRule would still point into the original,
    // which must then outlive the copy's use.
    r.rule.upperBounds = r.bounds.data();
    r.usable = ub.ascending && !r.bounds.empty();
  }
  return r;
}

CloudClassBounds BoundsOf(const ClassRule& r, const LagSettings& lag, int k) {
  CloudClassBounds b;
  if (r.rule.uniform) {
    const double w = r.rule.lagInterval, offset = r.rule.offset;
    // With an offset of 0.5, class 2 runs from multiplier 0.5 to 1.5 of the interval, and class 1
    // starts at 0 instead of -0.5. The upper edge of one class and the lower edge of the next come
    // from the same arguments, so they agree exactly.
    b.lower = k == 1 ? 0 : DecimalEdge(0, k - 1 - offset, w);
    b.upper = DecimalEdge(0, k - offset, w);
  } else if (k >= 1 && k <= static_cast<int>(r.bounds.size())) {
    // Bounds 5, 12 and 30 make class 2 run from 5 to 12.
    b.lower = k == 1 ? 0 : r.bounds[k - 2];
    b.upper = r.bounds[k - 1];
  } else {
    // A class number outside the list gets the stretch from the last bound to the active lag.
    b.lower = r.bounds.empty() ? 0 : r.bounds.back();
    b.upper = lag.activeLag;
  }
  return b;
}

// An accepted pair, held as sample indices with i below j. Values and record numbers are filled in
// after the blocks are joined.
struct Found {
  std::int32_t i, j;
  double h;
  bool firstIsHead;
};

// About equal numbers of pairs per block, at least 4 blocks per thread when the rows allow.
std::vector<RowBlock> MakeBlocks(long n, int threads) {
  // 2,000 rows make 1,999,000 pairs. With 8 threads a sixteenth of a thread's share is about
  // 15,600 pairs, so the floor of 200,000 applies instead and the aim is about 10 blocks.
  const double total = 0.5 * static_cast<double>(n) * (n - 1);
  return PairRowBlocks(n, std::max(total / (16.0 * threads), 200000.0));
}

}  // namespace

CloudClassBounds CloudClassBoundsOf(AnalysisVariable v, int lagClass) {
  return BoundsOf(RuleOf(v), VarsOf(State(), v).lag, lagClass);
}

long EngineCloudPairCount(AnalysisVariable v, int lagClass, int direction) {
  const SemivarianceResults& res = VarsOf(State(), v).results;
  // Directions 0, 45, 90 and 135 give series 1 to 4, and 180 gives 5, which is refused. The result
  // -1 means that no count is stored, while 0 is a counted empty class.
  const int series = direction < 0 ? 0 : direction / 45 + 1;
  if (series > 4) return -1;
  const LagClassSeries& s = res.Series(series);
  if (lagClass < 1 || lagClass > s.Classes()) return -1;
  return s.pairCount[lagClass - 1];
}

bool CloudSubsampleOn(AnalysisVariable v) {
  const AnalysisState& st = State();
  const LagSettings& lag = st.semLagSettingsZ;
  // The test is strict: a count equal to subsampleSize is not subsampled.
  return v == AnalysisVariable::Z && lag.subsample && st.statsZTransformed.count > lag.subsampleSize;
}

CloudCollection CollectCloudPairs(AnalysisVariable v, int lagClass, int direction, CloudPairList& out,
                                  const std::function<bool(double)>& poll, int threads) {
  AnalysisState& st = State();
  const LagSettings& lag = VarsOf(st, v).lag;
  if (!lag.calculated) return CloudCollection::NotCalculated;
  const ClassRule cr = RuleOf(v);
  const CloudClassBounds bounds = BoundsOf(cr, lag, lagClass);
  // The bounds are set and the lists emptied before the selection is checked, so an unusable
  // selection still leaves consistent, empty lists. An uncalculated variable returns earlier and
  // leaves `out` untouched.
  out.classLower = bounds.lower;
  out.classUpper = bounds.upper;
  out.pairCount = 0;
  out.headRecord.clear(), out.tailRecord.clear(), out.pairDistance.clear(), out.pairValue.clear();
  out.headValue.clear(), out.tailValue.clear();

  const bool cross = v == AnalysisVariable::X;
  const int series = direction < 0 ? 0 : direction / 45 + 1;
  const VariablePairData vd = PairDataOf(v);
  const PairData& d = vd.data;
  const long n = d.n;
  // A directional series needs two-dimensional data, and a pair needs two samples. These cases
  // count as collected with no pairs, not as errors.
  if (!cr.usable || lagClass < 1 || lagClass > cr.rule.nClasses || series > 4 || n < 2 || (series > 0 && !st.data2D)) {
    if (poll) poll(1.0);
    return CloudCollection::Collected;
  }

  // The class test is the engine's; a test on the squared separation, a little wider than the
  // class (wider than the band in which the engine takes the decimal separation), only spares
  // that test for the pairs far outside it.
  const double lower = std::max(0.0, bounds.lower), upper = bounds.upper;
  // A lower edge of 10 gives about 99.9998 instead of 100. With a lower edge of 0 no square falls
  // below -1, so coincident samples at distance 0 go on to the class test.
  const double lo2 = lower > 0 ? std::pow(lower * (1 - 1e-6), 2) : -1.0;
  const double hi2 = std::pow(upper * (1 + 1e-6), 2);
  // ClassifyPair numbers classes from 0, the selection from 1.
  const int k0 = lagClass - 1;
  // Direction 90 is series 3 and tests bit value 4; a zero mask switches the direction test off.
  const unsigned dirBit = series > 0 ? 1u << (series - 1) : 0u;
  const DirectionCones cones = DirectionCones::Make(lag.principalAxis, lag.axisTolerance, st.data2D);
  const HeadRule headRule = HeadRuleOf(series, cross);
  const LagClassRule rule = cr.rule;

  // hardware_concurrency may return 0 when the number is unknown; at least one thread is then
  // assumed.
  const int hw = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::vector<RowBlock> blocks = MakeBlocks(n, hw);
  // Sized before the threads start. A worker appends only to the list of the block it holds, so
  // this needs no lock.
  std::vector<std::vector<Found>> found(blocks.size());
  std::vector<char> blockDone(blocks.size(), 0);

  auto collectBlock = [&](std::size_t b, const std::atomic<bool>& stop) {
    std::vector<Found>& f = found[b];
    const double* x = d.x;
    const double* y = d.y;
    const double* z = d.z;
    for (long i = blocks[b].first; i < blocks[b].last; ++i) {
      // The stop flag is read on one row in 32. A block that is cut short returns false, is not
      // marked done, and its finds are dropped.
      if ((i & 31) == 0 && stop.load(std::memory_order_relaxed)) return false;
      if (cross && z[i] == missingMarker) continue;
      const double xi = x[i], yi = y[i];
      // Starting after i meets each pair once and never pairs a sample with itself.
      for (long j = i + 1; j < n; ++j) {
        const double dx = xi - x[j], dy = yi - y[j];
        const double h2 = dx * dx + dy * dy;
        if (h2 < lo2 || h2 > hi2) continue;
        if (cross && z[j] == missingMarker) continue;
        const PairMembership m = ClassifyPair(rule, cones, xi, yi, x[j], y[j]);
        if (m.lagClass != k0 || (dirBit && !(m.directions & dirBit))) continue;
        f.push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), std::sqrt(h2),
                     FirstIsHead(headRule, xi, yi, x[j], y[j])});
      }
    }
    return true;
  };

  std::mutex mutex;
  std::condition_variable cv;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  long rowsDone = 0;  // guarded by mutex
  std::size_t blocksDone = 0;
  auto worker = [&] {
    for (;;) {
      // The atomic step hands a block to one worker only, in ascending order, so that what is
      // finished at a cancel lies mostly at the front.
      const std::size_t b = next.fetch_add(1);
      if (b >= blocks.size() || stop.load()) break;
      const bool complete = collectBlock(b, stop);
      std::lock_guard lock(mutex);
      if (complete) {
        blockDone[b] = 1;
        rowsDone += blocks[b].last - blocks[b].first;
      }
      // Interrupted blocks count here too, but only complete ones are marked in blockDone.
      ++blocksDone;
      cv.notify_all();
    }
  };
  // `poll` runs on the calling thread alone, here and in the waiting loop below; the workers never
  // call it.
  bool cancelled = poll && poll(0.0);
  if (!cancelled) {
    std::vector<std::thread> pool;
    const int nThreads = std::max(1, std::min<int>(hw, static_cast<int>(blocks.size())));
    for (int t = 0; t < nThreads; ++t) {
      // Blocks are not tied to threads, so if the system refuses another thread, those already
      // started share all the work. With none started, the caller runs the worker itself.
      try {
        pool.emplace_back(worker);
      } catch (const std::system_error&) {
        break;
      }
    }
    if (pool.empty()) {
      worker();
    } else {
      for (;;) {
        long done;
        {
          std::unique_lock lock(mutex);
          // Wakes when the last block is counted, or after 20 ms to report progress. The lock is
          // released before `poll` is called, so a slow callback does not hold up the workers.
          if (cv.wait_for(lock, std::chrono::milliseconds(20), [&] { return blocksDone >= blocks.size(); })) break;
          done = rowsDone;
        }
        if (poll && poll(static_cast<double>(done) / std::max(1L, n - 1))) {
          cancelled = true;
          stop = true;
          break;
        }
      }
      stop = true;
      // After the joins, `found` and `blockDone` can be read without the mutex.
      for (auto& t : pool) t.join();
    }
  }
  if (!cancelled && poll) poll(1.0);

  // The blocks finished from the first on, in order: after a cancel, the rows done so far.
  std::size_t total = 0, prefix = 0;
  while (prefix < blocks.size() && blockDone[prefix]) total += found[prefix++].size();
  // If blocks 0, 1 and 3 are finished at a cancel, 0 and 1 are kept and 3 is dropped, because the
  // list may have no gap.
  out.headRecord.resize(total), out.tailRecord.resize(total), out.pairDistance.resize(total);
  out.pairValue.resize(total), out.headValue.resize(total), out.tailValue.resize(total);

  // Values and record numbers of the samples.
  std::vector<double> value(n);
  std::vector<std::int32_t> record(n);
  for (long i = 0; i < n; ++i) {
    switch (v) {
      case AnalysisVariable::Z:
        value[i] = d.z[i];
        record[i] = i < static_cast<long>(st.dataRecordRow.size()) ? static_cast<std::int32_t>(st.dataRecordRow[i])
                                                                    : static_cast<std::int32_t>(i + 1);
        break;
      case AnalysisVariable::Z2:
        value[i] = d.z[i];
        // Sample i stands in column i + 1 of coLocatedRows. Row 2 names the covariate's worksheet
        // row; the cross variable below takes row 1. Where no column exists, the sample's own
        // position serves as its number.
        record[i] = static_cast<std::int32_t>(st.coLocatedRows.Columns() > i ? st.coLocatedRows.At(2, i + 1) : i + 1);
        break;
      case AnalysisVariable::X:
        // An end of a cross pair shows the product of its two values, 3 and 4 giving 12; the
        // missing marker is passed on, not multiplied.
        value[i] = d.z[i] == missingMarker ? missingMarker : d.z[i] * d.z2[i];
        record[i] = static_cast<std::int32_t>(st.coLocatedRows.Columns() > i ? st.coLocatedRows.At(1, i + 1) : i + 1);
        break;
    }
  }
  double minPair = 0, maxPair = 0, minEnd = 0, maxEnd = 0;
  std::size_t s = 0;
  for (std::size_t b = 0; b < prefix && s < total; ++b)
    for (const Found& f : found[b]) {
      if (s >= total) break;
      const long head = f.firstIsHead ? f.i : f.j, tail = f.firstIsHead ? f.j : f.i;
      double pv;
      // Values 5 and 3 with covariates 1 and 4 give 2 times -3, or -6, so a cross pair value can
      // be negative. Swapping the samples flips both signs, so head and tail do not matter here.
      if (cross) pv = (d.z[f.i] - d.z[f.j]) * (d.z2[f.i] - d.z2[f.j]);
      else pv = (d.z[f.i] - d.z[f.j]) * (d.z[f.i] - d.z[f.j]);
      out.pairDistance[s] = f.h;
      out.pairValue[s] = pv;
      out.headRecord[s] = record[head];
      out.tailRecord[s] = record[tail];
      out.headValue[s] = value[head];
      out.tailValue[s] = value[tail];
      minPair = DMIN(minPair, pv), maxPair = DMAX(maxPair, pv);
      minEnd = DMIN(minEnd, DMIN(value[head], value[tail]));
      maxEnd = DMAX(maxEnd, DMAX(value[head], value[tail]));
      ++s;
    }
  out.pairCount = static_cast<std::int64_t>(s);
  // With no pairs the four extremes keep what they held before, so pairCount has to be checked
  // before they are read.
  if (s > 0) {
    out.minPairValue = minPair, out.maxPairValue = maxPair;
    out.minEndValue = minEnd, out.maxEndValue = maxEnd;
  }
  return cancelled ? CloudCollection::Cancelled : CloudCollection::Collected;
}

CloudCollection CollectSelectedCloudPairs() {
  AnalysisState& st = State();
  const auto v = static_cast<AnalysisVariable>(st.cloudVariable);
  if (st.cloudVariable < 1 || st.cloudVariable > 3) return CloudCollection::NotCalculated;
  if (!VarsOf(st, v).lag.calculated) return CloudCollection::NotCalculated;
  // A cancel left over from an earlier command does not cut this collection short.
  st.cancelFlag = false;
  const long expected = EngineCloudPairCount(v, st.cloudLagClass, st.cloudDirection);
  auto& progress = Services::Progress();
  // Progress is left out only when the stored count is 0 and no subsample is in use; -1, for no
  // stored count, still shows it.
  const bool shown = expected != 0 || CloudSubsampleOn(v);
  if (shown)
    progress.Begin("", expected > 0 ? "Collating " + FormatNumber(static_cast<double>(expected), "0,0") +
                                                  " variance pairs...."
                                            : std::string("Collating variance pairs...."));
  CloudCollection result;
  try {
    result = CollectCloudPairs(v, st.cloudLagClass, st.cloudDirection, st.cloudPairs, [&](double fraction) {
      // Without a progress display the collection reports nothing and cannot be cancelled.
      if (!shown) return false;
      progress.SetValue(fraction);
      return progress.CancelRequested() || st.cancelFlag;
    });
  } catch (...) {
    // The display must also be closed when the collection throws; the exception then goes on to
    // the caller.
    if (shown) progress.End();
    SetStatusText("");
    throw;
  }
  if (shown) progress.End();
  // A cancel may have come from the progress display alone; setting the flag lets later code see
  // it as well.
  if (result == CloudCollection::Cancelled) st.cancelFlag = true;
  SetStatusText("");
  return result;
}

}  // namespace zq
