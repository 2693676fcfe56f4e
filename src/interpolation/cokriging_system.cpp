// Cokriging engine, per location: the search, the neighbours of both variables, the
// cokriging system with the constraint rows of each type, its solution and the estimate.
#include <algorithm>
#include <cmath>

#include "core/analysis_state.h"
#include "interpolation/cokriging_run.h"
#include "interpolation/output_records.h"

namespace zq::cokrig {

// Estimates one location from the nearby samples in four steps: collect values of both variables,
// build the covariance system, solve it, and combine the weights into estimate and variance. The
// run is only read, while the scratch arrays in `w` are overwritten, so concurrent calls need
// separate work objects. A result with `estimated` false carries the missing value.
CokrigingResult EstimateLocation(const CokrigingRun& run, CokrigingWork& w, long k) {
  const CokrigingResult none{run.missingValue, run.missingValue, 0, false};
  double x, y;
  if (run.runMode == kModeGrid) {
    // X runs fastest in the location index: with nx 10, location 23 is ix 3 and iy 2.
    const long iy = k / run.nx, ix = k - iy * run.nx;
    if (!run.mask.empty()) {
      // The mask runs Y fastest instead: with ny 5 that same node is element 3 * 5 + 2 = 17.
      const std::size_t m = static_cast<std::size_t>(ix) * run.ny + iy;
      if (m < run.mask.size() && run.mask[m]) return none;
    }
    x = run.xmn + ix * run.xsiz;
    y = run.ymn + iy * run.ysiz;
  } else {
    x = run.locX[k];
    y = run.locY[k];
  }
  const double z = run.zLayer;
  const krig::SampleSet& sm = run.samples;
  // Neighbours: a sample gives its primary value, then its covariate value. Each sample gives
  // at least one neighbour until one maximum is reached, so the search sorts only as many as
  // both maxima need; when that list runs out early it is searched again in full.
  int np = 0, ns = 0, m = 0;
  // A keep of 0 stands for the full list, which octants use from the start. Validation asks for
  // four more because samples at the location itself are dropped: maxima of 16 and 8 give 28.
  int keep = run.octantLimit > 0 ? 0 : run.maxPrimary + run.maxSecondary + (run.validation ? 4 : 0);
  for (;;) {
    krig::ZQ3_SRCHSUPR(x, y, z, run.radiusSquared, run.searchRot, run.offsets, run.octantLimit, sm, run.blocks,
                       w.close, keep);
    const std::size_t usable = keep == 0 ? w.close.size() : std::min<std::size_t>(keep, w.close.size());
    np = ns = m = 0;
    for (std::size_t q = 0; q < usable; ++q) {
      if (np == run.maxPrimary && ns == run.maxSecondary) break;
      const int j = w.close[q].index;
      // Drops the whole sample, its covariate value included.
      if (run.validation && std::abs(sm.x[j] - x) + std::abs(sm.y[j] - y) < 1e-20) continue;
      if (sm.value[j] != missingMarker && np < run.maxPrimary) {
        w.nx[m] = sm.x[j];
        w.ny[m] = sm.y[j];
        w.value[m] = sm.value[j];
        w.variable[m++] = 1;
        ++np;
      }
      if (sm.drift[j] != missingMarker && ns < run.maxSecondary) {
        w.nx[m] = sm.x[j];
        w.ny[m] = sm.y[j];
        w.value[m] = run.type == kCokrigSimple ? sm.drift[j] - run.means[1] + run.means[0] : sm.drift[j];
        w.variable[m++] = 2;
        ++ns;
      }
    }
    if (keep > 0 && (np < run.maxPrimary || ns < run.maxSecondary) && w.close.size() >= static_cast<std::size_t>(keep)) {
      keep = 0;
      continue;
    }
    break;
  }
  const int constraints = run.type == kCokrigSimple ? 0 : (run.type == kCokrigStandardizedOrdinary ? 1 : 2);
  const int neq = m + constraints;
  CokrigingResult res{run.missingValue, run.missingValue, np, false};
  // `m` counts values, not samples: a record with both variables counts as two towards the
  // minimum.
  if (m < constraints || m < run.minNeighbors || m == 0) return res;

  // Matrix and right-hand side.
  std::fill(w.a.begin(), w.a.begin() + static_cast<std::size_t>(neq) * neq, 0.0);
  const std::size_t nb = run.blockX.size();
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i <= j; ++i) {
      const double c = krig::ZQ3_COVA3(w.nx[i], w.ny[i], z, w.nx[j], w.ny[j], z, ModelOf(run, w.variable[i], w.variable[j]));
      w.a[i * neq + j] = w.a[j * neq + i] = c;
    }
    const krig::CovarianceModel& mj = ModelOf(run, 1, w.variable[j]);
    double cb = 0;
    if (nb == 1) {
      cb = krig::ZQ3_COVA3(w.nx[j], w.ny[j], z, x + run.blockX[0], y + run.blockY[0], z, mj);
    } else {
      for (std::size_t b = 0; b < nb; ++b) {
        const double px = x + run.blockX[b], py = y + run.blockY[b];
        double c = krig::ZQ3_COVA3(w.nx[j], w.ny[j], z, px, py, z, mj);
        const double dx = w.nx[j] - px, dy = w.ny[j] - py;
        // A sample lying on a block point gives up its nugget there, in step with the block
        // covariance of the run.
        if (dx * dx + dy * dy < 1e-20) c -= mj.c0;
        cb += c;
      }
      cb /= static_cast<double>(nb);
    }
    // `rr` keeps the right-hand side for the variance, because `r` is handed to the solver.
    w.r[j] = w.rr[j] = cb;
  }
  if (constraints >= 1) {
    for (int v = 1; v <= constraints; ++v) {
      const int row = m + v - 1;
      for (int j = 0; j < m; ++j) {
        // One constraint makes all weights sum to 1; two make the Z weights sum to 1 and the
        // covariate weights to 0. Both sides carry the point covariance, which scales the rows
        // without changing the condition.
        const bool on = constraints == 1 || w.variable[j] == v;
        w.a[row * neq + j] = w.a[j * neq + row] = on ? run.pointCovariance : 0.0;
      }
    }
    w.r[m] = w.rr[m] = run.pointCovariance;
    if (constraints == 2) w.r[m + 1] = w.rr[m + 1] = 0;
  }

  std::vector<double> a(w.a.begin(), w.a.begin() + static_cast<std::size_t>(neq) * neq);
  if (krig::ZQ3_KTSOL(neq, a.data(), w.r.data(), w.s.data()) != 0) return res;
  double var = run.blockCovariance, est = 0, sw = 0;
  // Runs over neq rather than m so that the multipliers of the constraints enter the variance.
  for (int i = 0; i < neq; ++i) var -= w.s[i] * w.rr[i];
  for (int i = 0; i < m; ++i) {
    est += w.s[i] * w.value[i];
    sw += w.s[i];
  }
  // For simple cokriging, weights summing to 0.8 and a mean of 10 add 2. With constraints the sum
  // is 1 and the term vanishes apart from rounding.
  est += (1 - sw) * run.means[0];
  if (!std::isfinite(est)) return res;
  // Written as a negation so that NaN also becomes 0.
  if (!(var >= 0)) var = 0;
  if (run.backtransform) BackTransformZEST(est, var);
  // The limits are applied after the back-transform, when estimate and bounds share units.
  if (run.boundZ) {
    if (est < run.zEstMin) est = run.zEstMin;
    else if (est > run.zEstMax) est = run.zEstMax;
  }
  return {est, var, np, true};
}

}  // namespace zq::cokrig
