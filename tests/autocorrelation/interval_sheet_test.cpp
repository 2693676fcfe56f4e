// The lag class interval worksheet's rules without its window: the OK check on the rows the
// defined-interval calculation reads, the edit and layout rules, and the import of step and
// text files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "autocorrelation/interval_sheet.h"
#include "core/analysis_state.h"
#include "core/sheet.h"
#include "semivariance/semivariance_calc.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

// A laid-out sheet with these cells in rows 1, 2, ...: a number, or nullopt for a blank.
Sheet SheetOf(std::initializer_list<std::optional<double>> rows) {
  Sheet s;
  LayOutIntervalSheet(s, 2);
  int r = 1;
  for (const auto& v : rows) {
    if (v) s.SetNumber(r, 1, *v);
    ++r;
  }
  return s;
}

TEST(IntervalSheetTest, OkCheckOnTheRowsTheCalculationReads) {
  struct Case {
    std::vector<std::optional<double>> rows;
    std::vector<int> blankRows;  // the rows the note removes
    IntervalVerdict::Kind verdict;
    int refusedRow;
    std::vector<double> classes;  // the bounds Calculate then reads
  };
  const std::vector<Case> cases = {
      {{}, {}, IntervalVerdict::Empty, 0, {}},
      {{4.0}, {}, IntervalVerdict::TooFew, 0, {}},
      {{0.5, std::nullopt, 1.0}, {2}, IntervalVerdict::Accepted, 0, {0.5, 1.0}},
      {{std::nullopt, std::nullopt, 2.0, 3.0}, {1, 2}, IntervalVerdict::Accepted, 0, {2.0, 3.0}},
      {{10, 10}, {}, IntervalVerdict::OutOfOrder, 2, {}},
      {{10, 0, 5}, {}, IntervalVerdict::OutOfOrder, 3, {}},
      {{-5, 3, 7}, {}, IntervalVerdict::Accepted, 0, {3, 7}},
      {{0, 0}, {}, IntervalVerdict::Accepted, 0, {}},
      {{20, 45.5, 80, 140}, {}, IntervalVerdict::Accepted, 0, {20, 45.5, 80, 140}},
  };
  for (const Case& c : cases) {
    Sheet s;
    LayOutIntervalSheet(s, 2);
    for (size_t i = 0; i < c.rows.size(); ++i)
      if (c.rows[i]) s.SetNumber(static_cast<int>(i) + 1, 1, *c.rows[i]);
    EXPECT_EQ(RowsWithoutNumbers(s), c.blankRows) << c.rows.size();
    RemoveRowsWithoutNumbers(s);
    EXPECT_TRUE(RowsWithoutNumbers(s).empty());
    const IntervalVerdict v = CheckIntervalSheet(s);
    EXPECT_EQ(v.kind, c.verdict) << c.rows.size();
    EXPECT_EQ(v.refusedRow, c.refusedRow);
    if (v.kind == IntervalVerdict::Accepted) {
      const UpperBounds ub = ReadLagClassBounds(s);
      EXPECT_TRUE(ub.ascending);
      EXPECT_EQ(ub.bounds, c.classes);
    }
  }
  // The messages name the row and the row above it, also when the compared value lay further up.
  EXPECT_EQ(OutOfOrderMessage(3),
            "Step values in worksheet must be in ascending order; the value on row 3 is smaller than or equal "
            "to the value on row 2.");
  EXPECT_EQ(BlankCellsNote(AnalysisVariable::Z),
            "Note: Worksheet contains blank cells or cells with non-numeric data that will be deleted.  Press OK "
            "to continue.");
  EXPECT_EQ(BlankCellsNote(AnalysisVariable::X).rfind("Warning: Worksheet contains blank cells", 0), 0u);
}

TEST(IntervalSheetTest, TextCellsCountAsBlankAndBlankRowsBelowTheLastValueStay) {
  Sheet s = SheetOf({1.0, std::nullopt, 2.0});
  s.SetText(2, 1, "abc");
  s.SetRowCount(100);
  EXPECT_EQ(RowsWithoutNumbers(s), std::vector<int>{2});
  RemoveRowsWithoutNumbers(s);
  EXPECT_EQ(s.LastDataRow(), 2);
  EXPECT_DOUBLE_EQ(s.Value(2, 1), 2.0);
  EXPECT_EQ(s.RowCount(), 100);
}

TEST(IntervalSheetTest, LayoutEditsAndClear) {
  Sheet s;
  LayOutIntervalSheet(s, 3);
  EXPECT_EQ(s.ColumnCount(), 1);
  EXPECT_EQ(s.RowCount(), 100);
  EXPECT_EQ(s.ColumnHeaderText(0, 1), "Upper Bound");
  EXPECT_EQ(s.ColumnHeaderText(0, 0), "Lag Class");
  EXPECT_DOUBLE_EQ(s.HeaderRowHeight(0), 2);
  // An entry keeps its digits; the column shows the X column's decimals.
  s.SetNumber(90, 1, 12.345678);
  EndIntervalCellEdit(s, 90);
  EXPECT_EQ(s.RowCount(), 115);
  EXPECT_DOUBLE_EQ(s.Value(90, 1), 12.345678);
  EXPECT_EQ(s.Text(90, 1), "12.346");
  s.SetText(10, 1, "x");
  EndIntervalCellEdit(s, 10);
  EXPECT_TRUE(s.IsEmpty(10, 1));
  EXPECT_EQ(s.RowCount(), 115);
  // Laying out again keeps the cells; Clear empties them.
  LayOutIntervalSheet(s, 1);
  EXPECT_EQ(s.Text(90, 1), "12.3");
  ClearIntervalSheet(s, 1);
  EXPECT_EQ(s.LastDataRow(), 0);
  EXPECT_EQ(s.RowCount(), 115);
}

class IntervalImportTest : public ServicesTest {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(IntervalImportTest, StepAndTextFiles) {
  // Ten lines: rows 1 to 10 and 34 rows in all.
  std::string ten;
  for (int k = 1; k <= 10; ++k) ten += std::to_string(k * 10) + "\r\n";
  IntervalImport im = ReadIntervalFile(Write("ten.stp", ten));
  ASSERT_TRUE(im.ok);
  EXPECT_EQ(im.linesRead, 10);
  Sheet s = SheetOf({1.0, 2.0, 3.0});
  PutIntervalImport(s, im, 2);
  EXPECT_EQ(s.RowCount(), 34);
  EXPECT_EQ(s.LastDataRow(), 10);
  EXPECT_DOUBLE_EQ(s.Value(10, 1), 100);
  EXPECT_EQ(CheckIntervalSheet(s).kind, IntervalVerdict::Accepted);

  // Five lines "value,value": comma-separated, each row the first value.
  im = ReadIntervalFile(Write("pairs.txt", "5,1\n10,2\n15,3\n20,4\n25,5\n"));
  ASSERT_EQ(im.values.size(), 5u);
  EXPECT_EQ(im.values[2], 15.0);
  // Blank-separated: blanks, 12.5, blanks, 3, blanks.
  im = ReadIntervalFile(Write("blanks.dat", "   12.5    3   \n"));
  ASSERT_EQ(im.values.size(), 1u);
  EXPECT_EQ(im.values[0], 12.5);
  // Two lines are never comma-separated (the test skips two lines): "1,5" is one field, read
  // by the user's decimal separator: no number under ".", where a comma groups digits in
  // threes, and 1.5 under ",".
  im = ReadIntervalFile(Write("two.txt", "1,5\n2,5\n"));
  ASSERT_EQ(im.values.size(), 2u);
  EXPECT_FALSE(im.values[0].has_value());
  EXPECT_EQ(im.texts[0], "1,5");
  State().decimalSeparator = ",";
  im = ReadIntervalFile(Write("two.txt", "1,5\n2,5\n"));
  State().decimalSeparator = ".";
  ASSERT_EQ(im.values.size(), 2u);
  EXPECT_EQ(im.values[0], 1.5);
  // Two header lines give two rows without values, which OK's note removes.
  im = ReadIntervalFile(Write("head.txt", "Upper bounds\nmetres\n20\n40\n"));
  PutIntervalImport(s, im, 2);
  EXPECT_EQ(RowsWithoutNumbers(s), (std::vector<int>{1, 2}));
  EXPECT_EQ(s.Text(1, 1), "Upper");
  // An empty file reads no line; a missing one fails.
  im = ReadIntervalFile(Write("empty.txt", ""));
  EXPECT_TRUE(im.ok);
  EXPECT_EQ(im.linesRead, 0);
  EXPECT_FALSE(ReadIntervalFile(::testing::TempDir() + "no_such_file.stp").ok);
  EXPECT_EQ(IntervalReadErrorMessage(AnalysisVariable::Z, 0), "File error while reading text file (line 0)");
  EXPECT_EQ(IntervalReadErrorMessage(AnalysisVariable::X, 3), "File error while reading text file (line 3).");
}

TEST(IntervalSheetTest, ImportFilterFollowsTheLastFile) {
  EXPECT_EQ(IntervalImportFilterIndex(""), 1);
  EXPECT_EQ(IntervalImportFilterIndex("/data/lags.STP"), 1);
  EXPECT_EQ(IntervalImportFilterIndex("/data/lags.prn"), 2);
  EXPECT_EQ(IntervalImportFilterIndex("/data/lags.txt"), 2);
  EXPECT_EQ(IntervalImportFilterIndex("/data/lags.csv"), 3);
}

}  // namespace
}  // namespace zq
