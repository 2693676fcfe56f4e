// The data-array build: refusals A to N, the arrays it fills, lag defaults and formats.
#include "core/data_build.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

// Column numbers count from 1 and are what the ws...Field settings hold; a setting of 0 means that
// no column is assigned. wsColumnDecimals counts from 0, so column kX has its decimals at index 0.
enum Col { kX = 1, kY = 2, kZ = 3, kZ2 = 4, kId = 5, kDrift = 6 };

// The sentence that ends the too-few-values text of refusal H while the filter is on. Its two
// leading spaces are part of the exact comparison.
constexpr const char* kS =
    "  You should also check to ensure that the data filter is set to an appropriate range "
    "(press the Filter command or turn Filtering off).";

// Starts each test with X, Y and Z assigned and two decimals per column, and records what the
// build reports through the hooks. Covariate, ID and filter settings are left for the tests that
// need them.
class DataBuild : public ServicesTest {
 protected:
  void SetUp() override {
    // The hooks are global, so they are emptied before this fixture installs its own; a hook that
    // a test does not set stays empty.
    Hooks() = AnalysisHooks{};
    Hooks().showDataWorksheet = [this] { ++worksheetShown; };
    Hooks().setRebuildButton = [this](bool needed) { rebuildButton = needed ? 1 : 0; };
    Hooks().enableExportActiveData = [this](bool on) { exportEnabled = on; };
    auto& s = State();
    s.wsXField = kX;
    s.wsYField = kY;
    s.wsZField = kZ;
    s.wsColumnDecimals.fill(2);
    // Row -998 holds the column names. The blanks around each one show that the build trims them:
    // " F1 " has to arrive as "F1" in wsXName.
    for (int c = 1; c <= 6; ++c) sheet.SetText(-998, c, std::string(" F") + char('0' + c) + " ");
  }
  // The hooks capture this fixture, and some tests add hooks that capture their own locals by
  // reference. Clearing them here keeps a later call from reaching objects that are gone.
  void TearDown() override { Hooks() = AnalysisHooks{}; }

  void Row(int r, double x, double y, double z) {
    sheet.SetNumber(r, kX, x);
    sheet.SetNumber(r, kY, y);
    sheet.SetNumber(r, kZ, z);
  }
  // Six scattered samples in rows 1 to 6.
  void SixRows() {
    // The Z values are distinct and out of order, so a sort index that merely copied the row order
    // would show. Their sum is 23. Changing a point also changes the bounds, lag distances and
    // filter counts expected further down.
    const double pts[6][3] = {{0, 0, 1}, {3, 0, 4}, {0, 4, 2}, {5, 5, 8}, {9, 1, 3}, {2, 7, 5}};
    for (int r = 0; r < 6; ++r) Row(r + 1, pts[r][0], pts[r][1], pts[r][2]);
  }
  // The title has blanks at both ends and a carriage return inside, which exercises the trimming
  // and the cut after the first line.
  bool Build() { return BuildDataArrays(sheet, "  Walker Lake\rsecond line "); }

  // Six columns and no rows; writing a cell adds the rows up to it. A test that writes nothing
  // therefore builds from an empty sheet.
  Sheet sheet{6, 0};
  int worksheetShown = 0;
  // -1 means that the hook was never called, which keeps "not told" apart from "told that no
  // rebuild is needed", 0.
  int rebuildButton = -1;
  bool exportEnabled = false;
};

// One refusal: how to provoke it, what the user answers and the exact box expected. The boxes with
// an OK button alone have no scripted answer; those that offer a choice have one, picked so that
// the build still stops.
struct MessageCase {
  const char* name;
  std::function<void(Sheet&, AnalysisState&)> setup;
  std::vector<MsgAnswer> answers;
  std::string text;
  const char* title;
  MsgButtons buttons;
};

// The letter before the underscore names the refusal, and the test body reads it: cases starting
// with "A_" get no sample rows. Each setup must get past the checks that come before its own, or
// another message appears first.
const MessageCase kMessageCases[] = {
    {"A_NoRows", [](Sheet&, AnalysisState&) {}, {MsgAnswer::OK},
     " Warning: Cannot build data arrays -- no records with numeric values are available.",
     titles::DataAlert, MsgButtons::OKCancel},
    {"A_ThreeRows",
     [](Sheet& sh, AnalysisState&) {
       // An X value alone makes a row count as a numeric record: three such rows give the "fewer
       // than 4" text, not the "no records" one, and nothing is said yet about the empty Z column.
       for (int r = 1; r <= 3; ++r) sh.SetNumber(r, kX, r);
     },
     {MsgAnswer::OK},
     " Warning: Cannot build data arrays -- fewer than 4 records with numeric values are "
     "available.",
     titles::DataAlert, MsgButtons::OKCancel},
    {"B_NoXColumn", [](Sheet&, AnalysisState& s) { s.wsXField = 0; }, {MsgAnswer::OK},
     " Warning: Before data arrays can be built you must first assign a column for X Coordinate "
     "values; click on the second header row of the worksheet make assignments.",
     titles::DataAlert, MsgButtons::OKCancel},
    {"C_XColumnBlank",
     [](Sheet& sh, AnalysisState&) {
       // Text made of blanks counts as no value. Y and Z keep their numbers, so the rows still
       // pass the record count of refusal A.
       for (int r = 1; r <= 6; ++r) sh.SetText(r, kX, "   ");
     },
     {},
     "The worksheet has no values in the X Coordinate column; please check to see that column "
     "assignments are correct. Click on the second header row of a column to assign the X "
     "Coordinate.",
     titles::DataAlert, MsgButtons::OK},
    {"D_NoZColumn", [](Sheet&, AnalysisState& s) { s.wsZField = 0; }, {MsgAnswer::OK},
     " Warning: Before data arrays can be built you must first assign a column for the Z values; "
     "click on the second header row of a column to assign a Z-variate.",
     titles::DataAlert, MsgButtons::OKCancel},
    {"E_ZColumnEmpty",
     [](Sheet& sh, AnalysisState&) {
       // Cleared cells lead to E, while a column full of unreadable text leads to H below. The
       // first check asks whether the column holds anything, the later one whether it holds
       // numbers.
       for (int r = 1; r <= 6; ++r) sh.ClearCell(r, kZ);
     },
     {},
     "The Worksheet has no values in the Z Variate column; please check to see that column "
     "assignments are correct. Click on the second header row of a column to assign the Z "
     "Variate.",
     titles::DataAlert, MsgButtons::OK},
    {"F_IdColumnEmpty", [](Sheet&, AnalysisState& s) { s.wsSIDField = kId; }, {MsgAnswer::No},
     " Warning: All values in Sample ID column are missing; cannot build data arrays. Remove "
     "Sample ID assignment?",
     titles::DataAlert, MsgButtons::YesNo},
    {"G_FilterUndefined", [](Sheet&, AnalysisState& s) { s.wsFilterOn = true; },
     {MsgAnswer::Cancel},
     "The data filter check box is checked but the filters have not yet been defined. Do you "
     "want to stop the data build to define data filters?",
     titles::Alert, MsgButtons::YesNoCancel},
    {"H_NoData",
     [](Sheet& sh, AnalysisState&) {
       for (int r = 1; r <= 6; ++r) sh.SetText(r, kZ, "n/a");
     },
     {},
     " Warning: Cannot build data arrays - some assigned columns had no data. Please check to "
     "see that column assignments are correct and that each assigned column contains at least 3 "
     "records with nonmissing values.",
     titles::Alert, MsgButtons::OK},
    {"H_TooFewWithFilter",
     [](Sheet&, AnalysisState& s) {
       // With the bounds set as well, question G does not come up. Of the six samples, (3,0,4) and
       // (0,4,2) pass; rows 1 and 6 fail on Z with 1 and 5, rows 4 and 5 on X with 5 and 9. Two is
       // below the limit of 3.
       s.wsFilterOn = true;
       s.wsFilterXMin = 0, s.wsFilterXMax = 3;
       s.wsFilterYMin = -10, s.wsFilterYMax = 10;
       s.wsFilterZMin = 2, s.wsFilterZMax = 4;  // bounds are inclusive: Z 2 and 4 pass
     },
     {},
     std::string(" Warning: Cannot build data arrays - some assigned columns had too few (<3) "
                 "data values. Please check to see that column assignments are correct and that "
                 "each assigned column contains at least 3 records with nonmissing values.") +
         kS,
     titles::Alert, MsgButtons::OK},
    {"I_FewCovariates",
     [](Sheet& sh, AnalysisState& s) {
       s.wsZ2Field = kZ2;
       // Three covariate values against six Z values would also fit caution J, so this case fixes
       // the order: the minimum of 4 is tested before the two counts are compared.
       for (int r = 1; r <= 3; ++r) sh.SetNumber(r, kZ2, r);
     },
     {},
     " Warning: Cannot build data arrays -- fewer than 4 records had readable covariate values. "
     "Please check to see that the covariate column assignment is correct and that it has >3 "
     "records with nonmissing values.",
     titles::Alert, MsgButtons::OK},
    {"J_CovariateSparser",
     [](Sheet& sh, AnalysisState& s) {
       s.wsZ2Field = kZ2;
       // Five values satisfy the minimum of 4 but are fewer than the six Z values. The box offers
       // to continue, so the refusal comes from the scripted Cancel.
       for (int r = 1; r <= 5; ++r) sh.SetNumber(r, kZ2, r);
     },
     {MsgAnswer::Cancel},
     "Caution: There are fewer covariate (Z2) values than there are primary (Z) values. Usually "
     "covariate values outnumber primary values. Please ensure that column assignments are "
     "correct.  Press ok to continue data build.",
     titles::Alert, MsgButtons::OKCancelHelp},
    {"K_ThreeRecords",
     [](Sheet& sh, AnalysisState&) {
       // Three readable Z values remain: enough for H, which refuses below 3, and too few for K,
       // which needs 4.
       for (int r = 4; r <= 6; ++r) sh.SetText(r, kZ, "-");
     },
     {},
     " Warning: Cannot build data arrays -- fewer than 4 records had readable values in all "
     "assigned columns. Please check to see that column assignments are correct and each "
     "contains >3 records with nonmissing values in all assigned columns.",
     titles::Alert, MsgButtons::OK},
    // Duplicates leave fewer than 4 covariate records, and so fewer than 4 primary ones: the
    // primary count is tested first.
    {"K_BeforeL_CovariateDuplicates",
     [](Sheet& sh, AnalysisState& s) {
       s.wsZ2Field = kZ2;
       // With this setting duplicates are dealt with without a box of their own; the test expects
       // a single message.
       s.preferences.dupeContinueActionType = 1;
       for (int r = 1; r <= 6; ++r) sh.SetNumber(r, kZ2, r);
       // Rows 2 to 4 move onto row 1 at (0, 0). Three distinct places remain: that one, (9, 1) and
       // (2, 7).
       for (int r = 2; r <= 4; ++r) sh.SetNumber(r, kX, 0), sh.SetNumber(r, kY, 0);
     },
     {},
     " Warning: Cannot build data arrays -- fewer than 4 records had readable values in all "
     "assigned columns. Please check to see that column assignments are correct and each "
     "contains >3 records with nonmissing values in all assigned columns.",
     titles::Alert, MsgButtons::OK},
    {"M_AllZEqual",
     [](Sheet& sh, AnalysisState&) {
       for (int r = 1; r <= 6; ++r) sh.SetNumber(r, kZ, 7);
     },
     {}, " Warning: Cannot build data arrays -- all z values are identical.", titles::Alert, MsgButtons::OK},
    {"N_AllZ2Equal",
     [](Sheet& sh, AnalysisState& s) {
       s.wsZ2Field = kZ2;
       // Z keeps its six different values, so M lets the build through and the constant covariate
       // is what stops it.
       for (int r = 1; r <= 6; ++r) sh.SetNumber(r, kZ2, 3);
     },
     {}, " Warning: Cannot build data arrays -- all z2 (covariate) values are identical.",
     titles::Alert, MsgButtons::OK},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MessageCase. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class BuildMessages : public DataBuild, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(BuildMessages, RefusesWithItsOwnMessage) {
  const MessageCase& c = GetParam();
  // The sample rows go in before the setup runs, because most setups overwrite or clear part of
  // them.
  if (std::string(c.name).rfind("A_", 0) != 0) SixRows();
  c.setup(sheet, State());
  // Answers are queued before the build, since the message service has to reply while Build is
  // still running.
  for (auto a : c.answers) services.messages.Answer(a);
  EXPECT_FALSE(Build());
  // An assertion that ends the test, because the lines below index the first message.
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, c.text);
  EXPECT_EQ(services.messages.shown[0].title, c.title);
  EXPECT_EQ(services.messages.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(services.messages.shown[0].buttons, c.buttons);
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_FALSE(State().covariateBuilt);
  // The value started at -1, so 1 proves that a refused build reported itself as still needed.
  EXPECT_EQ(rebuildButton, 1);
  EXPECT_FALSE(exportEnabled);
  // Refusals happen at different stages, some before any progress display may have begun.
  // Comparing the two counts holds for both: whatever was begun was also ended.
  EXPECT_EQ(services.progress.begins, services.progress.ends);
}

// The case names become test names, so they must be unique and use letters, digits and underscores
// alone. The table is filled at run time and has to stay above this line to be ready when it is
// copied.
INSTANTIATE_TEST_SUITE_P(AtoN, BuildMessages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataBuild, BuildsArraysStatisticsBoundsAndDefaults) {
  SixRows();
  // Column 0 is the row header. With no ID column assigned, its text serves as the sample ID,
  // trimmed, as the third record shows.
  sheet.SetText(3, 0, "  well-3 ");
  sheet.SetNumber(7, kX, 1);  // no Z: left out and counted missing
  sheet.SetNumber(7, kY, 1);
  auto& s = State();
  // Set beforehand so that the check below sees a successful build clear it.
  s.wsRebuildNeeded = true;
  ASSERT_TRUE(Build());
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_TRUE(s.dataBuilt);
  EXPECT_FALSE(s.covariateBuilt);
  EXPECT_TRUE(s.data2D);
  EXPECT_FALSE(s.wsRebuildNeeded);
  EXPECT_EQ(rebuildButton, 0);
  EXPECT_TRUE(exportEnabled);
  EXPECT_EQ(s.wsDataTitle, "Walker Lake\rsecond line");
  EXPECT_EQ(s.wsDataTitleFirstLine, "Walker Lake");
  // This second build ends the first line at a line feed instead of a carriage return. The array
  // checks that follow see its result, so they also show that a rebuild replaces the records and
  // does not append to them.
  ASSERT_TRUE(BuildDataArrays(sheet, "First\nSecond"));
  EXPECT_EQ(s.wsDataTitleFirstLine, "First");
  EXPECT_EQ(s.wsXName, "F1");
  EXPECT_EQ(s.wsZName, "F3");
  EXPECT_EQ(s.dataZ, (std::vector<double>{1, 4, 2, 8, 3, 5}));
  EXPECT_EQ(s.dataRecordRow, (std::vector<long>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(s.dataSampleId[0], "1");  // the row header shows the row number
  EXPECT_EQ(s.dataSampleId[2], "well-3");
  // Positions counted from 0, in order of rising Z: 1 at 0, 2 at 2, 3 at 4, 4 at 1, 5 at 5 and 8
  // at 3.
  EXPECT_EQ(s.dataSortIndex, (std::vector<long>{0, 2, 4, 1, 5, 3}));
  EXPECT_EQ(s.dataZTransformed, s.dataZ);
  EXPECT_TRUE(s.dataDrift.empty());
  // The order is lowest X, highest X, lowest Y, highest Y.
  EXPECT_EQ(s.dataBounds, (std::array<double, 4>{0, 9, 0, 7}));
  EXPECT_EQ(s.statsZOriginal.count, 6);
  EXPECT_EQ(s.statsZOriginal.missingCount, 1);
  EXPECT_EQ(s.statsZTransformed.missingCount, 1);
  EXPECT_NEAR(s.statsZOriginal.mean, 23.0 / 6, 1e-12);
  EXPECT_EQ(s.statsZTransformed.backMean, s.statsZOriginal.mean);
  // Closest pair (0,0)-(3,0); farthest (0,4)-(9,1).
  EXPECT_DOUBLE_EQ(s.semLagSettingsZ.minDistance, 3);
  EXPECT_DOUBLE_EQ(s.semLagSettingsZ.maxDistance, std::sqrt(90.0));
  EXPECT_EQ(s.semLagSettingsZ.activeLag, 4.74);  // half of 9.4868, "#0.00"
  EXPECT_EQ(s.semLagSettingsZ.lagInterval, 3);   // max(minimum 3, 4.74 / 15)
  EXPECT_EQ(s.preferences.fmtX, "#0.00");
  // The semivariance format has two decimals more than the Z format: 2 gives 4 here.
  EXPECT_EQ(s.preferences.fmtZSVarOriginal, "#0.0000");
}

TEST_F(DataBuild, LagDefaultsFromHalfTheMaximumInFifteenClasses) {
  auto& s = State();
  // Without a Y column the samples lie on a line and each Y is stored as 0. The closest pair is
  // then 0 and 1.2, the farthest 0 and 100.
  s.wsYField = 0;  // one-dimensional
  const double xs[] = {0, 1.2, 50, 100}, zs[] = {3, 1, 4, 1.5};
  for (int r = 0; r < 4; ++r) sheet.SetNumber(r + 1, kX, xs[r]), sheet.SetNumber(r + 1, kZ, zs[r]);
  ASSERT_TRUE(Build());
  EXPECT_FALSE(s.data2D);
  EXPECT_EQ(s.dataY, (std::vector<double>(4, 0.0)));
  EXPECT_DOUBLE_EQ(s.semLagSettingsZ.minDistance, 1.2);
  EXPECT_DOUBLE_EQ(s.semLagSettingsZ.maxDistance, 100);
  EXPECT_EQ(s.semLagSettingsZ.activeLag, 50);
  // 50 / 15 is 3.333, which exceeds the minimum distance of 1.2 and is rounded to two decimals. In
  // the test above the minimum distance won instead.
  EXPECT_EQ(s.semLagSettingsZ.lagInterval, 3.33);

  // Values inside their range stay; the ends of the range count as inside.
  s.semLagSettingsZ.activeLag = 100;
  s.semLagSettingsZ.lagInterval = 1.2;
  ASSERT_TRUE(Build());
  EXPECT_EQ(s.semLagSettingsZ.activeLag, 100);
  EXPECT_EQ(s.semLagSettingsZ.lagInterval, 1.2);
  s.semLagSettingsZ.activeLag = 120;  // above the maximum: back to the default
  // 60 goes back to the default in the same build, although it is below the maximum distance of
  // 100.
  s.semLagSettingsZ.lagInterval = 60;
  ASSERT_TRUE(Build());
  EXPECT_EQ(s.semLagSettingsZ.activeLag, 50);
  EXPECT_EQ(s.semLagSettingsZ.lagInterval, 3.33);
}

TEST_F(DataBuild, SeparationRoundingToZeroIsNotADuplicate) {
  SixRows();
  // Duplicates must be recognised by their coordinates. A test for a squared distance of 0 would
  // merge this sample with the first and leave six records.
  Row(7, 1e-170, 0, 6);  // (1e-170)^2 underflows to 0 next to the sample at (0, 0)
  ASSERT_TRUE(Build());
  EXPECT_EQ(State().dataX.size(), 7u);
  // The distance may come out as 0 or as 1e-170, depending on how it is computed; both are
  // accepted.
  EXPECT_GE(State().semLagSettingsZ.minDistance, 0);
}

TEST_F(DataBuild, UnusableCellsAndRowsAreLeftOut) {
  SixRows();
  // Three complete rows away from the others, each spoiled below in one way, so that every
  // exclusion is tested by itself.
  for (int r = 7; r <= 9; ++r) Row(r, 10 + r, 20 + r, r);
  auto& s = State();
  s.wsSIDField = kId;
  for (int r = 1; r <= 9; ++r) sheet.SetText(r, kId, "S" + std::to_string(r));
  sheet.SetColor(7, kId, kRed);  // a marked ID excludes the whole row
  sheet.SetColor(8, kX, kRed);   // a masked X
  // The formula shows the number 2, yet the row is left out like the marked ones and counted
  // missing.
  sheet.SetFormula(9, kZ, "=1+1", 2);  // only number cells are values
  ASSERT_TRUE(Build());
  EXPECT_EQ(s.dataX.size(), 6u);
  EXPECT_EQ(s.statsZOriginal.missingCount, 3);
  EXPECT_EQ(s.dataSampleId[5], "S6");
}

TEST_F(DataBuild, CovariateArraysRegressionAndLagCopies) {
  SixRows();
  Row(7, 4, 2, 0);
  // Row 7 keeps its place and gets a covariate value below, which gives seven covariate records
  // against six primary ones and so avoids caution J.
  sheet.ClearCell(7, kZ);  // a covariate row without a primary value
  auto& s = State();
  s.wsZ2Field = kZ2;
  s.wsSIDField = kId;
  const double z2[] = {2, 5, 3, 9, 4, 6, 100};
  for (int r = 1; r <= 7; ++r) {
    sheet.SetNumber(r, kZ2, z2[r - 1]);
    sheet.SetText(r, kId, "id" + std::to_string(r));
  }
  // Stale names are planted first: with uniform classes the covariate's own file name has to be
  // erased, while the name of Z has to reach the cross settings.
  s.semLagSettingsZ2.uniformIntervals = true;
  s.semLagSettingsZ2.intervalFileName = "old.int";
  s.semLagSettingsZ.intervalFileName = "z.int";
  int refreshes = 0;
  Hooks().refreshCovariateAutocorWindow = [&] { ++refreshes; };
  ASSERT_TRUE(Build());
  EXPECT_TRUE(s.covariateAssigned);
  EXPECT_TRUE(s.covariateBuilt);
  EXPECT_EQ(s.krgRunType, 0);
  EXPECT_EQ(s.dataZ.size(), 6u);
  // Each column is one sample place. Matrix row 1 holds the primary value and row 2 the covariate,
  // both counted from 1; column 7 has no primary value, so its upper cells hold markers.
  EXPECT_EQ(s.coLocated.Columns(), 7);
  EXPECT_EQ(s.coLocated.At(1, 7), missingMarker);
  EXPECT_EQ(s.coLocatedRows.At(1, 7), -999);
  EXPECT_EQ(s.coLocatedRows.At(2, 7), 7);
  EXPECT_EQ(s.coLocatedSampleIds.At(1, 7), "");
  EXPECT_EQ(s.coLocatedSampleIds.At(2, 7), "id7");
  EXPECT_EQ(s.coLocatedSampleIds.At(1, 2), "id2");
  EXPECT_EQ(s.statsZ2Original.count, 7);
  EXPECT_EQ(s.statsZ2Original.maximum, 100);
  EXPECT_EQ(s.dataSortIndexZ2, (std::vector<long>{0, 2, 4, 1, 5, 3, 6}));
  EXPECT_EQ(s.dataBoundsZ2, (std::array<double, 4>{0, 9, 0, 7}));
  // The regression uses the six paired columns only.
  EXPECT_EQ(s.regressionX.n, 6);
  // The largest covariate value is 100, in the unpaired seventh column. A maximum of 9 proves that
  // this column stayed out of the regression.
  EXPECT_EQ(s.regressionX.z2Max, 9);
  EXPECT_EQ(s.coLocatedTransformed.At(1, 7), missingMarker);
  // The covariate places have a closer pair, (3,0) and (4,2), about 2.24 apart. Equality with the
  // distance of 3 found for Z shows that the cross settings follow Z, not Z2.
  EXPECT_EQ(s.semLagSettingsX.minDistance, s.semLagSettingsZ.minDistance);
  EXPECT_EQ(s.semLagSettingsX.maxDistance, s.semLagSettingsZ.maxDistance);
  EXPECT_EQ(s.semLagSettingsX.intervalFileName, "z.int");
  EXPECT_EQ(s.semLagSettingsZ2.intervalFileName, "");
  EXPECT_NE(s.semLagSettingsZ2.activeLag, missingMarker);
  EXPECT_NE(s.semLagSettingsZ2.lagInterval, missingMarker);
  EXPECT_EQ(refreshes, 1);

  // User-defined classes of Z2: its interval and class file are never defaulted.
  s.semLagSettingsZ2.uniformIntervals = false;
  s.semLagSettingsZ2.lagInterval = missingMarker;
  s.semLagSettingsZ2.intervalFileName = "z2.int";
  ASSERT_TRUE(Build());
  EXPECT_EQ(s.semLagSettingsZ2.lagInterval, missingMarker);
  EXPECT_EQ(s.semLagSettingsZ2.intervalFileName, "z2.int");
}

TEST_F(DataBuild, RefusedCovariateTransformStopsAndErasesTheCovariate) {
  SixRows();
  auto& s = State();
  s.wsZ2Field = kZ2;
  // The values run from -3.2 to 1.8. The message proposes 4, the next whole number above 3.2,
  // which would lift the minimum to 0.8 and make its logarithm defined.
  for (int r = 1; r <= 6; ++r) sheet.SetNumber(r, kZ2, r - 4.2);  // minimum -3.2
  s.transformTypeZ2 = kTransformLog;
  // A nonzero run type, so that its return to 0 together with the erased covariate can be seen.
  s.krgRunType = 3;
  EXPECT_FALSE(Build());
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text,
            "Transformation Error: the logarithmic transformation that you selected is illegal "
            "for values less than or equal to 0; to preserve the transformation you should "
            "increase the Transformation Offset value to 4 or choose another transform type.");
  EXPECT_FALSE(s.covariateAssigned);
  EXPECT_EQ(s.coLocated.Columns(), 0);
  EXPECT_TRUE(s.dataXZ2.empty());
  EXPECT_EQ(s.krgRunType, 0);
}

TEST_F(DataBuild, EscDuringTheRowScanStops) {
  SixRows();
  auto& s = State();
  s.wsZ2Field = kZ2;
  for (int r = 1; r <= 6; ++r) sheet.SetNumber(r, kZ2, r);
  // The very first check for Esc reports a cancel, so the scan stops before any message can be
  // shown.
  services.progress.cancelAfter = 0;
  EXPECT_FALSE(Build());
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_FALSE(s.covariateAssigned);
  EXPECT_TRUE(s.dataXZ2.empty());
  EXPECT_EQ(services.progress.ends, 1);

  // Esc while the bounds are measured: the semivariance results were already cleared.
  int cleared = 0;
  Hooks().initializeSemivarianceParameters = [&](const std::string& scope) {
    EXPECT_EQ(scope, "LeaveTextBoxes");
    ++cleared;
  };
  // The first build left the flag set and the check counter advanced. Both are put back so that
  // what follows can be credited to the second build.
  s.cancelFlag = false;
  services.progress.cancelChecks = 0;
  // Six checks pass and the seventh cancels. The number depends on the row scan checking once per
  // row; checking at another rate would move the stop to a different stage.
  services.progress.cancelAfter = 6;  // one check per row of the six, then the bounds
  EXPECT_FALSE(Build());
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_EQ(cleared, 1);
  EXPECT_FALSE(s.dataBuilt);
}

TEST_F(DataBuild, FilterQuestionNoTurnsTheFilterOff) {
  SixRows();
  auto& s = State();
  // The filter is switched on with no bounds defined, which raises question G. Answering No
  // continues without a filter, and the hook lets the check box follow.
  s.wsFilterOn = true;
  bool cleared = false;
  Hooks().filterCheckBoxCleared = [&] { cleared = true; };
  services.messages.Answer(MsgAnswer::No);
  ASSERT_TRUE(Build());
  EXPECT_FALSE(s.wsFilterOn);
  EXPECT_TRUE(cleared);
}

TEST_F(DataBuild, EmptyIdColumnCanBeDropped) {
  SixRows();
  auto& s = State();
  // The ID column is assigned but empty. Yes drops the assignment and the build goes on; the
  // answer No is the refusal in case F.
  s.wsSIDField = kId;
  int relabelled = 0;
  Hooks().labelAssignedDataColumns = [&] { ++relabelled; };
  services.messages.Answer(MsgAnswer::Yes);
  ASSERT_TRUE(Build());
  EXPECT_EQ(s.wsSIDField, 0);
  EXPECT_EQ(relabelled, 1);
}

// Calls the format update directly, without a sheet or a build, and so sets the few fields it
// reads by hand.
TEST(AutoNumberFormats, FollowColumnDecimalsAndTransform) {
  test::TestServices services;
  auto& s = State();
  s.wsXField = 1, s.wsZField = 3;
  s.wsColumnDecimals[0] = 3;
  s.wsColumnDecimals[2] = 1;
  s.transformTypeZ = kTransformLog;
  s.preferences.fmtYAuto = true;
  s.preferences.fmtY = "keep";  // no Y column: untouched
  UpdateAutoNumberFormats();
  EXPECT_EQ(s.preferences.fmtX, "#0.000");
  EXPECT_EQ(s.preferences.fmtY, "keep");
  EXPECT_EQ(s.preferences.fmtZOriginal, "#0.0");
  EXPECT_EQ(s.preferences.fmtZSVarOriginal, "#0.000");
  EXPECT_EQ(s.preferences.fmtZTransformed, "#0.000");
  // The transformed Z has three decimals where the column has one, and its semivariance adds two
  // more, giving five.
  EXPECT_EQ(s.preferences.fmtZSVarTransformed, "#0.00000");
  s.transformTypeZ = kTransformScale;
  s.preferences.fmtZOriginalAuto = false;
  // The missing "#" matters: an automatic update would write "#0.0", so "0.0" surviving shows that
  // the user's format was kept.
  s.preferences.fmtZOriginal = "0.0";
  UpdateAutoNumberFormats();
  EXPECT_EQ(s.preferences.fmtZOriginal, "0.0");
  EXPECT_EQ(s.preferences.fmtZTransformed, "#0.000");
  EXPECT_EQ(s.preferences.fmtZSVarTransformed, "#0.00000");
}

// A sheet grown to millions of rows with a few records at its foot: every array holds its
// records and keeps no room for the rows that hold nothing.
TEST_F(DataBuild, ArraysHoldTheirRecordsAndNoRoomForEmptyRows) {
  // 2,097,152 rows, so that room reserved per row would dwarf the six records.
  constexpr int kRows = 1 << 21;
  for (bool covariate : {false, true}) {
    SCOPED_TRACE(covariate ? "with a covariate" : "without");
    // Clears the arrays of the previous pass, and with them the column assignments made by SetUp,
    // which is why the fields are set again below.
    ResetAnalysisState();
    auto& s = State();
    s.wsXField = kX, s.wsYField = kY, s.wsZField = kZ, s.wsSIDField = kId, s.wsDriftField = kDrift;
    s.wsZ2Field = covariate ? kZ2 : 0;
    s.wsColumnDecimals.fill(2);
    Sheet grown(6, kRows);
    const double pts[6][2] = {{0, 0}, {3, 0}, {0, 4}, {5, 5}, {9, 1}, {2, 7}};
    for (int k = 0; k < 6; ++k) {
      const int r = kRows - 6 + k + 1;
      grown.SetNumber(r, kX, pts[k][0]);
      grown.SetNumber(r, kY, pts[k][1]);
      grown.SetNumber(r, kZ, k + 1.0);
      // Written in both passes, but assigned as the covariate in the second alone; in the first
      // the build has to ignore it.
      grown.SetNumber(r, kZ2, 2.0 * k);
      grown.SetNumber(r, kDrift, 10.0 * k);
      grown.SetText(r, kId, "S" + std::to_string(k));
    }
    ASSERT_TRUE(BuildDataArrays(grown, ""));
    // Capacity equals size when the vector was allocated at its final length or shrunk afterwards;
    // one that grew by doubling or was reserved by row count would fail.
    auto fits = [](const auto& v, std::size_t n, const char* what) {
      EXPECT_EQ(v.size(), n) << what;
      EXPECT_EQ(v.capacity(), v.size()) << what;
    };
    fits(s.dataX, 6, "dataX");
    fits(s.dataY, 6, "dataY");
    fits(s.dataZ, 6, "dataZ");
    fits(s.dataZTransformed, 6, "dataZTransformed");
    fits(s.dataDrift, 6, "dataDrift");
    fits(s.dataSampleId, 6, "dataSampleId");
    fits(s.dataRecordRow, 6, "dataRecordRow");
    fits(s.dataSortIndex, 6, "dataSortIndex");
    // Without a covariate these arrays must be empty and hold no storage at all. With one, the
    // paired matrices store two values per place, hence 2 * m.
    const std::size_t m = covariate ? 6 : 0;
    fits(s.dataXZ2, m, "dataXZ2");
    fits(s.dataYZ2, m, "dataYZ2");
    fits(s.coLocated.values, 2 * m, "coLocated");
    fits(s.coLocatedTransformed.values, 2 * m, "coLocatedTransformed");
    fits(s.coLocatedRows.values, 2 * m, "coLocatedRows");
    fits(s.coLocatedSampleIds.values, 2 * m, "coLocatedSampleIds");
    fits(s.dataSortIndexZ2, m, "dataSortIndexZ2");
    EXPECT_EQ(s.dataRecordRow.back(), kRows);
    EXPECT_EQ(s.dataSampleId.back(), "S5");
    EXPECT_EQ(s.statsZOriginal.missingCount, kRows - 6);
  }
}

// A Z of exactly -999 is a value: its co-located pair keeps it, and every later pair keeps
// its own Z, with and without a transform. Rows: Z 5, -999, none, 7, 9 under Z2 1 to 5.
TEST_F(DataBuild, AZOfMinus999KeepsItsCoLocatedPair) {
  // The 0 in third place is never written: row 3 gets no Z, and the array entry just keeps the
  // indices aligned with the rows.
  const double zs[5] = {5, missingMarker, 0, 7, 9};
  const double pts[5][2] = {{0, 0}, {3, 0}, {0, 4}, {5, 5}, {9, 1}};
  for (int r = 1; r <= 5; ++r) {
    sheet.SetNumber(r, kX, pts[r - 1][0]);
    sheet.SetNumber(r, kY, pts[r - 1][1]);
    if (r != 3) sheet.SetNumber(r, kZ, zs[r - 1]);
    sheet.SetNumber(r, kZ2, r);
  }
  struct Case {
    const char* what;
    int type;
    double offset;
    double (*f)(double);
  };
  // The offset of 1000 makes even -999 a legal square root: -999 + 1000 is 1. The sheet is shared
  // by both passes, while the transform settings are replaced in each.
  for (const Case& c : {Case{"no transform", kTransformNone, 0, [](double v) { return v; }},
                        Case{"square root, offset 1000", kTransformSqrt, 1000,
                             [](double v) { return std::sqrt(v + 1000); }}}) {
    SCOPED_TRACE(c.what);
    auto& s = State();
    s.wsZ2Field = kZ2;
    s.transformTypeZ = c.type;
    s.sqrtOffsetZ = c.offset;
    ASSERT_TRUE(Build());
    ASSERT_EQ(s.coLocated.Columns(), 5);
    EXPECT_EQ(s.dataZ, (std::vector<double>{5, -999, 7, 9}));
    EXPECT_EQ(s.dataRecordRow, (std::vector<long>{1, 2, 4, 5}));
    for (int col = 1; col <= 5; ++col) {
      SCOPED_TRACE("pair " + std::to_string(col));
      const bool hasZ = col != 3;
      EXPECT_EQ(s.coLocated.At(1, col), hasZ ? zs[col - 1] : missingMarker);
      // For pair 2 the value and the missing marker are the same number, so the value cannot tell
      // whether Z exists. The sheet row can: it is 2 there and -999 for pair 3.
      EXPECT_EQ(s.coLocatedRows.At(1, col), hasZ ? col : -999);
      // With the square root, pair 2 becomes 1 while pair 3 keeps the marker. Deciding by the
      // value alone would leave pair 2 untransformed.
      EXPECT_EQ(s.coLocatedTransformed.At(1, col), hasZ ? c.f(zs[col - 1]) : missingMarker);
      EXPECT_EQ(s.coLocated.At(2, col), col);
      EXPECT_EQ(s.coLocatedRows.At(2, col), col);
      EXPECT_EQ(s.dataXZ2[col - 1], pts[col - 1][0]);
      EXPECT_EQ(s.dataYZ2[col - 1], pts[col - 1][1]);
    }
    for (std::size_t k = 0; k < s.dataZ.size(); ++k)
      EXPECT_EQ(s.dataZTransformed[k], c.f(s.dataZ[k])) << "record " << k + 1;
  }
}

}  // namespace
}  // namespace zq
