// The Calculate drivers: user-defined class bounds and their refusals, refusals of unusable
// intervals, cancel and commit, the -999 rules of the statistics, one-dimensional data,
// row subsampling and the resets by scope.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/sheet.h"
#include "core/status.h"
#include "semivariance_fixture.h"

namespace zq {
namespace {

using test::ServicesTest;

const char* kNotAscending =
    "Values in Lag Class Interval Worksheet are not in ascending order; semivariance analysis "
    "cannot proceed.";
const char* kEmptySheet =
    "There are no values in the Lag Class Interval Worksheet; please use the Define command "
    "button (on the left middle side of the Semivariance Menu) to open the worksheet and "
    "specify lag class intervals, or choose to use a uniform interval. Press OK to open the Lag "
    "Class Interval Worksheet now.";

// The fixture holds 120 samples and Z settings with an active lag of 250 and an interval of 25,
// ten active classes. Model fitting is off, so tests that need a fitted model turn it on.
class DriverTest : public ServicesTest {
 protected:
  test::RandomSamples data = test::MakeRandom(120, 11, 250);
  void SetUp() override {
    test::SetPrimary(data.x, data.y, data.z);
    LagSettings& lag = State().semLagSettingsZ;
    lag.activeLag = 250;
    lag.lagInterval = 25;
    lag.showModel = false;
  }
  // Puts a fresh worksheet in the slot of Z and switches Z to user-defined classes. Text goes to
  // column 1 from row 1 down; an empty string leaves its cell untouched but still takes up a row,
  // which is how blanks between bounds are made.
  void UseSheet(const std::vector<std::string>& cells) {
    auto sheet = std::make_shared<Sheet>(3, 40);
    for (size_t r = 0; r < cells.size(); ++r)
      if (!cells[r].empty()) sheet->SetText(static_cast<int>(r) + 1, 1, cells[r]);
    State().semIntervalSheets[0] = sheet;
    State().semLagSettingsZ.uniformIntervals = false;
  }
};

// Each bound is the upper end of a class, and the active classes run up to the one that contains
// the active lag. With bounds 100, 200 and 300 and an active lag of 150, three classes exist and
// two are active, since 150 lies between 100 and 200.
TEST_F(DriverTest, UserDefinedBoundsAndActiveLag) {
  struct Case {
    std::vector<std::string> cells;
    double activeLag;
    int nClasses, nActive;
  };
  // Values of zero or less are not bounds: 0, 100, -5, 200 leaves 100 and 200, and an active lag
  // of 250 beyond them adds a third class. Such values may stand between bounds without breaking
  // the order.
  const Case cases[] = {
      {{"100", "200", "300"}, 250, 3, 3},
      {{"100", "200", "300"}, 150, 3, 2},
      {{"100", "200"}, 250, 3, 3},          // 250 appended
      {{"100", "200", "300"}, 200, 3, 2},   // an active lag on a bound appends nothing
      {{"100", "200", "300"}, 50, 3, 1},
      {{"0", "100", "-5", "200"}, 250, 3, 3},
      {{"", "100", "200"}, 150, 2, 2},      // a blank above the first bound is passed over
      {{"0", "-3", "word"}, 120, 1, 1},     // no bound: the active lag is the one class
      {{"80"}, 120, 2, 2},                  // a single value is accepted
  };
  for (const Case& c : cases) {
    // The second cell names the case; the case with one cell uses its first.
    SCOPED_TRACE(c.cells.size() > 1 ? c.cells[1] : c.cells[0]);
    UseSheet(c.cells);
    State().semLagSettingsZ.activeLag = c.activeLag;
    bool failed = false;
    ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(State().semLagSettingsZ.nClasses, c.nClasses);
    EXPECT_EQ(State().semLagSettingsZ.nActiveClasses, c.nActive);
    const auto& iso = State().semResultsZ.isotropic;
    ASSERT_EQ(iso.Classes(), c.nClasses);
    for (int k = c.nActive; k < c.nClasses; ++k)
      EXPECT_EQ(iso.pairCount[k], 0) << "classes beyond the active lag receive no pairs";
    EXPECT_GT(iso.pairCount[0], 0);
  }
  // None of the accepted lists may raise a message, even those with skipped cells.
  EXPECT_TRUE(services.messages.shown.empty());
}

// A refused run must report failure and leave the earlier results and class counts as they were.
// The first run, on uniform classes, provides something to preserve.
TEST_F(DriverTest, UnorderedOrEmptyBoundsAreRefusedAndChangeNothing) {
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  const SemivarianceResults before = State().semResultsZ;
  const LagSettings lagBefore = State().semLagSettingsZ;

  // Equal bounds are refused just like falling ones. A blank or a word between two bounds also
  // counts as out of order, unlike a blank above the first bound, which is passed over.
  for (auto cells : std::vector<std::vector<std::string>>{
           {"100", "100"}, {"100", "50"}, {"100", "", "200"}, {"100", "text", "200"}}) {
    UseSheet(cells);
    // Cleared in each round so that the count of one message refers to this run.
    services.messages.shown.clear();
    failed = false;
    EXPECT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, kNotAscending);
    EXPECT_EQ(services.messages.shown[0].title, "Zequira Alert");
    EXPECT_EQ(State().semResultsZ, before);
    EXPECT_TRUE(State().semCalculatedZ()) << "the previous results stay";
  }

  // Empty worksheet: the offer; OK opens the worksheet, Cancel does not; both refuse.
  int opened = 0;
  // The hook stands in for the window that would open the worksheet and counts how often it is
  // asked. It captures a local variable by reference, so it has to be removed before the test
  // returns.
  SemivarianceHooks().openIntervalSheet = [&](AnalysisVariable v) {
    EXPECT_EQ(v, AnalysisVariable::Z);
    ++opened;
  };
  // The answer is set before the run because the message is shown, and answered, inside the
  // calculation.
  for (MsgAnswer answer : {MsgAnswer::OK, MsgAnswer::Cancel}) {
    UseSheet({});
    services.messages.shown.clear();
    services.messages.Answer(answer);
    failed = false;
    EXPECT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, kEmptySheet);
    EXPECT_EQ(services.messages.shown[0].buttons, MsgButtons::OKCancel);
    // The refusal comes before the new classes are stored, so the class count is still that of the
    // uniform run.
    EXPECT_EQ(State().semLagSettingsZ.nClasses, lagBefore.nClasses);
  }
  // One opening over both rounds: OK asks for the worksheet and Cancel does not.
  EXPECT_EQ(opened, 1);
  // Hooks are shared beyond this test; leaving the lambda in place would let a later test call
  // into destroyed locals.
  SemivarianceHooks() = {};
}

// No worksheet is given to the cross variable, so the run reaches the same offer, worded for the
// cross menu. Declining it ends as Failed rather than Cancelled, because no classes could be
// formed.
TEST_F(DriverTest, CrossVariableOfferNamesTheCrossMenu) {
  test::SetCoLocated(data.x, data.y, data.z, data.z2);
  State().semLagSettingsX.activeLag = 200;
  State().semLagSettingsX.uniformIntervals = false;
  services.messages.Answer(MsgAnswer::Cancel);
  bool failed = false;
  EXPECT_EQ(CalculateCrossSemivariance("fromSemivar", failed), CalcOutcome::Failed);
  EXPECT_TRUE(services.messages.Saw("(on the left middle side of the Cross-Semivariance Menu)"));
}

// Four ways to have no usable interval: zero, negative, missing along with the active lag, and
// missing with neither a smallest nor a largest distance to go by. Each must give one message and
// no results.
TEST_F(DriverTest, UnusableIntervalsAreRefusedBeforeAnyDivision) {
  struct Case {
    double lagInterval, activeLag, minDistance;
  };
  for (const Case& c : {Case{0, 250, 1}, Case{-5, 250, 1}, Case{missingMarker, missingMarker, 0},
                        Case{missingMarker, 250, 0}}) {
    LagSettings& lag = State().semLagSettingsZ;
    lag.lagInterval = c.lagInterval;
    lag.activeLag = c.activeLag;
    lag.minDistance = c.minDistance;
    // True for the last case alone; the third has no active lag, so it does not match.
    if (c.activeLag == 250 && c.lagInterval == missingMarker) lag.maxDistance = missingMarker;
    services.messages.shown.clear();
    bool failed = false;
    EXPECT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(services.messages.shown.size(), 1u);
    EXPECT_FALSE(State().semCalculatedZ());
  }
}

// First the interval used when none is given, then the rounding of distance / interval to a class
// count.
TEST_F(DriverTest, DefaultIntervalIsStoredAndClassCountsRoundHalfUp) {
  LagSettings& lag = State().semLagSettingsZ;
  struct Case {
    double minDistance, expected;
  };
  // The default is a fifteenth of the active lag unless the smallest separation is larger: 100 /
  // 15 is about 6.67, which exceeds 2 but not 10, so the second case takes 10.
  for (const Case& c : {Case{2, 100.0 / 15}, Case{10, 10}}) {
    // Has to be set to missing again in each round, since the run before stored its default here.
    lag.lagInterval = missingMarker;
    lag.activeLag = 100;
    lag.minDistance = c.minDistance;
    bool failed = false;
    ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
    EXPECT_DOUBLE_EQ(State().semLagSettingsZ.lagInterval, c.expected);
  }
  // A quotient of one half rounds up as decimal arithmetic has it: 0.95 / 0.1 and 0.35 / 0.1
  // are 9.499999999999998 and 3.4999999999999996 in binary.
  const struct {
    double maxDistance, lagInterval;
    int expected;
  } counts[] = {{95, 10, 10}, {94.9, 10, 9}, {0.95, 0.1, 10}, {0.35, 0.1, 4}, {0.34, 0.1, 3}};
  // 95 / 10 is 9.5 and gives 10 classes, 94.9 / 10 is 9.49 and gives 9. The same rule must hold
  // for 0.35 / 0.1, which gives 4, and 0.34 / 0.1, which gives 3.
  for (auto [maxDistance, lagInterval, expected] : counts) {
    SCOPED_TRACE(std::to_string(maxDistance) + " / " + std::to_string(lagInterval));
    lag.lagInterval = lagInterval;
    lag.maxDistance = maxDistance;
    // With active lag and largest distance equal, the total and the active class counts must
    // agree.
    lag.activeLag = maxDistance;
    bool failed = false;
    ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
    EXPECT_EQ(State().semLagSettingsZ.nClasses, expected);
    EXPECT_EQ(State().semLagSettingsZ.nActiveClasses, expected);
  }
}

// Results, models, fractal fits and class counts are replaced together or not at all. The test
// cancels at two different stages and then lets a run finish.
TEST_F(DriverTest, CancelLeavesThePreviousResults) {
  bool failed = false;
  // Model fitting is on so that there is a fitted model that a cancelled run could damage, and so
  // that the later cancel has a fit to interrupt.
  State().semLagSettingsZ.showModel = true;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  const SemivarianceResults before = State().semResultsZ;
  const VariogramModel modelBefore = State().semModelIsoZ;
  const auto fractalBefore = State().semFractalZ;
  ASSERT_TRUE(modelBefore.fitted);

  // Esc at the first look during the accumulation.
  State().semLagSettingsZ.lagInterval = 10;
  services.progress.cancelAfter = 0;
  services.progress.cancelChecks = 0;
  EXPECT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Cancelled);
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(State().semResultsZ, before);
  EXPECT_EQ(State().semModelIsoZ, modelBefore);
  EXPECT_EQ(State().semFractalZ, fractalBefore);
  EXPECT_TRUE(State().semCalculatedZ());
  // The interval is now 10, which would give other classes than the stored ones. The class count
  // must still match the kept results, or readers of the arrays would run past their end.
  EXPECT_EQ(State().semLagSettingsZ.nClasses, before.isotropic.Classes());

  // Esc during the model fit (after the accumulation's looks): still nothing changes.
  services.progress.cancelChecks = 0;
  // One look passes without a cancel and the next one reports it, which moves the stop from the
  // accumulation to the fit.
  services.progress.cancelAfter = 1;
  EXPECT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Cancelled);
  EXPECT_EQ(State().semResultsZ, before);
  EXPECT_EQ(State().semModelIsoZ, modelBefore);

  // The next run clears the flag itself and completes.
  services.progress.cancelAfter = -1;
  EXPECT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  EXPECT_FALSE(State().cancelFlag);
  // 250 / 10 = 25: the interval entered before the cancelled runs was kept and is used now.
  EXPECT_EQ(State().semLagSettingsZ.nActiveClasses, 25);
  // Each run, cancelled or completed, must leave the busy state it entered; a nonzero depth here
  // would mean that one of the exits skipped that.
  EXPECT_EQ(BusyDepth(), 0);
}

// An interval of 250 / 2000000 asks for two million classes, more than are allowed. Declining the
// truncation counts as the user's cancel, not as a failure, and nothing may be stored.
TEST_F(DriverTest, TruncationAlertCancelStopsCleanly) {
  State().semLagSettingsZ.lagInterval = 250.0 / 2e6;
  services.messages.Answer(MsgAnswer::Cancel);
  bool failed = false;
  EXPECT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Cancelled);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text,
            "Alert: Active lag will be truncated due to small step size.");
  EXPECT_EQ(services.messages.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(services.messages.shown[0].buttons, MsgButtons::OKCancel);
  // No run came before, so empty arrays show that none were committed on the way out.
  EXPECT_TRUE(State().semResultsZ.isotropic.pairCount.empty());
  EXPECT_FALSE(State().semCalculatedZ());
}

// The same tiny interval, but the truncation is accepted. The run then has one million classes and
// must be refused with a second message instead of an allocation error.
TEST_F(DriverTest, TooManyClassesForMemoryAreRefusedBeforeAllocating) {
  State().semLagSettingsZ.lagInterval = 250.0 / 2e6;
  services.messages.Answer(MsgAnswer::OK);  // go on with the truncated classes
  bool failed = false;
  EXPECT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Failed);
  EXPECT_TRUE(failed);
  // The order matters: the truncation alert comes first, the memory message second.
  ASSERT_EQ(services.messages.shown.size(), 2u);
  EXPECT_EQ(services.messages.shown[1].text,
            "There is not enough memory for 1000000 lag classes; please choose a larger lag "
            "interval.");
  EXPECT_FALSE(State().semCalculatedZ());
}

// The text passed to the calculation tells where it was started. Started from the map, it must ask
// the hook to keep the map window; started from the menu, it must not.
TEST_F(DriverTest, CalculateFromTheSurfaceWindowKeepsIt) {
  std::vector<bool> kept;
  SemivarianceHooks().closeDependentWindows = [&](AnalysisVariable, bool keep) {
    kept.push_back(keep);
  };
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("FROMANISOMAP", failed), CalcOutcome::Completed);
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  // One entry for each run, in order, so the hook is also shown to be called once per calculation.
  EXPECT_EQ(kept, (std::vector<bool>{true, false}));
  SemivarianceHooks() = {};
}

// The first co-located column is constant and the second holds Z. Reading the wrong column would
// give zero semivariances, so equality with the primary results shows that the right one was used.
TEST_F(DriverTest, CovariateUsesTheZ2RowOfTheCoLocatedSamples) {
  // Z2 equal to Z at the same places gives Z's results exactly.
  std::vector<double> other(data.z.size(), 1.0);
  test::SetCoLocated(data.x, data.y, other, data.z);
  // All settings are copied, because exact equality needs the same classes, axis and tolerance.
  State().semLagSettingsZ2 = State().semLagSettingsZ;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  ASSERT_EQ(CalculateCovariateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  // Exact comparison is possible because both runs see the same numbers in the same order.
  EXPECT_EQ(State().semResultsZ2, State().semResultsZ);
  EXPECT_EQ(State().semFractalZ2, State().semFractalZ);
  EXPECT_TRUE(State().semCalculatedZ2());
}

// Six samples on a line, 10 apart, so class 1 holds the five neighbouring pairs and class 0 stays
// empty. A statistic that would divide by zero or take the logarithm of zero must be stored as the
// missing marker.
TEST_F(ServicesTest, UndefinedStatisticsAreStoredAsMissing) {
  // Constant values: no variance, no correlation, Moran's I undefined.
  std::vector<double> x = {0, 10, 20, 30, 40, 50}, y = {0, 0, 0, 0, 0, 0};
  test::SetPrimary(x, y, {3, 3, 3, 3, 3, 3});
  LagSettings& lag = State().semLagSettingsZ;
  lag.activeLag = 50;
  lag.lagInterval = 10;
  lag.showModel = false;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  // This is a reference into the state, not a copy, so the checks after each later run see that
  // run's results.
  const auto& s = State().semResultsZ.isotropic;
  EXPECT_EQ(s.variogram[1], 0);
  EXPECT_EQ(s.standardizedVariogram[1], missingMarker);
  EXPECT_EQ(s.moransI[1], missingMarker);
  EXPECT_EQ(s.correlogram[1], missingMarker);
  // The covariance of constant values is a plain 0, whereas the correlogram would divide it by a
  // variance of 0.
  EXPECT_EQ(s.covariance[1], 0);
  EXPECT_EQ(s.logVariogram[1], missingMarker) << "a semivariance of 0 has no logarithm";
  EXPECT_EQ(s.pairCount[0], 0);
  EXPECT_EQ(s.averageDistance[0], missingMarker);
  EXPECT_FALSE(State().semFractalZ[0].valid);

  // A negative minimum: no relative variograms; a minimum of exactly 0 computes them.
  test::SetPrimary(x, y, {-1, 2, 3, 5, 4, 6});
  lag.minDistance = 10;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  // Relative variograms divide by means of the values, which have no useful meaning once values
  // can be negative, so the whole series is marked missing.
  EXPECT_EQ(s.generalRelativeVariogram[1], missingMarker);
  EXPECT_EQ(s.pairwiseRelativeVariogram[1], missingMarker);
  test::SetPrimary(x, y, {0, 2, 3, 5, 4, 6});
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  EXPECT_NE(s.generalRelativeVariogram[1], missingMarker);
  // Pairs at 10: (0,2) (2,3) (3,5) (5,4) (4,6): sum of (2 d / s)^2 over 2 n.
  const double terms[] = {2.0 * 2 / 2, 2.0 * 1 / 5, 2.0 * 2 / 8, 2.0 * 1 / 9, 2.0 * 2 / 10};
  double expected = 0;
  for (double t : terms) expected += t * t;
  // The terms are 2, 0.4, 0.5, 2/9 and 0.4. Their squares add up to about 4.619, and 2 n is 10 for
  // the five pairs, which gives about 0.462.
  EXPECT_NEAR(s.pairwiseRelativeVariogram[1], expected / 10, 1e-15);
}

// Without a second dimension there are no directions: the four directional series must stay
// without pairs, without fractal fits and without an anisotropic model, while the isotropic part
// is worked out as usual.
TEST_F(ServicesTest, OneDimensionalDataDeriveAndFitOnlyTheIsotropicSeries) {
  const auto d = test::MakeRandom(60, 5);
  std::vector<double> zeros(d.x.size(), 0.0);
  // The last argument marks the data as one-dimensional; zeros in y alone would still be
  // two-dimensional data on a line, as in the test of undefined statistics.
  test::SetPrimary(d.x, zeros, d.z, false);
  LagSettings& lag = State().semLagSettingsZ;
  lag.activeLag = 60;
  lag.lagInterval = 5;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  EXPECT_TRUE(State().semFractalZ[0].valid);
  for (int s = 1; s < 5; ++s) EXPECT_EQ(State().semFractalZ[s], FractalFit{});
  EXPECT_TRUE(State().semModelIsoZ.fitted);
  EXPECT_FALSE(State().semModelAnisoZ.fitted);
  EXPECT_EQ(State().semResultsZ.directional[0].pairCount[0], 0);
}

// A scripted random source makes the subsample predictable, so the rows kept, the number of draws
// and the caption can be checked exactly.
TEST_F(DriverTest, SubsampledRowsAndTheProgressCaption) {
  State().semLagSettingsZ.subsample = true;
  State().semLagSettingsZ.subsampleSize = 30;
  int draws = 0;
  // Every fourth row is kept (the draw is below the keep ratio 30 / 120).
  SemivarianceHooks().uniformRandom = [&] { return (draws++ % 4 == 0) ? 0.1 : 0.9; };
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  // One draw for each row but the last, which has no later row to pair with.
  EXPECT_EQ(draws, 119);
  ASSERT_FALSE(services.progress.labels.empty());
  const std::string& label = services.progress.labels.front();
  EXPECT_EQ(label.rfind("Calculating semivariance for 30 subsamples of 120 total samples (", 0), 0u)
      << label;
  long pairs = 0;
  for (int k = 0; k < State().semLagSettingsZ.nClasses; ++k)
    pairs += State().semResultsZ.isotropic.pairCount[k];
  // Rows 1, 5, 9, ... bring their pairs with every later row.
  long expected = 0;
  // The kept rows are 0, 4, 8 up to 116, thirty in all, and row i has 119 - i later partners, 1830
  // pairs together. Kept rows pair with every later row, not just with other kept rows.
  for (long i = 0; i < 119; i += 4) expected += 119 - i;
  // Pairs farther apart than the last class are not counted, so the total may fall short of 1830;
  // it must still exceed nine tenths of it, 1647.
  EXPECT_LE(pairs, expected);
  EXPECT_GT(pairs, expected * 9 / 10);
  SemivarianceHooks() = {};
}

// A reset has a scope. The narrow one drops results, fits and class counts but keeps what the user
// entered; the full one also restores the settings to their defaults and preferences. Settings are
// moved away from their defaults first so that each change, or its absence, shows.
TEST_F(DriverTest, ResetsByScope) {
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  // Run before the hook below is set, so it adds nothing to the list of closed windows.
  ASSERT_EQ(CalculateCovariateSemivariance("fromSemivar", failed), CalcOutcome::Failed)
      << "no covariate data: refused";
  AnalysisState& st = State();
  st.semModelIsoZ.reserved = "kept";
  st.semLagSettingsZ.principalAxis = 30;
  st.semLagSettingsZ.axisTolerance = 10;
  st.semLagSettingsZ.uniformIntervals = false;
  st.semLagSettingsZ.intervalFileName = "bounds.txt";
  st.semLagSettingsZ.showModel = false;
  st.semLagSettingsZ.showSampleVariance = true;
  st.semLagSettingsZ2.activeLag = 77;
  st.preferences.semOffset = true;
  st.preferences.semSubsample = true;
  st.preferences.semNSubsamples = 123;
  // Records each request to close windows, with its variable and whether the map is kept, in call
  // order.
  std::vector<std::pair<AnalysisVariable, bool>> closed;
  SemivarianceHooks().closeDependentWindows = [&](AnalysisVariable v, bool keep) {
    closed.push_back({v, keep});
  };

  InitializeSemivarianceParameters("LeaveTextBoxes&AnisoMap");
  EXPECT_FALSE(st.semCalculatedZ());
  // The two counts are cleared differently: the active classes to -999, the total to 0, which
  // agrees with the emptied arrays.
  EXPECT_EQ(st.semLagSettingsZ.nActiveClasses, -999);
  EXPECT_EQ(st.semLagSettingsZ.nClasses, 0);
  EXPECT_TRUE(st.semResultsZ.isotropic.variogram.empty());
  EXPECT_EQ(st.semLagSettingsZ.activeLag, 250);
  EXPECT_EQ(st.semLagSettingsZ.principalAxis, 30);
  EXPECT_FALSE(st.semModelIsoZ.fitted);
  EXPECT_EQ(st.semModelIsoZ.nugget[2], missingMarker);
  EXPECT_EQ(st.semModelIsoZ.reserved, "kept");
  EXPECT_EQ(st.semFractalZ[0], FractalFit{});
  EXPECT_EQ(st.semLagOffset, 0) << "only \"All\" takes the offset from the preferences";
  EXPECT_TRUE(st.parametersChanged);
  EXPECT_EQ(services.status.current, "");
  const auto& h = services.status.history;
  EXPECT_NE(std::find(h.begin(), h.end(), "Initializing semivariance parameters; please wait...."),
            h.end());

  // The scope is matched without regard to case. Preferences supply the offset of 0.5, the
  // subsample switch and its size of 123; the other settings return to fixed defaults or to
  // missing.
  for (const char* scope : {"all", "ALL"}) {
    InitializeSemivarianceParameters(scope);
    EXPECT_EQ(st.semLagSettingsZ.activeLag, missingMarker);
    EXPECT_EQ(st.semLagSettingsZ.lagInterval, missingMarker);
    EXPECT_EQ(st.semLagSettingsZ.minDistance, missingMarker);
    EXPECT_EQ(st.semLagSettingsZ.principalAxis, 0);
    EXPECT_EQ(st.semLagSettingsZ.axisTolerance, 22.5);
    EXPECT_TRUE(st.semLagSettingsZ.showModel);
    EXPECT_FALSE(st.semLagSettingsZ.showSampleVariance);
    EXPECT_TRUE(st.semLagSettingsZ.subsample);
    EXPECT_EQ(st.semLagSettingsZ.subsampleSize, 123);
    EXPECT_FALSE(st.semLagSettingsZ.uniformIntervals) << "kept by every reset";
    EXPECT_EQ(st.semLagSettingsZ.intervalFileName, "bounds.txt");
    EXPECT_EQ(st.semLagOffset, 0.5);
  }
  EXPECT_EQ(st.semLagSettingsZ2.activeLag, 77) << "Z's reset leaves Z2 alone";
  InitializeCovariateSemivarianceParameters("All");
  EXPECT_EQ(st.semLagSettingsZ2.activeLag, missingMarker);
  EXPECT_FALSE(st.semLagSettingsZ2.subsample) << "Z2 has no subsample setting";
  InitializeCrossSemivarianceParameters("Something else");
  // One entry from the narrow reset, two from the full resets of Z, one from Z2 and one from the
  // cross variable.
  ASSERT_EQ(closed.size(), 5u);
  EXPECT_EQ(closed[0], std::make_pair(AnalysisVariable::Z, true));
  EXPECT_EQ(closed[1], std::make_pair(AnalysisVariable::Z, false));
  // A scope that is not recognised still clears the variable and does not keep the map window.
  EXPECT_EQ(closed[4], std::make_pair(AnalysisVariable::X, false));
  SemivarianceHooks() = {};
}

// A hidden window is not loaded; a flag notes that it is out of date. Once the window is visible,
// a refresh loads it and clears the flag.
TEST_F(DriverTest, RefreshReloadsAShownWindowAndFlagsAHiddenOne) {
  bool shown = false;
  int loads = 0;
  // Reads the local by reference, so changing shown between the two calls changes the hook's
  // answer.
  SemivarianceHooks().autocorWindowVisible = [&](AnalysisVariable) { return shown; };
  SemivarianceHooks().loadAutocorWindow = [&](AnalysisVariable) { ++loads; };
  RefreshAutocorWindow();
  EXPECT_TRUE(State().semRedrawPendingZ);
  EXPECT_EQ(loads, 0);
  shown = true;
  RefreshAutocorWindow();
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(State().semRedrawPendingZ);
  SemivarianceHooks() = {};
}

}  // namespace
}  // namespace zq
