// Kriging numerical library (rotation, super-block search, covariance, dense solver,
// point in polygon), after Deutsch and Journel, GSLIB (2nd ed., 1998).
#include "interpolation/kriging_library.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "semivariance/model_functions.h"

// The solver is built for AVX2 too where the compiler can (the loader
// picks the variant the processor runs; neither fuses multiplications and additions, so both
// give the same digits).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define ZQ_SOLVER_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZQ_SOLVER_CLONES
#endif

namespace zq::krig {

namespace {
typedef double Vec4 __attribute__((vector_size(32), aligned(8)));
// Helpers that pass four-double vectors are always inlined, so that each variant of the
// solver (baseline and AVX2) takes them into itself: left as calls they are compiled for the
// baseline, which passes the vectors in memory while the AVX2 variant passes them in
// registers (unoptimised builds crashed there).
__attribute__((always_inline)) inline Vec4 load(const double* p) {
  Vec4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
constexpr double kDegToRad = std::numbers::pi / 180.0;
// Smallest anisotropy ratio accepted (a ratio of 0 would divide by zero).
constexpr double kMinRatio = 1e-20;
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

namespace {
// Whether R'R = I to rounding: a rotation without stretching.
bool IsPureTurn(const RotationMatrix& rot) {
  double worst = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double p = 0;
      for (int k = 0; k < 3; ++k) p += rot[k][i] * rot[k][j];
      worst = std::max(worst, std::abs(p - (i == j ? 1.0 : 0.0)));
    }
  return worst < 1e-13;
}
}  // namespace

int ZQ3_SRCHSUPR(double x, double y, double z, double radiusSquared, const RotationMatrix& rot,
                 const std::vector<BlockOffset>& offsets, int octantMax, const SampleSet& samples,
                 const SuperBlockGrid& grid, std::vector<CloseSample>& close, int keepFirst, bool sortFirst) {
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
  // The rotation in locals (the list's stores could otherwise alias it); every sample of a
  // block is written to the list and kept by advancing the count, without a branch.
  const double r00 = rot[0][0], r01 = rot[0][1], r02 = rot[0][2];
  const double r10 = rot[1][0], r11 = rot[1][1], r12 = rot[1][2];
  const double r20 = rot[2][0], r21 = rot[2][1], r22 = rot[2][2];
  // Under a pure turn (an isotropic search) the distance is the Euclidean one (to rounding), so
  // a block farther from the location itself than the radius holds no sample within it. The
  // slack covers the rounding of the distances and of the blocks samples were put in.
  const bool turn = IsPureTurn(rot);
  const double hx = 0.5 * grid.xsiz, hy = 0.5 * grid.ysiz, hz = 0.5 * grid.zsiz;
  const double slack = 1e-9 * (std::abs(x) + std::abs(y) + std::abs(z) + grid.xsiz + grid.ysiz + grid.zsiz +
                               std::abs(grid.xmn) + std::abs(grid.ymn) + std::abs(grid.zmn));
  std::size_t count = 0;
  for (const BlockOffset& o : offsets) {
    if (shrink && o.minDistance > limit * (1.0 + 1e-9) + 1e-12) break;
    const int bx = ix + o.dx, by = iy + o.dy, bz = iz + o.dz;
    if (bx < 0 || bx >= grid.nx || by < 0 || by >= grid.ny || bz < 0 || bz >= grid.nz) continue;
    if (turn) {
      const double ex = std::max(0.0, std::abs(x - (grid.xmn + bx * grid.xsiz)) - hx - slack);
      const double ey = std::max(0.0, std::abs(y - (grid.ymn + by * grid.ysiz)) - hy - slack);
      const double ez = std::max(0.0, std::abs(z - (grid.zmn + bz * grid.zsiz)) - hz - slack);
      if (ex * ex + ey * ey + ez * ez > limit * (1.0 + 1e-9) + 1e-12) continue;
    }
    const int b = bx + by * grid.nx + bz * grid.nx * grid.ny;
    const int first = b == 0 ? 0 : grid.counts[b - 1];
    const int last = grid.counts[b];
    if (close.size() < count + (last - first)) close.resize(std::max(2 * close.size(), count + (last - first) + 64));
    CloseSample* out = close.data();
    for (int i = first; i < last; ++i) {
      // SqDist, term for term.
      const double dx = x - sx[i], dy = y - sy[i], dz = z - sz[i];
      const double c0 = r00 * dx + r01 * dy + r02 * dz;
      const double c1 = r10 * dx + r11 * dy + r12 * dz;
      const double c2 = r20 * dx + r21 * dy + r22 * dz;
      double h = 0;
      h += c0 * c0;
      h += c1 * c1;
      h += c2 * c2;
      out[count] = CloseSample(h, i);
      count += h <= limit ? 1 : 0;
    }
    if (shrink && count >= tighten) {
      // Keep the keepFirst nearest (and any tie with the last of them).
      std::nth_element(close.begin(), close.begin() + (keepFirst - 1), close.begin() + count);
      limit = close[keepFirst - 1].distance;
      count = std::remove_if(close.begin() + keepFirst, close.begin() + count,
                             [limit](const CloseSample& c) { return c.distance > limit; }) -
              close.begin();
      tighten = std::max(count + static_cast<std::size_t>(keepFirst), tighten);
    }
  }
  close.resize(count);
  if (octantMax <= 0) {
    if (keepFirst > 0 && static_cast<int>(close.size()) > keepFirst) {
      std::nth_element(close.begin(), close.begin() + keepFirst, close.end());
      if (sortFirst) std::sort(close.begin(), close.begin() + keepFirst);
    } else if (keepFirst <= 0 || sortFirst) {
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

void NearestSamples(double x, double y, double z, double radiusSquared, const RotationMatrix& rot,
                    const std::vector<BlockOffset>& offsets, const SampleSet& samples, const SuperBlockGrid& grid,
                    std::vector<CloseSample>& close, int keepFirst, bool sortFirst, SearchHint& hint) {
  double limit = radiusSquared;
  if (hint.valid) {
    const double r = std::sqrt(hint.distance) + std::sqrt(SqDist(x, y, z, hint.x, hint.y, hint.z, rot));
    limit = std::min(radiusSquared, r * r * (1 + 1e-9) + 1e-300);
  }
  ZQ3_SRCHSUPR(x, y, z, limit, rot, offsets, 0, samples, grid, close, keepFirst, sortFirst);
  if (static_cast<int>(close.size()) < keepFirst && limit < radiusSquared)
    ZQ3_SRCHSUPR(x, y, z, radiusSquared, rot, offsets, 0, samples, grid, close, keepFirst, sortFirst);
  hint.valid = static_cast<int>(close.size()) >= keepFirst && keepFirst > 0;
  if (hint.valid) {
    double farthest = 0;
    for (int i = 0; i < keepFirst; ++i) farthest = std::max(farthest, close[i].distance);
    hint.x = x;
    hint.y = y;
    hint.z = z;
    hint.distance = farthest;
  }
}

void CovarianceModel::Finish() {
  cmax = c0;
  for (int s = 0; s < nst; ++s) cmax += it[s] == kModelLinear ? linearSill[s] : cc[s];
  for (int s = 0; s < 4; ++s) {
    isotropic[s] = IsPureTurn(rot[s]);
    inverseRange[s] = aa[s] > 0 ? 1.0 / aa[s] : 0.0;
  }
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

// The factor is held by columns of a padded length ld (n rounded up to four): column k of L
// holds L(i, k) at work[k * ld + i], D follows. The columns are formed four at a time
// (left-looking), in tiles of four rows by the panel's four columns held in registers: a
// tile's rows of a less the earlier columns, L(i, k) L(j, k) d(k) for k before the panel
// (each earlier column loaded once for four; the even and the odd k summed apart), then less
// the panel's own earlier columns and scaled by 1 / d(j). The first tile holds the panel's
// diagonal block, which gives its d and multipliers to the tiles below. Entries of a column
// above its diagonal get values nobody reads; the padding rows and the columns past n stay
// zero.
ZQ_SOLVER_CLONES bool FactorSymmetricLdlt(int n, const double* a, double* work) {
  if (n <= 0 || n > kLdltMaxEquations) return false;
  double scale = 0;
  for (int i = 0; i < n; ++i) scale = std::max(scale, std::abs(a[i * n + i]));
  for (int i = 0; i < n; ++i) scale = std::max(scale, std::abs(a[i * n + n - 1]));
  if (!(scale > 0) || !std::isfinite(scale)) return false;
  const double tol = scale * 1e-9;
  const int ld = LdltStride(n);
  double* L = work;
  double* d = L + static_cast<std::size_t>(ld) * ld;
  double* w = d + ld;  // w[4 k + c] = L(j0 + c, k) d(k) for the panel at j0
  const Vec4 zero{0, 0, 0, 0};
  // Entries i0 .. i0 + 3 of row j of a, zero past n (or for a row past n).
  auto rowOfA = [a, n, &zero](int j, int i0) __attribute__((always_inline)) {
    if (j >= n) return zero;
    if (i0 + 4 <= n) return load(a + j * n + i0);
    Vec4 v = zero;
    for (int q = 0; i0 + q < n; ++q) v[q] = a[j * n + i0 + q];
    return v;
  };
  for (int j0 = 0; j0 < n; j0 += 4) {
    const int nc = std::min(4, n - j0);
    // (Rows past n are zero, so are their w.)
    for (int k = 0; k < j0; ++k) {
      const Vec4 lk = load(L + k * ld + j0) * d[k];
      __builtin_memcpy(w + 4 * k, &lk, sizeof lk);
    }
    // The panel's multipliers f[c][q] = L(j0 + c, j0 + q) d(j0 + q) and 1 / d.
    double f10 = 0, f20 = 0, f21 = 0, f30 = 0, f31 = 0, f32 = 0;
    double inv[4] = {0, 0, 0, 0};
    for (int i0 = j0; i0 < ld; i0 += 4) {
      Vec4 t0 = rowOfA(j0, i0), t1 = rowOfA(j0 + 1, i0), t2 = rowOfA(j0 + 2, i0), t3 = rowOfA(j0 + 3, i0);
      // Two chains per column (even and odd k) halve the wait on the subtractions.
      Vec4 s0 = zero, s1 = zero, s2 = zero, s3 = zero;
      for (int k = 0; k < j0; k += 2) {
        const Vec4 l = load(L + k * ld + i0), m = load(L + (k + 1) * ld + i0);
        const double* wk = w + 4 * k;
        t0 -= l * wk[0];
        s0 -= m * wk[4];
        t1 -= l * wk[1];
        s1 -= m * wk[5];
        t2 -= l * wk[2];
        s2 -= m * wk[6];
        t3 -= l * wk[3];
        s3 -= m * wk[7];
      }
      t0 += s0;
      t1 += s1;
      t2 += s2;
      t3 += s3;
      Vec4 l0 = zero, l1 = zero, l2 = zero, l3 = zero;
      if (i0 == j0) {
        // The diagonal block: pivot c is lane c once the earlier columns are taken off.
        for (int c = 0; c < nc; ++c) {
          Vec4 u = c == 0 ? t0 : c == 1 ? t1 : c == 2 ? t2 : t3;
          if (c >= 1) u -= l0 * (c == 1 ? f10 : c == 2 ? f20 : f30);
          if (c >= 2) u -= l1 * (c == 2 ? f21 : f31);
          if (c >= 3) u -= l2 * f32;
          const double djj = u[c];
          if (!(std::abs(djj) > tol)) return false;
          d[j0 + c] = djj;
          inv[c] = 1.0 / djj;
          const Vec4 l = u * inv[c];
          if (c == 0) {
            l0 = l;
            f10 = l[1] * djj;
            f20 = l[2] * djj;
            f30 = l[3] * djj;
          } else if (c == 1) {
            l1 = l;
            f21 = l[2] * djj;
            f31 = l[3] * djj;
          } else if (c == 2) {
            l2 = l;
            f32 = l[3] * djj;
          } else {
            l3 = l;
          }
        }
      } else {
        l0 = t0 * inv[0];
        if (nc > 1) l1 = (t1 - l0 * f10) * inv[1];
        if (nc > 2) l2 = (t2 - l0 * f20 - l1 * f21) * inv[2];
        if (nc > 3) l3 = (t3 - l0 * f30 - l1 * f31 - l2 * f32) * inv[3];
      }
      __builtin_memcpy(L + j0 * ld + i0, &l0, sizeof l0);
      __builtin_memcpy(L + (j0 + 1) * ld + i0, &l1, sizeof l1);
      __builtin_memcpy(L + (j0 + 2) * ld + i0, &l2, sizeof l2);
      __builtin_memcpy(L + (j0 + 3) * ld + i0, &l3, sizeof l3);
    }
  }
  return true;
}

ZQ_SOLVER_CLONES bool SolveFactoredLdlt(int n, const double* work, const double* r, double* s) {
  if (n <= 0 || n > kLdltMaxEquations) return false;
  const int ld = LdltStride(n);
  const double* L = work;
  const double* d = L + static_cast<std::size_t>(ld) * ld;
  // L y = r, four rows at a time: the earlier columns' part (two chains), then the small
  // triangle of the four rows. Rows past n and the columns past n of L are zero.
  alignas(32) double y[kLdltMaxEquations + 4];
  for (int i = 0; i < ld; ++i) y[i] = i < n ? r[i] : 0.0;
  for (int i0 = 0; i0 < ld; i0 += 4) {
    Vec4 t0 = load(y + i0), t1{0, 0, 0, 0};
    for (int k = 0; k < i0; k += 2) {
      t0 -= load(L + k * ld + i0) * y[k];
      t1 -= load(L + (k + 1) * ld + i0) * y[k + 1];
    }
    Vec4 t = t0 + t1;
    // Lane q is final once the lanes before it have been taken off (the lanes up to the
    // column's diagonal take values nobody reads).
    const double y0 = t[0];
    t -= load(L + i0 * ld + i0) * y0;
    const double y1 = t[1];
    t -= load(L + (i0 + 1) * ld + i0) * y1;
    const double y2 = t[2];
    t -= load(L + (i0 + 2) * ld + i0) * y2;
    y[i0] = y0;
    y[i0 + 1] = y1;
    y[i0 + 2] = y2;
    y[i0 + 3] = t[3];
  }
  // D z = y; L' s = z, four rows at a time from the last: the four columns' dot products with
  // the rows solved already, then the small triangle.
  alignas(32) double z[kLdltMaxEquations + 4];
  for (int i = 0; i < ld; ++i) z[i] = i < n ? y[i] / d[i] : 0.0;
  for (int i0 = ld - 4; i0 >= 0; i0 -= 4) {
    const double* c0 = L + i0 * ld;
    const double* c1 = c0 + ld;
    const double* c2 = c1 + ld;
    const double* c3 = c2 + ld;
    Vec4 a0{0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
    for (int k = i0 + 4; k < ld; k += 4) {
      const Vec4 zk = load(z + k);
      a0 += load(c0 + k) * zk;
      a1 += load(c1 + k) * zk;
      a2 += load(c2 + k) * zk;
      a3 += load(c3 + k) * zk;
    }
    const double s3 = z[i0 + 3] - ((a3[0] + a3[1]) + (a3[2] + a3[3]));
    const double s2 = z[i0 + 2] - ((a2[0] + a2[1]) + (a2[2] + a2[3])) - c2[i0 + 3] * s3;
    const double s1 = z[i0 + 1] - ((a1[0] + a1[1]) + (a1[2] + a1[3])) - c1[i0 + 2] * s2 - c1[i0 + 3] * s3;
    const double s0 =
        z[i0] - ((a0[0] + a0[1]) + (a0[2] + a0[3])) - c0[i0 + 1] * s1 - c0[i0 + 2] * s2 - c0[i0 + 3] * s3;
    z[i0] = s0;
    z[i0 + 1] = s1;
    z[i0 + 2] = s2;
    z[i0 + 3] = s3;
  }
  bool finite = true;
  for (int i = 0; i < n; ++i) {
    s[i] = z[i];
    finite = finite && std::isfinite(z[i]);
  }
  return finite;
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
