// The kriging numerical library against independent computations: Eigen's dense solver,
// the model semivariance with the anisotropy ellipse, and a brute-force neighbour sort.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "interpolation/kriging_library.h"
#include "semivariance/model_functions.h"

namespace zq::krig {
namespace {

// Checks the solvers, the covariance function, the neighbour searches and the polygon test against
// Eigen, brute force or hand-worked values. Solver tests build a matrix in Eigen, copy it row by
// row into a flat array and compare the solutions. Search tests copy a sample set, build the block
// grid on that copy with ZQ3_SETSUPR, take the block offsets for the ellipse from ZQ3_PICKSUP and
// only then query. Where results are compared with brute force, set.order translates the indices
// found back to the original ones.
TEST(KrigingSolver, MatchesDenseSolveOnRandomSpdSystems) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int n : {1, 2, 5, 17, 33, 64, 75}) {
    Eigen::MatrixXd b(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) b(i, j) = u(rng);
    // Adding n on the diagonal keeps every eigenvalue at n or more, so the system is well
    // conditioned and the absolute tolerance of 1e-10 is reachable.
    Eigen::MatrixXd m = b * b.transpose() + n * Eigen::MatrixXd::Identity(n, n);
    Eigen::VectorXd r(n);
    for (int i = 0; i < n; ++i) r(i) = u(rng);
    Eigen::VectorXd expected = m.partialPivLu().solve(r);
    std::vector<double> a(n * n), rhs(n), s(n);
    for (int i = 0; i < n; ++i) {
      rhs[i] = r(i);
      for (int j = 0; j < n; ++j) a[i * n + j] = m(i, j);
    }
    ASSERT_EQ(ZQ3_KTSOL(n, a.data(), rhs.data(), s.data()), 0) << n;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(s[i], expected(i), 1e-10) << n << " " << i;
  }
}

TEST(KrigingSolver, SolvesOrdinaryKrigingShapeWithZeroDiagonal) {
  // [[2 1 1] [1 2 1] [1 1 0]] s = [1.5 1.2 1]: the unbiasedness row has a zero pivot that
  // only pivoting handles.
  std::vector<double> a = {2, 1, 1, 1, 2, 1, 1, 1, 0}, r = {1.5, 1.2, 1}, s(3);
  ASSERT_EQ(ZQ3_KTSOL(3, a.data(), r.data(), s.data()), 0);
  // Row 1 less row 2 gives s0 - s1 = 0.3 and the last row s0 + s1 = 1, hence 0.65 and 0.35. Row 1
  // then leaves 1.5 - 1.3 - 0.35 = -0.15 for the multiplier.
  EXPECT_NEAR(s[0], 0.65, 1e-12);
  EXPECT_NEAR(s[1], 0.35, 1e-12);
  EXPECT_NEAR(s[2], -0.15, 1e-12);
}

TEST(KrigingSolver, FlagsSingularSystems) {
  // Rows 1 and 3 equal (two samples at one place).
  std::vector<double> a = {1, 0.5, 0.2, 0.5, 1, 0.3, 1, 0.5, 0.2}, r = {1, 1, 1}, s(3);
  EXPECT_NE(ZQ3_KTSOL(3, a.data(), r.data(), s.data()), 0);
  std::vector<double> zero(4, 0.0), r2 = {1, 1}, s2(2);
  EXPECT_NE(ZQ3_KTSOL(2, zero.data(), r2.data(), s2.data()), 0);
}

TEST(KrigingSolver, SymmetricFastPathSolvesKrigingSystems) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(0, 10);
  for (int na : {4, 8, 32, 64}) {
    for (int mdt : {0, 1, 3}) {
      const int n = na + mdt;
      std::vector<double> px(na), py(na);
      for (int i = 0; i < na; ++i) px[i] = u(rng), py[i] = u(rng);
      Eigen::MatrixXd m = Eigen::MatrixXd::Zero(n, n);
      for (int i = 0; i < na; ++i) {
        for (int j = 0; j < na; ++j) {
          const double h = std::hypot(px[i] - px[j], py[i] - py[j]);
          m(i, j) = 1.2 - ModelSemivariance(kModelSpherical, 0.2, 1.0, 6.0, h);
        }
        // Only the first mdt functions enter: none, the constant, or the constant and both
        // coordinates. The block where constraint rows and columns meet stays zero, so with mdt >
        // 0 the matrix is symmetric but not positive definite.
        const double f[3] = {1.2, px[i] * 0.01, py[i] * 0.01};
        for (int q = 0; q < mdt; ++q) m(i, na + q) = m(na + q, i) = f[q];
      }
      Eigen::VectorXd r = Eigen::VectorXd::Random(n);
      const Eigen::VectorXd expected = m.fullPivLu().solve(r);
      std::vector<double> a(n * n), rhs(r.data(), r.data() + n), s(n), work(LdltWorkSize(n));
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[i * n + j] = m(i, j);
      ASSERT_TRUE(SolveSymmetricLdlt(n, a.data(), rhs.data(), s.data(), work.data())) << na << "/" << mdt;
      // The tolerance grows with the solution: an expected value of 50 may be off by 5.1e-9.
      for (int i = 0; i < n; ++i) EXPECT_NEAR(s[i], expected(i), 1e-10 * (1 + std::abs(expected(i))));
    }
  }
  // Two samples at one place: declined (the pivoting solver then reports it singular).
  std::vector<double> a = {1.2, 1.2, 1, 1.2, 1.2, 1, 1, 1, 0}, r = {1, 1, 1}, s(3), work(LdltWorkSize(3));
  EXPECT_FALSE(SolveSymmetricLdlt(3, a.data(), r.data(), s.data(), work.data()));
}

TEST(KrigingCovariance, IsSillMinusModelSemivarianceWithAnisotropy) {
  const double c0 = 0.3, cc = 2.0, a = 10.0, ratio = 0.4;
  for (int type : {kModelSpherical, kModelExponential, kModelGaussian, kModelLinear, kModelLinearSill}) {
    for (double azimuth : {0.0, 30.0, 90.0, 135.0, 300.0}) {
      CovarianceModel m;
      m.nst = 1;
      m.c0 = c0;
      m.it[0] = type;
      m.cc[0] = cc;
      m.aa[0] = a;
      m.rot[0] = ZQ3_SETROT(azimuth, 0, 0, ratio, 1);
      m.linearSill[0] = 50.0;
      m.Finish();
      // The linear model has no sill of its own, so linearSill takes the place of the partial
      // sill: cmax is 0.3 + 50 = 50.3 there and 0.3 + 2 = 2.3 for the other types.
      const double sill = c0 + (type == kModelLinear ? 50.0 : cc);
      EXPECT_DOUBLE_EQ(m.cmax, sill);
      for (double theta : {0.0, 45.0, 90.0, 120.0}) {
        // Azimuths run clockwise from the Y axis, so x moves by the sine and y by the cosine.
        // theta is measured from the major axis: the range is 10 at theta 0 and 10 * 0.4 = 4 at
        // theta 90.
        const double dirAz = (azimuth + theta) * std::numbers::pi / 180;
        const double rangeHere = AnisotropicRange(a, a * ratio, theta);
        for (double h : {0.0, 1e-6, a / 2, a, 3 * a}) {
          const double x = 3 + h * std::sin(dirAz), y = -2 + h * std::cos(dirAz);
          const double cov = ZQ3_COVA3(3, -2, 0.5, x, y, 0.5, m);
          // The semivariance in this direction is the model with the ellipse's range there.
          const double expected = sill - ModelSemivariance(type, c0, cc, rangeHere, h);
          EXPECT_NEAR(cov, expected, 1e-9 * sill) << type << " az " << azimuth << " th " << theta << " h " << h;
        }
      }
    }
  }
}

// x and y keep the original order for the brute-force search; set is the form handed to the
// library, and tests search in a copy of it.
struct Points {
  SampleSet set;
  std::vector<double> x, y;
};

Points RandomPoints(int n, std::mt19937& rng, double w, double h) {
  std::uniform_real_distribution<double> ux(0, w), uy(0, h);
  Points p;
  for (int i = 0; i < n; ++i) {
    p.x.push_back(ux(rng));
    p.y.push_back(uy(rng));
  }
  p.set.x = p.x;
  p.set.y = p.y;
  p.set.z.assign(n, 0.0);
  p.set.value.assign(n, 0.0);
  p.set.drift.assign(n, 0.0);
  return p;
}

// Original indices of the samples within the ellipse, nearest first, octant-limited.
std::vector<int> BruteForce(const Points& p, double x, double y, double r2, const RotationMatrix& rot, int octMax) {
  std::vector<std::pair<double, int>> d;
  for (int i = 0; i < static_cast<int>(p.x.size()); ++i) {
    const double h = SqDist(x, y, 0, p.x[i], p.y[i], 0, rot);
    if (h <= r2) d.push_back({h, i});
  }
  // Pairs compare by distance first and then by index, so equally distant samples come out in
  // original order.
  std::sort(d.begin(), d.end());
  std::vector<int> out;
  int inOct[8] = {};
  for (auto& [h, i] : d) {
    if (octMax > 0) {
      // Octant() numbers from 1, hence the -1. As samples arrive nearest first, the limit keeps
      // the nearest octMax of each octant: with octMax 2 the third one in an octant is skipped.
      const int q = Octant(p.x[i] - x, p.y[i] - y, 0) - 1;
      if (inOct[q] >= octMax) continue;
      ++inOct[q];
    }
    out.push_back(i);
  }
  return out;
}

TEST(KrigingSearch, FindsTheSameNeighboursAsABruteForceSort) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0, 1);
  for (int trial = 0; trial < 24; ++trial) {
    Points p = RandomPoints(400, rng, 100, 60);
    const int octMax = trial % 3 == 0 ? 0 : trial % 3;  // 0 (none), 1, 2
    const double azimuth = 180 * u(rng), ratio = 0.2 + 0.8 * u(rng), radius = 5 + 25 * u(rng);
    const RotationMatrix rot = ZQ3_SETROT(azimuth, 0, 0, ratio, 1);
    // The neighbours found must not depend on the block counts, which run from a single block at
    // trial 0 to 24 x 12 at trial 23.
    const int gx = 1 + trial % 40, gy = 1 + (trial * 7) % 30;
    SampleSet set = p.set;
    SuperBlockGrid g = ZQ3_SETSUPR(gx, gy, 1, -10, 110, -5, 65, 0, 0, set);
    std::vector<BlockOffset> off = ZQ3_PICKSUP(g, rot, radius * radius);
    std::vector<CloseSample> close;
    for (int q = 0; q < 30; ++q) {
      const double x = -10 + 120 * u(rng), y = -5 + 70 * u(rng);
      ZQ3_SRCHSUPR(x, y, 0, radius * radius, rot, off, octMax, set, g, close);
      std::vector<int> found;
      for (const CloseSample& c : close) found.push_back(set.order[c.index]);
      ASSERT_EQ(found, BruteForce(p, x, y, radius * radius, rot, octMax)) << "trial " << trial << " query " << q;
      // The partly sorted form agrees on its first entries.
      ZQ3_SRCHSUPR(x, y, 0, radius * radius, rot, off, 0, set, g, close, 8);
      const std::vector<int> all = BruteForce(p, x, y, radius * radius, rot, 0);
      for (int i = 0; i < std::min<int>(8, all.size()); ++i) EXPECT_EQ(set.order[close[i].index], all[i]);
    }
  }
}

TEST(KrigingSearch, SearchFromTheLastLocationFindsWhatAFullSearchFinds) {
  // Lattice samples (many equal distances) and random ones, locations along grid rows with
  // jumps between them, isotropic and anisotropic ellipses, and radii that sometimes hold
  // fewer samples than asked for.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0, 1);
  Points p = RandomPoints(150, rng, 100, 60);
  for (int i = 0; i <= 20; ++i)
    for (int j = 0; j <= 12; ++j) {
      p.x.push_back(5.0 * i);
      p.y.push_back(5.0 * j);
    }
  p.set.x = p.x;
  p.set.y = p.y;
  p.set.z.assign(p.x.size(), 0.0);
  for (int trial = 0; trial < 6; ++trial) {
    const RotationMatrix rot = ZQ3_SETROT(trial < 3 ? 0.0 : 35.0, 0, 0, trial < 3 ? 1.0 : 0.5, 1);
    const double radius = trial % 3 == 0 ? 9 : 30;
    const int keep = trial % 2 == 0 ? 16 : 7;
    SampleSet set = p.set;
    SuperBlockGrid g = ZQ3_SETSUPR(40, 25, 1, -10, 110, -5, 65, 0, 0, set);
    const std::vector<BlockOffset> off = ZQ3_PICKSUP(g, rot, radius * radius);
    // One hint serves all 300 locations of a trial; the next trial has other search settings and
    // starts with a fresh one.
    SearchHint hint;
    std::vector<CloseSample> plain, hinted;
    for (int q = 0; q < 300; ++q) {
      // Each run of 50 locations is one row: a random x first, then steps of 2.5 from -7.5 to
      // 112.5. For q = 51 this gives x = -7.5 and y = 14.
      const double x = q % 50 == 0 ? 100 * u(rng) : -10 + (q % 50) * 2.5, y = 3 + (q / 50) * 11.0;
      ZQ3_SRCHSUPR(x, y, 0, radius * radius, rot, off, 0, set, g, plain, keep);
      const int n = std::min<int>(keep, plain.size());
      // Every third call asks for no order, so only membership has to agree and both lists are
      // sorted by index before comparing.
      const bool sorted = q % 3 != 0;
      NearestSamples(x, y, 0, radius * radius, rot, off, set, g, hinted, keep, sorted, hint);
      ASSERT_GE(static_cast<int>(hinted.size()), n);
      std::vector<int> want, got;
      for (int i = 0; i < n; ++i) {
        want.push_back(plain[i].index);
        got.push_back(hinted[i].index);
      }
      if (!sorted) {
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
      }
      // Comparing indices also covers ties: of lattice samples at one distance, both searches must
      // keep the same ones at the cut-off.
      ASSERT_EQ(got, want) << "trial " << trial << " location " << q;
    }
  }
}

TEST(KrigingSearch, ZeroExtentAxisGivesOnePositiveBlock) {
  std::mt19937 rng(3);
  Points p = RandomPoints(50, rng, 10, 0);
  SampleSet set = p.set;
  SuperBlockGrid g = ZQ3_SETSUPR(30, 1, 1, 0, 10, 0, 0, 0, 0, set);
  EXPECT_EQ(g.ny, 1);
  EXPECT_GT(g.ysiz, 0);
  EXPECT_GT(g.xsiz, 0);
  const RotationMatrix rot = ZQ3_SETROT(0, 0, 0, 1, 1);
  std::vector<CloseSample> close;
  // The squared radius 4 means a radius of 2, so the samples with x from 3 to 7 are expected.
  ZQ3_SRCHSUPR(5, 0, 0, 4, rot, ZQ3_PICKSUP(g, rot, 4), 0, set, g, close);
  std::vector<int> found;
  for (auto& c : close) found.push_back(set.order[c.index]);
  EXPECT_EQ(found, BruteForce(p, 5, 0, 4, rot, 0));
}

TEST(KrigingPolygon, PointInPolygon) {
  const double vx[] = {0, 10, 10, 5, 0}, vy[] = {0, 0, 10, 5, 10};  // a square with a notch
  EXPECT_NE(ZQ_WHEREXY(5, vx, vy, 2, 2), 0);
  // (5, 8) is within the bounding box but above the tip of the notch at (5, 5), hence outside;
  // (11, 2) is beyond the right edge altogether.
  EXPECT_EQ(ZQ_WHEREXY(5, vx, vy, 5, 8), 0);
  EXPECT_EQ(ZQ_WHEREXY(5, vx, vy, 11, 2), 0);
}

}  // namespace
}  // namespace zq::krig
