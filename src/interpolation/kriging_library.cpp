// Kriging numerical library (rotation, super-block search, covariance, dense solver,
// point in polygon), after Deutsch and Journel, GSLIB (2nd ed., 1998).
#include "interpolation/kriging_library.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "semivariance/model_functions.h"

namespace zq::krig {

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
// Smallest anisotropy ratio accepted (a ratio of 0 would divide by zero).
constexpr double kMinRatio = 1e-20;
// Two points closer than this (squared Euclidean distance) coincide for the covariance.
constexpr double kCoincident = 1e-20;
}  // namespace

RotationMatrix ZQ3_SETROT(double angle1, double angle2, double angle3, double ratio1, double ratio2) {
  // The azimuth is turned into the mathematical angle of the major axis measured from east,
  // the dip is taken negative (downward), the plunge as given (book, section II.3).
  const double alpha = (angle1 >= 0.0 && angle1 < 270.0 ? 90.0 - angle1 : 450.0 - angle1) * kDegToRad;
  const double beta = -angle2 * kDegToRad;
  const double theta = angle3 * kDegToRad;
  const double sina = std::sin(alpha), cosa = std::cos(alpha);
  const double sinb = std::sin(beta), cosb = std::cos(beta);
  const double sint = std::sin(theta), cost = std::cos(theta);
  const double f1 = 1.0 / std::max(ratio1, kMinRatio);
  const double f2 = 1.0 / std::max(ratio2, kMinRatio);
  RotationMatrix r{};
  r[0] = {cosb * cosa, cosb * sina, -sinb};
  r[1] = {f1 * (-cost * sina + sint * sinb * cosa), f1 * (cost * cosa + sint * sinb * sina), f1 * (sint * cosb)};
  r[2] = {f2 * (sint * sina + cost * sinb * cosa), f2 * (-sint * cosa + cost * sinb * sina), f2 * (cost * cosb)};
  return r;
}

void SuperBlockGrid::Locate(double x, double y, double z, int& ix, int& iy, int& iz) const {
  auto index = [](double v, double mn, double siz, int n) {
    const double f = std::floor((v - (mn - 0.5 * siz)) / siz);
    if (!(f >= 0)) return 0;  // also NaN
    return f >= n ? n - 1 : static_cast<int>(f);
  };
  ix = index(x, xmn, xsiz, nx);
  iy = index(y, ymn, ysiz, ny);
  iz = index(z, zmn, zsiz, nz);
}

SearchBox SearchExtent(bool gridRun, int nx, int ny, double xmn, double ymn, double xsiz, double ysiz,
                       const SampleSet& samples, long sampleCount, const std::vector<double>& locX,
                       const std::vector<double>& locY) {
  SearchBox b{xmn, xmn + (nx - 1) * std::max(0.0, xsiz), ymn, ymn + (ny - 1) * std::max(0.0, ysiz)};
  if (!gridRun) {
    b.x0 = b.y0 = std::numeric_limits<double>::infinity();
    b.x1 = b.y1 = -std::numeric_limits<double>::infinity();
  }
  auto include = [&](double x, double y) {
    b.x0 = std::min(b.x0, x);
    b.x1 = std::max(b.x1, x);
    b.y0 = std::min(b.y0, y);
    b.y1 = std::max(b.y1, y);
  };
  for (long i = 0; i < sampleCount; ++i) include(samples.x[i], samples.y[i]);
  for (std::size_t i = 0; i < locX.size(); ++i) include(locX[i], locY[i]);
  if (!(b.x0 <= b.x1)) b.x0 = b.x1 = xmn;
  if (!(b.y0 <= b.y1)) b.y0 = b.y1 = ymn;
  return b;
}

SuperBlockGrid ZQ3_SETSUPR(int nx, int ny, int nz, double xmin, double xmax, double ymin, double ymax,
                           double zmin, double zmax, SampleSet& samples, int maxBlocks) {
  SuperBlockGrid g;
  // At most maxBlocks blocks per axis and no more than grid nodes, as in the book; many
  // samples get more blocks (about six samples a block), which only speeds the search.
  const int nd0 = samples.Count();
  const int byData = static_cast<int>(std::sqrt(nd0 / 6.0));
  auto axis = [maxBlocks, byData](int nodes, double lo, double hi, int& n, double& mn, double& siz) {
    n = std::max(std::clamp(nodes, 1, std::max(1, maxBlocks)), std::min(byData, 256));
    const double extent = hi - lo;
    siz = extent > 0 ? extent / n : 0.0;
    if (!(siz > 0)) {  // zero extent (one node, or all points on a line): one block
      n = 1;
      siz = std::max(1.0, std::abs(lo) * 1e-6);
    }
    mn = lo + 0.5 * siz;
  };
  axis(nx, xmin, xmax, g.nx, g.xmn, g.xsiz);
  axis(ny, ymin, ymax, g.ny, g.ymn, g.ysiz);
  axis(nz, zmin, zmax, g.nz, g.zmn, g.zsiz);

  const int nd = samples.Count();
  std::vector<int> block(nd);
  for (int i = 0; i < nd; ++i) {
    int ix, iy, iz;
    g.Locate(samples.x[i], samples.y[i], samples.z[i], ix, iy, iz);
    block[i] = ix + iy * g.nx + iz * g.nx * g.ny;
  }
  // Stable counting sort by block keeps the input order within a block.
  g.counts.assign(g.BlockCount(), 0);
  for (int b : block) ++g.counts[b];
  for (int b = 1; b < g.BlockCount(); ++b) g.counts[b] += g.counts[b - 1];
  std::vector<int> start(g.BlockCount());
  for (int b = 0; b < g.BlockCount(); ++b) start[b] = b == 0 ? 0 : g.counts[b - 1];
  std::vector<int> perm(nd);
  for (int i = 0; i < nd; ++i) perm[start[block[i]]++] = i;

  const bool hasOrder = static_cast<int>(samples.order.size()) == nd;
  auto reorder = [&perm, nd](std::vector<double>& v) {
    if (static_cast<int>(v.size()) != nd) return;
    std::vector<double> t(nd);
    for (int i = 0; i < nd; ++i) t[i] = v[perm[i]];
    v.swap(t);
  };
  reorder(samples.x);
  reorder(samples.y);
  reorder(samples.z);
  reorder(samples.value);
  reorder(samples.drift);
  std::vector<int> order(nd);
  for (int i = 0; i < nd; ++i) order[i] = hasOrder ? samples.order[perm[i]] : perm[i];
  samples.order.swap(order);
  return g;
}

namespace {

// Smallest value of d' M d over the box lo <= d <= hi (M symmetric positive definite): the
// minimum of a convex quadratic over a box lies where every coordinate is either at a bound
// or free with a zero partial derivative, so every such combination is tried.
double MinQuadraticOverBox(const std::array<std::array<double, 3>, 3>& M, const std::array<double, 3>& lo,
                           const std::array<double, 3>& hi) {
  double best = std::numeric_limits<double>::infinity();
  for (int combo = 0; combo < 27; ++combo) {
    int state[3];
    int c = combo;
    for (int k = 0; k < 3; ++k) {
      state[k] = c % 3;  // 0 free, 1 low, 2 high
      c /= 3;
    }
    std::array<double, 3> d{};
    int freeIdx[3];
    int nf = 0;
    for (int k = 0; k < 3; ++k) {
      if (state[k] == 1) d[k] = lo[k];
      else if (state[k] == 2) d[k] = hi[k];
      else freeIdx[nf++] = k;
    }
    if (nf > 0) {
      // Solve M_ff d_f = -M_fc d_c by elimination (at most 3 x 3).
      double a[3][4];
      for (int r = 0; r < nf; ++r) {
        double rhs = 0;
        for (int k = 0; k < 3; ++k)
          if (state[k] != 0) rhs -= M[freeIdx[r]][k] * d[k];
        for (int q = 0; q < nf; ++q) a[r][q] = M[freeIdx[r]][freeIdx[q]];
        a[r][nf] = rhs;
      }
      bool ok = true;
      for (int p = 0; p < nf && ok; ++p) {
        int piv = p;
        for (int r = p + 1; r < nf; ++r)
          if (std::abs(a[r][p]) > std::abs(a[piv][p])) piv = r;
        if (std::abs(a[piv][p]) < 1e-300) {
          ok = false;
          break;
        }
        for (int q = 0; q <= nf; ++q) std::swap(a[p][q], a[piv][q]);
        for (int r = 0; r < nf; ++r) {
          if (r == p) continue;
          const double f = a[r][p] / a[p][p];
          for (int q = p; q <= nf; ++q) a[r][q] -= f * a[p][q];
        }
      }
      if (!ok) continue;
      for (int r = 0; r < nf; ++r) {
        const double v = a[r][nf] / a[r][r];
        const int k = freeIdx[r];
        if (v < lo[k] || v > hi[k]) {
          ok = false;
          break;
        }
        d[k] = v;
      }
      if (!ok) continue;
    }
    double f = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) f += d[i] * M[i][j] * d[j];
    best = std::min(best, f);
  }
  return best;
}

}  // namespace

std::vector<BlockOffset> ZQ3_PICKSUP(const SuperBlockGrid& grid, const RotationMatrix& rot, double radiusSquared) {
  std::array<std::array<double, 3>, 3> M{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) M[i][j] += rot[k][i] * rot[k][j];
  // A little slack so that a sample on a block face, rounded into the neighbouring block,
  // is never lost.
  const double limit = radiusSquared * (1.0 + 1e-9) + 1e-12;
  std::vector<BlockOffset> out;
  for (int i = -(grid.nx - 1); i <= grid.nx - 1; ++i)
    for (int j = -(grid.ny - 1); j <= grid.ny - 1; ++j)
      for (int k = -(grid.nz - 1); k <= grid.nz - 1; ++k) {
        // Differences between a point of block (i, j, k) and a point of block 0.
        const std::array<double, 3> lo = {(i - 1) * grid.xsiz, (j - 1) * grid.ysiz, (k - 1) * grid.zsiz};
        const std::array<double, 3> hi = {(i + 1) * grid.xsiz, (j + 1) * grid.ysiz, (k + 1) * grid.zsiz};
        const double d = MinQuadraticOverBox(M, lo, hi);
        if (d <= limit) out.push_back({i, j, k, d});
      }
  std::stable_sort(out.begin(), out.end(),
                   [](const BlockOffset& a, const BlockOffset& b) { return a.minDistance < b.minDistance; });
  return out;
}

int Octant(double dx, double dy, double dz) {
  int iq;
  if (dz < 0.0) {
    iq = 4;
    if (dx <= 0.0 && dy > 0.0) iq = 1;
    if (dx > 0.0 && dy >= 0.0) iq = 2;
    if (dx < 0.0 && dy <= 0.0) iq = 3;
  } else {
    iq = 8;
    if (dx <= 0.0 && dy > 0.0) iq = 5;
    if (dx > 0.0 && dy >= 0.0) iq = 6;
    if (dx < 0.0 && dy <= 0.0) iq = 7;
  }
  return iq;
}

int ZQ3_SRCHSUPR(double x, double y, double z, double radiusSquared, const RotationMatrix& rot,
                 const std::vector<BlockOffset>& offsets, int octantMax, const SampleSet& samples,
                 const SuperBlockGrid& grid, std::vector<CloseSample>& close, int keepFirst) {
  close.clear();
  int ix, iy, iz;
  grid.Locate(x, y, z, ix, iy, iz);
  const double* sx = samples.x.data();
  const double* sy = samples.y.data();
  const double* sz = samples.z.data();
  // Without octants and with keepFirst, the blocks are visited nearest first and the search
  // radius shrinks to the keepFirst-th distance found so far: a block whose nearest point is
  // beyond it cannot change the first keepFirst entries.
  const bool shrink = octantMax <= 0 && keepFirst > 0;
  double limit = radiusSquared;
  std::size_t tighten = shrink ? 2 * static_cast<std::size_t>(keepFirst) : 0;
  for (const BlockOffset& o : offsets) {
    if (shrink && o.minDistance > limit * (1.0 + 1e-9) + 1e-12) break;
    const int bx = ix + o.dx, by = iy + o.dy, bz = iz + o.dz;
    if (bx < 0 || bx >= grid.nx || by < 0 || by >= grid.ny || bz < 0 || bz >= grid.nz) continue;
    const int b = bx + by * grid.nx + bz * grid.nx * grid.ny;
    const int first = b == 0 ? 0 : grid.counts[b - 1];
    const int last = grid.counts[b];
    for (int i = first; i < last; ++i) {
      const double h = SqDist(x, y, z, sx[i], sy[i], sz[i], rot);
      if (h <= limit) close.push_back({h, i});
    }
    if (shrink && close.size() >= tighten) {
      // Keep the keepFirst nearest (and any tie with the last of them).
      std::nth_element(close.begin(), close.begin() + (keepFirst - 1), close.end());
      limit = close[keepFirst - 1].distance;
      close.erase(std::remove_if(close.begin() + keepFirst, close.end(),
                                 [limit](const CloseSample& c) { return c.distance > limit; }),
                  close.end());
      tighten = std::max(close.size() + static_cast<std::size_t>(keepFirst), tighten);
    }
  }
  if (octantMax <= 0) {
    if (keepFirst > 0 && static_cast<int>(close.size()) > keepFirst) {
      std::nth_element(close.begin(), close.begin() + keepFirst, close.end());
      std::sort(close.begin(), close.begin() + keepFirst);
    } else {
      std::sort(close.begin(), close.end());
    }
    return 0;
  }
  std::sort(close.begin(), close.end());
  int inOctant[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  size_t kept = 0;
  for (const CloseSample& c : close) {
    const int q = Octant(sx[c.index] - x, sy[c.index] - y, sz[c.index] - z) - 1;
    if (inOctant[q] < octantMax) {
      ++inOctant[q];
      close[kept++] = c;
    }
  }
  close.resize(kept);
  int informed = 0;
  for (int q = 0; q < 8; ++q)
    if (inOctant[q] > 0) ++informed;
  return informed;
}

void CovarianceModel::Finish() {
  cmax = c0;
  for (int s = 0; s < nst; ++s) cmax += it[s] == kModelLinear ? linearSill[s] : cc[s];
}

double ZQ3_COVA3(double x1, double y1, double z1, double x2, double y2, double z2, const CovarianceModel& m) {
  const double dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
  if (dx * dx + dy * dy + dz * dz < kCoincident) return m.cmax;
  double cov = 0;
  for (int s = 0; s < m.nst; ++s) {
    const double h = std::sqrt(SqDist(x1, y1, z1, x2, y2, z2, m.rot[s]));
    const double structureSill = m.it[s] == kModelLinear ? m.linearSill[s] : m.cc[s];
    cov += structureSill - ModelSemivariance(m.it[s], 0.0, m.cc[s], m.aa[s], h);
  }
  return cov;
}

int ZQ3_KTSOL(int n, double* a, double* r, double* s) {
  if (n <= 0) return 1;
  double scale = 0;
  for (int i = 0; i < n * n; ++i) scale = std::max(scale, std::abs(a[i]));
  const double tol = scale * 1e-13;
  if (!(scale > 0) || !std::isfinite(scale)) return 1;
  for (int k = 0; k < n; ++k) {
    int piv = k;
    double best = std::abs(a[k * n + k]);
    for (int i = k + 1; i < n; ++i) {
      const double v = std::abs(a[i * n + k]);
      if (v > best) {
        best = v;
        piv = i;
      }
    }
    if (!(best > tol)) return k + 1;
    if (piv != k) {
      std::swap_ranges(a + k * n + k, a + k * n + n, a + piv * n + k);
      std::swap(r[k], r[piv]);
    }
    const double* rowk = a + k * n;
    const double inv = 1.0 / rowk[k];
    for (int i = k + 1; i < n; ++i) {
      double* rowi = a + i * n;
      const double f = rowi[k] * inv;
      if (f == 0.0) continue;
      for (int j = k + 1; j < n; ++j) rowi[j] -= f * rowk[j];
      r[i] -= f * r[k];
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    double v = r[i];
    const double* row = a + i * n;
    for (int j = i + 1; j < n; ++j) v -= row[j] * s[j];
    s[i] = v / row[i];
  }
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(s[i])) return i + 1;
  return 0;
}

namespace {
// Dot product of two rows with four partial sums (vectorises without reassociation).
inline double Dot(const double* x, const double* y, int n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    s0 += x[k] * y[k];
    s1 += x[k + 1] * y[k + 1];
    s2 += x[k + 2] * y[k + 2];
    s3 += x[k + 3] * y[k + 3];
  }
  for (; k < n; ++k) s0 += x[k] * y[k];
  return (s0 + s1) + (s2 + s3);
}
}  // namespace

// Built for AVX2 too where the compiler can (the loader picks the variant the processor runs).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
bool FactorSymmetricLdlt(int n, const double* a, double* work) {
  if (n <= 0) return false;
  double scale = 0;
  for (int i = 0; i < n; ++i) scale = std::max(scale, std::abs(a[i * n + i]));
  for (int i = 0; i < n; ++i) scale = std::max(scale, std::abs(a[i * n + n - 1]));
  if (!(scale > 0) || !std::isfinite(scale)) return false;
  const double tol = scale * 1e-9;
  // Row i of L below the diagonal in work row i; D and a scratch row after the n rows.
  double* L = work;
  double* d = work + static_cast<std::size_t>(n) * n;
  double* v = d + n;
  for (int j = 0; j < n; ++j) {
    const double* lj = L + j * n;
    for (int k = 0; k < j; ++k) v[k] = lj[k] * d[k];
    double djj = a[j * n + j];
    djj -= Dot(lj, v, j);
    if (!(std::abs(djj) > tol)) return false;
    d[j] = djj;
    const double inv = 1.0 / djj;
    for (int i = j + 1; i < n; ++i) {
      double* li = L + i * n;
      double t = a[i * n + j];
      t -= Dot(li, v, j);
      li[j] = t * inv;
    }
  }
  return true;
}

bool SolveFactoredLdlt(int n, const double* work, const double* r, double* s) {
  const double* L = work;
  const double* d = work + static_cast<std::size_t>(n) * n;
  // L y = r, D z = y, L' s = z.
  for (int i = 0; i < n; ++i) {
    const double* li = L + i * n;
    double t = r[i];
    t -= Dot(li, s, i);
    s[i] = t;
  }
  for (int i = 0; i < n; ++i) s[i] /= d[i];
  for (int i = n - 1; i >= 0; --i) {
    double t = s[i];
    for (int k = i + 1; k < n; ++k) t -= L[k * n + i] * s[k];
    s[i] = t;
  }
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(s[i])) return false;
  return true;
}

bool SolveSymmetricLdlt(int n, const double* a, const double* r, double* s, double* work) {
  return FactorSymmetricLdlt(n, a, work) && SolveFactoredLdlt(n, work, r, s);
}

int ZQ_WHEREXY(int n, const double* vx, const double* vy, double px, double py) {
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    if ((vy[i] > py) != (vy[j] > py)) {
      const double xc = vx[j] + (py - vy[j]) * (vx[i] - vx[j]) / (vy[i] - vy[j]);
      if (px < xc) inside = !inside;
    }
  }
  return inside ? 1 : 0;
}

}  // namespace zq::krig
