// Sequential Gaussian simulation core routines.
#include "interpolation/sgsim_core.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "semivariance/model_functions.h"

namespace zq::sim {

namespace {
// Draws values for grid nodes conditioned on data, one node after another. The rotations must be
// set first, because the lookup table is built with matrix 1 for the covariance and matrix 5 for
// the search. A node's known neighbours are gathered by walking the table's offset list, and a
// kriging system over them gives the mean and deviation from which the node is drawn. The sim and
// known vectors tie the steps together: a value, once marked known, serves as a neighbour for
// nodes searched later. The random path and the normal draws advance the same generator state, so
// the order of calls decides the result.
constexpr std::int64_t kModulus = std::int64_t{1} << 30;
}

// The seed must lie between 1 and kModulus - 1. It is added to element 1 on each call and never
// changes, so a seed of 0 would leave every element at 0 and the redraw loop of NormalDraw would
// not end.
AcornState AcornSeed(std::int64_t seed) {
  AcornState s{};
  s[0] = seed;
  return s;
}

double ZQSIM_ACORNI(AcornState& state, int order) {
  order = std::clamp(order, 1, 12);
  for (int i = 0; i < order; ++i) {
    state[i + 1] += state[i];
    // One subtraction is enough because both terms are below the modulus. The loop must run
    // upwards, since each order adds the element just updated below it.
    if (state[i + 1] >= kModulus) state[i + 1] -= kModulus;
  }
  return static_cast<double>(state[order]) / static_cast<double>(kModulus);
}

double ZQSIM_GAUINV(double p, int& ierr) {
  ierr = 0;
  // The negated comparison also catches a NaN, which ends here with ierr = 1.
  if (!(p > 0)) {
    ierr = 1;
    return -1e10;
  }
  if (!(p < 1)) {
    ierr = 1;
    return 1e10;
  }
  // Rational approximation of the quantile (relative error about 1e-9), then one Halley
  // step on the normal distribution function.
  static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                             1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                             6.680131188771972e+01,  -1.328068155288572e+01};
  static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                             -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                             3.754408661907416e+00};
  constexpr double plow = 0.02425;
  double x;
  if (p < plow) {
    const double q = std::sqrt(-2 * std::log(p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else if (p <= 1 - plow) {
    const double q = p - 0.5, r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  } else {
    const double q = std::sqrt(-2 * std::log(1 - p));
    x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  }
  // Refine against the tail that keeps precision.
  const double e = p < 0.5 ? 0.5 * std::erfc(-x / std::sqrt(2.0)) - p : (1 - p) - 0.5 * std::erfc(x / std::sqrt(2.0));
  // In both cases e is the distribution function at x minus p. Multiplying by sqrt(2 pi) * exp(x^2
  // / 2) divides it by the normal density, which gives the Newton step that the next line corrects
  // for curvature.
  const double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
  x = x - u / (1 + x * u / 2);
  return x;
}

void ZQSIM_GETINDX(int n, double first, double interval, double location, int& index, bool& inside) {
  if (!(interval > 0)) {  // a single node along this axis takes every location
    index = 1;
    inside = true;
    return;
  }
  // Adding 1.5 makes the index 1-based and turns the truncation below into rounding. With first =
  // 0 and interval = 10, location 14 gives 2.9 and node 2, while 15 gives 3.0 and node 3. The grid
  // therefore extends half an interval beyond its end nodes.
  const double f = (location - first) / interval + 1.5;
  inside = true;
  if (f < 1) {
    index = 1;
    inside = false;
  } else if (f >= n + 1) {
    index = n;
    inside = false;
  } else {
    index = static_cast<int>(f);
  }
}

void ZQSIM_SORTEM(std::size_t first, std::size_t last, std::vector<double>& keys, std::vector<double>& carried) {
  last = std::min(last, keys.size());
  if (first >= last) return;
  std::vector<std::size_t> idx(last - first);
  std::iota(idx.begin(), idx.end(), first);
  std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<double> k(idx.size()), c(idx.size());
  const bool carry = carried.size() >= last;
  for (std::size_t i = 0; i < idx.size(); ++i) {
    k[i] = keys[idx[i]];
    if (carry) c[i] = carried[idx[i]];
  }
  std::copy(k.begin(), k.end(), keys.begin() + first);
  if (carry) std::copy(c.begin(), c.end(), carried.begin() + first);
}

void ZQSIM_SETROT(double angle1, double angle2, double angle3, double ratio1, double ratio2, int matrix,
                  Rotations& rot) {
  rot[std::clamp(matrix, 1, 5) - 1] = krig::ZQ3_SETROT(angle1, angle2, angle3, ratio1, ratio2);
}

double ZQSIM_SQDIST(double x1, double y1, double x2, double y2, int matrix, const Rotations& rot) {
  return krig::SqDist(x1, y1, 0, x2, y2, 0, rot[std::clamp(matrix, 1, 5) - 1]);
}

double ZQSIM_COVA3(double x1, double y1, double x2, double y2, const SimModel& m, const Rotations& rot, double& cmax) {
  cmax = m.c0 + m.cc;
  const double h2 = ZQSIM_SQDIST(x1, y1, x2, y2, 1, rot);
  // The nugget counts only at zero distance: with c0 = 0.2 and cc = 0.8 a point has covariance 1.0
  // with itself, while a separate point starts from 0.8.
  if (h2 < 1e-20) return cmax;
  return m.cc - ModelSemivariance(m.type, 0.0, m.cc, m.aa, std::sqrt(h2));
}

LookupTable BuildLookupTable(const SimGrid& g, const SimModel& model, const Rotations& rot, double radius) {
  LookupTable t;
  t.hx = std::min(kMaxHalfWidth, g.nx - 1);
  t.hy = std::min(kMaxHalfWidth, g.ny - 1);
  t.cov.assign(kMaxLookup, 0.0);
  double cmax = 0;
  t.cbb = ZQSIM_COVA3(0, 0, 0, 0, model, rot, cmax);
  const double r2 = radius * radius;
  std::vector<double> keys, codes;
  for (int i = -t.hx; i <= t.hx; ++i)
    for (int j = -t.hy; j <= t.hy; ++j) {
      const double xx = i * g.xsiz, yy = j * g.ysiz;
      const int c = t.hx + 1 + i, r = t.hy + 1 + j;
      const double cov = ZQSIM_COVA3(0, 0, xx, yy, model, rot, cmax);
      t.cov[(r - 1) * kTableSize + (c - 1)] = cov;
      const double d2 = ZQSIM_SQDIST(0, 0, xx, yy, 5, rot);
      if (d2 <= r2) {
        // The sort is ascending, so the covariance is negated to bring the best correlated offsets
        // first. The tiny distance term puts the nearer offset first when covariances are equal.
        keys.push_back(-(cov - 1e-10 * d2));
        // Row and column are packed into one number because ZQSIM_SORTEM carries a single vector.
        // With both half-widths 35, offset (1, 0) is row 36, column 37 and code 35 * 71 + 37 =
        // 2522; unpacking gives 2521 / 71 = 35, hence row 36, and 2522 - 2485 = 37.
        codes.push_back((r - 1) * kTableSize + c);
      }
    }
  ZQSIM_SORTEM(0, keys.size(), keys, codes);
  for (const double code : codes) {
    const int ic = static_cast<int>(code);
    const int r = (ic - 1) / kTableSize + 1;
    t.row.push_back(r);
    t.column.push_back(ic - (r - 1) * kTableSize);
  }
  return t;
}

int ZQSIM_SRCHND(int ix, int iy, int octantMax, const LookupTable& t, int maxNodes, const SimGrid& g,
                 const std::vector<double>& sim, const std::vector<unsigned char>& known, FoundNodes& f) {
  f.count = 0;
  maxNodes = std::clamp(maxNodes, 0, kMaxNodes);
  std::array<int, 8> octants{};
  const std::size_t n = t.column.size();
  for (std::size_t l = 0; l < n && f.count < maxNodes; ++l) {
    const int di = t.column[l] - t.hx - 1, dj = t.row[l] - t.hy - 1;
    if (di == 0 && dj == 0) continue;
    const int i = ix + di, j = iy + dj;
    if (i < 1 || i > g.nx || j < 1 || j > g.ny) continue;
    const std::size_t at = static_cast<std::size_t>(j - 1) * g.nx + (i - 1);
    if (!known[at]) continue;
    const double v = sim[at];
    if (octantMax > 0) {
      const int o = krig::Octant(di, dj, 0) - 1;
      if (o >= 0 && o < 8) {
        // A full octant is passed over without ending the walk, so farther nodes in other octants
        // can still be found.
        if (octants[o] >= octantMax) continue;
        ++octants[o];
      }
    }
    const int k = f.count++;
    f.di[k] = di;
    f.dj[k] = dj;
    f.x[k] = g.xmn + (i - 1) * g.xsiz;
    f.y[k] = g.ymn + (j - 1) * g.ysiz;
    f.v[k] = v;
    f.index[k] = at;
  }
  return f.count;
}

void ZQSIM_KRIGE(const SimGrid& g, const SimModel& model, const Rotations& rot, const LookupTable& t,
                 const FoundNodes& f, double x, double y, double mean, KrigeWork& w, double& cmean, double& cstdev,
                 const KrigeCode& code, std::size_t node) {
  const int n = f.count;
  const std::vector<double>* sec = code.secondary;
  const bool drift = code.code == 3 && sec;
  const bool colocated = code.code == 4 && sec;
  const bool lvm = code.code == 2 && sec;
  const int neq = n + (drift ? 2 : 0) + (colocated ? 1 : 0);
  double cmax = 0;
  auto cov = [&](int a, int b) {
    const int di = f.di[a] - f.di[b], dj = f.dj[a] - f.dj[b];
    // Two neighbours can lie farther apart than the table reaches: column offsets 30 and -20
    // differ by 50, beyond the 35 limit, and their covariance is then computed from the
    // coordinates.
    if (std::abs(di) <= t.hx && std::abs(dj) <= t.hy) return t.Cov(di, dj);
    return ZQSIM_COVA3(f.x[a], f.y[a], f.x[b], f.y[b], model, rot, cmax);
  };
  // The row length neq changes from node to node, so old entries must be cleared; the corner block
  // of the drift system relies on these zeros.
  std::fill(w.a.begin(), w.a.begin() + static_cast<std::size_t>(neq) * neq, 0.0);
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b <= a; ++b) w.a[a * neq + b] = w.a[b * neq + a] = a == b ? t.cbb : cov(a, b);
    w.r[a] = std::abs(f.di[a]) <= t.hx && std::abs(f.dj[a]) <= t.hy
                 ? t.Cov(f.di[a], f.dj[a])
                 : ZQSIM_COVA3(x, y, f.x[a], f.y[a], model, rot, cmax);
  }
  if (drift) {
    for (int a = 0; a < n; ++a) {
      w.a[a * neq + n] = w.a[n * neq + a] = 1.0;
      w.a[a * neq + n + 1] = w.a[(n + 1) * neq + a] = (*sec)[f.index[a]];
    }
    w.r[n] = 1.0;
    w.r[n + 1] = (*sec)[node];
  }
  if (colocated) {
    // Equation n stands for the secondary value at the node itself. Its covariance with a
    // neighbour is rho times an entry of w.r, so w.r must be filled first.
    for (int a = 0; a < n; ++a) w.a[a * neq + n] = w.a[n * neq + a] = code.rho * w.r[a];
    w.a[n * neq + n] = t.cbb;
    w.r[n] = code.rho * t.cbb;
  }
  // The constraint rows have zeros on the diagonal, so the drift matrix is not positive definite
  // and goes straight to ZQ3_KTSOL, which also takes over when the first solver fails.
  bool solved = !drift && krig::SolveSymmetricLdlt(neq, w.a.data(), w.r.data(), w.s.data(), w.work.data());
  if (!solved) {
    std::vector<double> a(w.a.begin(), w.a.begin() + static_cast<std::size_t>(neq) * neq);
    std::copy(w.r.begin(), w.r.begin() + neq, w.rr.begin());
    solved = krig::ZQ3_KTSOL(neq, a.data(), w.rr.data(), w.s.data()) == 0;
  }
  if (!solved) {
    cmean = mean;
    cstdev = std::sqrt(std::max(0.0, t.cbb));
    return;
  }
  // Simple kriging about the node's mean (the data mean, or the local mean), co-located
  // cokriging about the data mean with a secondary of mean 0; the drift system carries its own
  // unbiasedness and needs no mean.
  double var = t.cbb;
  // In simple kriging with a sill of 1, one neighbour with covariance 0.6 gets weight 0.6 and
  // leaves a variance of 1 - 0.36 = 0.64. With value 5 and mean 3 the estimate is 3 + 0.6 * 2 =
  // 4.2.
  for (int a = 0; a < neq; ++a) var -= w.s[a] * w.r[a];
  double est = 0;
  if (drift) {
    for (int a = 0; a < n; ++a) est += w.s[a] * f.v[a];
  } else {
    est = mean;
    for (int a = 0; a < n; ++a) est += w.s[a] * (f.v[a] - (lvm ? (*sec)[f.index[a]] : mean));
    if (colocated) est += w.s[n] * (*sec)[node];
  }
  cmean = est;
  cstdev = std::sqrt(std::max(0.0, var));
}

std::vector<std::size_t> RandomPath(const SimGrid& g, bool useMultigrid, int nMultigrids, AcornState& rng) {
  const std::size_t nodes = static_cast<std::size_t>(g.nx) * g.ny;
  std::vector<double> keys(nodes), order(nodes);
  for (std::size_t i = 0; i < nodes; ++i) {
    keys[i] = ZQSIM_ACORNI(rng);
    order[i] = static_cast<double>(i);
  }
  if (useMultigrid) {
    for (int m = 1; m <= nMultigrids; ++m) {
      const int nnx = std::max(1, g.nx / (4 * m)), nny = std::max(1, g.ny / (4 * m));
      int jx = 1, jy = 1;
      for (int a = 1; a <= nny; ++a) {
        if (nny > 1) jy = 4 * m * a;
        for (int b = 1; b <= nnx; ++b) {
          if (nnx > 1) jx = 4 * m * b;
          const std::size_t k = static_cast<std::size_t>(jy - 1) * g.nx + (jx - 1);
          // Random keys lie in [0, 1), so lowering a key by m moves its node ahead of those on no
          // coarse level, and reductions add up. On a 24 by 24 grid with three levels, node (24,
          // 24) loses 1 + 2 + 3 = 6, (12, 12) loses 4 and (4, 4) loses 1. Nodes with equal
          // reductions stay in random order.
          if (k < nodes) keys[k] -= m;
        }
      }
    }
  }
  ZQSIM_SORTEM(0, nodes, keys, order);
  std::vector<std::size_t> path(nodes);
  for (std::size_t p = 0; p < nodes; ++p) path[p] = static_cast<std::size_t>(order[p] + 0.5);
  return path;
}

void AssignData(const SimGrid& g, const std::vector<SimDatum>& data, std::vector<double>& sim,
                std::vector<unsigned char>& known) {
  const std::size_t nodes = static_cast<std::size_t>(g.nx) * g.ny;
  sim.assign(nodes, kUnsimulated);
  known.assign(nodes, 0);
  std::vector<int> holder(nodes, -1);
  std::vector<double> dist(nodes, 0);
  for (std::size_t d = 0; d < data.size(); ++d) {
    int ix, iy;
    bool inx, iny;
    ZQSIM_GETINDX(g.nx, g.xmn, g.xsiz, data[d].x, ix, inx);
    ZQSIM_GETINDX(g.ny, g.ymn, g.ysiz, data[d].y, iy, iny);
    if (!inx || !iny) continue;
    const std::size_t i = static_cast<std::size_t>(iy - 1) * g.nx + (ix - 1);
    const double t = std::abs(g.xmn + (ix - 1) * g.xsiz - data[d].x) + std::abs(g.ymn + (iy - 1) * g.ysiz - data[d].y);
    // Only the index of the best datum is kept until all have competed. With nodes at 0, 10 and
    // 20, data at 12 and then 9 both fall on the node at 10, and the second takes it with distance
    // 1 against 2.
    if (holder[i] < 0 || t <= dist[i]) {
      holder[i] = static_cast<int>(d);
      dist[i] = t;
    }
  }
  for (std::size_t i = 0; i < nodes; ++i)
    if (holder[i] >= 0) {
      sim[i] = data[holder[i]].value;
      known[i] = 1;
    }
}

double NormalDraw(AcornState& rng) {
  // A zero is redrawn because its quantile would be the -1e10 marker. The generator stays below 1,
  // so ierr needs no check.
  double u = ZQSIM_ACORNI(rng);
  while (!(u > 0)) u = ZQSIM_ACORNI(rng);
  int ierr;
  return ZQSIM_GAUINV(u, ierr);
}

}  // namespace zq::sim
