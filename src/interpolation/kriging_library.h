// The kriging numerical library: anisotropy rotation matrices, the super-block index of the
// samples, the candidate-block offsets of a search ellipse, the super-block search, the
// covariance of two points under a nested model, the dense solver of the kriging system and
// the point-in-polygon test.
//
// The routines follow the routines setrot, setsupr, picksup, srchsupr, cova3 and ktsol as
// Deutsch and Journel describe them (GSLIB, 2nd ed., 1998, Appendix B.2 and section V.2),
// with these deliberate differences:
//   - the super-block network covers every sample and every location of the run (not only
//     the grid), so no sample is clamped into an edge block and a zero grid interval cannot
//     reach a division;
//   - the candidate blocks are chosen by the exact smallest anisotropic distance between two
//     blocks, not by their corners, so the search finds exactly the samples a brute-force
//     scan finds;
//   - samples at the same anisotropic distance are ordered by their (reordered) index;
//   - the covariance of every model type is the sill minus the semivariance of
//     semivariance/model_functions.h (the linear model uses a large constant as its sill).
// Arrays are 0-based; `ZQ3_` names are kept so that callers can be read against the book.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "semivariance/model_functions.h"

namespace zq::krig {

// Two points closer than this (squared Euclidean distance) coincide for the covariance.
inline constexpr double kCoincidentSquared = 1e-20;

// Row i holds the i-th rotated axis, already divided by its anisotropy ratio.
using RotationMatrix = std::array<std::array<double, 3>, 3>;

// Rotation matrix of an anisotropy ellipsoid: angle1 the azimuth of the major axis in
// degrees clockwise from north, angle2 the dip, angle3 the plunge; ratio1 = minor / major
// (horizontal), ratio2 = vertical / major.
RotationMatrix ZQ3_SETROT(double angle1, double angle2, double angle3, double ratio1, double ratio2);

// Squared anisotropic distance between two points under a rotation matrix, in units of the
// major axis.
inline double SqDist(double x1, double y1, double z1, double x2, double y2, double z2,
                     const RotationMatrix& rot) {
  const double dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    const double c = rot[i][0] * dx + rot[i][1] * dy + rot[i][2] * dz;
    s += c * c;
  }
  return s;
}

// The super-block network and the samples' cumulative counts per block.
struct SuperBlockGrid {
  int nx = 1, ny = 1, nz = 1;
  double xmn = 0, ymn = 0, zmn = 0;  // centre of the first block
  double xsiz = 1, ysiz = 1, zsiz = 1;
  // counts[b] = number of samples in blocks 0..b (block b = ix + iy * nx + iz * nx * ny).
  std::vector<int> counts;
  int BlockCount() const { return nx * ny * nz; }
  // Block indices of a point (clamped to the network).
  void Locate(double x, double y, double z, int& ix, int& iy, int& iz) const;
};

// The samples searched. setsupr reorders x, y, z, value and drift together by super block;
// `order[i]` is the input index of sample i after the reordering.
struct SampleSet {
  std::vector<double> x, y, z, value, drift;
  std::vector<int> order;
  int Count() const { return static_cast<int>(x.size()); }
};

// The box a search must cover: the grid's nodes (grid runs), the first `sampleCount` samples
// and every location searched. An empty box collapses onto the grid origin.
struct SearchBox {
  double x0, x1, y0, y1;
};
SearchBox SearchExtent(bool gridRun, int nx, int ny, double xmn, double ymn, double xsiz, double ysiz,
                       const SampleSet& samples, long sampleCount, const std::vector<double>& locX,
                       const std::vector<double>& locY);

// Builds the super-block network over the box [xmin, xmax] x [ymin, ymax] x [zmin, zmax]
// (which must hold every sample and every location to be searched) with min(nodes, maxBlocks)
// blocks per axis as in the book, or more when there are many samples (about six a block;
// the neighbours found do not depend on it), and reorders the samples by block. An axis of
// zero extent gets one block; every block size is positive.
SuperBlockGrid ZQ3_SETSUPR(int nx, int ny, int nz, double xmin, double xmax, double ymin, double ymax,
                           double zmin, double zmax, SampleSet& samples, int maxBlocks = 21);

// One candidate block offset and the smallest squared anisotropic distance between a point
// of block 0 and a point of that block.
struct BlockOffset {
  int dx, dy, dz;
  double minDistance = 0;
};

// Offsets of the blocks that may hold a sample within the search ellipse (squared radius
// radiusSquared under `rot`) of a location in block 0, by the exact smallest block-to-block
// distance, nearest blocks first.
std::vector<BlockOffset> ZQ3_PICKSUP(const SuperBlockGrid& grid, const RotationMatrix& rot, double radiusSquared);

// A sample found by the search: its index in the (reordered) sample set and its squared
// anisotropic distance to the location (a sum of squares, never negative, so that its bits
// order as the distances do).
struct CloseSample {
  double distance;
  int index;
  CloseSample() {}  // left unset: the search sizes its list before filling it
  CloseSample(double d, int i) : distance(d), index(i) {}
  bool operator<(const CloseSample& o) const {
    const std::uint64_t a = std::bit_cast<std::uint64_t>(distance), b = std::bit_cast<std::uint64_t>(o.distance);
    return a < b || (a == b && index < o.index);
  }
};

// Super-block search around (x, y, z): `close` receives the samples with squared
// anisotropic distance <= radiusSquared, nearest first (ties by index). With octantMax > 0
// at most octantMax samples are kept per octant (the octant rule of the book: the sign of dz
// chooses the upper or lower four, dx and dy the quadrant). keepFirst > 0 promises that the
// caller reads no more than the first keepFirst entries: without octants the list then holds
// at least the keepFirst nearest samples (all of them when there are fewer), sorted (in no
// particular order when `sortFirst` is false), and possibly some farther ones after them;
// blocks that cannot hold a nearer sample are not visited. Returns the number of informed
// octants (0 without octants).
int ZQ3_SRCHSUPR(double x, double y, double z, double radiusSquared, const RotationMatrix& rot,
                 const std::vector<BlockOffset>& offsets, int octantMax, const SampleSet& samples,
                 const SuperBlockGrid& grid, std::vector<CloseSample>& close, int keepFirst = 0,
                 bool sortFirst = true);

// The keepFirst nearest samples within radiusSquared without octants, as ZQ3_SRCHSUPR gives
// them, searched first within a smaller radius where an earlier search of the same caller
// promises enough samples: the keepFirst nearest to the last location lie within
// sqrt(lastDistance) + |location - last location| (the anisotropic distance is a norm), and
// whenever keepFirst samples are found within a radius, the keepFirst nearest of them are the
// keepFirst nearest within any larger one. The result is the plain search's.
struct SearchHint {
  bool valid = false;
  double x = 0, y = 0, z = 0;
  double distance = 0;  // squared distance of the keepFirst-th sample found there
};
void NearestSamples(double x, double y, double z, double radiusSquared, const RotationMatrix& rot,
                    const std::vector<BlockOffset>& offsets, const SampleSet& samples, const SuperBlockGrid& grid,
                    std::vector<CloseSample>& close, int keepFirst, bool sortFirst, SearchHint& hint);

// Octant (1..8) of a sample at offset (dx, dy, dz) from the location, as the book's search
// assigns it.
int Octant(double dx, double dy, double dz);

// A nested variogram model in the form the covariance routine takes (at most 4 structures).
struct CovarianceModel {
  int nst = 0;
  double c0 = 0;                       // nugget
  std::array<int, 4> it{};             // ModelType of each structure
  std::array<double, 4> cc{};          // partial sill
  std::array<double, 4> aa{};          // major range
  std::array<RotationMatrix, 4> rot{}; // anisotropy of each structure
  // Sill used for the linear model's structures: covariance = linearSill[s] - semivariance.
  std::array<double, 4> linearSill{};
  // Covariance at distance 0: nugget + partial sills (linear structures: their linearSill).
  double cmax = 0;
  // Structures whose rotation is a pure turn (no anisotropy): their distance is the plain
  // Euclidean one, which the turned axes give only up to the last bits.
  std::array<bool, 4> isotropic{};
  std::array<double, 4> inverseRange{};  // 1 / aa, 0 for a range of 0 or less
  // Sets cmax, the isotropic flags and the reciprocal ranges from the structures (call after
  // filling them).
  void Finish();
};

// Covariance of two points: cmax for coincident points, else the sum over the structures of
// (structure sill - structure semivariance) at the anisotropic distance. (Inline: every
// kriging system evaluates it some thousand times.)
inline double ZQ3_COVA3(double x1, double y1, double z1, double x2, double y2, double z2, const CovarianceModel& m) {
  const double dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
  if (dx * dx + dy * dy + dz * dz < kCoincidentSquared) return m.cmax;
  double cov = 0;
  for (int s = 0; s < m.nst; ++s) {
    const double h = std::sqrt(m.isotropic[s] ? dx * dx + dy * dy + dz * dz : SqDist(x1, y1, z1, x2, y2, z2, m.rot[s]));
    if (m.it[s] == kModelSpherical && m.aa[s] > 0) {
      // The spherical model of ModelSemivariance, by the reciprocal of the range.
      const double r = h * m.inverseRange[s];
      cov += m.cc[s] - (h <= 0 ? 0.0 : r < 1.0 ? m.cc[s] * (1.5 * r - 0.5 * r * r * r) : m.cc[s]);
      continue;
    }
    const double structureSill = m.it[s] == kModelLinear ? m.linearSill[s] : m.cc[s];
    cov += structureSill - ModelSemivariance(m.it[s], 0.0, m.cc[s], m.aa[s], h);
  }
  return cov;
}

// Solves the n x n system a s = r by Gaussian elimination with partial pivoting. `a` holds
// entry (i, j) (1-based) at a[(i - 1) * n + j - 1] and is destroyed; `r` is destroyed too.
// Returns 0 when solved, otherwise the 1-based row whose pivot vanished (the system is
// singular); s is then undefined.
int ZQ3_KTSOL(int n, double* a, double* r, double* s);

// Fast path for the symmetric kriging system: LDL' factorisation without pivoting, which
// suits a covariance block followed by the constraint rows (their Schur complement is
// negative definite). `a` is read only (entry (i, j) at a[i * n + j]), and of it only the
// upper triangle (i <= j) matters; `work` needs
// LdltWorkSize(n) doubles; n is at most kLdltMaxEquations. Returns false, leaving s
// undefined, when a pivot is too small for this to be trusted: the caller then solves with
// ZQ3_KTSOL.
inline constexpr int kLdltMaxEquations = 132;
constexpr int LdltStride(int n) { return (n + 3) & ~3; }
constexpr std::size_t LdltWorkSize(int n) {
  return static_cast<std::size_t>(LdltStride(n)) * (LdltStride(n) + 5);
}
bool SolveSymmetricLdlt(int n, const double* a, const double* r, double* s, double* work);
// The two halves of it: the factorisation into `work` (false when declined) and the solution
// of one right-hand side with a factorisation (false when the solution is not finite).
bool FactorSymmetricLdlt(int n, const double* a, double* work);
bool SolveFactoredLdlt(int n, const double* work, const double* r, double* s);

// Whether (px, py) lies inside the polygon of n vertices (even-odd rule); non-zero inside.
int ZQ_WHEREXY(int n, const double* vx, const double* vy, double px, double py);

}  // namespace zq::krig
