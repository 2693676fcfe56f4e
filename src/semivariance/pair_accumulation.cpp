// Pair accumulation: the O(N^2) hot loop over sample pairs and its threaded driver.
#include "semivariance/pair_accumulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/cpu_count.h"
#include "core/records.h"

// The row routines are built for AVX2 as well as the baseline, chosen at load time.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define ZQ_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZQ_ROW_CLONES
#endif

// GCC takes the whole-vector stores of the pair terms for partial ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace zq {
namespace {

template <bool kUniform, bool kCross>
__attribute__((always_inline)) inline void AccumulateRow(long i, const PairData& data, const LagClassRule& rule,
                   const DirectionCones& cones, double* __restrict sums) {
  const int nc = rule.nClasses;
  if (nc <= 0 || i < 0 || i >= data.n - 1) return;
  const double* __restrict x = data.x;
  const double* __restrict y = data.y;
  const double* __restrict z = data.z;
  const double* __restrict w = data.z2;
  const double xi = x[i], yi = y[i], zi = z[i];
  const double wi = kCross ? w[i] : 0.0;
  if (kCross && zi == missingMarker) return;
  const double sumi = xi + yi;
  const double mean = data.mean;
  const bool twoD = cones.active;
  const std::size_t stride = static_cast<std::size_t>(nc) * kSlots;
  alignas(64) double trash[kSlots] = {};  // takes the adds of a pair in no cone

  for (long j = i + 1; j < data.n; ++j) {
    const double zj = z[j];
    if (kCross && zj == missingMarker) continue;
    const double xj = x[j], yj = y[j];
    const double dx = xi - xj, dy = yi - yj;
    const double h2 = dx * dx + dy * dy;
    const double h = std::sqrt(h2);
    // The one class rule (pair_terms.h), its kind fixed at compile time.
    const int k = LagClassOfRule<kUniform>(rule, h);
    if (k < 0) continue;
    PairTerms fwd, rev;  // every lane written below
    if constexpr (kCross)
      CrossPairTerms(zi, zj, wi, w[j], h, fwd, rev);
    else
      UnivariatePairTerms(zi, zj, mean, h, fwd, rev);
    double* cls = sums + static_cast<std::size_t>(k) * kSlots;
    AddTerms(cls, SelectHead(sumi < xj + yj, fwd, rev));
    if (twoD) {
      // With a tolerance of up to 22.5 degrees a pair lies in one cone (two on an edge), so
      // the first cone is added without a data-dependent branch; further ones are rare.
      unsigned mask = DirectionMask(cones, dx, dy, h2);
      const bool headY = kCross || yi < yj, headX = kCross || xi <= xj;
      const int d = mask ? __builtin_ctz(mask) : 0;
      double* target = mask ? cls + (d + 1) * stride : trash;
      AddTerms(target, SelectHead(d < 2 ? headY : headX, fwd, rev));
      mask &= mask - 1;
      while (mask) {
        const int e = __builtin_ctz(mask);
        AddTerms(cls + (e + 1) * stride, SelectHead(e < 2 ? headY : headX, fwd, rev));
        mask &= mask - 1;
      }
    }
  }
}

using RowFunction = void (*)(long, const PairData&, const LagClassRule&, const DirectionCones&,
                             double*);

RowFunction RowFunctionFor(bool uniform, bool cross) {
  if (cross) return uniform ? &SEMCROSSCALCBYROW : &SEMCROSSCALCDEFINEDBYROW;
  return uniform ? &SEMCALCBYROW : &SEMCALCDEFINEDBYROW;
}

struct Block {
  long first, last;  // rows [first, last)
};

// Fixed partition of rows 0 .. n - 2 into blocks of about `target` pairs each.
std::vector<Block> MakeBlocks(long n, int nClasses) {
  std::vector<Block> blocks;
  if (n < 2) return blocks;
  // At least 64 blocks when there are enough pairs to share among threads, at most about
  // 4 million pairs each, and large enough that zeroing and merging a block's sums costs
  // little beside its pairs.
  const double total = 0.5 * static_cast<double>(n) * (n - 1);
  const double target = std::max({std::min(4.0e6, total / 64), 256.0 * nClasses, 65536.0});
  long first = 0;
  double pairs = 0;
  for (long i = 0; i < n - 1; ++i) {
    pairs += static_cast<double>(n - 1 - i);
    if (pairs >= target || i == n - 2) {
      blocks.push_back({first, i + 1});
      first = i + 1;
      pairs = 0;
    }
  }
  return blocks;
}

}  // namespace

ZQ_ROW_CLONES void SEMCALCBYROW(long i, const PairData& data, const LagClassRule& rule,
                  const DirectionCones& cones, double* sums) {
  AccumulateRow<true, false>(i, data, rule, cones, sums);
}
ZQ_ROW_CLONES void SEMCALCDEFINEDBYROW(long i, const PairData& data, const LagClassRule& rule,
                         const DirectionCones& cones, double* sums) {
  AccumulateRow<false, false>(i, data, rule, cones, sums);
}
ZQ_ROW_CLONES void SEMCROSSCALCBYROW(long i, const PairData& data, const LagClassRule& rule,
                       const DirectionCones& cones, double* sums) {
  AccumulateRow<true, true>(i, data, rule, cones, sums);
}
ZQ_ROW_CLONES void SEMCROSSCALCDEFINEDBYROW(long i, const PairData& data, const LagClassRule& rule,
                              const DirectionCones& cones, double* sums) {
  AccumulateRow<false, true>(i, data, rule, cones, sums);
}

bool AccumulatePairs(const AccumulationJob& job, std::vector<double>& sums,
                     const std::function<bool(long rowsDone)>& poll) {
  const int nc = job.rule.nClasses;
  sums.assign(WorkSumsSize(std::max(nc, 0)), 0.0);
  if (poll && poll(0)) return false;
  if (nc <= 0 || job.data.n < 2) return true;

  const std::vector<Block> blocks = MakeBlocks(job.data.n, nc);
  const RowFunction row = RowFunctionFor(job.rule.uniform, job.data.cross);
  int threads = job.threads > 0 ? job.threads
                                : UsableCpuCount();
  threads = std::max(1, std::min<int>(threads, static_cast<int>(blocks.size())));

  std::mutex mutex;
  std::condition_variable cv;
  std::atomic<std::size_t> nextBlock{0};
  std::size_t merged = 0;  // blocks added into `sums`, in block order (guarded by mutex)
  long rowsDone = 0;       // guarded by mutex
  std::atomic<bool> stop{false};

  // Every buffer is allocated here, on the calling thread, so that a shortage of memory is
  // reported to the caller (std::bad_alloc) rather than ending a worker.
  std::vector<std::vector<double>> locals(threads, std::vector<double>(sums.size()));
  auto worker = [&](std::vector<double>& local) {
    for (;;) {
      const std::size_t b = nextBlock.fetch_add(1);
      if (b >= blocks.size() || stop.load(std::memory_order_relaxed)) break;
      std::fill(local.begin(), local.end(), 0.0);
      for (long i = blocks[b].first; i < blocks[b].last; ++i) {
        if (!job.rowKept.empty() && !job.rowKept[i]) continue;
        row(i, job.data, job.rule, job.cones, local.data());
        if ((i & 63) == 0 && stop.load(std::memory_order_relaxed)) break;
      }
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return merged == b || stop.load(); });
      if (stop.load()) break;
      double* __restrict dst = sums.data();
      const double* __restrict src = local.data();
      for (std::size_t k = 0; k < sums.size(); ++k) dst[k] += src[k];
      merged = b + 1;
      rowsDone = blocks[b].last;
      cv.notify_all();
    }
  };

  // Stops and joins the workers on every way out, an exception from `poll` included.
  struct Pool {
    std::vector<std::thread> threads;
    std::mutex& mutex;
    std::condition_variable& cv;
    std::atomic<bool>& stop;
    ~Pool() {
      {
        std::lock_guard lock(mutex);
        stop = true;  // harmless after the last block, ends the rest early otherwise
      }
      cv.notify_all();
      for (auto& t : threads)
        if (t.joinable()) t.join();
    }
  } pool{{}, mutex, cv, stop};
  pool.threads.reserve(threads);
  for (int t = 0; t < threads; ++t) {
    try {
      pool.threads.emplace_back(worker, std::ref(locals[t]));
    } catch (const std::system_error&) {
      break;  // go on with the threads there are
    }
  }
  if (pool.threads.empty()) {
    worker(locals[0]);  // no thread to be had: the whole job here, without polling
    return true;
  }

  bool completed = true;
  for (;;) {
    long done;
    {
      std::unique_lock lock(mutex);
      const bool finished = cv.wait_for(lock, std::chrono::milliseconds(20),
                                        [&] { return merged == blocks.size(); });
      if (finished) break;
      done = rowsDone;
    }
    if (poll && poll(done)) {
      completed = false;
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      cv.notify_all();
      break;
    }
  }
  return completed;
}

}  // namespace zq
