// The variogram values listing: row counts, headings, empty cells of classes without pairs,
// values as stored, rows beyond the results, and the column decimals.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis_state.h"
#include "support/scripted_services.h"
#include "variogram_window/values_listing.h"

namespace zq {
namespace {

// Lists one statistic's lag classes into a sheet and checks the cells against results planted in
// the shared analysis state. Fill writes simple formulas of the class number into the five Z
// series, so that expected cells can be worked out by hand, and it has to run before a listing,
// which takes its classes from State(). The listings go into the fixture's one sheet, each
// replacing the one before. The decimals test plants no results and sets up sheets of its own.
class ValuesListingTest : public test::ServicesTest {
 protected:
  Sheet sheet;
  // `classes` sizes the arrays and `active` is the number of classes to list, so `active` may be
  // smaller (60 and 12) or larger (8 and 10) than what the arrays hold. Class number c sits at
  // index c - 1.
  void Fill(int classes, int active) {
    AnalysisState& st = State();
    for (int s = 0; s < 5; ++s) {
      LagClassSeries& ser = st.semResultsZ.Series(s);
      ser.Resize(classes);
      for (int k = 0; k < classes; ++k) {
        ser.pairCount[k] = 20 + k;
        ser.averageDistance[k] = 5.0 * (k + 1);
        ser.logAverageDistance[k] = std::log10(ser.averageDistance[k]);
        ser.variogram[k] = 1.5 * (k + 1);
        ser.logVariogram[k] = std::log10(ser.variogram[k]);
        ser.pairwiseRelativeVariogram[k] = 0.1 * (k + 1);
        ser.correlogram[k] = 0.9 - 0.05 * k;
      }
    }
    st.semLagSettingsZ.nActiveClasses = active;
    st.semLagSettingsZ.nClasses = classes;
  }
};

TEST_F(ValuesListingTest, RowCountsAndHeadings) {
  Fill(60, 12);
  ListVariogramValues(AnalysisVariable::Z, 1, -1, sheet);
  // Both row counts checked here fit a floor of 50 rows and ten spare ones: 12 + 10 = 22 stays at
  // 50, while 45 + 10 = 55 below.
  EXPECT_EQ(sheet.RowCount(), 50);
  EXPECT_EQ(sheet.ColumnCount(), 4);
  EXPECT_EQ(sheet.LastDataRow(), 12);
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 1), "Lag Class");
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 2), "Average Distance");
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 3), "Average Semivariance");
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 4), "Pairs");
  EXPECT_DOUBLE_EQ(sheet.HeaderRowHeight(0), 2);
  // Class 3 is index 2: distance 5 * 3 = 15, semivariance 1.5 * 3 = 4.5, pairs 20 + 2 = 22.
  EXPECT_DOUBLE_EQ(sheet.Value(3, 1), 3);
  EXPECT_DOUBLE_EQ(sheet.Value(3, 2), 15);
  EXPECT_DOUBLE_EQ(sheet.Value(3, 3), 4.5);
  EXPECT_DOUBLE_EQ(sheet.Value(3, 4), 22);

  Fill(60, 45);
  ListVariogramValues(AnalysisVariable::Z, 11, 90, sheet);
  EXPECT_EQ(sheet.RowCount(), 55);
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 2), "log(Average Distance)");
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 3), "log(Average Semivariance)");
  // Class 10 has distance 50 and semivariance 15, and the sheet shows their logs.
  EXPECT_DOUBLE_EQ(sheet.Value(10, 2), std::log10(50.0));
  EXPECT_DOUBLE_EQ(sheet.Value(10, 3), std::log10(15.0));
  // The relative variograms carry the variogram's heading over their own values.
  ListVariogramValues(AnalysisVariable::Z, 9, 0, sheet);
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 3), "Average Semivariance");
  // 0.1 * 2 = 0.2, where the variogram itself would give 3.
  EXPECT_DOUBLE_EQ(sheet.Value(2, 3), 0.2);
}

TEST_F(ValuesListingTest, ClassesWithoutPairsUndefinedValuesAndRowsBeyondTheResults) {
  Fill(8, 10);
  LagClassSeries& iso = State().semResultsZ.isotropic;
  iso.pairCount[1] = 0;
  iso.averageDistance[1] = missingMarker;
  iso.correlogram[1] = missingMarker;
  iso.correlogram[4] = missingMarker;  // pairs, but undefined
  ListVariogramValues(AnalysisVariable::Z, 6, -1, sheet);
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 3), "Average Autocorrelation");
  EXPECT_DOUBLE_EQ(sheet.Value(2, 1), 2);
  // Class 2 has a pair count of 0, which blanks its distance and statistic; the 0 itself is still
  // written.
  EXPECT_TRUE(sheet.IsEmpty(2, 2));
  EXPECT_TRUE(sheet.IsEmpty(2, 3));
  EXPECT_DOUBLE_EQ(sheet.Value(2, 4), 0);
  EXPECT_FALSE(sheet.IsEmpty(2, 4));
  // Class 5 has 24 pairs, so its marker is listed as stored instead of being blanked.
  EXPECT_DOUBLE_EQ(sheet.Value(5, 3), -999);
  // Classes 9 and 10 lie beyond the arrays: their number only.
  EXPECT_DOUBLE_EQ(sheet.Value(10, 1), 10);
  EXPECT_TRUE(sheet.IsEmpty(10, 2));
  EXPECT_TRUE(sheet.IsEmpty(10, 4));
  // A second listing replaces the first.
  State().semLagSettingsZ.nActiveClasses = 3;
  ListVariogramValues(AnalysisVariable::Z, 6, -1, sheet);
  EXPECT_EQ(sheet.LastDataRow(), 3);
  // Directional sets of one-dimensional data hold no classes at all: numbers only.
  for (auto& d : State().semResultsZ.directional) d.EraseResults();
  ListVariogramValues(AnalysisVariable::Z, 1, 45, sheet);
  EXPECT_EQ(sheet.LastDataRow(), 3);
  EXPECT_TRUE(sheet.IsEmpty(1, 4));
}

TEST_F(ValuesListingTest, ColumnDecimalsFollowTheFormats) {
  AnalysisState& st = State();
  st.wsXField = 2;
  // Field numbers count from 1 and this array from 0: the decimals of X column 2 are at index 1,
  // and the distance column takes them over.
  st.wsColumnDecimals[1] = 3;
  // The statistic's decimals are the characters after the pattern's first "." (the whole
  // pattern when it has none), at most 14.
  for (const auto& [format, decimals] : std::vector<std::pair<std::string, int>>{
           {"0.000E+00", 7}, {"#0.00", 2}, {"##0.", 0}, {"0", 1}, {"#,##0", 5}, {"0." + std::string(20, '0'), 14}}) {
    st.preferences.fmtZSVarOriginal = format;
    Sheet s;
    SetupValuesSheet(s);
    EXPECT_EQ(s.ColumnDecimals(3), decimals) << format;
    EXPECT_EQ(s.ColumnDecimals(2), 3);
    EXPECT_EQ(s.ColumnDecimals(1), 0);
    EXPECT_EQ(s.ColumnAlignment(4), CellAlign::Center);
    const double widths[5] = {0, 8, 10, 10, 8};
    for (int c = 0; c <= 4; ++c) EXPECT_DOUBLE_EQ(s.ColumnWidth(c), widths[c]) << c;
  }
  // The untransformed format still holds the loop's last pattern, which gives 14, so the 4 below
  // can only come from the transformed format.
  st.transformTypeZ = 2;
  st.preferences.fmtZSVarTransformed = "0.0000";
  Sheet s;
  SetupValuesSheet(s);
  EXPECT_EQ(s.ColumnDecimals(3), 4);
  EXPECT_STREQ(ValuesWindowTitle(3), "Madogram Values");
  EXPECT_STREQ(ValuesWindowTitle(0), "");
}

}  // namespace
}  // namespace zq
