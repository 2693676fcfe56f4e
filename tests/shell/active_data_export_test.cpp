// The active data export's table built from hand-made data arrays: which columns appear,
// which record fills each line, and the covariate and drift variants.
#include <gtest/gtest.h>

#include <cmath>

#include "core/sheet_export.h"
#include "shell/active_data_export.h"

namespace zq {
namespace {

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
  s.wsSIDField = 4;
  s.data2D = true;
  s.dataRecordRow = {2, 5, 9};
  s.dataSampleId = {"A-1", "B 7", "C"};
  s.dataX = {1.5, 2, 3.25};
  s.dataY = {10, 20.125, 30};
  s.dataZ = {1, 2.718281828459045, 0.1};
  s.dataZTransformed = s.dataZ;
  s.dataDrift = {7, 8, 9};
  s.statsZTransformed.count = 3;
  s.dataBuilt = true;
  return s;
}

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
    s.coLocatedRows.At(1, i) = i;
    s.coLocatedRows.At(2, i) = rows[i - 1];
    s.coLocatedSampleIds.At(2, i) = ids[i - 1];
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
  s.statsZTransformed.count = 0;
  Sheet sheet;
  ASSERT_TRUE(FillActiveDataSheet(s, sheet));
  EXPECT_EQ(sheet.LastDataRow(), 1);

  s = Primary();
  int steps = 0;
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

}  // namespace
}  // namespace zq
