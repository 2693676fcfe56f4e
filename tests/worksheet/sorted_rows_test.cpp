// The worksheet row numbers the analyses keep, after a sort of the data worksheet, and the
// cells a sort can change through formulas that refer to other cells by place.
#include <gtest/gtest.h>

#include <memory>

#include "core/analysis_state.h"
#include "core/sheet.h"
#include "core/sheet_formula.h"
#include "worksheet/sorted_rows.h"

namespace zq {
namespace {

// Rows 2, 3 and 4 sorted into 4, 2 and 3; rows 1 and 5 stay.
MovedRows RowsTwoToFourMoved() {
  MovedRows m;
  m.first = 2;
  m.to = {2, 0, 1};
  return m;
}

std::shared_ptr<Sheet> Listing(int columns, const std::vector<std::vector<double>>& rows) {
  auto sheet = std::make_shared<Sheet>(columns, 10);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) sheet->SetNumber(static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
  return sheet;
}

TEST(SortedDataRows, EveryKeptRowNumberMovesWithItsSample) {
  auto s = std::make_unique<AnalysisState>();
  s->dataRecordRow = {1, 2, 3, 5};
  s->coLocatedRows.Resize(3);
  // Z rows (a covariate sample without Z holds the missing marker), then covariate rows.
  s->coLocatedRows.values = {2, -999, 4, 2, 3, 4};
  s->cloudPairs.pairCount = 2;
  s->cloudPairs.headRecord = {2, 1};
  s->cloudPairs.tailRecord = {4, 3};
  s->xvalRecord = {3, 5, 2};
  // Listings: the cloud's head and tail records in columns 1 and 3 with values beside them,
  // the regression's and the cross-validation's record in column 1.
  s->cloudListingSheet = Listing(6, {{2, 2.5, 4, 4.5, 10, 7}, {1, 1.5, 3, 3.5, 20, 8}});
  s->regressListingX = Listing(3, {{3, 2, 4}});
  s->xvalidListingSheet = Listing(7, {{3, 3, 100, 200, 4, 4.5, 0.5}});
  auto untouched = Listing(2, {{2, 3}});
  s->freqListingZ = untouched;

  const auto listings = FollowSortedDataRows(*s, RowsTwoToFourMoved());
  EXPECT_EQ(s->dataRecordRow, (std::vector<long>{1, 4, 2, 5}));
  EXPECT_EQ(s->coLocatedRows.values, (std::vector<long>{4, -999, 3, 4, 2, 3}));
  EXPECT_EQ(s->cloudPairs.headRecord, (std::vector<std::int32_t>{4, 1}));
  EXPECT_EQ(s->cloudPairs.tailRecord, (std::vector<std::int32_t>{3, 2}));
  EXPECT_EQ(s->xvalRecord, (std::vector<long>{2, 5, 4}));

  const Sheet& cloud = *s->cloudListingSheet;
  EXPECT_EQ(cloud.Value(1, 1), 4);
  EXPECT_EQ(cloud.Value(1, 3), 3);
  EXPECT_EQ(cloud.Value(2, 1), 1);
  EXPECT_EQ(cloud.Value(2, 3), 2);
  EXPECT_EQ(cloud.Value(1, 2), 2.5) << "values stay";
  EXPECT_EQ(cloud.Value(1, 5), 10);
  EXPECT_EQ(s->regressListingX->Value(1, 1), 2);
  EXPECT_EQ(s->regressListingX->Value(1, 2), 2) << "the primary value stays";
  EXPECT_EQ(s->xvalidListingSheet->Value(1, 1), 2);
  EXPECT_EQ(s->xvalidListingSheet->Value(1, 2), 3) << "the ID stays";
  EXPECT_EQ(untouched->Value(1, 1), 2) << "a listing without records";
  EXPECT_EQ(listings.size(), 3u);
}

// A jackknife run's records are rows of the jackknife worksheet: a sort of the data worksheet
// leaves them and its listing's Record column alone, while the data records still follow.
TEST(SortedDataRows, AJackknifeRunsRecordsFollowNoDataSort) {
  auto s = std::make_unique<AnalysisState>();
  s->dataRecordRow = {1, 2, 3, 5};
  s->xvalRecordsAreDataRows = false;
  s->xvalRecord = {2, 3, 4};
  s->xvalidListingSheet = Listing(7, {{2, 0, 10, 20, 4, 4.5, 0.5}, {3, 0, 11, 21, 5, 5.5, 0.5}, {4, 0, 12, 22, 6, 6.5, 0.5}});
  const auto listings = FollowSortedDataRows(*s, RowsTwoToFourMoved());
  EXPECT_EQ(s->dataRecordRow, (std::vector<long>{1, 4, 2, 5}));
  EXPECT_EQ(s->xvalRecord, (std::vector<long>{2, 3, 4}));
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(s->xvalidListingSheet->Value(r, 1), r + 1);
  EXPECT_TRUE(listings.empty());
}

TEST(SortedDataRows, NothingSortedChangesNothing) {
  auto s = std::make_unique<AnalysisState>();
  s->dataRecordRow = {2, 3};
  s->cloudListingSheet = Listing(6, {{2, 1, 3, 1, 1, 1}});
  EXPECT_TRUE(FollowSortedDataRows(*s, MovedRows{}).empty());
  EXPECT_EQ(s->dataRecordRow, (std::vector<long>{2, 3}));
  EXPECT_EQ(s->cloudListingSheet->Value(1, 1), 2);
}

TEST(SortedDataRows, AFormulaThatRefersByPlaceCanChangeWithTheSort) {
  Sheet sheet(3, 3);
  const double key[] = {3, 1, 2};
  for (int r = 1; r <= 3; ++r) sheet.SetNumber(r, 1, key[r - 1]);
  sheet.SetFormula(1, 2, "=A1*2", 6);   // refers to the first row, whatever it holds
  sheet.SetFormula(1, 3, "=2*3", 6);    // refers to nothing
  sheet.SetNumber(2, 2, 5);
  sheet.SetNumber(3, 2, 7);
  RecalculateFormulas(sheet);
  const Sheet before = sheet;
  const MovedRows moved = sheet.SortRows(1, 3, 1, 3, {1, true}, {1, true});
  RecalculateFormulas(sheet);
  ASSERT_EQ(moved.RowAfter(1), 3);
  // The formula went to row 3 with its row and now doubles the 1 that row 1 holds.
  EXPECT_EQ(sheet.Value(3, 2), 2);
  EXPECT_TRUE(SortChangedCells(before, sheet, moved, {2}));
  EXPECT_FALSE(SortChangedCells(before, sheet, moved, {1}));
  EXPECT_FALSE(SortChangedCells(before, sheet, moved, {1, 3}));
  EXPECT_FALSE(SortChangedCells(before, sheet, moved, {}));
}

}  // namespace
}  // namespace zq
