// Covariate statistics, transform, back-transform, the regression and the statistics reset.
#include "statistics/covariate_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "statistics/regression.h"
#include "statistics/statistics_reset.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

// Row 1 holds Z and row 2 holds Z2, counted from 1. The width comes from z2 alone and the copy of
// z is not checked against it, so both vectors must have the same length.
CoLocatedMatrix Matrix(std::vector<double> z, std::vector<double> z2) {
  CoLocatedMatrix m;
  m.Resize(static_cast<int>(z2.size()));
  std::copy(z.begin(), z.end(), m.Row(1));
  std::copy(z2.begin(), z2.end(), m.Row(2));
  return m;
}

// Row 1 is all 9 so that reading the wrong row shows at once: the mean would be 9, not 2.5. The
// missing count is set beforehand because the calculation must leave the caller's value as it is.
TEST(CovariateStatistics, RowTwoOfOneToFour) {
  StatisticsRecord r;
  r.missingCount = 3;
  CovariateDescriptiveStatistics(Matrix({9, 9, 9, 9}, {1, 2, 3, 4}), r);
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(r.minimum, 1);
  EXPECT_EQ(r.maximum, 4);
  EXPECT_EQ(r.range, 3);
  EXPECT_EQ(r.mean, 2.5);
  EXPECT_NEAR(r.correctedSumOfSquares, 5, 1e-12);
  EXPECT_NEAR(r.populationVariance, 1.25, 1e-12);
  EXPECT_NEAR(r.sampleVariance, 1.6666667, 1e-7);
  EXPECT_NEAR(r.standardDeviation, 1.29099, 1e-5);
  EXPECT_NEAR(r.skewness, 0, 1e-12);
  // Excess kurtosis from the population moments: the fourth moment 2.5625 over 1.25 squared is
  // 1.64, less 3 gives -1.36.
  EXPECT_NEAR(r.kurtosis, -1.36, 1e-12);
  // With n = 4 this is the root of 6n(n-1) / ((n-2)(n+1)(n+3)) = 72/70.
  EXPECT_NEAR(r.skewnessStdError, 1.01419, 1e-5);
  EXPECT_NEAR(r.kurtosisStdError, 2.61861, 1e-5);
  EXPECT_EQ(r.missingCount, 3);

  // Three values are the edge for the kurtosis error, whose usual formula divides by n-3. The
  // record is used again, so the 0 has to be written over the 2.61861 of the first call.
  CovariateDescriptiveStatistics(Matrix({0, 0, 0}, {1, 2, 3}), r);
  EXPECT_NEAR(r.skewnessStdError, std::sqrt(1.5), 1e-12);
  EXPECT_EQ(r.kurtosisStdError, 0);
  // A single value leaves n-1 = 0 as the divisor of the sample variance; the result must be 0 and
  // not the 1 left by the previous call.
  CovariateDescriptiveStatistics(Matrix({0}, {-999}), r);
  EXPECT_EQ(r.mean, -999);  // no value is tested for the marker
  EXPECT_EQ(r.sampleVariance, 0);
}

// The source row has a negative minimum, a zero and positive values, so both the log and the
// square root refuse it without an offset. The target starts with 7s and 5s, which make any
// unwanted write visible.
class CovariateTransform : public ServicesTest {
 protected:
  void SetUp() override {
    auto& s = State();
    s.coLocated = Matrix({1, 2, 3, 4}, {-3.2, 0, 1, 6});
    s.coLocatedTransformed = Matrix({7, 7, 7, 7}, {5, 5, 5, 5});
    CovariateDescriptiveStatistics(s.coLocated, s.statsZ2Original);
  }
  std::vector<double> Row2() const {
    const auto& m = State().coLocatedTransformed;
    return {m.Row(2), m.Row(2) + m.Columns()};
  }
};

// Zero is illegal for the log but legal for the square root, so the suggestions differ for the
// minimum -3.2: an offset of 4 lifts it to 0.8, while 3.2 lifts it to exactly 0, enough for the
// root.
TEST_F(CovariateTransform, RefusalsSuggestAnOffsetFromTheMinimum) {
  auto& s = State();
  bool failed = false;
  s.transformTypeZ2 = kTransformLog;
  TransformCovariateArray(s.coLocated, s.coLocatedTransformed, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(services.messages.shown.back().text,
            "Transformation Error: the logarithmic transformation that you selected is illegal "
            "for values less than or equal to 0; to preserve the transformation you should "
            "increase the Transformation Offset value to 4 or choose another transform type.");
  s.transformTypeZ2 = kTransformSqrt;
  TransformCovariateArray(s.coLocated, s.coLocatedTransformed, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(services.messages.shown.back().text,
            "Transformation Error: the square-root transformation that you selected is illegal "
            "for values < 0; to preserve the transformation you should increase the "
            "Transformation Offset value to 3.2 or choose another transform type.");
  // A refusal leaves the whole target row alone, including the columns whose values could have
  // been transformed.
  EXPECT_EQ(Row2(), std::vector<double>(4, 5.0));
  EXPECT_EQ(State().coLocatedTransformed.At(1, 1), 7);

  s.logOffsetZ2 = 3.2;  // min + offset exactly 0: still refused for the log
  s.transformTypeZ2 = kTransformLog;
  TransformCovariateArray(s.coLocated, s.coLocatedTransformed, failed);
  EXPECT_TRUE(failed);
  s.sqrtOffsetZ2 = 3.2;  // ... and accepted for the square root
  s.transformTypeZ2 = kTransformSqrt;
  TransformCovariateArray(s.coLocated, s.coLocatedTransformed, failed);
  // The flag is still true from the refused log, so a successful call has to clear it itself.
  EXPECT_FALSE(failed);
  EXPECT_EQ(Row2()[0], 0);
  EXPECT_DOUBLE_EQ(Row2()[3], std::sqrt(9.2));
  EXPECT_EQ(State().coLocatedTransformed.At(1, 1), 7);  // row 1 is Z's
}

// Scaling maps the minimum to 0 and the maximum to 1: (x + 3.2) / 9.2. The way back turns the
// scaled mean 0.45109 into 0.45109 * 9.2 - 3.2 = 0.95 and multiplies the variance by 9.2 squared.
// The transformed statistics must be computed first, since the back-transform works on that
// record.
TEST_F(CovariateTransform, ScalingAndBackTransform) {
  auto& s = State();
  bool failed = true;
  s.transformTypeZ2 = kTransformScale;
  TransformCovariateArray(s.coLocated, s.coLocatedTransformed, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(Row2().front(), 0);
  EXPECT_EQ(Row2().back(), 1);
  CovariateDescriptiveStatistics(s.coLocatedTransformed, s.statsZ2Transformed);
  BackTransformCovariateStatistics(s.statsZ2Transformed);
  EXPECT_NEAR(s.statsZ2Transformed.backMean, s.statsZ2Original.mean, 1e-12);
  EXPECT_NEAR(s.statsZ2Transformed.backVariance, s.statsZ2Original.sampleVariance, 1e-12);

  // Transformation 0 copies mean and sample variance whatever option is stored.
  s.transformTypeZ2 = kTransformNone;
  s.backTransformZ2 = {2, 2, 2};
  StatisticsRecord r;
  r.mean = 2, r.sampleVariance = 4;
  BackTransformCovariateStatistics(r);
  EXPECT_EQ(r.backMean, 2);
  EXPECT_EQ(r.backStdDev, 2);
  // Weighted under the square root is not offered: nothing written.
  s.transformTypeZ2 = kTransformSqrt;
  r.backMean = 11;
  BackTransformCovariateStatistics(r);
  EXPECT_EQ(r.backMean, 11);
}

class Regression : public ServicesTest {};

// The second column has no Z and is dropped whole, so its Z2 of -50 does not become the minimum.
// The pairs left are (1,2), (2,4) and (3,7): slope 5/2 = 2.5, intercept 13/3 - 5 = -0.66667.
TEST_F(Regression, WritesTheRecordAndKeepsTheReservedField) {
  auto& s = State();
  s.regressionX.reserved = 42;
  s.coLocatedTransformed = Matrix({2, missingMarker, 4, 7}, {1, -50, 2, 3});
  CrossVariateRegression();
  EXPECT_EQ(s.regressionX.n, 3);
  EXPECT_NEAR(s.regressionX.slope, 2.5, 1e-12);
  EXPECT_NEAR(s.regressionX.intercept, -0.66667, 1e-5);
  EXPECT_NEAR(s.regressionX.slopeStdError, 0.28868, 1e-5);
  EXPECT_EQ(s.regressionX.z2Min, 1);
  EXPECT_EQ(s.regressionX.reserved, 42);

  // Columns without one complete pair still write a result, n and covariance 0, over the earlier
  // numbers.
  s.coLocatedTransformed = Matrix({missingMarker, missingMarker}, {1, 2});
  CrossVariateRegression();
  EXPECT_EQ(s.regressionX.n, 0);
  EXPECT_EQ(s.regressionX.covariance, 0);
  EXPECT_EQ(s.regressionX.reserved, 42);

  // A matrix with no columns differs from one with no pairs: the record stays exactly as it was.
  const RegressionRecord before = s.regressionX;
  s.coLocatedTransformed.Clear();
  CrossVariateRegression();
  EXPECT_EQ(s.regressionX, before);
}

// The hooks record their calls here, and every field the tests look at starts with a value that
// tells a reset from a field left alone.
class StatisticsReset : public ServicesTest {
 protected:
  void SetUp() override {
    Hooks() = AnalysisHooks{};
    Hooks().clearGraphRecords = [this](int v, bool reset) {
      EXPECT_TRUE(reset);
      cleared.push_back(v);
    };
    Hooks().unloadStatisticsWindows = [this](bool covOnly) { unloads.push_back(covOnly); };
    Hooks().buildSummaryStatistics = [this](int) { ++summaries; };
    Hooks().buildCovariateSummaryStatistics = [this](int) { ++covSummaries; };
    auto& s = State();
    for (auto* r : {&s.statsZOriginal, &s.statsZTransformed, &s.statsZ2Original,
                    &s.statsZ2Transformed}) {
      *r = StatisticsRecord{};
      r->populationVariance = 1.5, r->range = 2, r->backMean = 3, r->mean = 4;
    }
    s.dataBuilt = s.covariateBuilt = true;
    s.transformTypeZ = s.transformTypeZ2 = kTransformLog;
    s.logOffsetZ = s.logOffsetZ2 = 2;
    s.regressionX = RegressionRecord{3, 1, 1, 2, 2, 0, 1, 0, 1, 1, 7, 1};
    s.dataBounds = {0, 1, 0, 1};
    s.wsZName = "Z";
  }
  // The hooks are shared state and their lambdas capture this fixture, so they must go before it
  // does.
  void TearDown() override { Hooks() = AnalysisHooks{}; }
  std::vector<int> cleared;
  std::vector<bool> unloads;
  int summaries = 0, covSummaries = 0;
};

// The scope word is compared whole and without regard to case: "NOTALL" contains "ALL" but must
// not reset the transforms.
TEST_F(StatisticsReset, AllResetsTransformsNotAllKeepsThem) {
  auto& s = State();
  InitializeStatistics("NOTALL");
  EXPECT_EQ(s.transformTypeZ, kTransformLog);
  EXPECT_EQ(s.logOffsetZ2, 2);
  for (const char* scope : {"all", "ALL"}) {
    // The first pass clears the types, so they are set again to give the second spelling something
    // to reset.
    s.transformTypeZ = s.transformTypeZ2 = kTransformLog;
    InitializeStatistics(scope);
    EXPECT_EQ(s.transformTypeZ, kTransformNone);
    EXPECT_EQ(s.transformTypeZ2, kTransformNone);
    EXPECT_EQ(s.logOffsetZ, 0);
    EXPECT_EQ(s.backTransformZ, (std::array<int, 3>{0, 0, 0}));
  }
}

TEST_F(StatisticsReset, ElevenFieldsMissingOthersKept) {
  auto& s = State();
  InitializeStatistics("NOTALL");
  for (auto* r : {&s.statsZOriginal, &s.statsZTransformed, &s.statsZ2Original,
                  &s.statsZ2Transformed}) {
    EXPECT_EQ(r->count, missingMarker);
    EXPECT_EQ(r->mean, missingMarker);
    EXPECT_EQ(r->skewnessStdError, missingMarker);
    EXPECT_EQ(r->populationVariance, 1.5);
    EXPECT_EQ(r->range, 2);
    EXPECT_EQ(r->backMean, 3);
  }
  // Unlike a new regression, which keeps the reserved field, the reset replaces the entire record.
  EXPECT_EQ(s.regressionX, RegressionRecord{});
  EXPECT_EQ(s.regressionX.reserved, missingMarker);
  EXPECT_FALSE(s.dataBuilt);
  EXPECT_FALSE(s.covariateBuilt);
  EXPECT_TRUE(s.parametersChanged);
  EXPECT_EQ(s.dataBounds[0], missingMarker);
  EXPECT_EQ(s.wsZName, "");
  // Graph records are cleared for Z and then Z2, and the windows are unloaded once, not for the
  // covariate only.
  EXPECT_EQ(cleared, (std::vector<int>{1, 2}));
  EXPECT_EQ(unloads, (std::vector<bool>{false}));
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(services.status.history.front(), "Initializing statistics; please wait....");
  EXPECT_EQ(services.status.current, "");
  // Twice leaves the same state.
  const StatisticsRecord once = s.statsZOriginal;
  InitializeStatistics("NOTALL");
  EXPECT_EQ(s.statsZOriginal, once);
}

// Only the Z2 side is reset: its graph records, bounds, transform and statistics go, and its own
// summary is rebuilt instead of the general one. The regression stays although it also depends on
// Z2.
TEST_F(StatisticsReset, CovariateResetLeavesZAndTheRegression) {
  auto& s = State();
  const RegressionRecord regression = s.regressionX;
  InitializeCovariateStatistics("All");
  EXPECT_TRUE(s.dataBuilt);
  EXPECT_FALSE(s.covariateBuilt);
  EXPECT_EQ(s.regressionX, regression);
  EXPECT_EQ(s.statsZOriginal.mean, 4);
  EXPECT_EQ(s.statsZ2Original.mean, missingMarker);
  EXPECT_EQ(s.transformTypeZ, kTransformLog);
  EXPECT_EQ(s.transformTypeZ2, kTransformNone);
  EXPECT_EQ(s.dataBounds[0], 0);
  EXPECT_EQ(s.dataBoundsZ2[0], missingMarker);
  EXPECT_EQ(s.wsZName, "Z");
  EXPECT_EQ(cleared, (std::vector<int>{2}));
  EXPECT_EQ(unloads, (std::vector<bool>{true}));
  EXPECT_EQ(covSummaries, 1);
  EXPECT_EQ(summaries, 0);
}

}  // namespace
}  // namespace zq
