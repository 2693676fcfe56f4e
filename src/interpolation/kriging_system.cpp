// The kriging system of one location (after kt3d, Deutsch and Journel 1998, section IV.1):
// covariances between the neighbours, the unbiasedness row scaled by the covariance at
// distance 0, the polynomial drift rows scaled by the rescale factor, the external drift row;
// solution, estimate and kriging variance, or the indicator probability.
#include <algorithm>
#include <cmath>

#include "interpolation/interpolation_state.h"
#include "interpolation/kriging_run.h"
#include "interpolation/output_records.h"

namespace zq::krig {

namespace {

// Covariance between neighbour i and the block (rule R): the average over the discretisation
// points, without the nugget for a point that coincides with the neighbour in X and Y.
double NeighbourBlockCovariance(const KrigingRun& run, const KrigingWorkspace& ws, int i) {
  const std::size_t ndb = run.blockX.size();
  if (ndb <= 1)
    return ZQ3_COVA3(ws.nbX[i], ws.nbY[i], ws.nbZ[i], run.blockX[0], run.blockY[0], run.blockZ[0], run.model);
  double sum = 0;
  for (std::size_t j = 0; j < ndb; ++j) {
    sum += ZQ3_COVA3(ws.nbX[i], ws.nbY[i], ws.nbZ[i], run.blockX[j], run.blockY[j], run.blockZ[j], run.model);
    const double dx = ws.nbX[i] - run.blockX[j], dy = ws.nbY[i] - run.blockY[j];
    if (dx * dx + dy * dy < 1e-20) sum -= run.model.c0;
  }
  return sum / static_cast<double>(ndb);
}

// Drift function t (0..8: x, y, z, x^2, y^2, z^2, xy, xz, yz) of a point.
double DriftTerm(int t, double x, double y, double z) {
  switch (t) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return x * x;
    case 4: return y * y;
    case 5: return z * z;
    case 6: return x * y;
    case 7: return x * z;
    default: return y * z;
  }
}

// The upper triangle of the neighbour-by-neighbour block of the kriging matrix `a` (ws.a,
// n x n with n = neq; the factorisation reads no other), taking the covariances of the last
// assembled system (ws.previousA) where both samples were neighbours there too. The entries
// of `a` beyond that block are left to the caller.
void AssembleNeighbourCovariances(const KrigingRun& run, KrigingWorkspace& ws, int na, int neq) {
  const SampleSet& sm = run.samples;
  if (ws.cachedPosition.size() != sm.x.size()) {
    ws.cachedPosition.assign(sm.x.size(), -1);
    ws.cachedCount = 0;
  }
  double* a = ws.a.data();
  const double* previous = ws.previousA.data();
  const int pn = ws.previousNeq;
  int pos[kMaxNeighbors];
  for (int i = 0; i < na; ++i) pos[i] = ws.cachedPosition[ws.nbIndex[i]];
  // Rows of samples that were neighbours there take the entries of the others from there;
  // the rest are listed and computed in one run (the covariances then overlap in the
  // processor instead of waiting on the branches between them).
  int fresh = 0;
  for (int i = 0; i < na; ++i) {
    double* rowI = a + i * neq;
    if (pos[i] >= 0) {
      const double* prevRow = previous + pos[i] * pn;
      for (int j = i; j < na; ++j) {
        if (pos[j] >= 0) rowI[j] = prevRow[pos[j]];
        else ws.freshEntry[fresh++] = i * neq + j;
      }
    } else {
      for (int j = i; j < na; ++j) ws.freshEntry[fresh++] = i * neq + j;
    }
  }
  for (int f = 0; f < fresh; ++f) {
    const int e = ws.freshEntry[f], i = e / neq, j = e - i * neq;
    const int si = ws.nbIndex[i], sj = ws.nbIndex[j];
    a[e] = ZQ3_COVA3(sm.x[si], sm.y[si], sm.z[si], sm.x[sj], sm.y[sj], sm.z[sj], run.model);
  }
  // This system becomes the one to reuse: its rows are found by sample from now on.
  for (int i = 0; i < ws.cachedCount; ++i) ws.cachedPosition[ws.cachedIndex[i]] = -1;
  for (int i = 0; i < na; ++i) {
    ws.cachedIndex[i] = ws.nbIndex[i];
    ws.cachedPosition[ws.nbIndex[i]] = i;
  }
  ws.cachedCount = na;
}

// Forgets the system to reuse (its matrix is about to be overwritten).
void ForgetCachedSystem(KrigingWorkspace& ws) {
  for (int i = 0; i < ws.cachedCount; ++i) ws.cachedPosition[ws.cachedIndex[i]] = -1;
  ws.cachedCount = 0;
}

// Puts the neighbours in sample order (a system's rounding then depends only on which
// samples are its neighbours, never on the location's distances to them). Neighbouring
// locations share most neighbours: those that were in the last assembled system are taken
// in its order (which is sample order), the few others sorted and merged in.
void SortBySample(const KrigingRun& run, KrigingWorkspace& ws, int na) {
  if (ws.cachedPosition.size() != run.samples.x.size()) {
    ws.cachedPosition.assign(run.samples.x.size(), -1);
    ws.cachedCount = 0;
  }
  int byPlace[kMaxNeighbors];  // neighbour at each row of the last system, or -1
  std::fill_n(byPlace, ws.cachedCount, -1);
  int fresh[kMaxNeighbors], nFresh = 0;
  for (int i = 0; i < na; ++i) {
    const int p = ws.cachedPosition[ws.nbIndex[i]];
    if (p >= 0) byPlace[p] = i;
    else fresh[nFresh++] = i;
  }
  for (int i = 1; i < nFresh; ++i) {
    const int f = fresh[i], key = ws.nbIndex[f];
    int j = i;
    for (; j > 0 && ws.nbIndex[fresh[j - 1]] > key; --j) fresh[j] = fresh[j - 1];
    fresh[j] = f;
  }
  int order[kMaxNeighbors], n = 0, q = 0;
  for (int p = 0; p < ws.cachedCount; ++p) {
    const int i = byPlace[p];
    if (i < 0) continue;
    for (; q < nFresh && ws.nbIndex[fresh[q]] < ws.nbIndex[i]; ++q) order[n++] = fresh[q];
    order[n++] = i;
  }
  for (; q < nFresh; ++q) order[n++] = fresh[q];
  bool inOrder = true;
  for (int i = 0; i < na; ++i) inOrder = inOrder && order[i] == i;
  if (inOrder) return;
  std::array<double, kMaxNeighbors> x, y, z, v, d;
  std::array<int, kMaxNeighbors> index;
  for (int i = 0; i < na; ++i) {
    const int p = order[i];
    x[i] = ws.nbX[p];
    y[i] = ws.nbY[p];
    z[i] = ws.nbZ[p];
    v[i] = ws.nbValue[p];
    d[i] = ws.nbDrift[p];
    index[i] = ws.nbIndex[p];
  }
  std::copy_n(x.begin(), na, ws.nbX.begin());
  std::copy_n(y.begin(), na, ws.nbY.begin());
  std::copy_n(z.begin(), na, ws.nbZ.begin());
  std::copy_n(v.begin(), na, ws.nbValue.begin());
  std::copy_n(d.begin(), na, ws.nbDrift.begin());
  std::copy_n(index.begin(), na, ws.nbIndex.begin());
}

bool IsSimple(int type) { return type == kKrigSimple || type == kKrigNonstationaryMeans; }

}  // namespace

LocationResult EstimateLocation(const KrigingRun& run, KrigingWorkspace& ws, long k) {
  LocationResult res;
  const double miss = run.missingValue;
  double x, y;
  bool masked;
  LocationOf(run, k, x, y, masked);
  auto unestimated = [&](long n) {
    res.estimate = miss;
    res.variance = miss;
    res.count = n;
  };
  bool solvedIndicator = false;
  int na = 0;
  if (masked) {
    unestimated(0);
  } else {
    const double localMean = run.locDrift.empty() ? 0.0 : run.locDrift[k];
    na = SearchNeighbours(run, ws, x, y);
    const int mdt = run.driftTermCount;
    const double cbb = run.blockCovariance;
    const double mean = run.krigingType == kKrigSimple ? run.skMean : localMean;
    if (na < run.minNeighbors) {
      unestimated(na);
    } else if (na == 1) {
      const double cb1 = ZQ3_COVA3(ws.nbX[0], ws.nbY[0], ws.nbZ[0], ws.nbX[0], ws.nbY[0], ws.nbZ[0], run.model);
      const double cb = NeighbourBlockCovariance(run, ws, 0);
      if (IsSimple(run.krigingType)) {
        // Simple kriging with one datum: weight cb / cb1.
        const double w = run.estimateTrend || !(cb1 > 0) ? 0.0 : cb / cb1;
        res.estimate = mean + w * (ws.nbValue[0] - mean);
        res.variance = cbb - w * cb;
      } else {
        res.estimate = ws.nbValue[0];
        res.variance = cbb - 2.0 * cb + cb1;
      }
      res.count = 1;
      ws.s[0] = 1.0;
    } else if (na <= mdt) {
      unestimated(na);
      res.driftShortfall = true;
    } else {
      const int neq = na + mdt;
      SortBySample(run, ws, na);
      // Without drift rows the matrix depends on the neighbours alone.
      const bool reusable = mdt <= 1 && run.krigingType != kKrigExternalDrift;
      const bool sameSystem = reusable && ws.factorValid && ws.factorCount == na &&
                              std::equal(ws.nbIndex.begin(), ws.nbIndex.begin() + na, ws.factorIndex.begin());
      if (!sameSystem) {
        // The last system's matrix becomes the one to reuse, this one is built in the other.
        ws.a.swap(ws.previousA);
        AssembleNeighbourCovariances(run, ws, na, neq);
        ws.previousNeq = neq;
        // The constraint rows' own block is zero.
        for (int i = na; i < neq; ++i) std::fill(ws.a.data() + i * neq + na, ws.a.data() + (i + 1) * neq, 0.0);
      }
      double* a = ws.a.data();
      if (run.blockX.size() <= 1) {
        // Point kriging: one covariance per neighbour, in one run.
        const double bx = run.blockX[0], by = run.blockY[0], bz = run.blockZ[0];
        for (int i = 0; i < na; ++i) ws.r[i] = ZQ3_COVA3(ws.nbX[i], ws.nbY[i], ws.nbZ[i], bx, by, bz, run.model);
      } else {
        for (int i = 0; i < na; ++i) ws.r[i] = NeighbourBlockCovariance(run, ws, i);
      }
      if (neq > na) {
        if (!sameSystem) {
          for (int i = 0; i < na; ++i) {
            a[i * neq + na] = run.pointCovariance;
            a[na * neq + i] = run.pointCovariance;
          }
        }
        ws.r[na] = run.pointCovariance;
        int m = na;
        for (int t = 0; t < 9; ++t) {
          if (!run.driftFlags[t]) continue;
          ++m;
          for (int i = 0; i < na; ++i) {
            const double f = DriftTerm(t, ws.nbX[i], ws.nbY[i], ws.nbZ[i]) * run.rescale;
            a[m * neq + i] = f;
            a[i * neq + m] = f;
          }
          ws.r[m] = run.driftMeans[t];
        }
        if (run.krigingType == kKrigExternalDrift) {
          ++m;
          const double edr = run.maxCovariance / std::max(localMean, 0.0001);
          for (int i = 0; i < na; ++i) {
            const double f = edr * ws.nbDrift[i];
            a[m * neq + i] = f;
            a[i * neq + m] = f;
          }
          ws.r[m] = localMean * edr;
        }
      }
      for (int i = 0; i < neq; ++i) ws.rr[i] = ws.r[i];
      if (run.estimateTrend)
        for (int i = 0; i < na; ++i) ws.r[i] = ws.rr[i] = 0.0;
      // The symmetric factorisation first (or the one of the same system at the last
      // location); the pivoting solver decides when it declines.
      bool factored = sameSystem;
      if (!factored) {
        factored = FactorSymmetricLdlt(neq, a, ws.work.data());
        ws.factorValid = factored && reusable;
        if (ws.factorValid) {
          ws.factorCount = na;
          std::copy(ws.nbIndex.begin(), ws.nbIndex.begin() + na, ws.factorIndex.begin());
        }
      }
      bool solved = factored && SolveFactoredLdlt(neq, ws.work.data(), ws.r.data(), ws.s.data());
      if (!solved && !sameSystem) {
        ForgetCachedSystem(ws);  // the pivoting solver overwrites the matrix
        for (int i = 0; i < na; ++i)
          for (int j = i + 1; j < na; ++j) a[j * neq + i] = a[i * neq + j];
        solved = ZQ3_KTSOL(neq, a, ws.r.data(), ws.s.data()) == 0;
      }
      if (!solved) {
        unestimated(0);
      } else {
        double var = cbb;
        for (int j = 0; j < neq; ++j) var -= ws.s[j] * ws.rr[j];
        double est = 0;
        if (IsSimple(run.krigingType)) {
          est = mean;
          for (int j = 0; j < na; ++j) est += ws.s[j] * (ws.nbValue[j] - mean);
        } else {
          for (int j = 0; j < na; ++j) est += ws.s[j] * ws.nbValue[j];
        }
        res.estimate = est;
        res.variance = var;
        res.count = na;
        solvedIndicator = true;
        // A failed solve that slipped through as NaN leaves the location unestimated.
        if (!std::isfinite(est) || std::isnan(var)) {
          unestimated(0);
          solvedIndicator = false;
        }
      }
    }
  }

  if (run.indicator) {
    // Probability of not exceeding the first cutoff; a location without one is missing (its
    // -1 mark would read as a probability on a map). An indicator grid stores no variance and
    // no count of data: both stay 0.
    const bool found = solvedIndicator && IndicatorCutoffProbabilities(ws.s.data(), ws.nbValue.data(), na,
                                                                       run.cutoffValues,
                                                                       ws.cutoffProbabilities.data());
    if (found) {
      res.estimate = ws.cutoffProbabilities[0];
      res.variance = 0;
    } else {
      res.estimate = miss;
      res.variance = miss;
    }
    res.count = 0;
    return res;
  }

  if (res.estimate != miss) {
    if (!(res.variance >= 0)) res.variance = 0;
    if (run.backtransform) BackTransformZEST(res.estimate, res.variance);
    if (run.boundZ) {
      if (res.estimate < run.zEstMin) res.estimate = run.zEstMin;
      else if (res.estimate > run.zEstMax) res.estimate = run.zEstMax;
    }
  }
  return res;
}

bool IndicatorCutoffProbabilities(double* s, const double* values, int na, const std::vector<double>& cutoffs,
                                  double* probabilities) {
  for (std::size_t c = 0; c < cutoffs.size(); ++c) probabilities[c] = -1;
  if (na <= 1) return false;
  double smin = 1.0;
  for (int i = 0; i < na; ++i) smin = std::min(smin, s[i]);
  double sum = 0;
  for (int i = 0; i < na; ++i) {
    s[i] -= smin;
    sum += s[i];
  }
  const double div = std::max(0.00001, sum);
  for (int i = 0; i < na; ++i) s[i] /= div;
  if (sum <= 0.00001) return false;
  for (std::size_t c = 0; c < cutoffs.size(); ++c) {
    double pc = 0;
    for (int i = 0; i < na; ++i)
      if (values[i] <= cutoffs[c]) pc += s[i];
    probabilities[c] = pc;
  }
  return true;
}

}  // namespace zq::krig
