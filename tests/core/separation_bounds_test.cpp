// Separation bounds against an all-pairs pass.
// Separations are compared bit for bit: no fused multiply-add may change a rounding.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("-ffp-contract=off")
#endif
#include "core/separation_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace zq {
namespace {

// Squared distances of the closest and the farthest pair. They stay squared because a square root
// would round once more and could hide a difference in the last bit.
struct Brute {
  double minSq, maxSq;
};

Brute AllPairs(const std::vector<double>& x, const std::vector<double>& y) {
  // With fewer than two points no pair is visited and the result stays at infinity and 0, so
  // callers pass at least two.
  double lo = INFINITY, hi = 0;
  for (std::size_t i = 0; i < x.size(); ++i)
    for (std::size_t j = i + 1; j < x.size(); ++j) {
      const double dx = x[i] - x[j], dy = y[i] - y[j];
      const double d = dx * dx + dy * dy;
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  return {lo, hi};
}

void ExpectSameAsAllPairs(const std::vector<double>& x, const std::vector<double>& y,
                          const std::string& what) {
  const auto r = SeparationBounds(x.data(), y.data(), x.size());
  const Brute b = AllPairs(x, y);
  EXPECT_EQ(r.duplicates, b.minSq == 0) << what;
  EXPECT_EQ(r.minSquared, b.minSq) << what;
  EXPECT_EQ(r.maxSquared, b.maxSq) << what;
}

TEST(SeparationBounds, EqualsAllPairsOnRandomLayouts) {
  std::mt19937_64 gen(2024);
  std::uniform_real_distribution<double> u(-1000, 1000);
  std::uniform_int_distribution<int> grid(0, 30);
  for (int trial = 0; trial < 60; ++trial) {
    // The remainder is taken before 2 is added, so n is never below 2: trial 0 gives 2, trial 24
    // gives 2 + 888 = 890, and trial 25 wraps to 2 + 925 % 900 = 27.
    const std::size_t n = 2 + trial * 37 % 900;
    std::vector<double> x(n), y(n);
    const int layout = trial % 6;
    for (std::size_t i = 0; i < n; ++i) {
      switch (layout) {
        case 0: x[i] = u(gen), y[i] = u(gen); break;                      // scattered reals
        case 1: x[i] = grid(gen), y[i] = grid(gen); break;                // grid, ties
        case 2: x[i] = 5, y[i] = u(gen); break;                           // one vertical line
        case 3: { const double t = u(gen); x[i] = 3 * t + 1; y[i] = -2 * t; break; }  // slanted line
        case 4: { const double a = u(gen); x[i] = 500 * std::cos(a); y[i] = 500 * std::sin(a); break; }
        // 0.1 has no exact binary form and the 1e6 offset costs y low bits, so gaps that look
        // equal can differ after rounding.
        default: x[i] = std::round(u(gen)) * 0.1, y[i] = 1e6 + std::round(u(gen)) * 0.1; break;
      }
    }
    ExpectSameAsAllPairs(x, y, "layout " + std::to_string(layout) + " n " + std::to_string(n));
  }
}

TEST(SeparationBounds, LargeConvexLayoutsEqualAllPairs) {
  // Thousands of points on the hull: the farthest pair comes from the rotating calipers.
  std::mt19937_64 gen(99);
  std::uniform_real_distribution<double> a(0, 6.283185307179586);
  for (int trial = 0; trial < 3; ++trial) {
    const std::size_t n = 4000 + 500 * trial;
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double t = a(gen);
      // Trial 0 is a circle of radius 1000, trial 1 an ellipse with half-axes 1000 and 300, trial
      // 2 the circle moved by 500,000 in x, which leaves fewer bits for the differences.
      x[i] = 1000 * std::cos(t) + (trial == 2 ? 5e5 : 0);
      y[i] = (trial == 1 ? 300 : 1000) * std::sin(t);
    }
    ExpectSameAsAllPairs(x, y, "ellipse " + std::to_string(trial));
  }
}

TEST(SeparationBounds, DuplicatesAreReportedAsZero) {
  std::vector<double> x = {0, 3, 7, 3, 10}, y = {0, 4, 1, 4, 2};
  const auto r = SeparationBounds(x.data(), y.data(), x.size());
  EXPECT_TRUE(r.duplicates);
  EXPECT_EQ(r.minSquared, 0);
  // Points that differ only in the last bit are not duplicates.
  x[3] = std::nextafter(3.0, 4.0);
  // The step above 3 is 2^-51 and its square, 2^-102, is still far from underflow, so the minimum
  // must stay above 0.
  const auto r2 = SeparationBounds(x.data(), y.data(), x.size());
  EXPECT_FALSE(r2.duplicates);
  EXPECT_GT(r2.minSquared, 0);
}

TEST(SeparationBounds, OneDimensionalUsesXOnly) {
  const std::vector<double> x = {0, 1.2, 50, 100};
  const auto r = SeparationBounds(x.data(), nullptr, x.size());
  // The gaps are 1.2, 48.8 and 50. Squaring and taking the root may each round, so the comparison
  // allows a few units in the last place.
  EXPECT_DOUBLE_EQ(std::sqrt(r.minSquared), 1.2);
  EXPECT_DOUBLE_EQ(std::sqrt(r.maxSquared), 100);
}

TEST(SeparationBounds, CancelStopsTheMeasure) {
  const std::vector<double> x = {0, 1, 2, 3}, y = {0, 0, 1, 1};
  // The callback's false asks for a stop, and it has to be consulted even for four points.
  const auto r = SeparationBounds(x.data(), y.data(), x.size(), [](double) { return false; });
  EXPECT_TRUE(r.cancelled);
}

TEST(SeparationBounds, RowStepCoversLaterRecords) {
  const std::vector<double> x = {0, 3, 1}, y = {0, 4, 0};
  double dmin = 1e300, dmax = 0;
  // dmin and dmax carry over from call to call, hence their start values. Record 1 gives 25 and 1,
  // record 2 gives 4 + 16 = 20 against record 3, which has nothing after it.
  for (long i = 1; i < 3; ++i) SEMDISTBYROW(i, x.data(), y.data(), 3, dmin, dmax);
  EXPECT_EQ(dmin, 1);
  EXPECT_EQ(dmax, 25);
  EXPECT_EQ(DMAX(2, 3), 3);
  EXPECT_EQ(DMIN(2, 3), 2);
}

}  // namespace
}  // namespace zq
