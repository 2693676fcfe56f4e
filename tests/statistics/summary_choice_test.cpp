// Texts of the Data Summary windows and the transformation, offset and back-transformation
// choices: what they recompute, refuse and restore.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/statistics.h"
#include "statistics/covariate_statistics.h"
#include "statistics/summary_texts.h"
#include "statistics/transform_choice.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

// The two formats act with one decimal more: "#0.0" turns 435.29787 into "435.30", and "#0.000"
// gives the variance four places. The minimum and maximum keep "#0.0" as it stands. Missing values
// and standard errors follow in brackets.
TEST(SummaryTexts, StatisticsColumnFormats) {
  StatisticsRecord r;
  r.count = 470, r.missingCount = 2, r.mean = 435.29787, r.standardDeviation = 299.9,
  r.sampleVariance = 89940.12, r.minimum = 0, r.maximum = 1528.1, r.skewness = 0.8,
  r.skewnessStdError = 0.1125, r.kurtosis = 1234.5, r.kurtosisStdError = 0.224;
  const auto t = StatisticsColumn(r, "#0.0", "#0.000");
  EXPECT_EQ(t.n, "470 (2)");
  EXPECT_EQ(t.mean, "435.30");
  EXPECT_EQ(t.sd, "299.90");
  EXPECT_EQ(t.svar, "89940.1200");
  EXPECT_EQ(t.min, "0.0");
  EXPECT_EQ(t.max, "1528.1");
  EXPECT_EQ(t.skewness, "0.80 (0.11)");
  // Kurtosis is the one text here with a thousands separator; the variance of 89940.12 above has
  // none.
  EXPECT_EQ(t.kurtosis, "1,234.50 (0.22)");
}

TEST(SummaryTexts, BackTransformedColumnByTransform) {
  StatisticsRecord r;
  r.backMean = 12.345, r.backStdDev = 2.5, r.backVariance = 6.25;
  TransformSettings t;
  // One back option for each slot that BackOptionIndex names: log reads slot 0, square root slot 1
  // and scale slot 2. Here square root is the one switched off.
  t.back = {1, 0, 1};
  struct Case { int type; bool shown; bool sd; };
  // No transformation also maps to slot 0, which is on, and still shows nothing, so the type
  // counts as well as the option. Scale fills the mean but leaves the standard deviation empty.
  for (const Case c : {Case{kTransformNone, false, false}, Case{kTransformLog, true, true},
                       Case{kTransformSqrt, false, false}, Case{kTransformScale, true, false}}) {
    t.type = c.type;
    const auto b = BackTransformedColumn(r, t, "#0.00", "#0.00");
    EXPECT_EQ(b.shown, c.shown) << c.type;
    EXPECT_EQ(b.mean.empty(), !c.shown) << c.type;
    EXPECT_EQ(b.sd.empty(), !c.sd) << c.type;
  }
  t.type = kTransformLog;
  EXPECT_EQ(BackTransformedColumn(r, t, "#0.00", "#0.00").mean, "12.345");
}

TEST(SummaryTexts, RegressionPanelAndOffsetBox) {
  RegressionRecord r;
  r.n = 3, r.zMax = 7, r.z2Max = 3, r.slope = 2.5, r.slopeStdError = 0.288675, r.r = 0.993399,
  r.r2 = 0.986842, r.covariance = 2.5;
  const auto p = RegressionPanel(r);
  EXPECT_EQ(p.slope, "2.5000");  // "0.00" of the maximum 7, two decimals added
  EXPECT_EQ(p.slopeSE, "0.2887");
  EXPECT_EQ(p.r, "0.993");
  EXPECT_EQ(p.r2, "0.987");
  EXPECT_EQ(p.covariance, "2.5000");
  EXPECT_EQ(p.n, "3");
  r.zMax = 7000, r.slope = 0.000437;  // "0.00" would read 0: two significant digits instead
  EXPECT_EQ(RegressionPanel(r).slope, "0.00044");

  TransformSettings t;
  t.logOffset = 1.5, t.sqrtOffset = 2;
  // With the type not yet set the box shows the square root offset; the log offset appears under
  // the log transform alone.
  EXPECT_EQ(OffsetBoxText(t), "2");
  t.type = kTransformLog;
  EXPECT_EQ(OffsetBoxText(t), "1.5");
  t.type = kTransformScale;
  // Scaling uses no offset, so there is no text at all, which differs from an empty text.
  EXPECT_FALSE(OffsetBoxText(t).has_value());
  EXPECT_EQ(BackOptionIndex(kTransformNone), 0);
  EXPECT_EQ(BackOptionIndex(kTransformSqrt), 1);
  EXPECT_EQ(BackOptionIndex(kTransformScale), 2);
}

// Runs the choice functions without windows: recorders stand in the hooks, so a test reads from
// the vectors which refreshes were asked for, with what argument and in what order.
class TransformChoice : public test::ServicesTest {
 protected:
  void SetUp() override {
    Hooks() = AnalysisHooks{};
    auto& h = Hooks();
    h.buildSummaryStatistics = [this](int part) { summaries.push_back(part); };
    h.buildCovariateSummaryStatistics = [this](int part) { covSummaries.push_back(part); };
    h.initializeSemivarianceParameters = [this](const std::string& s) { resets.push_back("Z:" + s); };
    h.initializeCovariateSemivarianceParameters = [this](const std::string& s) {
      resets.push_back("Z2:" + s);
    };
    h.initializeCrossSemivarianceParameters = [this](const std::string& s) {
      resets.push_back("X:" + s);
    };
    h.closeBackTransformWindows = [this] { ++closes; };
    auto& s = State();
    // The minimum of -3 makes the log illegal until the offset exceeds 3, and the range of 19
    // gives the scale test its denominators.
    s.dataZ = {-3, 1, 4, 9, 16};
    s.dataZTransformed = s.dataZ;
    DescriptiveStatistics(s.dataZ, s.statsZOriginal);
    DescriptiveStatistics(s.dataZTransformed, s.statsZTransformed);
    s.dataBuilt = true;
    // The flags start as true so that a test can see which charts a change marks for drawing
    // again.
    s.graphFreqZTransformed.initialized = s.graphRegressX.initialized = true;
    s.graphFreqZOriginal.initialized = true;
  }
  // The recorders capture this fixture object, which gtest destroys after each test, so they must
  // not stay in the global hooks.
  void TearDown() override { Hooks() = AnalysisHooks{}; }
  std::vector<int> summaries, covSummaries;
  std::vector<std::string> resets;
  int closes = 0;
};

// An offset of 3 would only bring the minimum of -3 to 0, still illegal for a log, hence the 4 in
// the message. A refusal returns the type in force and leaves statistics, summaries and chart
// flags as they were.
TEST_F(TransformChoice, LogOfNegativeDataIsRefused) {
  const StatisticsRecord before = State().statsZTransformed;
  EXPECT_EQ(ChangeTransformation(AnalysisVariable::Z, kTransformLog), kTransformNone);
  EXPECT_EQ(State().transformTypeZ, kTransformNone);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text,
            "Transformation Error: the log transformation that you selected is illegal for values "
            "less than or equal to 0; to preserve the transformation you should increase the "
            "Transformation Offset value to 4 or choose another transform type.");
  EXPECT_EQ(services.messages.shown[0].title, "Zequira Alert");
  EXPECT_EQ(State().statsZTransformed, before);
  EXPECT_TRUE(summaries.empty());
  EXPECT_TRUE(State().graphFreqZTransformed.initialized);
}

TEST_F(TransformChoice, NewTransformRecomputesAndRefreshes) {
  auto& s = State();
  EXPECT_EQ(ChangeTransformation(AnalysisVariable::Z, kTransformScale), kTransformScale);
  // Each value is (x - minimum) / range: for 4 that is (4 + 3) / 19 = 7/19.
  EXPECT_EQ(s.dataZTransformed, (std::vector<double>{0, 4.0 / 19, 7.0 / 19, 12.0 / 19, 1}));
  EXPECT_EQ(s.statsZTransformed.maximum, 1);
  EXPECT_FALSE(s.graphFreqZTransformed.initialized);
  EXPECT_FALSE(s.graphRegressX.initialized);
  // The chart of the untransformed data stays valid, since its values did not change.
  EXPECT_TRUE(s.graphFreqZOriginal.initialized);
  EXPECT_EQ(summaries, std::vector<int>{1});
  EXPECT_EQ(resets, (std::vector<std::string>{"Z:LeaveTextBoxes", "X:LeaveTextBoxes"}));
  // The covariate summary is left alone because no covariate is built; the cross settings are
  // reset even so.
  EXPECT_TRUE(covSummaries.empty());
  EXPECT_TRUE(s.parametersChanged);
  // The same choice again recomputes nothing.
  ChangeTransformation(AnalysisVariable::Z, kTransformScale);
  EXPECT_EQ(summaries.size(), 1u);
}

TEST_F(TransformChoice, ZTransformRefreshesTheRegressionWhenTheCovariateIsBuilt) {
  auto& s = State();
  s.covariateAssigned = s.covariateBuilt = true;
  s.coLocated.Resize(3);
  // The co-located columns are the first three primary records.
  const double z[] = {-3, 1, 4}, z2[] = {1, 2, 3};
  std::copy(z, z + 3, s.coLocated.Row(1));
  std::copy(z2, z2 + 3, s.coLocated.Row(2));
  s.coLocatedTransformed = s.coLocated;
  s.logOffsetZ = 4;
  ChangeTransformation(AnalysisVariable::Z, kTransformLog);
  // The regression sees the co-located records only: their largest Z is 4, and 4 + 4 = 8. The
  // primary maximum of 16 would give ln 20.
  EXPECT_NEAR(s.regressionX.zMax, std::log(8.0), 1e-12);  // in log units
  EXPECT_EQ(covSummaries, std::vector<int>{1});
  EXPECT_EQ(resets.back(), "X:LeaveTextBoxes");
}

// The steps build on each other: each starts from the offset and transformed values the one before
// left. The last argument of LeaveOffsetBox is the earlier text, to which a rejected entry
// returns.
TEST_F(TransformChoice, OffsetEntries) {
  auto& s = State();
  s.logOffsetZ = 4;
  ChangeTransformation(AnalysisVariable::Z, kTransformLog);
  summaries.clear();
  // A new offset transforms again.
  auto out = LeaveOffsetBox(AnalysisVariable::Z, "5", "4");
  EXPECT_EQ(out.boxText, "5");
  EXPECT_EQ(s.logOffsetZ, 5);
  // The first value is now ln(-3 + 5) = ln 2; the checks below use it to show that rejected
  // entries change no data.
  EXPECT_NEAR(s.dataZTransformed[0], std::log(2.0), 1e-12);
  EXPECT_EQ(summaries, std::vector<int>{1});
  // Letters bring the earlier text back; the values transformed with it stay.
  summaries.clear();
  out = LeaveOffsetBox(AnalysisVariable::Z, "abc", "5");
  EXPECT_EQ(out.boxText, "5");
  EXPECT_EQ(s.logOffsetZ, 5);
  EXPECT_NEAR(s.dataZTransformed[0], std::log(2.0), 1e-12);
  EXPECT_TRUE(summaries.empty());
  // An offset the data refuse: the warning, and the earlier offset back.
  services.messages.shown.clear();
  // -3 + 2 = -1 has no log, so 5 is restored together with its transformed values.
  out = LeaveOffsetBox(AnalysisVariable::Z, "2", "5");
  EXPECT_EQ(out.boxText, "5");
  EXPECT_EQ(out.transformType, kTransformLog);
  EXPECT_EQ(s.logOffsetZ, 5);
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_NEAR(s.dataZTransformed[0], std::log(2.0), 1e-12);
  // Data that no longer allow the earlier offset either: no endless asking, no transform.
  services.messages.shown.clear();
  s.logOffsetZ = 1;  // as if the data had changed since 1 was accepted
  // Both 2 and 1 leave the minimum below zero. The first message refuses the entry, the second the
  // fallback, and the type then drops to none with the data untransformed.
  out = LeaveOffsetBox(AnalysisVariable::Z, "2", "1");
  EXPECT_EQ(out.transformType, kTransformNone);
  EXPECT_EQ(s.transformTypeZ, kTransformNone);
  ASSERT_EQ(services.messages.shown.size(), 2u);
  EXPECT_EQ(services.messages.shown[1].text, kOffsetRefusedTwice);
  EXPECT_EQ(s.dataZTransformed, s.dataZ);
  // No transformation: the entry sets both offsets and recomputes nothing.
  summaries.clear();
  out = LeaveOffsetBox(AnalysisVariable::Z, "7", "1");
  EXPECT_EQ(s.logOffsetZ, 7);
  EXPECT_EQ(s.sqrtOffsetZ, 7);
  EXPECT_TRUE(summaries.empty());
}

TEST_F(TransformChoice, CovariateOffsetResetsItsLagSettings) {
  auto& s = State();
  s.covariateAssigned = s.covariateBuilt = true;
  s.coLocated.Resize(3);
  const double z[] = {1, 4, 16}, z2[] = {1, 2, 3};
  std::copy(z, z + 3, s.coLocated.Row(1));
  std::copy(z2, z2 + 3, s.coLocated.Row(2));
  s.coLocatedTransformed = s.coLocated;
  CovariateDescriptiveStatistics(s.coLocated, s.statsZ2Original);
  const StatisticsRecord zBefore = s.statsZTransformed;
  ChangeTransformation(AnalysisVariable::Z2, kTransformSqrt);
  EXPECT_EQ(resets, (std::vector<std::string>{"Z2:LeaveTextBoxes", "X:LeaveTextBoxes"}));
  resets.clear();
  LeaveOffsetBox(AnalysisVariable::Z2, "1.0", "1.2");
  // A new offset resets the lag settings with "All", whereas the change of transformation above
  // used "LeaveTextBoxes".
  EXPECT_EQ(resets, (std::vector<std::string>{"Z2:All", "X:All"}));
  // The third covariate value is 3, and sqrt(3 + 1) = 2; it is also the maximum the regression
  // reports.
  EXPECT_NEAR(s.coLocatedTransformed.At(2, 3), 2, 1e-12);
  EXPECT_NEAR(s.regressionX.z2Max, 2, 1e-12);
  EXPECT_EQ(s.statsZTransformed, zBefore);  // Z is not touched
  EXPECT_TRUE(summaries.empty());
  // One rebuild came from the choice of transformation and one from the offset.
  EXPECT_EQ(covSummaries, (std::vector<int>{1, 1}));
}

TEST_F(TransformChoice, BackTransformOption) {
  auto& s = State();
  s.logOffsetZ = 4;
  s.backTransformZ = {0, 0, 0};
  ChangeTransformation(AnalysisVariable::Z, kTransformLog);
  ChangeBackTransform(AnalysisVariable::Z, kBackStandard);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(s.backTransformZ[0], kBackStandard);
  // The standard option undoes the log on the mean itself: exponentiate, then take the offset of 4
  // off again.
  EXPECT_NEAR(s.statsZTransformed.backMean, std::exp(s.statsZTransformed.mean) - 4, 1e-9);
  // With no transformation nothing is stored, but the windows close all the same.
  ChangeTransformation(AnalysisVariable::Z, kTransformNone);
  ChangeBackTransform(AnalysisVariable::Z, kBackWeighted);
  EXPECT_EQ(closes, 2);
  // Slot 0 still holds the standard option chosen under the log; the weighted choice was not
  // written.
  EXPECT_EQ(s.backTransformZ, (std::array<int, 3>{1, 0, 0}));
}

}  // namespace
}  // namespace zq
