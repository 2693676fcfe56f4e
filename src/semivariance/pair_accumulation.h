// Pair accumulation: the per-row library routines that add the pairs (i, j), j > i, of one
// data row into per-class sums, and the threaded loop over all rows that drives them.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "semivariance/pair_terms.h"

namespace zq {

// Number of series: isotropic, then the directions 0, 45, 90, 135.
inline constexpr int kSeries = 5;

// Samples of one accumulation (arrays of n values, 0-based).
struct PairData {
  const double* x = nullptr;
  const double* y = nullptr;  // zeros for one-dimensional data
  const double* z = nullptr;  // values (cross variable: Z, missingMarker where absent)
  const double* z2 = nullptr; // cross variable only: Z2
  long n = 0;
  double mean = 0;  // Moran's I centre (not used by the cross variable)
  bool cross = false;
};

// Work sums: kSeries blocks of rule.nClasses classes of kSlots doubles; series s, class k
// (0-based) starts at ((s * nClasses) + k) * kSlots.
inline std::size_t WorkSumsSize(int nClasses) {
  return static_cast<std::size_t>(kSeries) * nClasses * kSlots;
}
inline std::size_t WorkSumsIndex(int nClasses, int series, int lagClass) {
  return (static_cast<std::size_t>(series) * nClasses + lagClass) * kSlots;
}

// The per-row library routines: add the pairs (i, j), j = i + 1 .. n - 1, of row i (0-based)
// into `sums` (WorkSumsSize(rule.nClasses) doubles), in place. Uniform classes for the
// *BYROW routines, user-defined bounds for the *DEFINEDBYROW ones; the CROSS routines pass
// over a row or partner whose Z is missingMarker.
void SEMCALCBYROW(long i, const PairData& data, const LagClassRule& rule,
                  const DirectionCones& cones, double* sums);
void SEMCALCDEFINEDBYROW(long i, const PairData& data, const LagClassRule& rule,
                         const DirectionCones& cones, double* sums);
void SEMCROSSCALCBYROW(long i, const PairData& data, const LagClassRule& rule,
                       const DirectionCones& cones, double* sums);
void SEMCROSSCALCDEFINEDBYROW(long i, const PairData& data, const LagClassRule& rule,
                              const DirectionCones& cones, double* sums);

// Rows [first, last) of the pair loop i < j: a share of the work one thread takes at a time.
struct RowBlock {
  long first, last;
};
// Fixed partition of rows 0 .. n - 2 of n samples into blocks of about `targetPairs` pairs
// each, in row order (the partition depends on n and the target only, so results that are
// merged block by block do not depend on the thread count).
std::vector<RowBlock> PairRowBlocks(long n, double targetPairs);

struct AccumulationJob {
  PairData data;
  LagClassRule rule;
  DirectionCones cones;
  // Rows to process (empty: all). Row i brings its pairs with every later row, processed or
  // not.
  std::vector<char> rowKept;
  // Worker threads; 0: one per hardware thread.
  int threads = 0;
};

// Accumulates every pair of the job into `sums` (resized and zeroed here). The rows are cut
// into fixed blocks (a function of n and the class count only), each block summed on its
// own and the blocks added in order, so the result is the same whatever the number of
// threads. `poll(rowsDone)` runs on the calling thread every few milliseconds and once at
// the start; returning true stops the run. Returns false when stopped.
bool AccumulatePairs(const AccumulationJob& job, std::vector<double>& sums,
                     const std::function<bool(long rowsDone)>& poll);

}  // namespace zq
