// What the interpolation window shows for the settings, the settings it settles itself, and
// the window's commands on the settings (kriging type, jackknife check, data gate, Validate).
#include <gtest/gtest.h>

#include "core/analysis_state.h"
#include "core/sheet.h"
#include "interpolation/engine_hooks.h"
#include "interpolation_window/kriging_window_view.h"
#include "interpolation_window/small_dialogs.h"
#include "interpolation_window/window_actions.h"
#include "support/scripted_services.h"

namespace zq::krigwin {
namespace {

using test::ServicesTest;

// These tests write settings into the shared State(), call PrepareKrigingWindow() or one of the
// window's commands, and then compare both the returned view and the state left behind. Both sides
// matter, because the fill also settles some settings itself. SetUp gives only an output file
// name, so a test starts without data and opts in through Built or Jackknife.
class WindowViewTest : public ServicesTest {
 protected:
  void SetUp() override {
    AnalysisState& s = State();
    s.krgOutputFile = "/data/site.krg";
  }
  // The requested grid range equals the data range, so a test that wants the two to differ moves
  // one limit itself. The dimension goes into two flags, data2D and krgSettings.twoD, and
  // covariateBuilt is left alone.
  void Built(bool twoD = true) {
    AnalysisState& s = State();
    s.dataBuilt = true;
    s.data2D = twoD;
    s.dataBounds = {0, 100, 0, 50};
    s.statsZOriginal.minimum = 1.5;
    s.statsZOriginal.maximum = 9;
    s.statsZTransformed.count = 20;
    s.statsZTransformed.mean = 4.5;
    InterpolationSettings& k = s.krgSettings;
    k.twoD = twoD;
    k.requestedXMin = 0;
    k.requestedXMax = 100;
    k.requestedYMin = 0;
    k.requestedYMax = 50;
    k.xInterval = 1.0638;
    k.yInterval = 0.5435;
    // The counts agree with the intervals: 94 intervals of 1.0638 span 99.997 of the 100 in X and
    // give 95 nodes, and 92 of 0.5435 span 50.002 in Y and give 93.
    k.nx = 95;
    k.ny = 93;
    k.searchRadius = 111.8;
    k.searchLength = 111.8;
    k.searchWidth = 55.9;
    k.searchAngle = 45.6;
    k.cutoffs[0] = 6.75;
    k.skMean = 4.5;
  }
  // The sheet has the same size whatever the argument, so 3 and 4 columns differ only in which
  // cells of row 1 hold a number. The drift column check therefore has to look at contents, not at
  // the sheet's width.
  void Jackknife(int columns) {
    AnalysisState& s = State();
    s.krgSettings.jackknifeDefined = true;
    auto sheet = std::make_shared<Sheet>(8, 4);
    for (int c = 1; c <= columns; ++c) sheet->SetNumber(1, c, 1);
    s.krgSecondaryData[kSecJackknife - 1] = sheet;
  }
};

TEST_F(WindowViewTest, WithoutDataTheDataTextsAreEmptyAndTheCountsShown) {
  AnalysisState& s = State();
  // Cleared before the fill, so that a flag found set at the end could only come from the fill.
  s.parametersChanged = false;
  s.simSettings.probabilityThreshold = 2;  // nothing for the fill to settle
  const KrigingWindowView v = PrepareKrigingWindow();
  EXPECT_EQ(v.cutoff.text, "");
  EXPECT_EQ(v.simpleKrigingMean.text, "");
  EXPECT_EQ(v.searchRadius.text, "");
  EXPECT_EQ(v.searchAngle.text, "");
  EXPECT_EQ(v.xMin, "");
  EXPECT_EQ(v.xCount, "");
  // The test sets none of these counts, so the texts are the default settings. A changed default
  // has to be changed here too.
  EXPECT_EQ(v.minNeighbors, "1");
  EXPECT_EQ(v.maxNeighbors, "16");
  EXPECT_EQ(v.krigDiscretizationX.text, "2");
  EXPECT_EQ(v.nSimulations, "1000");
  EXPECT_EQ(v.nMultigrids.text, "3");
  EXPECT_EQ(v.power, "1");
  EXPECT_EQ(v.methodTab, "krig");
  EXPECT_EQ(v.outputFormatIndex, 0);
  // Only the simulation model is restricted without data (no Y column assigned yet).
  EXPECT_FALSE(v.simAnisoEnabled);
  // No value is a different answer from false: one-dimensional data give false, as a later test
  // checks.
  EXPECT_FALSE(v.cokrigAnisoEnabled.has_value());
  // Showing the settings as they are marks nothing.
  EXPECT_FALSE(s.parametersChanged);
}

TEST_F(WindowViewTest, TextsFollowTheFormatsAndTheMarks) {
  Built();
  AnalysisState& s = State();
  s.idwSettings.power = 1.4;
  s.idwSettings.smoothing = 0.25;
  s.krgSettings.requestedXMin = -5;  // grid range differs from the data range in X only
  const KrigingWindowView v = PrepareKrigingWindow();
  EXPECT_EQ(v.cutoff.text, "6.75");
  EXPECT_EQ(v.searchRadius.text, "111.80");
  // The angle is rounded to whole degrees, 45.6 to 46, while the lengths keep two decimals.
  EXPECT_EQ(v.searchAngle.text, "46\u00B0");
  EXPECT_EQ(v.searchAngleCaption, "Angle (\u00B0N):");
  EXPECT_EQ(v.xMin, "-5.00");
  // Only the minimum was moved, yet the star stands behind the maximum, so it marks the X range as
  // a whole. The Y range still equals the data range and has no star.
  EXPECT_EQ(v.xMax, "100.00 *");
  EXPECT_EQ(v.yMax, "50.00");
  EXPECT_EQ(v.xInterval, "1.06");
  EXPECT_EQ(v.xCount, "95");
  EXPECT_EQ(v.power, "1.4");
  EXPECT_EQ(v.smoothing, "0.25");
  // An interval "#0.00" shows as 0 is shown in "Scientific"; a million nodes too.
  s.krgSettings.xInterval = 0.001;
  s.krgSettings.nx = 1000000;
  // A view is a snapshot of texts, so changed settings show up only in a newly prepared one.
  const KrigingWindowView w = PrepareKrigingWindow();
  EXPECT_EQ(w.xInterval, "1.00E-03");
  EXPECT_EQ(w.xCount, "1.00E+06");
  s.simSettings.nSimulations = 123456;
  EXPECT_EQ(PrepareKrigingWindow().nSimulations, "1.23E+05");
}

TEST_F(WindowViewTest, KrigingTypeDecidesWhatIsEnabled) {
  Built();
  InterpolationSettings& k = State().krgSettings;
  // krigOption 1 covers the two simple types and 0 the other two. An empty simpleOption or
  // driftTicked means that the view makes no statement about a control that does not belong to the
  // type.
  struct Case {
    int type;
    int krigOption;
    std::optional<int> simpleOption;
    bool simpleEnabled, meanEnabled, driftEnabled;
    std::optional<bool> driftTicked;
  } cases[] = {{kKrigSimple, 1, 0, true, true, false, std::nullopt},
               {kKrigOrdinary, 0, std::nullopt, false, false, true, false},
               {kKrigNonstationaryMeans, 1, 1, true, false, false, std::nullopt},
               {kKrigExternalDrift, 0, std::nullopt, false, false, true, true}};
  for (const Case& c : cases) {
    // Only the type changes between rows, so each difference in the view comes from this one
    // field.
    k.krigingType = c.type;
    const KrigingWindowView v = PrepareKrigingWindow();
    EXPECT_EQ(v.krigType, c.krigOption) << c.type;
    EXPECT_EQ(v.krigSimpleType, c.simpleOption) << c.type;
    EXPECT_EQ(v.krigSimpleTypeEnabled, c.simpleEnabled) << c.type;
    // The button follows the simple group as a whole, so it is enabled for plain simple kriging
    // too and not only once nonstationary means are chosen.
    EXPECT_EQ(v.defineNonstationaryEnabled, c.simpleEnabled) << c.type;
    EXPECT_EQ(v.simpleKrigingMean.enabled, c.meanEnabled) << c.type;
    EXPECT_EQ(v.externalDriftEnabled, c.driftEnabled) << c.type;
    EXPECT_EQ(v.polynomialTrendEnabled, c.driftEnabled) << c.type;
    EXPECT_EQ(v.definePolynomialEnabled, c.driftEnabled) << c.type;
    EXPECT_EQ(v.externalDriftTicked, c.driftTicked) << c.type;
  }
  // The kriging type made from the controls.
  EXPECT_EQ(KrigingTypeOfKrigOption(1, true), kKrigSimple);
  // The second argument separates the two types behind option 1: true gives simple kriging, false
  // nonstationary means. External drift is made by its own function below.
  EXPECT_EQ(KrigingTypeOfKrigOption(1, false), kKrigNonstationaryMeans);
  EXPECT_EQ(KrigingTypeOfKrigOption(0, false), kKrigOrdinary);
  EXPECT_EQ(KrigingTypeOfSimpleOption(1), kKrigNonstationaryMeans);
  EXPECT_EQ(KrigingTypeOfExternalDrift(true), kKrigExternalDrift);
  EXPECT_EQ(KrigingTypeOfExternalDrift(false), kKrigOrdinary);
}

TEST_F(WindowViewTest, ChecksShowTheirFlagsAndTheSearchFollowsItsShape) {
  Built();
  AnalysisState& s = State();
  s.krgSettings.boundZ = true;
  s.krgSettings.usePolygon = true;
  // Shape 1 is the one described by length, width and angle, which is why the single radius is
  // disabled further down.
  s.krgSettings.searchShape = 1;
  s.krgCokrigSettings.searchSameAsPrimary = false;
  s.krgCokrigSettings.useOctants = true;
  KrigingWindowView v = PrepareKrigingWindow();
  EXPECT_TRUE(v.boundZTicked);
  EXPECT_TRUE(v.defineZBoundsEnabled);
  EXPECT_TRUE(v.polygonTicked);
  EXPECT_TRUE(v.definePolygonEnabled);
  EXPECT_FALSE(v.searchRadius.enabled);
  EXPECT_TRUE(v.searchLength.enabled && v.searchWidth.enabled && v.searchAngle.enabled);
  EXPECT_FALSE(v.sameAsPrimary);
  EXPECT_TRUE(v.covariateTabEnabled);
  EXPECT_TRUE(v.octantMaximum2.enabled);
  // The covariate's distances only with covariate data.
  EXPECT_EQ(v.searchRadius2.text, "");
  // The covariate has its own built flag. With only the primary data built, its radius stays
  // blank.
  s.covariateBuilt = true;
  s.krgCokrigSettings.searchRadius = 12.5;
  EXPECT_EQ(PrepareKrigingWindow().searchRadius2.text, "12.50");

  // useOctants is still true, so the octant box is disabled by the sharing of the primary search
  // alone.
  s.krgCokrigSettings.searchSameAsPrimary = true;
  v = PrepareKrigingWindow();
  EXPECT_TRUE(v.sameAsPrimary);
  EXPECT_FALSE(v.covariateTabEnabled);
  EXPECT_FALSE(v.octantMaximum2.enabled || v.minNeighbors2.enabled || v.searchRadius2.enabled);

  // The user's choice of specified points stays chosen across fills.
  s.krgSettings.regularGrid = false;
  v = PrepareKrigingWindow();
  EXPECT_EQ(v.gridKind, 1);
  EXPECT_TRUE(v.defineGridEnabled);
  EXPECT_FALSE(v.defineUniformGridEnabled);
}

TEST_F(WindowViewTest, OneDimensionalDataUseIsotropicModelsAndHideTheYRow) {
  // The Y bounds remain 0 to 50 here, so the one-dimensional behaviour has to come from the flags
  // and not from an empty Y extent.
  Built(false);
  AnalysisState& s = State();
  // All three models start at 1, so the zeros checked below prove that the fill writes into the
  // settings and does not merely display something else.
  s.krgCokrigSettings.zModel = s.krgCokrigSettings.crossModel = 1;
  s.simSettings.zModel = 1;
  s.parametersChanged = false;
  const KrigingWindowView v = PrepareKrigingWindow();
  EXPECT_EQ(v.yRowVisible, false);
  EXPECT_EQ(v.polygonEnabled, false);
  EXPECT_FALSE(v.definePolygonEnabled);
  // Compared with false on purpose: an optional that holds false still converts to true, so
  // EXPECT_FALSE would test for the wrong thing.
  EXPECT_EQ(v.cokrigAnisoEnabled, false);
  EXPECT_EQ(v.cokrigModelZ, 0);
  EXPECT_EQ(s.krgCokrigSettings.zModel, 0);
  EXPECT_EQ(s.krgCokrigSettings.crossModel, 0);
  EXPECT_EQ(s.simSettings.zModel, 0);
  // Replacing the models counts as a change to the parameters, in contrast to a fill that finds
  // nothing to settle.
  EXPECT_TRUE(s.parametersChanged);
}

TEST_F(WindowViewTest, TheFillSettlesTheThresholdAndTheExtensionOfTheOutputFile) {
  Built();
  AnalysisState& s = State();
  // Half the mean of the transformed Z, as "#0.00" shows it.
  s.statsZTransformed.mean = 4.567;
  // Half of 4.567 is 2.2835, which two decimals show as 2.28.
  EXPECT_EQ(PrepareKrigingWindow().probabilityThreshold, "2.28");
  // The setting receives the rounded number and not 2.2835, so the stored value and the text on
  // screen agree.
  EXPECT_DOUBLE_EQ(s.simSettings.probabilityThreshold, 2.28);
  // Without transformed values: 0. A set threshold, negative too, stays.
  s.simSettings.probabilityThreshold = missingMarker;
  // The mean is still 4.567, so the 0 expected next depends on the count. Putting the marker back
  // first is needed, because a threshold that is already set is kept.
  s.statsZTransformed.count = 0;
  PrepareKrigingWindow();
  EXPECT_EQ(s.simSettings.probabilityThreshold, 0);
  s.simSettings.probabilityThreshold = -3;
  PrepareKrigingWindow();
  EXPECT_EQ(s.simSettings.probabilityThreshold, -3);

  // The extension belongs to another format than the one selected. The format wins, and the name
  // is changed in the state as well as in the view.
  s.krgOutputFile = "/data/site.idw";
  s.krgSettings.outputFormat = kGridSurfer;
  KrigingWindowView v = PrepareKrigingWindow();
  EXPECT_EQ(s.krgOutputFile, "/data/site.grd");
  EXPECT_EQ(v.outputFormatIndex, 1);
  EXPECT_EQ(v.outputFile, "/data/site.grd");
  // A code the list does not hold selects nothing and keeps the name.
  s.krgSettings.outputFormat = 4;
  v = PrepareKrigingWindow();
  EXPECT_EQ(v.outputFormatIndex, -1);
  EXPECT_EQ(s.krgOutputFile, "/data/site.grd");
}

TEST_F(WindowViewTest, FillingNeverUnloadsTheJackknifeSheetButSaysWhatItLacks) {
  Built();
  AnalysisState& s = State();
  int unloaded = 0;
  // The hook captures a local by reference and EngineHooks() outlives the test, so the hooks have
  // to be reset before the test returns.
  EngineHooks().unloadSecondaryDataWindow = [&](int) { ++unloaded; };
  s.krgSettings.krigingType = kKrigExternalDrift;
  s.krgSettings.validationType = kModeJackknife;
  // With two-dimensional data external drift needs four columns, X, Y, Z and the drift, so three
  // are one short.
  Jackknife(3);
  KrigingWindowView v = PrepareKrigingWindow();
  EXPECT_NE(v.jackknifeNote, "");
  EXPECT_TRUE(s.krgSettings.jackknifeDefined);
  EXPECT_NE(s.krgSecondaryData[kSecJackknife - 1], nullptr);
  EXPECT_EQ(unloaded, 0);
  // One-dimensional data need X, Z and the drift only.
  s.data2D = false;
  // Only data2D was changed and krgSettings.twoD is still true, so the note goes by the former.
  // The same three columns are now enough.
  EXPECT_EQ(PrepareKrigingWindow().jackknifeNote, "");
  EngineHooks() = InterpolationHooks{};
}

TEST_F(WindowViewTest, ExternalDriftAsksAboutAJackknifeSheetWithoutDriftColumn) {
  Built();
  AnalysisState& s = State();
  int unloaded = 0;
  // The comparison adds 1 for the jackknife purpose and 0 for another, so unloading a different
  // sheet would not be counted.
  EngineHooks().unloadSecondaryDataWindow = [&](int purpose) { unloaded += purpose == kSecJackknife; };

  // Cancel: back to ordinary kriging, the jackknife data kept.
  Jackknife(3);
  s.krgSettings.krigingType = kKrigExternalDrift;
  // The answer is queued before the call, since the question is asked and answered inside it. The
  // check works on a kriging type that is already set, which is why Cancel has to put ordinary
  // kriging back.
  services.messages.Answer(MsgAnswer::Cancel);
  CheckJackknifeForExternalDrift();
  EXPECT_TRUE(services.messages.Saw("does not have a column for drift terms", titles::Alert));
  EXPECT_EQ(s.krgSettings.krigingType, kKrigOrdinary);
  EXPECT_TRUE(s.krgSettings.jackknifeDefined);
  EXPECT_EQ(unloaded, 0);

  // OK: external drift stays, the sheet goes.
  s.krgSettings.krigingType = kKrigExternalDrift;
  services.messages.Answer(MsgAnswer::OK);
  CheckJackknifeForExternalDrift();
  EXPECT_EQ(s.krgSettings.krigingType, kKrigExternalDrift);
  EXPECT_FALSE(s.krgSettings.jackknifeDefined);
  EXPECT_EQ(unloaded, 1);
  // The hook in this test only counts, so it is the check itself that releases the sheet.
  EXPECT_EQ(s.krgSecondaryData[kSecJackknife - 1], nullptr);

  // A sheet with the drift column passes without a question; data without a sheet are
  // dropped silently.
  const std::size_t asked = services.messages.shown.size();
  // This also sets jackknifeDefined again, which the OK above had cleared.
  Jackknife(4);
  CheckJackknifeForExternalDrift();
  EXPECT_TRUE(s.krgSettings.jackknifeDefined);
  s.krgSecondaryData[kSecJackknife - 1].reset();
  CheckJackknifeForExternalDrift();
  EXPECT_FALSE(s.krgSettings.jackknifeDefined);
  // An unchanged number of messages proves that neither of the last two checks asked anything.
  EXPECT_EQ(services.messages.shown.size(), asked);
  EngineHooks() = InterpolationHooks{};
}

TEST_F(WindowViewTest, DataGateBuildsOnceOrSaysWhyItCannot) {
  AnalysisState& s = State();
  int builds = 0;
  // The first hook says whether a build is possible, the second builds. The comma expression
  // counts the call and then returns its result.
  DataGateHooks cannot{[] { return false; }, [&] { return ++builds, true; }};
  EXPECT_EQ(PassDataGate(false, kGateZBounds, titles::DataAlert, cannot), GateResult::Refused);
  EXPECT_TRUE(services.messages.Saw(
      "Sorry, you cannot define estimation boundaries until the data\r\nworksheet contains sufficient data; see the "
      "Data Worksheet window.",
      titles::DataAlert));
  EXPECT_EQ(builds, 0);

  // This build sets dataBuilt as the real state change would appear, so the gate can find the data
  // built afterwards.
  DataGateHooks can{[] { return true; }, [&] { return ++builds, s.dataBuilt = true; }};
  EXPECT_EQ(PassDataGate(false, kGateGrid, titles::Alert, can), GateResult::Open);
  EXPECT_EQ(builds, 1);
  // A build that leaves the covariate unbuilt ends in the message, not in a second build.
  EXPECT_EQ(PassDataGate(true, kGateParameters, titles::Alert, can), GateResult::Refused);
  EXPECT_EQ(builds, 2);
  DataGateHooks failing{[] { return true; }, [] { return false; }};
  // Without this the gate would find the data built and open without calling the failing hook.
  s.dataBuilt = false;
  EXPECT_EQ(PassDataGate(false, kGateGrid, titles::Alert, failing), GateResult::BuildFailed);
}

TEST_F(WindowViewTest, ZBoundsAndTrendTerms) {
  Built();
  AnalysisState& s = State();
  s.krgSettings.zEstMin = 1.23456;
  s.krgSettings.zEstMax = 9;
  ZBoundsModel z;
  z.Load();
  EXPECT_EQ(z.minText(), "1.23");
  // The argument false selects the minimum. The box shows two decimals, while the setting keeps
  // all of its digits.
  EXPECT_EQ(z.FullValueText(false), "1.23456");
  EXPECT_EQ(z.EnterMin("12"), ZBoundsModel::Entry::Changed);  // above the maximum
  EXPECT_EQ(s.krgSettings.zEstMin, 9);
  // The minimum is 9 by now, so 5 is raised to 9. The entry is reported as changed although the
  // maximum ends where it began.
  EXPECT_EQ(z.EnterMax("5"), ZBoundsModel::Entry::Changed);  // below the minimum
  EXPECT_EQ(s.krgSettings.zEstMax, 9);
  EXPECT_EQ(z.EnterMax("9.004"), ZBoundsModel::Entry::Unchanged);  // 9.00 to two decimals
  EXPECT_EQ(z.EnterMin("x"), ZBoundsModel::Entry::Refused);
  z.Reset();
  // Reset takes the minimum of the original Z data, 1.5, and not the value present at Load.
  EXPECT_EQ(s.krgSettings.zEstMin, 1.5);
  EXPECT_TRUE(z.Changed());
  z.Cancel();
  // Cancel restores the number held at Load with all its digits, not the 1.23 of the text.
  EXPECT_EQ(s.krgSettings.zEstMin, 1.23456);
  EXPECT_FALSE(z.Changed());

  auto& t = s.krgSettings.driftTerms;
  // Entries 2 and 8 hold 1 but none of the five ticks shows them, since the dialog leaves the z
  // terms out. Writing ticks back must therefore skip these positions.
  t = {0, 0, 1, -1, 0, 0, 0, 0, 1};
  std::array<bool, 5> ticks = TrendTermTicks();
  EXPECT_EQ(ticks, (std::array<bool, 5>{false, false, false, false, false}));  // -1 shows cleared
  EXPECT_TRUE(ApplyTrendTermTicks({false, false, false, false, false}));  // -1 becomes 0: a change
  EXPECT_EQ(t[3], 0);
  EXPECT_TRUE(ApplyTrendTermTicks({true, true, false, false, false}));
  EXPECT_EQ(t, (std::array<std::int32_t, 9>{1, 1, 1, 0, 0, 0, 0, 0, 1}));  // z terms untouched
  // Applying the same ticks a second time alters no term, so it is not reported as a change.
  EXPECT_FALSE(ApplyTrendTermTicks({true, true, false, false, false}));
}

}  // namespace
}  // namespace zq::krigwin
