// Calculate of one variable: lag classes, pair accumulation into a working copy, the
// statistics of every class and direction, the log-log fits and the model fits, committed
// to the analysis state only when the whole run completes.
#include "semivariance/semivariance_calc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <random>
#include <string>

#include "core/analysis_state.h"
#include "core/cpu_count.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/sheet_values.h"
#include "core/status.h"
#include "semivariance/fractal_regression.h"
#include "semivariance/pair_accumulation.h"
#include "semivariance/semivariance_vars.h"

namespace zq {
namespace {

// Class counts are clamped to this before they are narrowed to 32 bits. It is a double because the
// counts are still floating-point quotients at that point.
constexpr double kMaxClasses = 1000000;
// Results, the merged work sums and the per-thread work sums of a run must fit in this.
constexpr double kMemoryBudgetBytes = 1.5 * 1024 * 1024 * 1024;
// Comes to 720 bytes per class. ThreadsFor charges it once, whatever the number of threads.
constexpr double kResultBytesPerClass = 18.0 * 5 * 8;
// Charged once for the merged sums and once more for every worker thread, so this figure decides
// how many threads fit.
constexpr double kWorkBytesPerClass = static_cast<double>(kSeries) * kSlots * 8;

// The size test comes first because std::equal would otherwise read past a shorter `b`. The casts
// to unsigned char are needed because std::tolower is undefined for negative char values.
bool IEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// An installed hook takes precedence. Otherwise one engine is seeded on the first draw and later
// calls continue its sequence, so successive subsamples differ.
double UniformRandom() {
  auto& hooks = SemivarianceHooks();
  if (hooks.uniformRandom) return hooks.uniformRandom();
  static std::mt19937_64 engine{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

using VariableData = VariablePairData;

}  // namespace

// The result holds raw pointers into the analysis state's arrays and perhaps into its own yZeros.
// It must not outlive a change to those arrays, and a copy would still point at the yZeros of the
// object it was copied from.
VariablePairData PairDataOf(AnalysisVariable v) {
  AnalysisState& st = State();
  VariableData d;
  // Y is used only when it covers all n samples. With 3 Y values for 10 samples, all ten are
  // replaced by zeros, never a mixture of real and filled-in coordinates.
  auto ys = [&](const std::vector<double>& y, long n) -> const double* {
    if (static_cast<long>(y.size()) >= n) return y.data();
    d.yZeros.assign(n, 0.0);
    return d.yZeros.data();
  };
  // Limits the recorded count to what both arrays hold, so the pair loop cannot index past either.
  // A count of 12 with arrays of 10 and 11 gives 10, and a negative count gives 0.
  auto count = [](double c, size_t a, size_t b) {
    const long n = std::lround(c);
    return std::max(0L, std::min({n, static_cast<long>(a), static_cast<long>(b)}));
  };
  switch (v) {
    case AnalysisVariable::Z: {
      d.stats = &st.statsZTransformed;
      const long n = count(d.stats->count, st.dataX.size(), st.dataZTransformed.size());
      d.data = {st.dataX.data(), ys(st.dataY, n), st.dataZTransformed.data(), nullptr, n,
                d.stats->mean, false};
      d.nonNegative = d.stats->minimum >= 0;
      d.progressLabelStart = "Calculating semivariance (";
      break;
    }
    case AnalysisVariable::Z2: {
      d.stats = &st.statsZ2Transformed;
      // The column count also enters the clamp below, so with no co-located columns n is 0 and the
      // null value pointer goes with an empty range.
      const long m = st.coLocatedTransformed.Columns();
      const long n = count(d.stats->count, st.dataXZ2.size(), m);
      d.data = {st.dataXZ2.data(), ys(st.dataYZ2, n),
                m > 0 ? st.coLocatedTransformed.Row(2) : nullptr, nullptr, n, d.stats->mean, false};
      d.nonNegative = d.stats->minimum >= 0;
      d.progressLabelStart = "Calculating semivariance (";
      break;
    }
    case AnalysisVariable::X: {
      // The cross variable takes its count from the co-located columns and coordinates, not from a
      // statistics record; `stats` stays null here, so callers must not dereference it for X.
      const long m = std::min<long>(st.coLocatedTransformed.Columns(), st.dataXZ2.size());
      d.data = {st.dataXZ2.data(), ys(st.dataYZ2, m),
                m > 0 ? st.coLocatedTransformed.Row(1) : nullptr,
                m > 0 ? st.coLocatedTransformed.Row(2) : nullptr, m, 0, true};
      // Both variables must be non-negative, because the relative variograms divide by means of
      // head and tail values.
      d.nonNegative = st.statsZTransformed.minimum >= 0 && st.statsZ2Transformed.minimum >= 0;
      d.progressLabelStart = "Calculating cross semivariance (";
      break;
    }
  }
  return d;
}

namespace {

VariableData DataOf(AnalysisVariable v) { return PairDataOf(v); }

// Converts to double before multiplying, so a large n cannot overflow a 32-bit long: 100000
// samples give 4,999,950,000 pairs. The text also closes the parenthesis that progressLabelStart
// opens.
std::string PairsText(long n) {
  return FormatNumber(static_cast<double>(n) * (n - 1) / 2, "0,0") + " data pairs)....";
}

// Worker threads that the memory budget allows for nWork classes beside the results of
// nResult classes; 0 when even one does not fit.
int ThreadsFor(int nResult, int nWork) {
  // Memory needed whatever the thread count: the result series and the merged sums.
  const double fixed = nResult * kResultBytesPerClass + nWork * kWorkBytesPerClass;
  // The floor of 1 keeps the division below defined when there are no work classes.
  const double perThread = std::max(1.0, nWork * kWorkBytesPerClass);
  const double room = (kMemoryBudgetBytes - fixed) / perThread;
  // Tested before the processor count is considered, so this 0 means that memory ran out.
  if (room < 1) return 0;
  const int hw = UsableCpuCount();
  // The cast drops the fraction: room for 3.7 threads on 8 processors gives 3, which stays inside
  // the budget.
  return static_cast<int>(std::min<double>(hw, room));
}

// Only tells the user; the caller still has to set `failed` and return.
void RefuseMemory(int nClasses) {
  MsgBox("There is not enough memory for " + std::to_string(nClasses) +
             " lag classes; please choose a larger lag interval.",
         titles::Alert, MsgButtons::OK, MsgIcon::Warning);
}

// Copies the work sums of classes 0..nWork-1 into the series of `res` (the cross variable
// has no drift).
void CopySums(const std::vector<double>& sums, int nWork, bool cross, SemivarianceResults& res) {
  // These are still raw sums; DeriveClass later turns them into statistics in place. Classes from
  // nWork upward are not written here and keep what Resize gave them.
  for (int s = 0; s < kSeries; ++s) {
    LagClassSeries& ser = res.Series(s);
    for (int k = 0; k < nWork; ++k) {
      // The position depends on nWork, so it must be the same class count the sums were
      // accumulated with; another value would read the wrong class or series.
      const double* c = sums.data() + WorkSumsIndex(nWork, s, k);
      ser.pairCount[k] = static_cast<std::int64_t>(c[kSlotCount]);  // whole and exact below 2^53
      ser.averageDistance[k] = c[kSlotDistance];
      ser.variogram[k] = c[kSlotSquaredDiff];
      ser.madogram[k] = c[kSlotMadogram];
      ser.rodogram[k] = c[kSlotRodogram];
      ser.drift[k] = cross ? 0.0 : c[kSlotDifference];
      ser.covariance[k] = c[kSlotProduct];
      ser.pairwiseRelativeVariogram[k] = c[kSlotPairwise];
      ser.moransI[k] = c[kSlotMoran];
      // Head and tail sums are kept beside the statistics because DeriveClass needs them for the
      // covariance, correlogram and relative variogram. They are erased before the commit.
      const HeadTailSums ht = PairSums(c);
      ser.headSum[k] = ht.headSum;
      ser.headSumSquares[k] = ht.headSquares;
      ser.tailSum[k] = ht.tailSum;
      ser.tailSumSquares[k] = ht.tailSquares;
    }
  }
}

// Accumulates the pairs of `vd` with `rule` into `res` (sized nResult classes), with the
// progress window, Esc and the progress window's Cancel.
CalcOutcome Accumulate(const VariableData& vd, const LagSettings& lag, LagClassRule rule,
                       int nResult, const std::string& label, std::vector<char> rowKept,
                       SemivarianceResults& res, bool& failed) {
  // The budget is checked before anything is resized, so a refused run does not first allocate the
  // oversized results.
  const int threads = ThreadsFor(nResult, rule.nClasses);
  if (threads == 0) {
    RefuseMemory(nResult);
    failed = true;
    return CalcOutcome::Failed;
  }
  res.isotropic.Resize(nResult);
  for (auto& d : res.directional) d.Resize(nResult);
  AccumulationJob job;
  job.data = vd.data;
  // Copies only the pointer to the upper bounds, so the caller's vector must stay alive and
  // unresized until the accumulation returns.
  job.rule = rule;
  job.cones = DirectionCones::Make(lag.principalAxis, lag.axisTolerance, State().data2D);
  job.rowKept = std::move(rowKept);
  job.threads = threads;
  auto& progress = Services::Progress();
  progress.Begin("", label);
  // Progress counts n - 1 rows, since the last sample has no later partner. The floor of 1 avoids
  // dividing by zero for one sample or none.
  const double rows = std::max(1L, vd.data.n - 1);
  std::vector<double> sums;
  bool done = false;
  try {
    // Supplied sums replace the whole pass and count as complete, so neither progress nor
    // cancellation is polled on this path.
    if (SemivarianceHooks().pairSums) {
      SemivarianceHooks().pairSums(job, sums);
      done = true;
    } else {
      // The callback both reports progress and answers whether to stop. Either the window's Cancel
      // or the global flag ends the pass, leaving `done` false.
      done = AccumulatePairs(job, sums, [&](long rowsDone) {
        progress.SetValue(rowsDone / rows);
        return progress.CancelRequested() || State().cancelFlag;
      });
    }
  } catch (...) {
    // The progress window must be closed before the exception leaves, or it would stay open behind
    // the out-of-memory message that CalculateVariable shows.
    progress.End();
    throw;
  }
  progress.End();
  SetStatusText("");
  if (!done) {
    // A cancel from the progress window may not have set the global flag, so it is set here and
    // callers see the same state for either kind of cancel.
    State().cancelFlag = true;
    return CalcOutcome::Cancelled;
  }
  CopySums(sums, rule.nClasses, vd.data.cross, res);
  return CalcOutcome::Completed;
}

// A maximum distance of 0 is accepted, but the active lag must be strictly positive. The
// finiteness tests also keep NaN out of the class counts computed from these values.
bool DistancesUsable(const LagSettings& lag) {
  return std::isfinite(lag.activeLag) && lag.activeLag > 0 && lag.activeLag != missingMarker &&
         std::isfinite(lag.maxDistance) && lag.maxDistance >= 0;
}

void RefuseInterval() {
  MsgBox(
      "The lag interval must be greater than 0 and the separation distances must be known "
      "(build the data arrays first); semivariance analysis cannot proceed.",
      titles::Alert, MsgButtons::OK, MsgIcon::Warning);
}

CalcOutcome UniformIntervals(AnalysisVariable v, LagSettings& lag, SemivarianceResults& res,
                             bool& failed) {
  AnalysisState& st = State();
  // A missing interval is filled in before validation, so an unusable default is refused just like
  // an unusable entry. With an active lag of 50 and 10 preferred intervals the quotient is 5. A
  // preference of 0 is treated as 1.
  if (lag.lagInterval == missingMarker)
    lag.lagInterval = DMAX(lag.minDistance,
                           lag.activeLag / std::max(1, st.preferences.semNLagIntervals));
  // Written as !(x > 0) so that NaN is refused too, which x <= 0 would let through.
  if (!(lag.lagInterval > 0) || !std::isfinite(lag.lagInterval) || !DistancesUsable(lag)) {
    RefuseInterval();
    failed = true;
    return CalcOutcome::Failed;
  }
  // Halves round up as decimal arithmetic has them: 0.95 / 0.1 is 9.5, not 9.499999999999998.
  const double qAll = std::floor(DecimalQuotient(lag.maxDistance, lag.lagInterval) + 0.5);
  // Counts go to the nearest whole class: an active lag of 47 with interval 10 gives 4.7 + 0.5,
  // floored to 5.
  const double qActive = std::floor(DecimalQuotient(lag.activeLag, lag.lagInterval) + 0.5);
  // Only the active count prompts the user. An excessive total count is clamped below without a
  // question.
  if (qActive > kMaxClasses &&
      MsgBox("Alert: Active lag will be truncated due to small step size.", titles::Alert,
             MsgButtons::OKCancel, MsgIcon::Warning) == MsgAnswer::Cancel) {
    st.cancelFlag = true;
    return CalcOutcome::Cancelled;
  }
  // The clamp must come before the cast, since converting a double outside the 32-bit range is
  // undefined.
  lag.nClasses = static_cast<std::int32_t>(std::min(qAll, kMaxClasses));
  // Never more active classes than the results hold.
  lag.nActiveClasses =
      static_cast<std::int32_t>(std::min({qActive, kMaxClasses, static_cast<double>(lag.nClasses)}));

  VariableData vd = DataOf(v);
  const long n = vd.data.n;
  std::vector<char> kept;
  std::string label = vd.progressLabelStart + PairsText(n);
  // Subsampling applies only to Z, and only when there are more samples than requested.
  if (v == AnalysisVariable::Z && lag.subsample && n > lag.subsampleSize) {
    // Each row is drawn independently with this probability, so the number kept varies around the
    // requested size. For 1000 of 10000 the ratio is 0.1 and about 1000 rows stay.
    const double ratio = static_cast<double>(lag.subsampleSize) / n;
    kept.assign(std::max(0L, n), 0);
    // The last entry is never drawn and stays 0, in line with the n - 1 rows that the progress
    // counts.
    for (long i = 0; i + 1 < n; ++i) kept[i] = UniformRandom() < ratio;
    label = "Calculating semivariance for " + std::to_string(lag.subsampleSize) +
            " subsamples of " + std::to_string(n) + " total samples (" + PairsText(n);
  }
  LagClassRule rule;
  rule.uniform = true;
  rule.lagInterval = lag.lagInterval;
  rule.offset = State().semLagOffset;
  // All classes receive sums here, not just the active ones, although statistics are later derived
  // only for the active classes.
  rule.nClasses = lag.nClasses;
  return Accumulate(vd, lag, rule, lag.nClasses, label, std::move(kept), res, failed);
}

CalcOutcome DefinedIntervals(AnalysisVariable v, LagSettings& lag, SemivarianceResults& res,
                             bool& failed) {
  const UpperBounds ub = ReadLagClassBounds(v);
  if (ub.empty) {
    const std::string middle =
        v == AnalysisVariable::X
            ? " use the Define command button (on the left middle side of the Cross-Semivariance Menu)"
            : " use the Define command button (on the left middle side of the Semivariance Menu)";
    const MsgAnswer a = MsgBox(
        "There are no values in the Lag Class Interval Worksheet; please" + middle +
            " to open the worksheet and specify lag class intervals, or choose to use a uniform "
            "interval. Press OK to open the Lag Class Interval Worksheet now.",
        titles::Alert, MsgButtons::OKCancel, MsgIcon::Warning);
    // Opening the worksheet does not resume the run. It still ends as failed, and the user starts
    // Calculate again after entering bounds.
    if (a == MsgAnswer::OK && SemivarianceHooks().openIntervalSheet)
      SemivarianceHooks().openIntervalSheet(v);
    failed = true;
    return CalcOutcome::Failed;
  }
  // Must be checked before the bounds are used, because a refused reading still carries the bounds
  // accepted before the offending row.
  if (!ub.ascending) {
    MsgBox("Values in Lag Class Interval Worksheet are not in ascending order; semivariance "
           "analysis cannot proceed.",
           titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    failed = true;
    return CalcOutcome::Failed;
  }
  if (!DistancesUsable(lag)) {
    RefuseInterval();
    failed = true;
    return CalcOutcome::Failed;
  }
  int nActive = 0;
  std::vector<double> bounds = DefinedClassBounds(ub, lag.activeLag, nActive);
  lag.nClasses = static_cast<std::int32_t>(bounds.size());
  lag.nActiveClasses = nActive;
  VariableData vd = DataOf(v);
  LagClassRule rule;
  rule.uniform = false;
  // Only classes up to the active lag are accumulated, while the results are sized for every user
  // class. This differs from the uniform case, where both counts are equal.
  rule.nClasses = nActive;
  // `bounds` is a local that outlives the Accumulate call below; it must not grow after its
  // address is taken here.
  rule.upperBounds = bounds.data();
  return Accumulate(vd, lag, rule, lag.nClasses, vd.progressLabelStart + PairsText(vd.data.n), {},
                    res, failed);
}

// Turns the NaN or infinity of a zero divisor, such as the variance of constant data, into the
// missing marker.
double Finite(double v) { return std::isfinite(v) ? v : missingMarker; }

// Statistics of class k of one series from its sums, in place.
void DeriveClass(LagClassSeries& s, int k, AnalysisVariable v, double N, double ss, double s2,
                 bool nonNegative) {
  const bool cross = v == AnalysisVariable::X;
  // Held as a double so that the divisions and products below are not done in integers.
  const double n = s.pairCount[k];
  if (n != 0) {
    // Sums are overwritten by means, so a class must be derived exactly once per accumulation; a
    // second call would divide again.
    s.averageDistance[k] = s.averageDistance[k] / n;
    // Half the mean squared difference: a sum of 40 over 10 pairs gives 2.
    s.variogram[k] = s.variogram[k] * 0.5 / n;
    if (!cross) {
      s.moransI[k] = Finite(N * s.moransI[k] / (n * ss));
      s.drift[k] = s.drift[k] / n;
      s.madogram[k] = s.madogram[k] / n;
      s.rodogram[k] = s.rodogram[k] / n;
    }
    // Uses the variogram already divided above, so it must stay after that step.
    s.standardizedVariogram[k] = Finite(s.variogram[k] / s2);
    const double mh = s.headSum[k] / n, mt = s.tailSum[k] / n;
    // Mean product less the product of the means. A product sum of 70 over 5 pairs with means 3
    // and 4 gives 14 - 12 = 2.
    s.covariance[k] = s.covariance[k] / n - mh * mt;
    // Variance of the tail values about their own mean, divided by n and not n - 1 so that it
    // matches the covariance above.
    const double vt = (s.tailSumSquares[k] - mt * mt * n) / n;
    const double vh = (s.headSumSquares[k] - mh * mh * n) / n;
    // When all heads or all tails are equal, one variance is 0 and no correlation exists. The test
    // also catches a product that rounding has made slightly negative, before the square root.
    s.correlogram[k] = vt * vh > 0 ? Finite(s.covariance[k] / std::sqrt(vt * vh)) : missingMarker;
    if (nonNegative) {
      const double m = (mh + mt) / 2;
      // With a variogram of 2 and means 3 and 5, m is 4 and the result is 2 / 16 = 0.125. Means
      // that are both 0 give the missing marker.
      s.generalRelativeVariogram[k] = Finite(s.variogram[k] / (m * m));
      s.pairwiseRelativeVariogram[k] = s.pairwiseRelativeVariogram[k] / (2 * n);
    } else {
      // With negative values the means can cancel towards 0, so measures relative to the mean are
      // marked missing.
      s.generalRelativeVariogram[k] = s.pairwiseRelativeVariogram[k] = missingMarker;
    }
  } else {
    s.averageDistance[k] = s.variogram[k] = s.standardizedVariogram[k] = s.correlogram[k] =
        s.covariance[k] = s.generalRelativeVariogram[k] = s.pairwiseRelativeVariogram[k] =
            missingMarker;
    if (!cross)
      s.madogram[k] = s.moransI[k] = s.rodogram[k] = s.drift[k] = missingMarker;
  }
}

// Needs the finished values of DeriveClass for the same class. Dividing by ln 10 gives base-10
// logs, so a variogram of 100 becomes 2. Zero and negative variograms, which the cross variable
// can have, get no log.
void DeriveLogs(LagClassSeries& s, int k) {
  if (s.variogram[k] > 0 && s.pairCount[k] != 0) {
    s.logAverageDistance[k] = std::log(s.averageDistance[k]) / 2.30258509299;
    s.logVariogram[k] = std::log(s.variogram[k]) / 2.30258509299;
    // An average distance of 0 has an infinite log. Both values are then marked missing together,
    // so the regression never meets half a point.
    if (!std::isfinite(s.logAverageDistance[k])) s.logAverageDistance[k] = s.logVariogram[k] = missingMarker;
  } else {
    s.logAverageDistance[k] = s.logVariogram[k] = missingMarker;
  }
}

}  // namespace

// With bounds 5, 10, 20 and an active lag of 12, nothing is added and nActive is 3, the last class
// still reaching 20. With an active lag of 30, a fourth bound of 30 is appended and nActive is 4.
std::vector<double> DefinedClassBounds(const UpperBounds& ub, double activeLag, int& nActive) {
  std::vector<double> bounds = ub.bounds;
  // The empty test must come first, since back() is undefined on an empty vector. Bounds are empty
  // when the worksheet held only numbers that were passed over; the active lag then forms a single
  // class.
  if (bounds.empty() || bounds.back() < activeLag) bounds.push_back(activeLag);
  nActive = static_cast<int>(bounds.size());
  for (int k = 0; k < static_cast<int>(bounds.size()); ++k)
    if (bounds[k] >= activeLag) {
      nActive = k + 1;
      break;
    }
  return bounds;
}

UpperBounds ReadLagClassBounds(const Sheet& sheet) {
  UpperBounds ub;
  const int last = sheet.LastDataRow();
  if (last <= 0) return ub;
  // Any data row clears this, even if no number is accepted, so `empty` does not tell whether
  // `bounds` has entries.
  ub.empty = false;
  double previous = 0, lastAccepted = 0;
  for (int r = 1; r <= last; ++r) {
    // A number cell gives its value (not the text rounded to the shown decimals); a number
    // beyond the worksheet's limit is none.
    double value = 0;
    // A repeated number is judged like a typed one. Cells 5, text, 10 are refused at row 2,
    // because the repeated 5 is not above the accepted 5; text in row 1 reads as 0 and is passed
    // over.
    const double x = CellNumber(sheet, r, 1, value) ? value : previous;
    previous = x;
    if (!(x > 0)) continue;
    if (!(x > lastAccepted)) {
      ub.ascending = false;
      ub.refusedRow = r;
      return ub;
    }
    ub.bounds.push_back(x);
    lastAccepted = x;
  }
  return ub;
}

UpperBounds ReadLagClassBounds(AnalysisVariable v) {
  // The enumerator's value less 1 selects the sheet. A sheet that was never created reads as an
  // empty worksheet, which leads to the same prompt.
  const auto& sheet = State().semIntervalSheets[static_cast<int>(v) - 1];
  return sheet ? ReadLagClassBounds(*sheet) : UpperBounds{};
}

namespace {
CalcOutcome CalculateVariableUnguarded(AnalysisVariable v, std::string_view source, bool& failed);
}

CalcOutcome CalculateVariable(AnalysisVariable v, std::string_view source, bool& failed) {
  // An exception skips the run's own SetBusy(false). Remembering the depth lets the handler undo
  // only what this run added and keep any busy state of its caller.
  const int depth = BusyDepth();
  try {
    return CalculateVariableUnguarded(v, source, failed);
  } catch (const std::bad_alloc&) {
    // Nothing was committed: the previous results stand.
    while (BusyDepth() > depth) SetBusy(false);
    SetStatusText("");
    MsgBox("There is not enough memory for this semivariance calculation; please choose a "
           "larger lag interval.",
           titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    failed = true;
    return CalcOutcome::Failed;
  }
}

namespace {
CalcOutcome CalculateVariableUnguarded(AnalysisVariable v, std::string_view source, bool& failed) {
  AnalysisState& st = State();
  SetStatusText(v == AnalysisVariable::Z    ? "Calculating semivariance; please wait...."
                : v == AnalysisVariable::Z2 ? "Calculating semivariance...."
                                            : "Calculating cross-semivariance....");
  SetBusy(true);
  // Cleared before the accumulation polls it, or a cancel left from an earlier run would stop this
  // one at once.
  st.cancelFlag = false;
  SemivarianceVars live = VarsOf(st, v);
  // Everything up to the commit changes only this copy and the local results, which is why the
  // early returns below need no rollback.
  LagSettings lag = live.lag;
  SemivarianceResults res;
  const CalcOutcome acc = lag.uniformIntervals ? UniformIntervals(v, lag, res, failed)
                                               : DefinedIntervals(v, lag, res, failed);
  if (acc != CalcOutcome::Completed) {
    SetStatusText("");
    SetBusy(false);
    return acc;
  }

  // Statistics of the active classes.
  const bool cross = v == AnalysisVariable::X;
  // For the cross variable this is the record of Z, but DeriveClass does not use N and ss then,
  // and s2 comes from the regression covariance instead.
  const StatisticsRecord& stats = v == AnalysisVariable::Z2 ? st.statsZ2Transformed : st.statsZTransformed;
  const double N = stats.count, ss = stats.correctedSumOfSquares;
  const double s2 = cross ? st.regressionX.covariance : stats.sampleVariance;
  const bool nonNegative =
      v == AnalysisVariable::X
          ? st.statsZTransformed.minimum >= 0 && st.statsZ2Transformed.minimum >= 0
          : stats.minimum >= 0;
  const int nActive = std::min(lag.nActiveClasses, lag.nClasses);
  // Without 2D data only the first series is derived and regressed; the other fractal fits keep
  // their zero-initialized values.
  const int nSeries = st.data2D ? 5 : 1;
  for (int k = 0; k < nActive; ++k) {
    for (int s = 0; s < nSeries; ++s) DeriveClass(res.Series(s), k, v, N, ss, s2, nonNegative);
    // The logs come after DeriveClass because they read the averaged distance and variogram, not
    // the sums.
    for (int s = 0; s < nSeries; ++s) DeriveLogs(res.Series(s), k);
  }
  std::array<FractalFit, 5> fractal{};
  for (int s = 0; s < nSeries; ++s)
    RegressLogVariogram(res.Series(s).logVariogram, res.Series(s).logAverageDistance, nActive,
                        fractal[s]);
  const bool crossNegative = cross ? CrossVariogramRunsNegative(lag, res) : st.semCrossNegative;

  VariogramModel iso = live.iso, aniso = live.aniso;
  // Reset even when no model is requested, so that new results are never committed beside models
  // fitted to the old ones.
  iso.Reset();
  aniso.Reset();
  if (lag.showModel) {
    FitRequest rq;
    rq.mode = st.data2D ? 3 : 1;
    rq.nActiveClasses = nActive;
    rq.activeLag = lag.activeLag;
    rq.principalAxis = lag.principalAxis;
    // The fit reads the local results, so it must finish before they are moved into the state.
    rq.results = &res;
    // The covariance can be negative, so the sill starts from its magnitude and the sign travels
    // separately in crossNegative.
    rq.startSill = cross ? std::fabs(st.regressionX.covariance) : stats.sampleVariance;
    rq.crossNegative = cross && crossNegative;
    rq.showProgress = true;
    // Cancelling the fit discards the finished accumulation as well: nothing has been committed
    // yet, so the old results stay.
    if (FitVariogramModels(rq, iso, aniso) == FitOutcome::Cancelled) {
      SetStatusText("");
      SetBusy(false);
      return CalcOutcome::Cancelled;
    }
  }

  // Commit: the reset closes whatever showed the old results, then the new ones go in.
  InitializeSemivariance(v, IEquals(source, "fromAnisoMap") ? "LeaveTextBoxes&AnisoMap"
                                                            : "LeaveTextBoxes");
  // The head and tail sums have served their purpose in DeriveClass and are dropped before the
  // results are stored.
  res.isotropic.EraseHeadTail();
  for (auto& d : res.directional) d.EraseHeadTail();
  lag.calculated = true;
  live.lag = lag;
  live.results = std::move(res);
  live.fractal = fractal;
  live.iso = iso;
  live.aniso = aniso;
  if (cross) st.semCrossNegative = crossNegative;
  // Comes after the last assignment, so that the window draws the committed results and models.
  RefreshAutocorWindow(v);
  SetStatusText("");
  SetBusy(false);
  return CalcOutcome::Completed;
}

}  // namespace

CalcOutcome CalculateSemivariance(std::string_view source, bool& failed) {
  return CalculateVariable(AnalysisVariable::Z, source, failed);
}
CalcOutcome CalculateCovariateSemivariance(std::string_view source, bool& failed) {
  return CalculateVariable(AnalysisVariable::Z2, source, failed);
}
CalcOutcome CalculateCrossSemivariance(std::string_view source, bool& failed) {
  return CalculateVariable(AnalysisVariable::X, source, failed);
}

// Unlike a calculation, this passes the variable's current models straight to the fit instead of
// working on copies. The statistics and the cross sign come from the last committed run.
FitOutcome FitVariableModels(AnalysisVariable v, int mode, bool showProgress) {
  AnalysisState& st = State();
  st.cancelFlag = false;
  SemivarianceVars sv = VarsOf(st, v);
  FitRequest rq;
  rq.mode = mode;
  rq.nActiveClasses = std::min(sv.lag.nActiveClasses, sv.lag.nClasses);
  rq.activeLag = sv.lag.activeLag;
  rq.principalAxis = sv.lag.principalAxis;
  rq.results = &sv.results;
  // Same starting sill as in a full calculation, so a refit begins from the same point.
  rq.startSill = v == AnalysisVariable::X    ? std::fabs(st.regressionX.covariance)
                 : v == AnalysisVariable::Z2 ? st.statsZ2Transformed.sampleVariance
                                             : st.statsZTransformed.sampleVariance;
  rq.crossNegative = v == AnalysisVariable::X && st.semCrossNegative;
  rq.showProgress = showProgress;
  return FitVariogramModels(rq, sv.iso, sv.aniso);
}

}  // namespace zq
