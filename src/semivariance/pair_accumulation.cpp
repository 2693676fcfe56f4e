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

namespace zq {
namespace {

typedef int ClassVec __attribute__((vector_size(16)));

// The helpers below are always inlined: each variant of the row routines (baseline and AVX2)
// must take them into itself. Left as calls they are compiled for the baseline, which
// receives four-double vectors in memory while the AVX2 variant passes them in registers:
// unoptimised builds crashed there.
#define ZQ_INLINE __attribute__((always_inline)) inline

// Four vectors of four pairs' values to four vectors of one pair's four values each.
ZQ_INLINE void Transpose(TermVec a, TermVec b, TermVec c, TermVec d, TermVec out[4]) {
  const TermVec t0 = __builtin_shufflevector(a, b, 0, 4, 2, 6), t1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
  const TermVec t2 = __builtin_shufflevector(c, d, 0, 4, 2, 6), t3 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
  out[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  out[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  out[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  out[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

ZQ_INLINE TermVec Select(TermMask m, TermVec a, TermVec b) { return m ? a : b; }

// The row loop takes the partners j four at a time: the separations, classes, cones and
// terms of the four pairs are computed side by side (the square roots and divisions of four
// pairs in one instruction where the processor has them), then added to the pairs' classes
// four slots at a time. The order of the adds depends on the data alone, so a row gives the
// same sums on any thread.
template <bool kUniform, bool kCross>
__attribute__((always_inline)) inline void AccumulateRow(long i, const PairData& data, const LagClassRule& rule,
                   const DirectionCones& cones, double* __restrict sums) {
  const int nc = rule.nClasses;
  const long n = data.n;
  if (nc <= 0 || i < 0 || i >= n - 1) return;
  const double* __restrict x = data.x;
  const double* __restrict y = data.y;
  const double* __restrict z = data.z;
  const double* __restrict w = data.z2;
  const double xi = x[i], yi = y[i], zi = z[i];
  const double wi = kCross ? w[i] : 0.0;
  if (kCross && zi == missingMarker) return;
  const double sumi = xi + yi, zi2 = zi * zi, wi2 = wi * wi;
  const double mean = data.mean;
  const bool twoD = cones.active;
  const int stride = nc * kSlots;  // one series; five fit an int with up to 10^6 classes
  // Pairs in no class or no cone add into these, one per lane so that they make no chain.
  alignas(32) double trash[4][kSlots] = {};
  // The class of a uniform rule by a multiplication; a quotient that lands near a whole
  // number (within twice the band of LagEdgeBand) is taken again by LagClassOfRule, so that
  // every pair is classed exactly as that rule classes it.
  const double inverse = 1.0 / rule.lagInterval;
  const double ncD = static_cast<double>(nc);
  const double bandI = 2e-15 * (std::fabs(xi) + std::fabs(yi)) * inverse;
  const TermVec zero{0, 0, 0, 0}, one{1, 1, 1, 1}, half{0.5, 0.5, 0.5, 0.5};

  // Partners j0 .. j0 + 3 and their separations; a lane past the end repeats sample i and is
  // not live.
  struct Group {
    TermVec xj, yj, zj, wj, dx, dy, h2, h;
    TermMask live;
  };
  auto load = [&](long j0, Group& g) __attribute__((always_inline)) {
    g.live = TermMask{} - 1;
    g.wj = zero;
    if (j0 + 4 <= n) {
      __builtin_memcpy(&g.xj, x + j0, sizeof g.xj);
      __builtin_memcpy(&g.yj, y + j0, sizeof g.yj);
      __builtin_memcpy(&g.zj, z + j0, sizeof g.zj);
      if constexpr (kCross) __builtin_memcpy(&g.wj, w + j0, sizeof g.wj);
    } else {
      for (int l = 0; l < 4; ++l) {
        const bool inside = j0 + l < n;
        const long j = inside ? j0 + l : i;
        g.xj[l] = x[j];
        g.yj[l] = y[j];
        g.zj[l] = z[j];
        if constexpr (kCross) g.wj[l] = w[j];
        g.live[l] = inside ? -1 : 0;
      }
    }
    g.dx = xi - g.xj;
    g.dy = yi - g.yj;
    g.h2 = g.dx * g.dx + g.dy * g.dy;
    for (int l = 0; l < 4; ++l) g.h[l] = std::sqrt(g.h2[l]);
  };

  // The square roots of the next group are started before the current group is worked on,
  // so that their latency hides behind its work.
  Group next;
  load(i + 1, next);
  for (long j0 = i + 1; j0 < n; j0 += 4) {
    const Group g = next;
    if (j0 + 4 < n) load(j0 + 4, next);
    const TermVec xj = g.xj, yj = g.yj, zj = g.zj, wj = g.wj, dx = g.dx, dy = g.dy, h2 = g.h2, h = g.h;
    TermMask live = g.live;
    if constexpr (kCross) live &= zj != missingMarker;

    // Classes.
    ClassVec k;
    if constexpr (kUniform) {
      const TermVec q = h * inverse + rule.offset;
      TermMask in = q >= 0 && q < ncD;
      const TermVec qc = in ? q : half;
      ClassVec kq = __builtin_convertvector(qc, ClassVec);
      const TermVec frac = qc - __builtin_convertvector(kq, TermVec);
      const TermVec absJ = (xj < 0 ? -xj : xj) + (yj < 0 ? -yj : yj);
      const TermVec band = 2e-12 * (q > 1 ? q : one) + bandI + 2e-15 * absJ * inverse;
      const TermMask near = (frac < band) | (frac > 1 - band) | ((q > ncD - band) & (q < ncD + band));
      if (__builtin_expect((near[0] | near[1] | near[2] | near[3]) != 0, 0)) {
        for (int l = 0; l < 4; ++l) {
          if (!near[l]) continue;
          const int c = LagClassOfRule<true>(rule, h[l], xi, yi, xj[l], yj[l]);
          kq[l] = c < 0 ? 0 : c;
          in[l] = c < 0 ? 0 : -1;
        }
      }
      live &= in;
      k = kq;
    } else {
      for (int l = 0; l < 4; ++l) {
        const int c = LagClassOfRule<false>(rule, h[l], xi, yi, xj[l], yj[l]);
        k[l] = c < 0 ? 0 : c;
        if (c < 0) live[l] = 0;
      }
    }
    const ClassVec isoOffset = k * kSlots;

    // Cones: the first cone of each lane, and the lanes in more than one.
    TermMask inCone[4], anyCone = TermMask{};
    inCone[0] = inCone[1] = inCone[2] = inCone[3] = TermMask{};  // not "= {}": GCC zeroes that by a string store
    ClassVec dirOffset = isoOffset;
    unsigned further = 0;
    if (twoD) {
      const TermVec limit = cones.cosTolerance2 * h2;
      const TermMask valid = (h2 > 0) & live;
      for (int d = 0; d < 4; ++d) {
        const TermVec p = cones.sinA[d] * dx + cones.cosA[d] * dy;
        inCone[d] = (p * p >= limit) & valid;
      }
      anyCone = inCone[0] | inCone[1] | inCone[2] | inCone[3];
      const TermMask count = -(inCone[0] + inCone[1] + inCone[2] + inCone[3]);
      for (int l = 0; l < 4; ++l) further |= count[l] > 1 ? 1u << l : 0u;
      const TermMask c1 = TermMask{} + 1, c2 = c1 + 1, c3 = c2 + 1, c4 = c3 + 1;
      const TermMask firstCone = inCone[0] ? c1 : inCone[1] ? c2 : inCone[2] ? c3 : c4;
      dirOffset += __builtin_convertvector(firstCone, ClassVec) * stride;
    }

    double* iso[4];
    double* dir[4];
    for (int l = 0; l < 4; ++l) {
      iso[l] = live[l] ? sums + isoOffset[l] : trash[l];
      dir[l] = anyCone[l] ? sums + dirOffset[l] : trash[l];
    }
    auto add = [&](double* const* to, int slot, TermVec s0, TermVec s1, TermVec s2, TermVec s3)
                   __attribute__((always_inline)) {
      TermVec t[4];
      Transpose(s0, s1, s2, s3, t);
      for (int l = 0; l < 4; ++l) {
        TermVec* p = reinterpret_cast<TermVec*>(to[l] + slot);
        *p += t[l];
      }
    };
    auto addBoth = [&](int slot, TermVec s0, TermVec s1, TermVec s2, TermVec s3)
                       __attribute__((always_inline)) {
      TermVec t[4];
      Transpose(s0, s1, s2, s3, t);
      for (int l = 0; l < 4; ++l) {
        *reinterpret_cast<TermVec*>(iso[l] + slot) += t[l];
        if (twoD) *reinterpret_cast<TermVec*>(dir[l] + slot) += t[l];
      }
    };

    // Terms, by the head rules of the isotropic series (x + y) and of the directions.
    const TermMask headIso = sumi < xj + yj;
    TermMask headY{}, headX{};
    TermVec diffI, sqDiffI, pairSum, pairSquares;  // one variable: sample i the head
    if constexpr (kCross) {
      const TermVec dz = zi - zj, dw = wi - wj, sz = zi + zj, sw = wi + wj;
      const TermVec qv = (sz != 0) & (sw != 0) ? (2 * dz / sz) * (2 * dw / sw) : zero;
      const TermVec pf = zi * wj, pr = zj * wi;
      const TermVec wj2 = wj * wj, zj2 = zj * zj;
      const TermVec sumF = zi + wj, sumR = zj + wi, sqF = zi2 + wj2, sqR = zj2 + wi2;
      const TermVec dF = zi - wj, dR = zj - wi, sqdF = zi2 - wj2, sqdR = zj2 - wi2;
      addBoth(0, one, h, dz * dw, zero);
      add(iso, 4, zero, Select(headIso, pf, pr), qv, zero);
      add(iso, 8, Select(headIso, sumF, sumR), Select(headIso, sqF, sqR), Select(headIso, dF, dR),
          Select(headIso, sqdF, sqdR));
      if (twoD) {  // the directions of X: sample i is the head
        add(dir, 4, zero, pf, qv, zero);
        add(dir, 8, sumF, sqF, dF, sqdF);
      }
      diffI = sqDiffI = pairSum = pairSquares = zero;
    } else {
      const TermVec d = zi - zj, ad = d < 0 ? -d : d, s = zi + zj;
      const TermVec qv = s != 0 ? 2 * d / s : zero;
      TermVec rodo;
      for (int l = 0; l < 4; ++l) rodo[l] = std::sqrt(ad[l]);
      const TermVec zj2 = zj * zj;
      const TermVec sq = zi2 + zj2, sqd = zi2 - zj2;
      addBoth(0, one, h, d * d, 0.5 * ad);
      addBoth(4, 0.5 * rodo, zi * zj, qv * qv, (zi - mean) * (zj - mean));
      add(iso, 8, s, sq, Select(headIso, d, -d), Select(headIso, sqd, -sqd));
      if (twoD) {
        headY = yi < yj;
        headX = xi <= xj;
        const TermMask headDir = inCone[0] | inCone[1] ? headY : headX;
        add(dir, 8, s, sq, Select(headDir, d, -d), Select(headDir, sqd, -sqd));
      }
      diffI = d;
      sqDiffI = sqd;
      pairSum = s;
      pairSquares = sq;
    }

    if (__builtin_expect(further != 0, 0)) {
      // Pairs in a further cone (on an edge, or with a tolerance over 22.5 degrees).
      for (int l = 0; l < 4; ++l) {
        if (!(further & (1u << l))) continue;
        bool firstFound = false;
        for (int e = 0; e < 4; ++e) {
          if (!inCone[e][l]) continue;
          if (!firstFound) {
            firstFound = true;
            continue;
          }
          double* to = sums + isoOffset[l] + (e + 1) * stride;
          TermVec a{1, h[l], 0, 0}, b, c;
          if constexpr (kCross) {
            const double dz = zi - zj[l], dw = wi - wj[l], sz = zi + zj[l], sw = wi + wj[l];
            a[2] = dz * dw;
            b = TermVec{0, zi * wj[l], sz != 0 && sw != 0 ? (2 * dz / sz) * (2 * dw / sw) : 0.0, 0};
            c = TermVec{zi + wj[l], zi2 + wj[l] * wj[l], zi - wj[l], zi2 - wj[l] * wj[l]};
          } else {
            const double d = diffI[l], s = pairSum[l], q = s != 0 ? 2 * d / s : 0.0;
            a[2] = d * d;
            a[3] = 0.5 * std::fabs(d);
            b = TermVec{0.5 * std::sqrt(std::fabs(d)), zi * zj[l], q * q, (zi - mean) * (zj[l] - mean)};
            const bool iHead = e < 2 ? headY[l] != 0 : headX[l] != 0;
            c = TermVec{s, pairSquares[l], iHead ? d : -d, iHead ? sqDiffI[l] : -sqDiffI[l]};
          }
          TermVec* p = reinterpret_cast<TermVec*>(to);
          p[0] += a;
          p[1] += b;
          p[2] += c;
        }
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

// At least 64 blocks when there are enough pairs to share among threads, at most about
// 4 million pairs each, and large enough that zeroing and merging a block's sums costs
// little beside its pairs.
std::vector<RowBlock> MakeBlocks(long n, int nClasses) {
  const double total = 0.5 * static_cast<double>(n) * (n - 1);
  return PairRowBlocks(n, std::max({std::min(4.0e6, total / 64), 256.0 * nClasses, 65536.0}));
}

}  // namespace

std::vector<RowBlock> PairRowBlocks(long n, double targetPairs) {
  std::vector<RowBlock> blocks;
  if (n < 2) return blocks;
  long first = 0;
  double pairs = 0;
  for (long i = 0; i < n - 1; ++i) {
    pairs += static_cast<double>(n - 1 - i);
    if (pairs >= targetPairs || i == n - 2) {
      blocks.push_back({first, i + 1});
      first = i + 1;
      pairs = 0;
    }
  }
  return blocks;
}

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

  const std::vector<RowBlock> blocks = MakeBlocks(job.data.n, nc);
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
