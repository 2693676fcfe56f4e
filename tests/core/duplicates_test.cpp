// Records sharing coordinates: the query text, the five actions, repeats, cancel and the
// covariate form.
#include "core/duplicates.h"

#include <gtest/gtest.h>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/data_build.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

enum Col { kX = 1, kY = 2, kZ = 3, kZ2 = 4, kDrift = 6 };

TEST(DuplicateText, ListsRowsAsTheQueryShowsThem) {
  EXPECT_EQ(DuplicateListText({12, 15}), "12 and 15");
  EXPECT_EQ(DuplicateListText({12, 15, 20}), "12, 15, and 20");
  EXPECT_EQ(DuplicateListText({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
            "1, 2, 3, 4, 5, 6, 7, 8, 9, and 10");
  EXPECT_EQ(DuplicateListText({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
            "1, 2, 3, 4, 5, 6, 7, 8, 9, and 2 others");
  EXPECT_EQ(DuplicateQueryText({12, 15, 40}, false),
            " Warning: Data build was halted because records 12, 15, and 40 have identical "
            "coordinates. How do you want to handle?");
  EXPECT_EQ(DuplicateQueryText(std::vector<long>(12, 3), true),
            " Warning: Data build was halted because records 3, 3, 3, 3, 3, 3, 3, 3, 3, and 3 others have identical coordinates. What do "
            "you want to do?");
}

class Duplicates : public ServicesTest {
 protected:
  void SetUp() override {
    Hooks() = AnalysisHooks{};
    Hooks().showDataWorksheet = [this] { ++worksheetShown; };
    auto& s = State();
    s.wsXField = kX, s.wsYField = kY, s.wsZField = kZ;
    s.wsColumnDecimals.fill(2);
    // Eight samples; rows 2, 4 and 5 share (1, 1) with Z 1, 2, 6.
    const double pts[8][3] = {{0, 0, 5}, {1, 1, 1}, {3, 0, 4}, {1, 1, 2},
                              {1, 1, 6}, {5, 5, 8}, {9, 1, 3}, {2, 7, 5}};
    for (int r = 1; r <= 8; ++r) {
      sheet.SetNumber(r, kX, pts[r - 1][0]);
      sheet.SetNumber(r, kY, pts[r - 1][1]);
      sheet.SetNumber(r, kZ, pts[r - 1][2]);
      sheet.SetNumber(r, kDrift, 10.0 * r);
    }
  }
  void TearDown() override { Hooks() = AnalysisHooks{}; }
  // Answers each query as the dialog would: OK with an action and the check box, or Cancel.
  void ScriptQueries(std::vector<int> actions, bool repeat) {
    Hooks().showDuplicateQuery = [this, actions, repeat](const std::string& label) {
      auto& s = State();
      labels.push_back(label);
      s.cancelFlag = false;
      const int a = actions.at(labels.size() - 1);
      if (a == 0) {
        s.cancelFlag = true;
        return;
      }
      s.dupeAskAgainOff = repeat;
      s.preferences.dupeContinueActionType = a;
      s.parametersChanged = true;
    };
  }
  bool Build() { return BuildDataArrays(sheet, ""); }
  // The check box state as saved in the General group ("" when never saved).
  std::string SavedCheckBox() {
    return Services::Settings().Get("ZQWin", "General", "dupeContinueAction").value_or("");
  }
  bool Masked(int row) const { return sheet.Missing(row, kX) && sheet.Color(row, kX) == kRed; }

  Sheet sheet{6, 0};
  int worksheetShown = 0;
  std::vector<std::string> labels;
};

struct ActionCase {
  int action;
  double keptZ;
  long keptRow;
  std::vector<int> masked;
  double missing;
};

class DuplicateActions : public Duplicates, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(DuplicateActions, ThreeSamplesAtOnePoint) {
  const ActionCase& c = GetParam();
  auto& s = State();
  s.wsDriftField = kDrift;
  ScriptQueries({c.action}, false);
  ASSERT_TRUE(Build());
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0],
            " Warning: Data build was halted because records 2, 4, and 5 have identical "
            "coordinates. How do you want to handle?");
  EXPECT_EQ(s.dataZ.size(), 6u);  // N falls by 2
  for (int r = 1; r <= 8; ++r) {
    const bool expect = std::find(c.masked.begin(), c.masked.end(), r) != c.masked.end();
    EXPECT_EQ(Masked(r), expect) << "row " << r;
  }
  EXPECT_EQ(s.statsZOriginal.missingCount, c.missing);
  const auto it = std::find(s.dataRecordRow.begin(), s.dataRecordRow.end(), c.keptRow);
  ASSERT_NE(it, s.dataRecordRow.end());
  const std::size_t k = it - s.dataRecordRow.begin();
  EXPECT_EQ(s.dataZ[k], c.keptZ);
  if (c.action == 3) {
    EXPECT_NEAR(s.dataDrift[k], (20 + 40 + 50) / 3.0, 1e-12);
  }
  for (std::size_t i = 0; i < s.dataRecordRow.size(); ++i) {
    if (i != k || c.action != 3) {
      EXPECT_EQ(s.dataDrift[i], 10.0 * s.dataRecordRow[i]);
    }
  }
  EXPECT_GT(s.semLagSettingsZ.minDistance, 0);
  EXPECT_EQ(SavedCheckBox(), "False");
  EXPECT_TRUE(s.parametersChanged);
}

INSTANTIATE_TEST_SUITE_P(Codes, DuplicateActions,
                         ::testing::Values(ActionCase{1, 1, 2, {4, 5}, 2},
                                           ActionCase{2, 6, 5, {2, 4}, 2},
                                           ActionCase{3, 3, 2, {}, 0},
                                           ActionCase{5, 9, 2, {}, 0}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.action); });

TEST_F(Duplicates, RepeatedAnswerCoversLaterGroupsOfTheBuildOnly) {
  // A second group: rows 7 and 8 at one point.
  sheet.SetNumber(8, kX, 9);
  sheet.SetNumber(8, kY, 1);
  ScriptQueries({1, 3, 3}, true);
  ASSERT_TRUE(Build());
  EXPECT_EQ(labels.size(), 1u);
  EXPECT_EQ(State().dataZ.size(), 5u);
  EXPECT_TRUE(Masked(8));
  EXPECT_TRUE(State().preferences.dupeContinueAction);
  EXPECT_EQ(SavedCheckBox(), "True");
  const auto& seen = services.progress.labels;
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Finding duplicate coordinates; iteration 2...."),
            seen.end());
  // The next build asks again at its first group (none are left but the masked rows).
  sheet.SetMissing(8, kX, false);
  sheet.SetColor(8, kX, kBlack);
  ASSERT_TRUE(Build());
  EXPECT_EQ(labels.size(), 2u);
}

TEST_F(Duplicates, UntickedCheckBoxAsksAtEveryGroup) {
  sheet.SetNumber(8, kX, 9);
  sheet.SetNumber(8, kY, 1);
  ScriptQueries({3, 3}, false);
  ASSERT_TRUE(Build());
  EXPECT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[1],
            " Warning: Data build was halted because records 7 and 8 have identical coordinates. "
            "How do you want to handle?");
  EXPECT_FALSE(State().preferences.dupeContinueAction);
  EXPECT_EQ(SavedCheckBox(), "False");
}

TEST_F(Duplicates, CancelStopsAndStillSavesTheCheckBox) {
  ScriptQueries({0}, false);
  EXPECT_FALSE(Build());
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(SavedCheckBox(), "False");  // saved although the query was cancelled
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(Duplicates, StopToExamineTheWorksheet) {
  ScriptQueries({4}, false);
  int activeRow = 0, activeCol = 0;
  Hooks().setActiveCell = [&](int r, int c) { activeRow = r, activeCol = c; };
  EXPECT_FALSE(Build());
  EXPECT_FALSE(State().cancelFlag);
  EXPECT_EQ(worksheetShown, 1);
  EXPECT_EQ(activeRow, 2);
  EXPECT_EQ(activeCol, kX);
  EXPECT_EQ(State().preferences.dupeContinueActionType, 4);
  for (int r = 1; r <= 8; ++r) EXPECT_FALSE(Masked(r));
}

TEST_F(Duplicates, StoredActionOutsideTheCodesIsTakenAsAverage) {
  State().preferences.dupeContinueActionType = 9;
  ASSERT_TRUE(Build());  // no query window installed: the stored action is applied
  const auto& s = State();
  EXPECT_EQ(s.dataZ.size(), 6u);
  EXPECT_EQ(s.dataZ[1], 3);
}

TEST_F(Duplicates, OneDimensionalEqualXFormsAGroup) {
  auto& s = State();
  s.wsYField = 0;
  sheet.SetNumber(3, kX, 0);  // rows 1 and 3 share X = 0; rows 2, 4, 5 share X = 1
  s.preferences.dupeContinueActionType = 1;
  ASSERT_TRUE(Build());
  EXPECT_EQ(s.dataZ.size(), 5u);
  EXPECT_TRUE(Masked(3));
}

TEST_F(Duplicates, CovariateGroupRebuildsPrimariesWithTheirDrift) {
  auto& s = State();
  s.wsZ2Field = kZ2;
  s.wsDriftField = kDrift;
  for (int r = 1; r <= 8; ++r) sheet.SetNumber(r, kZ2, 100 + r);
  sheet.ClearCell(2, kZ);  // the group's first row has no primary value
  ScriptQueries({1}, false);
  ASSERT_TRUE(Build());
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0],
            " Warning: Data build was halted because records 2, 4, and 5 have identical "
            "coordinates. What do you want to do?");
  // Row 2 kept as covariate record; rows 4 and 5 masked and gone, so no primary at (1, 1).
  EXPECT_EQ(s.coLocated.Columns(), 6);
  EXPECT_TRUE(Masked(4));
  EXPECT_TRUE(Masked(5));
  EXPECT_EQ(s.dataRecordRow, (std::vector<long>{1, 3, 6, 7, 8}));
  for (std::size_t i = 0; i < s.dataRecordRow.size(); ++i)
    EXPECT_EQ(s.dataDrift[i], 10.0 * s.dataRecordRow[i]);
  EXPECT_EQ(s.statsZOriginal.missingCount, 8 - 5);
  EXPECT_EQ(s.statsZ2Original.missingCount, 2);
  EXPECT_EQ(s.coLocated.At(1, 2), missingMarker);
  EXPECT_EQ(s.regressionX.n, 5);
}

TEST_F(Duplicates, CovariateAverageTouchesOnlyZ2) {
  auto& s = State();
  s.wsZ2Field = kZ2;
  for (int r = 1; r <= 8; ++r) sheet.SetNumber(r, kZ2, r);
  ScriptQueries({3}, false);
  ASSERT_TRUE(Build());
  EXPECT_EQ(s.coLocated.At(2, 2), (2 + 4 + 5) / 3.0);
  EXPECT_EQ(s.coLocated.At(1, 2), 1);  // the kept record's own Z
  EXPECT_EQ(s.dataZ.size(), 6u);
  // The merged records are not missing: the count stays as the scan left it.
  EXPECT_EQ(s.statsZOriginal.missingCount, 0);
  EXPECT_EQ(s.statsZ2Original.missingCount, 0);
}

// Six samples with IDs S101 to S106, the first and the fourth at one point, through every
// action with and without a covariate: each record kept keeps every field of its own row
// (the merged record its mean or sum), whatever place it had before the first one removed.
struct KeptRecordsCase {
  int action;
  bool covariate;
  std::vector<int> keptRows;  // worksheet rows of the records kept, in order
  double firstZ, firstZ2;     // Z and Z2 of the first record kept
  double missingZ, missingZ2;
  bool built;
};

class DuplicateKeptRecords : public ServicesTest, public ::testing::WithParamInterface<KeptRecordsCase> {
 protected:
  void SetUp() override {
    Hooks() = AnalysisHooks{};
    auto& s = State();
    s.wsXField = kX, s.wsYField = kY, s.wsZField = kZ, s.wsSIDField = kId;
    s.wsColumnDecimals.fill(2);
    for (int r = 1; r <= 6; ++r) {
      sheet.SetNumber(r, kX, kPts[r - 1][0]);
      sheet.SetNumber(r, kY, kPts[r - 1][1]);
      sheet.SetNumber(r, kZ, 10.0 * r);
      sheet.SetNumber(r, kZ2, static_cast<double>(r));
      sheet.SetText(r, kId, "S10" + std::to_string(r));
    }
  }
  void TearDown() override { Hooks() = AnalysisHooks{}; }
  static constexpr int kId = 5;
  static constexpr double kPts[6][2] = {{0, 0}, {3, 0}, {0, 4}, {0, 0}, {9, 1}, {2, 7}};
  Sheet sheet{6, 0};
};

TEST_P(DuplicateKeptRecords, EveryFieldOfEveryRecordKept) {
  const KeptRecordsCase& c = GetParam();
  auto& s = State();
  if (c.covariate) s.wsZ2Field = kZ2;
  s.preferences.dupeContinueActionType = c.action;
  ASSERT_EQ(BuildDataArrays(sheet, ""), c.built);
  const std::size_t n = c.keptRows.size();
  ASSERT_EQ(s.dataZ.size(), n);
  ASSERT_EQ(s.dataSampleId.size(), n);
  for (std::size_t k = 0; k < n; ++k) {
    const int row = c.keptRows[k];
    SCOPED_TRACE("record " + std::to_string(k + 1) + ", row " + std::to_string(row));
    EXPECT_EQ(s.dataRecordRow[k], row);
    EXPECT_EQ(s.dataSampleId[k], "S10" + std::to_string(row));
    EXPECT_EQ(s.dataX[k], kPts[row - 1][0]);
    EXPECT_EQ(s.dataY[k], kPts[row - 1][1]);
    // The covariate's merge touches Z2 only; the primary value of a kept record is its own.
    EXPECT_EQ(s.dataZ[k], k == 0 && !c.covariate ? c.firstZ : 10.0 * row);
    if (!c.covariate || !c.built) continue;
    const int col = static_cast<int>(k) + 1;
    EXPECT_EQ(s.dataXZ2[k], kPts[row - 1][0]);
    EXPECT_EQ(s.dataYZ2[k], kPts[row - 1][1]);
    EXPECT_EQ(s.coLocated.At(1, col), 10.0 * row);
    EXPECT_EQ(s.coLocated.At(2, col), k == 0 ? c.firstZ2 : row);
    EXPECT_EQ(s.coLocatedRows.At(1, col), row);
    EXPECT_EQ(s.coLocatedRows.At(2, col), row);
    EXPECT_EQ(s.coLocatedSampleIds.At(1, col), "S10" + std::to_string(row));
    EXPECT_EQ(s.coLocatedSampleIds.At(2, col), "S10" + std::to_string(row));
  }
  if (!c.built) return;
  if (c.covariate) {
    EXPECT_EQ(s.coLocated.Columns(), static_cast<int>(n));
  }
  EXPECT_EQ(s.statsZOriginal.missingCount, c.missingZ);
  if (c.covariate) {
    EXPECT_EQ(s.statsZ2Original.missingCount, c.missingZ2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, DuplicateKeptRecords,
    ::testing::Values(KeptRecordsCase{1, false, {1, 2, 3, 5, 6}, 10, 1, 1, 0, true},
                      KeptRecordsCase{2, false, {2, 3, 4, 5, 6}, 20, 2, 1, 0, true},
                      KeptRecordsCase{3, false, {1, 2, 3, 5, 6}, 25, 1, 0, 0, true},
                      // Stopped to examine the worksheet: the records as the scan read them.
                      KeptRecordsCase{4, false, {1, 2, 3, 4, 5, 6}, 10, 1, 0, 0, false},
                      KeptRecordsCase{5, false, {1, 2, 3, 5, 6}, 50, 1, 0, 0, true},
                      KeptRecordsCase{1, true, {1, 2, 3, 5, 6}, 10, 1, 1, 1, true},
                      KeptRecordsCase{2, true, {2, 3, 4, 5, 6}, 20, 2, 1, 1, true},
                      KeptRecordsCase{3, true, {1, 2, 3, 5, 6}, 10, 2.5, 0, 0, true},
                      KeptRecordsCase{4, true, {1, 2, 3, 4, 5, 6}, 10, 1, 0, 0, false},
                      KeptRecordsCase{5, true, {1, 2, 3, 5, 6}, 10, 5, 0, 0, true}),
    [](const auto& info) {
      return "Code" + std::to_string(info.param.action) + (info.param.covariate ? "WithCovariate" : "");
    });

}  // namespace
}  // namespace zq
