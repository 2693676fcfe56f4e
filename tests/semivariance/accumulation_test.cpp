// Pair counts, distances and the statistics of every class and direction against a plain
// double loop written here from the textbook definitions (GSLIB gamv; Moran's I with binary
// distance-band weights), with direction cones tested by angle rather than by projection.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/number_format.h"
#include "core/sheet.h"
#include "semivariance/pair_accumulation.h"
#include "semivariance_fixture.h"

namespace zq {
namespace {

using test::ServicesTest;

// Holds raw sums over the pairs of one class; CompareWithReference divides them into statistics.
// absProd and absMoran are no statistics themselves: they add up magnitudes, so that tolerances
// stay meaningful where the signed sums nearly cancel.
struct RefClass {
  long n = 0;
  double dist = 0, sq = 0, absd = 0, sqrtd = 0, drift = 0, hs = 0, hs2 = 0, ts = 0, ts2 = 0,
         prod = 0, rel = 0, moran = 0, absProd = 0, absMoran = 0;
};

struct RefSetup {
  bool uniform = true;
  double lag = 10, offset = 0;
  int nClasses = 0;
  std::vector<double> bounds;  // user-defined
  // These defaults must equal the principalAxis and axisTolerance set in AccumulationTest::SetUp,
  // because no test copies them across. Changing one side alone makes the directional series
  // disagree.
  double axis = 30, tol = 22.5;
};

// Returns a zero-based class, or -1 for none. Uniform classes are closed below and open above, and
// the offset shifts their edges by a fraction of a lag: with lag 7.5 and offset 0.5, h = 12 gives
// floor(1.6 + 0.5) = 2, and class 0 ends at 3.75.
int RefClassOf(const RefSetup& s, double h) {
  if (s.uniform) {
    const int k = static_cast<int>(std::floor(h / s.lag + s.offset));
    return k < s.nClasses ? k : -1;
  }
  // User-defined classes are open below and closed above, the reverse of the uniform ones, so
  // separation 0 belongs to none. With bounds 4 and 9, h = 4 is in class 0 and h = 4.1 in class 1.
  // Bounds must ascend.
  if (h <= 0) return -1;
  double lower = 0;
  for (int k = 0; k < s.nClasses; ++k) {
    if (h > lower && h <= s.bounds[k]) return k;
    lower = s.bounds[k];
  }
  return -1;
}

bool RefInCone(const RefSetup& s, int d, double dx, double dy) {
  // atan2(0, 0) returns 0, which would put coincident samples in a cone around north.
  if (dx == 0 && dy == 0) return false;
  // Passing dx first measures the angle clockwise from north, the +y axis, instead of from +x.
  const double az = std::atan2(dx, dy) * 180 / std::numbers::pi;
  // A cone has no sense, so the difference is folded to 0..90 degrees. With axis 30 and d = 3 the
  // cone points to 165; a pair at -20 differs by 185, which folds to 5 and is inside.
  double diff = std::fmod(std::fabs(az - (s.axis + 45 * d)), 180.0);
  diff = std::min(diff, 180 - diff);
  // The small slack keeps a pair lying on the edge inside despite rounding. Axes are 45 degrees
  // apart, so with a tolerance of 22.5 such a pair counts in two cones.
  return diff <= s.tol + 1e-9;
}

// Reference sums: series 0 isotropic, 1..4 the directions.
std::vector<std::vector<RefClass>> Reference(const RefSetup& s, const std::vector<double>& x,
                                             const std::vector<double>& y,
                                             const std::vector<double>& z, double mean) {
  std::vector<std::vector<RefClass>> r(5, std::vector<RefClass>(s.nClasses));
  const size_t n = x.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const double dx = x[i] - x[j], dy = y[i] - y[j];
      const double h = std::hypot(dx, dy);
      const int k = RefClassOf(s, h);
      if (k < 0) continue;
      for (int series = 0; series < 5; ++series) {
        // Each pair is tested against every cone independently, so the directional counts need not
        // add up to the isotropic count.
        if (series > 0 && !RefInCone(s, series - 1, dx, dy)) continue;
        // Which sample is the head sets the sign of the drift and decides which values enter the
        // head and tail means. Ties matter: the strict comparisons make the later sample j the
        // head, while <= in series 3 and 4 makes it i.
        bool iHead;
        if (series == 0)
          iHead = x[i] + y[i] < x[j] + y[j];
        else if (series <= 2)
          iHead = y[i] < y[j];
        else
          iHead = x[i] <= x[j];
        const double zh = iHead ? z[i] : z[j], zt = iHead ? z[j] : z[i];
        RefClass& c = r[series][k];
        c.n += 1;
        c.dist += h;
        c.sq += (zh - zt) * (zh - zt);
        c.absd += std::fabs(zh - zt);
        c.sqrtd += std::sqrt(std::fabs(zh - zt));
        c.drift += zh - zt;
        c.hs += zh;
        c.hs2 += zh * zh;
        c.ts += zt;
        c.ts2 += zt * zt;
        c.prod += zh * zt;
        c.absProd += std::fabs(zh * zt);
        // The difference is taken relative to the pair's own mean: values 2 and 4 give -2/3,
        // squared 0.444. The two values must not sum to zero.
        const double rel = (zh - zt) / ((zh + zt) / 2);
        c.rel += rel * rel;
        // The product is symmetric, so head and tail play no part here.
        c.moran += (z[i] - mean) * (z[j] - mean);
        c.absMoran += std::fabs((z[i] - mean) * (z[j] - mean));
      }
    }
  return r;
}

// The error is measured against a scale given apart from the expected value, since a result near
// zero may come from large cancelling terms. A zero scale practically demands equality, and a NaN
// fails because the comparison is false.
void ExpectNear(double actual, double expected, double scale, double rel, const char* what,
                int series, int k) {
  EXPECT_LE(std::fabs(actual - expected), rel * std::max(std::fabs(scale), 1e-300))
      << what << " series " << series << " class " << k + 1 << ": " << actual << " vs "
      << expected;
}

// Expects a finished calculation in State() over the same samples as d, and recomputes each
// statistic from the reference sums.
void CompareWithReference(const RefSetup& setup, const test::RandomSamples& d) {
  const AnalysisState& st = State();
  const int N = static_cast<int>(d.z.size());
  double mean = 0, ss = 0;
  for (double v : d.z) mean += v;
  mean /= N;
  for (double v : d.z) ss += (v - mean) * (v - mean);
  const double s2 = ss / (N - 1);
  const auto ref = Reference(setup, d.x, d.y, d.z, mean);
  // A fatal check, because the loops below index the result arrays by the setup's class count.
  ASSERT_EQ(st.semLagSettingsZ.nActiveClasses, setup.nClasses);
  long total = 0;
  for (int s = 0; s < 5; ++s) {
    const LagClassSeries& got = st.semResultsZ.Series(s);
    for (int k = 0; k < setup.nClasses; ++k) {
      const RefClass& c = ref[s][k];
      // Counts must agree exactly before anything else, since the averages below divide by them
      // and would only repeat the same mismatch.
      ASSERT_EQ(got.pairCount[k], c.n) << "series " << s << " class " << k + 1;
      total += c.n;
      if (c.n == 0) {
        EXPECT_EQ(got.variogram[k], missingMarker);
        EXPECT_EQ(got.logVariogram[k], missingMarker);
        continue;
      }
      // Held as a double so that N / (2 * n) below is not an integer division.
      const double n = c.n;
      const double gamma = c.sq / (2 * n);
      ExpectNear(got.averageDistance[k], c.dist / n, c.dist / n, 1e-12, "distance", s, k);
      ExpectNear(got.variogram[k], gamma, gamma, 1e-12, "semivariance", s, k);
      ExpectNear(got.standardizedVariogram[k], gamma / s2, gamma / s2, 1e-12, "standardized", s, k);
      ExpectNear(got.madogram[k], c.absd / (2 * n), c.absd / (2 * n), 1e-12, "madogram", s, k);
      ExpectNear(got.rodogram[k], c.sqrtd / (2 * n), c.sqrtd / (2 * n), 1e-12, "rodogram", s, k);
      // Differences of both signs cancel in the drift, so the tolerance is scaled by the mean
      // absolute difference.
      ExpectNear(got.drift[k], c.drift / n, c.absd / n, 1e-12, "drift", s, k);
      const double mh = c.hs / n, mt = c.ts / n;
      const double cov = c.prod / n - mh * mt;
      ExpectNear(got.covariance[k], cov, c.absProd / n, 1e-12, "covariance", s, k);
      const double vh = c.hs2 / n - mh * mh, vt = c.ts2 / n - mt * mt;
      // A class with a single pair has zero variance at head and tail and makes this 0 / 0, which
      // fails the check. The samples must be dense enough to give each non-empty class several
      // differing pairs.
      const double rho = cov / std::sqrt(vh * vt);
      ExpectNear(got.correlogram[k], rho, c.absProd / n / std::sqrt(vh * vt), 1e-12, "correlogram",
                 s, k);
      ExpectNear(got.pairwiseRelativeVariogram[k], c.rel / (2 * n), c.rel / (2 * n), 1e-12,
                 "pairwise relative", s, k);
      const double gr = gamma / ((mh + mt) / 2 * (mh + mt) / 2);
      ExpectNear(got.generalRelativeVariogram[k], gr, gr, 1e-12, "general relative", s, k);
      // Moran's I: N / W sum_i sum_j w_ij (z_i - m)(z_j - m) / sum (z_i - m)^2, w_ij = 1 for
      // the pairs of the class in both orders (W = 2n).
      const double moran = N / (2 * n) * (2 * c.moran) / ss;
      ExpectNear(got.moransI[k], moran, N / n * c.absMoran / ss, 1e-12, "Moran's I", s, k);
      // With scale 1 the tolerance is absolute, as the logarithm passes through zero where gamma
      // is 1.
      ExpectNear(got.logVariogram[k], std::log10(gamma), 1, 1e-11, "log variogram", s, k);
    }
  }
  // Guards against passing on nearly empty classes; the total runs over all five series, so a pair
  // can count more than once.
  EXPECT_GT(total, 1000);
  EXPECT_TRUE(st.semResultsZ.isotropic.headSum.empty()) << "work arrays erased after Calculate";
}

class AccumulationTest : public ServicesTest {
 protected:
  test::RandomSamples data = test::MakeRandom(300, 7);
  void SetUp() override {
    test::SetPrimary(data.x, data.y, data.z);
    LagSettings& lag = State().semLagSettingsZ;
    lag.activeLag = 60;
    lag.lagInterval = 7.5;
    lag.principalAxis = 30;
    lag.axisTolerance = 22.5;
    lag.showModel = false;
  }
};

TEST_F(AccumulationTest, UniformClassesMatchDoubleLoopWithAndWithoutOffset) {
  for (double offset : {0.0, 0.5}) {
    SCOPED_TRACE(offset);
    State().semLagOffset = offset;
    bool failed = false;
    ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(State().semCalculatedZ());
    // 60 / 7.5 = 8 active classes; the results reach the maximum distance.
    EXPECT_EQ(State().semLagSettingsZ.nActiveClasses, 8);
    // Adding 0.5 before floor rounds to the nearest whole number of lags. The comparison below
    // covers just the 8 active classes.
    EXPECT_EQ(State().semLagSettingsZ.nClasses,
              static_cast<int>(std::floor(State().semLagSettingsZ.maxDistance / 7.5 + 0.5)));
    RefSetup setup;
    setup.lag = 7.5;
    setup.offset = offset;
    setup.nClasses = 8;
    CompareWithReference(setup, data);
  }
}

TEST_F(AccumulationTest, UserDefinedClassesMatchDoubleLoop) {
  auto sheet = std::make_shared<Sheet>(3, 20);
  const std::vector<double> bounds = {4, 9, 15, 22.5, 31, 45};
  // The bounds go into column 1 from row 1 on, so the zero-based index is shifted by one.
  for (size_t r = 0; r < bounds.size(); ++r) sheet->SetNumber(static_cast<int>(r) + 1, 1, bounds[r]);
  State().semIntervalSheets[0] = sheet;
  State().semLagSettingsZ.uniformIntervals = false;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  // The active lag 60 is appended as a seventh bound.
  EXPECT_EQ(State().semLagSettingsZ.nClasses, 7);
  RefSetup setup;
  setup.uniform = false;
  setup.bounds = {4, 9, 15, 22.5, 31, 45, 60};
  setup.nClasses = 7;
  CompareWithReference(setup, data);
}

TEST(PairMembership, BoundaryCases) {
  // Cones about 0, 45, 90, 135 with the default 22.5 degree tolerance.
  const DirectionCones cones = DirectionCones::Make(0, 22.5, true);
  LagClassRule uniform;
  uniform.lagInterval = 10;
  uniform.nClasses = 10;
  const double a = 22.5 * std::numbers::pi / 180;
  // A pair exactly at 22.5 degrees from north lies on the edge of both the 0 and 45 cones.
  auto m = ClassifyPair(uniform, cones, 10 * std::sin(a), 10 * std::cos(a), 0, 0);
  // Bit d stands for the cone at 45 * d degrees from the axis, so bits 0 and 1 are the 0 and 45
  // cones.
  EXPECT_EQ(m.directions, 0b0011u);
  // At 30 degrees: only the 45 cone; due north in either sense: only the 0 cone.
  const double b = 30 * std::numbers::pi / 180;
  EXPECT_EQ(ClassifyPair(uniform, cones, 5 * std::sin(b), 5 * std::cos(b), 0, 0).directions, 0b0010u);
  EXPECT_EQ(ClassifyPair(uniform, cones, 0, -5, 0, 0).directions, 0b0001u);
  EXPECT_EQ(ClassifyPair(uniform, cones, 5, 0, 0, 0).directions, 0b0100u);

  struct Case {
    double offset, h;
    int expected;  // 1-based class, 0: none
  };
  // For example, offset 0.5 and h = 25 give floor(2.5 + 0.5) = 3, the fourth class, while h = 100
  // with no offset gives 10, just past the last of ten classes.
  const Case cases[] = {{0, 10, 2}, {0, 9.999, 1}, {0.5, 15, 3}, {0.5, 25, 4}, {0.5, 4.99, 1},
                        {0, 0, 1}, {0, 100, 0}, {0, 99.9, 10}};
  for (const Case& c : cases) {
    uniform.offset = c.offset;
    const auto p = ClassifyPair(uniform, cones, c.h, 0, 0, 0);
    // Adding 1 turns the -1 of a pair without a class into the 0 used in the table.
    EXPECT_EQ(p.lagClass + 1, c.expected) << "offset " << c.offset << " h " << c.h;
  }
  // Separation 0 has no direction.
  uniform.offset = 0;
  EXPECT_EQ(ClassifyPair(uniform, cones, 0, 0, 0, 0).directions, 0u);

  const std::vector<double> bounds = {10, 20, 30, 35};
  LagClassRule defined;
  defined.uniform = false;
  defined.nClasses = 4;
  defined.upperBounds = bounds.data();
  // Each bound belongs to the class it closes: 20 is still class 2 and 20.0001 is class 3. Unlike
  // in the uniform table, h = 0 has no class.
  const Case definedCases[] = {{0, 20, 2}, {0, 20.0001, 3}, {0, 10, 1}, {0, 0, 0},
                               {0, 35, 4}, {0, 35.5, 0},    {0, 0.1, 1}};
  for (const Case& c : definedCases)
    EXPECT_EQ(ClassifyPair(defined, cones, 0, c.h, 0, 0).lagClass + 1, c.expected) << "h " << c.h;
}

// Sets no axis or tolerance, so the directional counts rely on defaults that put 22.5 degrees in
// both of the first two cones.
TEST_F(ServicesTest, CoincidentAndEdgePairsThroughTheDriver) {
  // Samples 1 and 2 coincide; 1 and 3 lie 10 apart due north; 1 and 4 at exactly 22.5 degrees.
  const double a = 22.5 * std::numbers::pi / 180;
  std::vector<double> x = {0, 0, 0, 20 * std::sin(a)}, y = {0, 0, 10, 20 * std::cos(a)};
  std::vector<double> z = {1, 2, 4, 7};
  test::SetPrimary(x, y, z);
  LagSettings& lag = State().semLagSettingsZ;
  lag.activeLag = 30;
  lag.maxDistance = 30;
  lag.lagInterval = 10;
  lag.showModel = false;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  const SemivarianceResults& r = State().semResultsZ;
  // Class 1 [0, 10): the coincident pair only; class 2 [10, 20): the pairs (1,3), (2,3) at 10
  // and (3,4); class 3 [20, 30): (1,4), (2,4) at 20.
  EXPECT_EQ(r.isotropic.pairCount[0], 1);
  // The coincident pair has a class but no direction, so it is missing from all four directional
  // series.
  EXPECT_EQ(r.directional[0].pairCount[0] + r.directional[1].pairCount[0] +
                r.directional[2].pairCount[0] + r.directional[3].pairCount[0],
            0);
  EXPECT_EQ(r.isotropic.pairCount[2], 2);
  EXPECT_EQ(r.directional[0].pairCount[2], 2) << "22.5 degrees is inside the 0 cone";
  EXPECT_EQ(r.directional[1].pairCount[2], 2) << "and inside the 45 cone";
  // Head and tail of the coincident pair: equal x + y, so the later sample is the head.
  EXPECT_DOUBLE_EQ(r.isotropic.drift[0], 2 - 1);
  ASSERT_FALSE(services.progress.labels.empty());
  // The pair figure goes through the "0,0" pattern.
  EXPECT_EQ(services.progress.labels.front(),
            "Calculating semivariance (" + FormatNumber(6, "0,0") + " data pairs)....");
  EXPECT_EQ(services.status.current, "");
}

TEST(PairAccumulation, SameSumsWhateverTheNumberOfThreads) {
  const auto d = test::MakeRandom(4500, 3, 1000);
  AccumulationJob job;
  job.data = {d.x.data(), d.y.data(), d.z.data(), nullptr, static_cast<long>(d.x.size()), 10, false};
  job.rule.lagInterval = 50;
  job.rule.offset = 0.5;
  job.rule.nClasses = 20;
  job.cones = DirectionCones::Make(10, 22.5, true);
  std::vector<double> one, many;
  job.threads = 1;
  ASSERT_TRUE(AccumulatePairs(job, one, {}));
  job.threads = 8;
  ASSERT_TRUE(AccumulatePairs(job, many, {}));
  // Compared bit for bit. Floating-point sums depend on the order of addition, so the way pairs
  // are split and partial sums merged must not vary with the thread count.
  EXPECT_EQ(one, many);
  // Stopped at the first poll: nothing accumulated, reported as stopped.
  std::vector<double> stopped;
  EXPECT_FALSE(AccumulatePairs(job, stopped, [](long) { return true; }));
}

}  // namespace
}  // namespace zq
