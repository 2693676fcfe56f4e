// The active data export's table built from hand-made data arrays: which columns appear,
// which record fills each line, and the covariate and drift variants.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/sheet_export.h"
#include "shell/active_data_export.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

// Reads up to the sheet's last data column, so a missing or surplus column changes the length of
// the result and fails the comparison.
std::vector<std::string> Row(const Sheet& s, int row) {
  std::vector<std::string> out;
  for (int c = 1; c <= s.LastDataColumn(); ++c) out.push_back(s.StoredText(row, c));
  return out;
}

using Strings = std::vector<std::string>;

// Three primary records kept from worksheet rows 2, 5 and 9, with IDs.
DataState Primary() {
  DataState s;
  s.wsSIDName = "Well";
  s.wsXName = "East";
  s.wsYName = "North";
  s.wsZName = "Lead";
  // A nonzero field number gives the export its ID column; the one-dimensional test sets it to 0
  // and the column goes.
  s.wsSIDField = 4;
  s.data2D = true;
  s.dataRecordRow = {2, 5, 9};
  s.dataSampleId = {"A-1", "B 7", "C"};
  s.dataX = {1.5, 2, 3.25};
  s.dataY = {10, 20.125, 30};
  s.dataZ = {1, 2.718281828459045, 0.1};
  s.dataZTransformed = s.dataZ;
  // Drift values are present from the start, but their column appears once wsDriftField is set.
  s.dataDrift = {7, 8, 9};
  s.statsZTransformed.count = 3;
  s.dataBuilt = true;
  return s;
}

// The logs are natural ones: 1, e and 0.1 become 0, 1 and -2.302585. The Record column must show
// worksheet rows 2, 5 and 9, not a running number.
TEST(ActiveDataTable, LogTransformedPrimaryCarriesWorksheetRowsAndBothZ) {
  DataState s = Primary();
  s.transformTypeZ = kTransformLog;
  s.dataZTransformed = {0, 1, -2.302585092994046};
  Sheet sheet;
  ASSERT_TRUE(FillActiveDataSheet(s, sheet));
  EXPECT_EQ(Row(sheet, 1), (Strings{"Record", "Well", "East", "North", "Lead", "Lead transformed"}));
  EXPECT_EQ(Row(sheet, 2), (Strings{"2", "A-1", "1.5", "10", "1", "0"}));
  EXPECT_EQ(Row(sheet, 3), (Strings{"5", "B 7", "2", "20.125", "2.718281828459045", "1"}));
  EXPECT_EQ(Row(sheet, 4), (Strings{"9", "C", "3.25", "30", "0.1", "-2.302585092994046"}));
  EXPECT_EQ(sheet.LastDataRow(), 4);
  EXPECT_EQ(sheet.Type(2, 2), CellType::Text);  // IDs stay as they are
  // Comma-separated, "." as the decimal point whatever the locale.
  EXPECT_EQ(ExportDelimitedText(sheet, DataRange(sheet), ',', false).substr(0, 56),
            "Record,Well,East,North,Lead,Lead transformed\n2,A-1,1.5,1");
}

// The same sheet is filled twice, so the second header also shows that a refill replaces the first
// table. Without the second dimension the North column is gone.
TEST(ActiveDataTable, OneDimensionalUntransformedWithDriftOrNot) {
  DataState s = Primary();
  s.data2D = false;
  s.wsSIDField = 0;
  Sheet sheet;
  ASSERT_TRUE(FillActiveDataSheet(s, sheet));
  EXPECT_EQ(Row(sheet, 1), (Strings{"Record", "East", "Lead"}));
  EXPECT_EQ(Row(sheet, 3), (Strings{"5", "2", "2.718281828459045"}));

  s.wsDriftField = 6;
  ASSERT_TRUE(FillActiveDataSheet(s, sheet));
  EXPECT_EQ(Row(sheet, 1), (Strings{"Record", "East", "Lead", "Drift"}));
  EXPECT_EQ(Row(sheet, 4), (Strings{"9", "3.25", "0.1", "9"}));
}

// The covariate records share worksheet row 2 with the primary ones and differ after it (6 and 11
// against 5 and 9), so a line filled from the primary arrays would show up as row 5, "B 7".
TEST(ActiveDataTable, CovariateLinesDescribeTheCovariateRecords) {
  DataState s = Primary();
  s.covariateAssigned = true;
  s.wsZ2Name = "Zinc";
  s.transformTypeZ2 = kTransformSqrt;
  s.dataXZ2 = {1.5, 4, 6};
  s.dataYZ2 = {10, 40, 60};
  s.coLocatedRows.Resize(3);
  s.coLocatedSampleIds.Resize(3);
  s.coLocated.Resize(3);
  s.coLocatedTransformed.Resize(3);
  const long rows[] = {2, 6, 11};
  const char* ids[] = {"A-1", "D", "E"};
  const double z[] = {1, missingMarker, 3}, z2[] = {4, 9, 16};
  for (int i = 1; i <= 3; ++i) {
    // Row 1 holds the running number and row 2 the worksheet row; the export has to take the
    // second, hence "6" on the second record's line.
    s.coLocatedRows.At(1, i) = i;
    s.coLocatedRows.At(2, i) = rows[i - 1];
    s.coLocatedSampleIds.At(2, i) = ids[i - 1];
    // Z gets one value for both arrays, being untransformed, so the header has no "Lead
    // transformed". Z2 goes through the square root below: 4 and 9 become 2 and 3.
    s.coLocated.At(1, i) = s.coLocatedTransformed.At(1, i) = z[i - 1];
    s.coLocated.At(2, i) = z2[i - 1];
    s.coLocatedTransformed.At(2, i) = std::sqrt(z2[i - 1]);
  }
  s.statsZ2Transformed.count = 3;
  Sheet sheet;
  ASSERT_TRUE(FillActiveDataSheet(s, sheet));
  EXPECT_EQ(Row(sheet, 1), (Strings{"Record", "Well", "East", "North", "Lead", "Zinc", "Zinc transformed"}));
  EXPECT_EQ(Row(sheet, 2), (Strings{"2", "A-1", "1.5", "10", "1", "4", "2"}));
  // A covariate row without a usable Z carries the missing marker.
  EXPECT_EQ(Row(sheet, 3), (Strings{"6", "D", "4", "40", "-999", "9", "3"}));
  EXPECT_EQ(sheet.LastDataRow(), 4);
}

TEST(ActiveDataTable, NoRecordsGiveTheHeaderAloneAndAStopEndsTheFill) {
  DataState s = Primary();
  // The count in the statistics, not the length of the arrays, decides how many lines are written:
  // the arrays still hold three records here.
  s.statsZTransformed.count = 0;
  Sheet sheet;
  ASSERT_TRUE(FillActiveDataSheet(s, sheet));
  EXPECT_EQ(sheet.LastDataRow(), 1);

  s = Primary();
  int steps = 0;
  // The callback returns true to go on. It does so after record 1 and refuses at record 2, so it
  // runs twice out of a total of 3 and the fill returns false.
  EXPECT_FALSE(FillActiveDataSheet(s, sheet, [&](int done, int total) {
    ++steps;
    EXPECT_EQ(total, 3);
    return done < 2;
  }));
  EXPECT_EQ(steps, 2);
  // A later fill of fewer records holds none of the earlier lines.
  s.statsZTransformed.count = 1;
  ASSERT_TRUE(FillActiveDataSheet(s, sheet));
  EXPECT_EQ(sheet.LastDataRow(), 2);
}

// Six records with IDs 101 to 106, the first and the fourth at one point, built with "Use
// average value", without and with Z2: every line of the export carries its record's ID.
class ActiveDataBuild : public test::ServicesTest {};

// Records 1 and 4 share the point (0, 0) and are merged into record 1, which leaves five. An ID
// array not shortened along with the others would put 104 on the line of record 5.
TEST_F(ActiveDataBuild, IdsOfTheRecordsKeptThroughAveragedDuplicates) {
  for (bool covariate : {false, true}) {
    SCOPED_TRACE(covariate ? "with Z2" : "without Z2");
    // The second pass builds with Z2 and must not find arrays from the first.
    ResetAnalysisState();
    AnalysisState& s = State();
    s.wsSIDField = 1, s.wsXField = 2, s.wsYField = 3, s.wsZField = 4, s.wsZ2Field = covariate ? 5 : 0;
    s.wsColumnDecimals.fill(2);
    s.preferences.dupeContinueActionType = 3;
    Sheet ws(5, 0);
    const double pts[6][2] = {{0, 0}, {3, 0}, {0, 4}, {0, 0}, {9, 1}, {2, 7}};
    for (int r = 1; r <= 6; ++r) {
      ws.SetNumber(r, 1, 100.0 + r);
      ws.SetNumber(r, 2, pts[r - 1][0]);
      ws.SetNumber(r, 3, pts[r - 1][1]);
      ws.SetNumber(r, 4, 10.0 * r);
      ws.SetNumber(r, 5, r);
    }
    ASSERT_TRUE(BuildDataArrays(ws, ""));
    Sheet out;
    ASSERT_TRUE(FillActiveDataSheet(s, out));
    // The header and five records.
    ASSERT_EQ(out.LastDataRow(), 6);
    const int rows[] = {1, 2, 3, 5, 6};
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(out.StoredText(k + 2, 1), std::to_string(rows[k])) << "line " << k + 2;
      EXPECT_EQ(out.StoredText(k + 2, 2), ws.Text(rows[k], 1)) << "line " << k + 2;
      // Without this check, two empty texts would pass the comparison above.
      EXPECT_FALSE(out.StoredText(k + 2, 2).empty()) << "line " << k + 2;
    }
  }
}

}  // namespace
}  // namespace zq
