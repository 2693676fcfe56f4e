// Descriptive statistics, transforms and back-transforms of Z.
#include "core/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "core/transforms.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

// One row of the table, filled by position, so the order of the fields matters. popVar divides the
// sum of squared deviations css by n and sampleVar divides it by n - 1: for 1,2,3,4 css is 5,
// giving 5/4 and 5/3.
struct StatsCase {
  const char* name;
  std::vector<double> values;
  double mean, popVar, sampleVar, sd, skew, kurt, seSkew, seKurt, css;
};

// Hand-worked: [1,2,3,4] has deviations -1.5,-0.5,0.5,1.5; m2 = 1.25, m4 = 2.5625,
// kurtosis 2.5625 / 1.5625 - 3 = -1.36; SE skewness sqrt(72/70), SE kurtosis sqrt(864/126).
const StatsCase kStatsCases[] = {
    {"FourValues", {1, 2, 3, 4}, 2.5, 1.25, 5.0 / 3, 1.2909944487, 0, -1.36, 1.0141851056,
     2.6186146828, 5},
    {"OneValue", {7}, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"TwoValues", {1, 3}, 2, 1, 2, std::sqrt(2.0), 0, -2, 0, 0, 2},
    // m2 = 2/3, m3 = 0; SE skewness = sqrt(36 / 24) = 1.22474
    {"ThreeValues", {1, 2, 3}, 2, 2.0 / 3, 1, 1, 0, -1.5, 1.2247448714, 0, 2},
    // A large offset: sums of squares would lose the spread entirely.
    {"LargeOffset", {1e8 + 0.1, 1e8 + 0.2, 1e8 + 0.3, 1e8 + 0.4}, 1e8 + 0.25, 0.0125,
     0.0166666667, 0.1290994449, 0, -1.36, 1.0141851056, 2.6186146828, 0.05},
};

class StatsTable : public ::testing::TestWithParam<StatsCase> {};

TEST_P(StatsTable, MatchesHandWorkedValues) {
  const StatsCase& c = GetParam();
  StatisticsRecord r;
  // Set before the call so that a write to either field would show in the last two checks.
  r.missingCount = 5;
  r.backMean = 11;
  DescriptiveStatistics(c.values, r);
  const double tol = 1e-7;
  EXPECT_EQ(r.count, c.values.size());
  // Near 1e8 neighbouring doubles lie about 1.5e-8 apart, so the mean of LargeOffset gets a wider
  // tolerance. Its deviations of about 0.1 carry a relative error near 1e-7, which skewness and
  // kurtosis raise further through their powers.
  EXPECT_NEAR(r.mean, c.mean, 1e-6);
  EXPECT_NEAR(r.populationVariance, c.popVar, tol);
  EXPECT_NEAR(r.sampleVariance, c.sampleVar, tol);
  EXPECT_NEAR(r.standardDeviation, c.sd, tol);
  EXPECT_NEAR(r.skewness, c.skew, 1e-5);
  EXPECT_NEAR(r.kurtosis, c.kurt, 1e-5);
  EXPECT_NEAR(r.skewnessStdError, c.seSkew, tol);
  EXPECT_NEAR(r.kurtosisStdError, c.seKurt, tol);
  EXPECT_NEAR(r.correctedSumOfSquares, c.css, 1e-6);
  EXPECT_EQ(r.range, r.maximum - r.minimum);
  EXPECT_EQ(r.missingCount, 5);  // never written here
  EXPECT_EQ(r.backMean, 11);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatsTable, ::testing::ValuesIn(kStatsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no values only the count is set, so the other fields keep what an earlier call left there;
// a reader of the record has to look at the count first.
TEST(Statistics, EmptyArrayWritesOnlyTheCount) {
  StatisticsRecord r;
  r.mean = 4;
  r.minimum = -1;
  DescriptiveStatistics({}, r);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.mean, 4);
  EXPECT_EQ(r.minimum, -1);
}

TEST(Statistics, AgreesWithScipyOnSkewedData) {
  if (std::system("/usr/bin/python3 -c 'import scipy' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 with scipy is not available";
  // A fixed seed repeats the same sample on a given standard library. Another library may draw
  // other values, which does no harm because both sides compute from the same vector.
  std::mt19937 gen(7);
  std::lognormal_distribution<double> dist(1.0, 0.8);
  std::vector<double> v(500);
  for (double& x : v) x = dist(gen);
  const std::string in = std::string(ZQ_BINARY_DIR) + "/stats_values.txt";
  const std::string out = std::string(ZQ_BINARY_DIR) + "/stats_scipy.txt";
  {
    std::ofstream f(in);
    // Seventeen significant digits bring a double back unchanged, so scipy works on the same
    // values. The enclosing block closes the file before Python reads it.
    f.precision(17);
    for (double x : v) f << x << "\n";
  }
  // The definitions match the record: var() divides by n and ddof=1 by n - 1, while skew and
  // kurtosis use their defaults, which are population moments with 3 taken off the kurtosis.
  const std::string cmd =
      "/usr/bin/python3 -c \"import numpy as np, scipy.stats as s; x = np.loadtxt('" + in +
      "'); print(' '.join('%.17g' % v for v in (x.mean(), x.var(), x.var(ddof=1), "
      "s.skew(x), s.kurtosis(x))))\" > " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream f(out);
  // If the output cannot be read these stay 0, and the tolerances scaled by them become 0 too, so
  // the comparison fails instead of passing unnoticed.
  double mean = 0, pv = 0, sv = 0, skew = 0, kurt = 0;
  f >> mean >> pv >> sv >> skew >> kurt;
  StatisticsRecord r;
  DescriptiveStatistics(v, r);
  EXPECT_NEAR(r.mean, mean, 1e-12 * std::abs(mean));
  EXPECT_NEAR(r.populationVariance, pv, 1e-11 * pv);
  EXPECT_NEAR(r.sampleVariance, sv, 1e-11 * sv);
  EXPECT_NEAR(r.skewness, skew, 1e-10);
  EXPECT_NEAR(r.kurtosis, kurt, 1e-10);
}

// With the third pair dropped, the means are 13/3 and 2, Sxy = 5, Sxx = 2 and Syy = 12.6667. That
// gives slope 5/2, intercept 13/3 - 5, covariance 5/(3 - 1) and r = 5/sqrt(25.3333). The residual
// sum is 12.6667 - 12.5 = 0.16667 on one degree of freedom, so the slope error is sqrt(0.16667/2)
// = 0.28868.
TEST(Regression, ThreePairsHandWorked) {
  CoLocatedMatrix m;
  m.Resize(4);
  // Row 1 Z (y), row 2 Z2 (x); the third column has no Z and the most extreme Z2.
  const double z[] = {2, 4, missingMarker, 7}, z2[] = {1, 2, 50, 3};
  std::copy(z, z + 4, m.Row(1));
  std::copy(z2, z2 + 4, m.Row(2));
  const RegressionRecord r = RegressRowOneOnRowTwo(m, 123);
  EXPECT_EQ(r.n, 3);
  EXPECT_NEAR(r.slope, 2.5, 1e-12);
  EXPECT_NEAR(r.intercept, -0.6666667, 1e-6);
  EXPECT_NEAR(r.covariance, 2.5, 1e-12);
  EXPECT_NEAR(r.r, 0.99340, 1e-5);
  EXPECT_NEAR(r.r2, 0.98684, 1e-5);
  EXPECT_NEAR(r.slopeStdError, 0.28868, 1e-5);
  EXPECT_EQ(r.zMin, 2);
  EXPECT_EQ(r.zMax, 7);
  EXPECT_EQ(r.z2Min, 1);
  // 3 and not 50: a column without Z is left out of the Z2 range as well as out of the fit.
  EXPECT_EQ(r.z2Max, 3);
  EXPECT_EQ(r.reserved, 123);
}

TEST(Regression, UndefinedCoefficientsAreMissingNeverNaN) {
  // The matrix is sized from z, so z2 must not be longer, or the second copy would run past its
  // row.
  auto fit = [](std::vector<double> z, std::vector<double> z2) {
    CoLocatedMatrix m;
    m.Resize(static_cast<int>(z.size()));
    std::copy(z.begin(), z.end(), m.Row(1));
    std::copy(z2.begin(), z2.end(), m.Row(2));
    return RegressRowOneOnRowTwo(m, missingMarker);
  };
  // The missing marker is an ordinary finite number, so it passes here; only NaN and infinity
  // fail.
  auto finite = [](const RegressionRecord& r) {
    for (double v : {r.n, r.zMin, r.z2Min, r.zMax, r.z2Max, r.intercept, r.slope,
                     r.slopeStdError, r.r, r.r2, r.reserved, r.covariance})
      if (!std::isfinite(v)) return false;
    return true;
  };
  // Without a single usable pair the slope stays 0 and is not set to the marker, so n = 0 is what
  // tells this case apart. The second argument is still stored.
  const auto none = fit({missingMarker, missingMarker}, {1, 2});
  EXPECT_EQ(none.n, 0);
  EXPECT_EQ(none.slope, 0);
  EXPECT_EQ(none.reserved, missingMarker);

  // One pair gives no spread in Z2 for a slope and n - 1 = 0 as the divisor of the covariance.
  const auto one = fit({5}, {2});
  EXPECT_TRUE(finite(one));
  EXPECT_EQ(one.n, 1);
  EXPECT_EQ(one.slope, missingMarker);
  EXPECT_EQ(one.covariance, missingMarker);

  // The line runs through both points, so slope and r are exact, but n - 2 = 0 leaves no degree of
  // freedom for the slope error.
  const auto two = fit({1, 3}, {0, 1});
  EXPECT_EQ(two.slope, 2);
  EXPECT_EQ(two.r, 1);
  EXPECT_EQ(two.slopeStdError, missingMarker);

  // Sxx = 0 would make the slope and r 0/0, while the covariance 0/2 is a proper 0.
  const auto flatZ2 = fit({1, 2, 3}, {4, 4, 4});
  EXPECT_TRUE(finite(flatZ2));
  EXPECT_EQ(flatZ2.slope, missingMarker);
  EXPECT_EQ(flatZ2.r, missingMarker);
  EXPECT_EQ(flatZ2.covariance, 0);

  // The fit is exact with slope 0, so its error is a true 0; only r, which divides by the spread
  // of Z, is undefined.
  const auto flatZ = fit({5, 5, 5}, {1, 2, 3});
  EXPECT_TRUE(finite(flatZ));
  EXPECT_EQ(flatZ.slope, 0);
  EXPECT_EQ(flatZ.intercept, 5);
  EXPECT_EQ(flatZ.r, missingMarker);
  EXPECT_EQ(flatZ.slopeStdError, 0);
}

// These are the three hand-worked pairs shifted by about 1e8, so the results must not change. Raw
// squares would be near 1e16, where doubles are 2 apart, and would swamp Sxx = 2 and Sxy = 5.
TEST(Regression, CentredSumsKeepLargeOffsets) {
  CoLocatedMatrix m;
  m.Resize(3);
  const double z[] = {1e8 + 2, 1e8 + 4, 1e8 + 7}, z2[] = {1e8 + 1, 1e8 + 2, 1e8 + 3};
  std::copy(z, z + 3, m.Row(1));
  std::copy(z2, z2 + 3, m.Row(2));
  const auto r = RegressRowOneOnRowTwo(m, 0);
  EXPECT_NEAR(r.slope, 2.5, 1e-9);
  EXPECT_NEAR(r.covariance, 2.5, 1e-9);
  EXPECT_NEAR(r.r, 0.99340, 1e-5);
}

class Transforms : public ServicesTest {
 protected:
  // Sets the data and its statistics together, so a transform meets one data set whichever of the
  // two it reads. Call it before transforming.
  void SetData(std::vector<double> z) {
    auto& s = State();
    s.dataZ = std::move(z);
    DescriptiveStatistics(s.dataZ, s.statsZOriginal);
  }
};

TEST_F(Transforms, EachTypeAndMissingPassesThrough) {
  SetData({1, 2, 4, 9});
  auto& s = State();
  for (int type : {0, 1, 2, 3}) {
    s.transformTypeZ = type;
    EXPECT_EQ(TransformValue(missingMarker), missingMarker) << type;
  }
  s.transformTypeZ = kTransformNone;
  EXPECT_EQ(TransformValue(4), 4);
  s.transformTypeZ = kTransformLog;
  EXPECT_DOUBLE_EQ(TransformValue(4), std::log(4.0));
  // The offset is added before the logarithm: 4 + 1 = 5.
  s.logOffsetZ = 1;
  EXPECT_DOUBLE_EQ(TransformValue(4), std::log(5.0));
  s.transformTypeZ = kTransformSqrt;
  EXPECT_DOUBLE_EQ(TransformValue(9), 3);
  s.transformTypeZ = kTransformScale;
  // Scaling is (value - minimum) / range, here (5 - 1) / 8.
  EXPECT_DOUBLE_EQ(TransformValue(5), 0.5);
}

TEST_F(Transforms, OutsideTheDomainGivesMissingNeverZero) {
  SetData({1, 2, 4, 9});
  auto& s = State();
  s.transformTypeZ = kTransformLog;
  EXPECT_EQ(TransformValue(-3), missingMarker);  // below the data minimum
  EXPECT_EQ(TransformValue(0), missingMarker);
  s.transformTypeZ = kTransformSqrt;
  EXPECT_EQ(TransformValue(-0.5), missingMarker);
  SetData({-2, 3});
  s.transformTypeZ = kTransformLog;
  // 5 has a logarithm of its own; the minimum of -2 is what rules it out.
  EXPECT_EQ(TransformValue(5), missingMarker);  // the offset leaves the data outside
  SetData({3, 3});
  s.transformTypeZ = kTransformScale;
  EXPECT_EQ(TransformValue(3), missingMarker);  // no range to scale by
}

TEST_F(Transforms, RefusalsShowTheSuggestedOffset) {
  auto& s = State();
  // A marker value: a refused transform must leave the output as it was.
  std::vector<double> out = {42};
  bool failed = false;
  SetData({0, 1, 2});
  s.transformTypeZ = kTransformLog;
  TransformDataArray(s.dataZ, out, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(out, std::vector<double>{42});
  ASSERT_EQ(services.messages.shown.size(), 1u);
  // The log needs values strictly above 0, so for a minimum of 0 the text suggests 1, not 0. For
  // the square root below, 2.5 is enough because it lifts -2.5 to exactly 0.
  EXPECT_EQ(services.messages.shown[0].text,
            "Transformation Error: the log transformation that you selected is illegal for "
            "values less than or equal to 0; to preserve the transformation you should increase "
            "the Transformation Offset value to 1 or choose another transform type.");
  EXPECT_EQ(services.messages.shown[0].title, titles::Alert);
  EXPECT_EQ(services.messages.shown[0].icon, MsgIcon::Warning);

  SetData({-2.5, 1, 2});
  s.transformTypeZ = kTransformSqrt;
  TransformDataArray(s.dataZ, out, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(services.messages.shown.back().text,
            "Transformation Error: the square-root transformation that you selected is illegal "
            "for values < 0; to preserve the transformation you should increase the "
            "Transformation Offset value to 2.5 or choose another transform type.");
  s.sqrtOffsetZ = 2.5;  // exactly at the bound: accepted, the minimum becomes 0
  TransformDataArray(s.dataZ, out, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(out[0], 0);
}

TEST_F(Transforms, CovariateRowOneTakesTransformedValuesInOrder) {
  auto& s = State();
  SetData({1, 4, 9, 16});
  s.covariateAssigned = true;
  s.coLocated.Resize(6);
  const double z[] = {1, missingMarker, 4, 9, missingMarker, 16};
  std::copy(z, z + 6, s.coLocated.Row(1));
  // The rows that gave a Z, as the build keeps them.
  s.coLocatedRows.Resize(6);
  // The four data values belong to columns 1, 3, 4 and 6; -999 marks the columns without a Z. The
  // transform has to skip those, or the roots 1, 2, 3, 4 would land in the wrong columns.
  const long rows[] = {1, -999, 3, 4, -999, 6};
  std::copy(rows, rows + 6, s.coLocatedRows.Row(1));
  s.coLocatedTransformed.Resize(6);
  s.transformTypeZ = kTransformSqrt;
  // Starts as true so that the check proves the call clears it.
  bool failed = true;
  TransformDataArray(s.dataZ, s.dataZTransformed, failed);
  ASSERT_FALSE(failed);
  const double* t = s.coLocatedTransformed.Row(1);
  EXPECT_EQ(std::vector<double>(t, t + 6),
            (std::vector<double>{1, missingMarker, 2, 3, missingMarker, 4}));
}

// The weighted log back-transform with an offset: the mean is taken back and the offset
// subtracted, the variance is that of the values before the offset is subtracted, as a shift
// leaves a variance unchanged. Independent values from R 4 (Rscript): with t = log(z + 10),
// m = mean(t) = 2.83480310639437 and v = var(t) = 0.210794680291348, the mean and variance of
// exp(X) - 10 for X ~ N(m, v) by integrate() over m +- 40 sd (rel.tol 1e-13), no closed form:
//   mean 8.91963830823382, variance 83.9967647250228
// (the variance of exp(X) alone is the same 83.9967647250228; the lognormal variance with the
// offset subtracted from the mean first would be 18.6694441467499).
TEST_F(Transforms, WeightedLogBackTransformWithAnOffset) {
  SetData({0.5, 1.2, 3.7, 8.1, 15.4, 22.9});
  auto& s = State();
  s.transformTypeZ = kTransformLog;
  s.logOffsetZ = 10;
  s.backTransformZ = {kBackWeighted, 1, 1};
  bool failed = true;
  TransformDataArray(s.dataZ, s.dataZTransformed, failed);
  ASSERT_FALSE(failed);
  // The back-transform works from the mean and sample variance of the transformed data, so these
  // must be computed first.
  DescriptiveStatistics(s.dataZTransformed, s.statsZTransformed);
  EXPECT_NEAR(s.statsZTransformed.mean, 2.83480310639437, 1e-13);
  EXPECT_NEAR(s.statsZTransformed.sampleVariance, 0.210794680291348, 1e-14);
  BackTransformStatistics(s.statsZTransformed);
  EXPECT_NEAR(s.statsZTransformed.backMean, 8.91963830823382, 1e-11);
  EXPECT_NEAR(s.statsZTransformed.backVariance, 83.9967647250228, 1e-10);
  EXPECT_NEAR(s.statsZTransformed.backStdDev, std::sqrt(83.9967647250228), 1e-11);
}

TEST_F(Transforms, BackTransformOptions) {
  auto& s = State();
  SetData({2, 4, 6, 10});
  StatisticsRecord r;
  r.mean = 0;
  r.sampleVariance = 0;
  s.transformTypeZ = kTransformLog;
  s.backTransformZ = {kBackWeighted, 1, 1};
  // With mean and variance 0 the weighted form gives exp(0) = 1 and 1 * (exp(0) - 1) = 0.
  BackTransformStatistics(r);
  EXPECT_DOUBLE_EQ(r.backMean, 1);
  EXPECT_DOUBLE_EQ(r.backVariance, 0);
  EXPECT_DOUBLE_EQ(r.backStdDev, 0);

  // Weighted (lognormal): m* = exp(m + v/2), variance m*^2 (exp(v) - 1), offset only on the mean.
  r.mean = 1.5;
  r.sampleVariance = 0.4;
  s.logOffsetZ = 3;
  BackTransformStatistics(r);
  const double mstar = std::exp(1.7);
  EXPECT_DOUBLE_EQ(r.backMean, mstar - 3);
  EXPECT_NEAR(r.backVariance, mstar * mstar * (std::exp(0.4) - 1), 1e-12);
  EXPECT_DOUBLE_EQ(r.backStdDev, std::sqrt(r.backVariance));

  // The standard form takes mean and variance back separately: exp(1.5) less the offset 3, and
  // exp(0.4) with no offset.
  s.backTransformZ = {kBackStandard, 1, 1};
  BackTransformStatistics(r);
  EXPECT_DOUBLE_EQ(r.backMean, std::exp(1.5) - 3);
  EXPECT_DOUBLE_EQ(r.backVariance, std::exp(0.4));

  s.transformTypeZ = kTransformSqrt;
  s.sqrtOffsetZ = 1;
  // The square root squares both: 1.5 * 1.5 - 1 = 1.25 for the mean and 0.4 * 0.4 = 0.16 for the
  // variance.
  BackTransformStatistics(r);
  EXPECT_DOUBLE_EQ(r.backMean, 1.5 * 1.5 - 1);
  EXPECT_DOUBLE_EQ(r.backVariance, 0.16);
  // The entries are the choices for log, square root and scale in that order, so the second one
  // counts here. The 1.25 checked next is left from the call before.
  s.backTransformZ = {1, kBackWeighted, 1};  // not offered: fields unchanged
  BackTransformStatistics(r);
  EXPECT_DOUBLE_EQ(r.backMean, 1.25);

  s.transformTypeZ = kTransformScale;  // minimum 2, range 8
  r.mean = 0.5;
  r.sampleVariance = 0.01;
  // The mean is stretched and shifted, 0.5 * 8 + 2 = 6; the variance is only stretched, by the
  // squared range, 0.01 * 64 = 0.64.
  BackTransformStatistics(r);
  EXPECT_DOUBLE_EQ(r.backMean, 6);
  EXPECT_DOUBLE_EQ(r.backVariance, 0.64);
  EXPECT_DOUBLE_EQ(r.backStdDev, 0.8);

  s.transformTypeZ = kTransformNone;
  s.backTransformZ = {0, 0, 0};
  // Without a transform the mean and variance are copied as they are.
  BackTransformStatistics(r);
  EXPECT_DOUBLE_EQ(r.backMean, 0.5);
  EXPECT_DOUBLE_EQ(r.backVariance, 0.01);
}

}  // namespace
}  // namespace zq
