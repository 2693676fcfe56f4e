// The secondary-data sheets without a window: columns and titles per purpose, Fill X,Y on the
// one grid rule, the cell entry rule, and the coordinate check the engines make with it.
#include <gtest/gtest.h>

#include "core/analysis_state.h"
#include "interpolation/grid_layout.h"
#include "interpolation/secondary_grid.h"
#include "interpolation_aids/secondary_sheet.h"
#include "support/scripted_services.h"

namespace zq::test {
namespace {

// Collects the column titles from the first header row, starting at column 1 because column 0 is
// not a data column.
std::vector<std::string> Titles(const Sheet& sh) {
  std::vector<std::string> t;
  for (int c = 1; c <= sh.ColumnCount(); ++c) t.push_back(sh.Text(Sheet::kFirstHeaderRow, c));
  return t;
}

// Builds each purpose twice, two- and one-dimensional, and compares the titles with the table.
// Purpose 4 has two entries because its columns also depend on the kriging type: external drift
// appends a Drift column after Z.
TEST(SecondarySheet, CaptionsAndColumnTitlesOfEveryPurpose) {
  using V = std::vector<std::string>;
  struct Case {
    int purpose;
    int krigingType;
    const char* caption;
    V twoD, oneD;
    // Expected answer of IsGridPurpose; false for purposes 4 and 5, whose points need not lie on a
    // grid.
    bool grid;
  } cases[] = {
      {1, kKrigOrdinary, "Drift Values", {"X-Coord", "Y-Coord", "Drift"}, {"X-Coord", "Drift"}, true},
      {2, kKrigOrdinary, "Nonstationary Means", {"X-Coord", "Y-Coord", "NS Means"}, {"X-Coord", "NS Means"}, true},
      {3, kKrigOrdinary, "Colocated Covariate Values", {"X-Coord", "Y-Coord", "Covariate"}, {"X-Coord", "Covariate"},
       true},
      {4, kKrigOrdinary, "Jackknife Data", {"X-Coord", "Y-Coord", "Z"}, {"X-Coord", "Z"}, false},
      {4, kKrigExternalDrift, "Jackknife Data", {"X-Coord", "Y-Coord", "Z", "Drift"}, {"X-Coord", "Z", "Drift"},
       false},
      {5, kKrigOrdinary, "Interpolation Grid", {"X-Coord", "Y-Coord"}, {"X-Coord"}, false},
      {6, kKrigOrdinary, "Drift Values (Simulation)", {"X-Coord", "Y-Coord", "Drift"}, {"X-Coord", "Drift"}, true},
      {7, kKrigOrdinary, "Locally Varying Mean Values", {"X-Coord", "Y-Coord", "Locally Varying Means"},
       {"X-Coord", "Locally Varying Means"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondaryDataCaption(c.purpose), c.caption);
    EXPECT_EQ(IsGridPurpose(c.purpose), c.grid) << c.purpose;
    const Sheet two = NewSecondaryDataSheet(c.purpose, true, c.krigingType, 3);
    const Sheet one = NewSecondaryDataSheet(c.purpose, false, c.krigingType, 3);
    EXPECT_EQ(Titles(two), c.twoD) << c.purpose;
    EXPECT_EQ(Titles(one), c.oneD) << c.purpose;
    EXPECT_EQ(two.RowCount(), 100);
    EXPECT_EQ(two.HeaderRowCount(), 2);
    EXPECT_EQ(two.Color(Sheet::kFirstHeaderRow, 1), 0xFF0000u) << "titles in blue";
    EXPECT_EQ(two.ColumnWidth(0), 5);
    EXPECT_EQ(two.ColumnWidth(1), 10);
    // The last argument of NewSecondaryDataSheet comes back as the decimals of the columns.
    EXPECT_EQ(two.ColumnDecimals(2), 3);
  }
  // A purpose past the end of the table gives an empty caption.
  EXPECT_EQ(SecondaryDataCaption(8), "");
}

// Sets the X and Y formats before each test. The sheet member is built with the fixture, before
// SetUp runs, so every test starts from a fresh two-dimensional drift sheet.
class FillXYTest : public ServicesTest {
 protected:
  void SetUp() override {
    State().preferences.fmtX = "#0.00";
    State().preferences.fmtY = "#0.00";
  }
  // Returns a reference into the shared state, so the requested limits written through it are what
  // Fill X,Y reads, and nx, ny and the grid limits can be read back the same way.
  InterpolationSettings& K() { return State().krgSettings; }
  Sheet sheet = NewSecondaryDataSheet(kSecDrift, true, kKrigOrdinary, 2);
};

TEST_F(FillXYTest, CentredOneDimensionalAxisFromItsMinimum) {
  // 10.5 / 1 rounds to the even 10 intervals: 0.5 left over, half of it at each end.
  K().requestedXMin = 0;
  K().requestedXMax = 10.5;
  K().xInterval = 1;
  K().twoD = false;
  Sheet one = NewSecondaryDataSheet(kSecDrift, false, kKrigOrdinary, 2);
  ASSERT_TRUE(FillSecondaryXY(one, K(), State().preferences, false, 2));
  // Ten intervals need eleven nodes; ny becomes 1 since there is no Y axis.
  EXPECT_EQ(K().nx, 11);
  EXPECT_EQ(K().ny, 1);
  EXPECT_DOUBLE_EQ(K().gridXMin, 0.25);
  EXPECT_DOUBLE_EQ(K().gridXMax, 10.25);
  // The new sheet had 100 rows; it is cut to one row per node.
  ASSERT_EQ(one.RowCount(), 11);
  for (int i = 1; i <= 11; ++i) EXPECT_DOUBLE_EQ(one.Value(i, 1), 0.25 + (i - 1)) << i;
  EXPECT_EQ(one.Text(11, 1), "10.25");
  // In a one-dimensional sheet column 2 holds the drift, so a Y written there would overwrite
  // values.
  EXPECT_TRUE(one.IsEmpty(1, 2)) << "one-dimensional data: X only";
}

// X has the nodes 0, 10, 20 and Y the nodes 5, 6, so there are 3 * 2 = 6 rows. Node (ix, iy) sits
// in row (ix - 1) * ny + iy; node (2, 1) is row 2 + 1 = 3, holding (10, 5).
TEST_F(FillXYTest, RowsAreXOuterYInnerAndValuesOfKeptRowsStay) {
  K().twoD = true;
  K().requestedXMin = 0;
  K().requestedXMax = 20;
  K().xInterval = 10;
  K().requestedYMin = 5;
  K().requestedYMax = 6;
  K().yInterval = 1;
  // Fills more rows than the grid keeps, so rows 7 to 10 go with the cut while 101 to 106 must
  // survive in rows 1 to 6.
  for (int r = 1; r <= 10; ++r) sheet.SetNumber(r, 3, 100 + r);
  ASSERT_TRUE(FillSecondaryXY(sheet, K(), State().preferences, true, 2));
  ASSERT_EQ(sheet.RowCount(), 6);
  const double expect[6][2] = {{0, 5}, {0, 6}, {10, 5}, {10, 6}, {20, 5}, {20, 6}};
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(sheet.Value(r, 1), expect[r - 1][0]) << r;
    EXPECT_EQ(sheet.Value(r, 2), expect[r - 1][1]) << r;
    EXPECT_EQ(sheet.Value(r, 3), 100 + r) << "values of the kept rows stay";
  }
  // The sheet is exactly the grid the engines lay out.
  InterpolationSettings run = K();
  // Works on a copy, so the layout the engines use is computed separately from the settings Fill
  // X,Y has just updated. Row 0 in the result means that no record is off.
  LayOutRunGrid(run, State().preferences);
  EXPECT_EQ(FindSecondaryCoordinateMismatch(sheet, run.nx, run.ny, run.gridXMin, run.gridYMin, run.xInterval,
                                            run.yInterval, true, 2, 2)
                .row,
            0);
}

TEST_F(FillXYTest, ZeroYIntervalGivesOneRowPerXAndUndefinedGridChangesNothing) {
  K().twoD = true;
  K().requestedXMin = 0;
  K().requestedXMax = 2;
  K().xInterval = 1;
  K().requestedYMin = 3;
  K().requestedYMax = 9;
  K().yInterval = 0;
  ASSERT_TRUE(FillSecondaryXY(sheet, K(), State().preferences, true, 2));
  // A zero interval cannot be divided by, so Y collapses to a single node at its requested
  // minimum, 3, and the maximum of 9 plays no part.
  EXPECT_EQ(K().ny, 1);
  ASSERT_EQ(sheet.RowCount(), 3);
  EXPECT_EQ(sheet.Value(3, 1), 2);
  EXPECT_EQ(sheet.Value(3, 2), 3);

  Sheet before = NewSecondaryDataSheet(kSecDrift, true, kKrigOrdinary, 2);
  Sheet after = before;
  // A missing limit leaves the grid undefined. The fill then returns false, and the copy must
  // still equal the untouched sheet.
  K().requestedXMin = missingMarker;
  EXPECT_FALSE(FillSecondaryXY(after, K(), State().preferences, true, 2));
  EXPECT_EQ(after, before);
}

TEST(SecondaryCoordinates, AgreeToTheShownPrecisionAndNameTheFirstRowOff) {
  // 2 x 2 grid from (0, 0), intervals 1.
  Sheet sh(3, 4);
  // The node order the check expects, Y running fastest: row 3 is node (2, 1) at (1, 0).
  const double xy[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int r = 1; r <= 4; ++r) {
    sh.SetNumber(r, 1, xy[r - 1][0] + 0.004);  // within half of the second decimal
    sh.SetNumber(r, 2, xy[r - 1][1]);
  }
  EXPECT_EQ(FindSecondaryCoordinateMismatch(sh, 2, 2, 0, 0, 1, 1, true, 2, 2).row, 0);
  // With two decimals the tolerance is 0.005 and 0.004 passes; with three it is 0.0005, so every X
  // is off and the first row is named.
  EXPECT_EQ(FindSecondaryCoordinateMismatch(sh, 2, 2, 0, 0, 1, 1, true, 3, 2).row, 1) << "three decimals shown";
  sh.SetNumber(3, 2, 1);  // node (2, 1) holding Y 1
  const SecondaryCoordinateMismatch m = FindSecondaryCoordinateMismatch(sh, 2, 2, 0, 0, 1, 1, true, 2, 2);
  EXPECT_EQ(m.row, 3);
  EXPECT_TRUE(m.isY);
  // The Y values are printed with the second format, hence 1.0 and 0.0 with one decimal.
  EXPECT_EQ(SecondaryCoordinateMismatchText(m, "#0.00", "#0.0", "Stop."),
            "The y coordinate of record 3 in the secondary data worksheet (1.0) does not match the y coordinate of "
            "its grid node (0.0). Stop.");
  // Row 3 still holds its wrong Y, but the check stops at the first bad row, which is now row 1.
  sh.SetText(1, 1, "abc");
  EXPECT_EQ(FindSecondaryCoordinateMismatch(sh, 2, 2, 0, 0, 1, 1, false, 2, 2).row, 1) << "no number: no match";
}

TEST(SecondarySheet, EntriesClearAndBoxes) {
  Sheet sh = NewSecondaryDataSheet(kSecCovariate, true, kKrigOrdinary, 2);
  sh.SetNumber(3, 3, 1000);  // "1e3" as the worksheet stores it
  // The rule runs after the value is in the cell, so the test stores first and then reports the
  // edit.
  SecondaryCellEdited(sh, 3, 3);
  EXPECT_EQ(sh.Value(3, 3), 1000);
  sh.SetText(4, 3, "abc");
  SecondaryCellEdited(sh, 4, 3);
  EXPECT_TRUE(sh.IsEmpty(4, 3)) << "a text that is no number is erased";
  sh.SetText(5, 3, "1e17");
  SecondaryCellEdited(sh, 5, 3);
  EXPECT_TRUE(sh.IsEmpty(5, 3)) << "no text is kept, a number beyond the limit neither (the sheet refuses it first)";
  // An edit near the end of the 100 rows adds rows, even though this cell is empty; one at row 10
  // adds none.
  SecondaryCellEdited(sh, 90, 1);
  EXPECT_EQ(sh.RowCount(), 115);
  SecondaryCellEdited(sh, 10, 1);
  EXPECT_EQ(sh.RowCount(), 115);

  // The second header row holds the name of an imported field. Clearing removes it with the data
  // but keeps the titles and the grown row count, and takes the new decimals, 4 in place of 2.
  sh.SetText(Sheet::kFirstHeaderRow + 1, 3, "DRIFT_FIELD");
  ClearSecondaryDataSheet(sh, 4);
  EXPECT_EQ(sh.LastDataRow(), 0);
  EXPECT_EQ(sh.Text(Sheet::kFirstHeaderRow + 1, 3), "");
  EXPECT_EQ(sh.Text(Sheet::kFirstHeaderRow, 3), "Covariate") << "titles stay";
  EXPECT_EQ(sh.RowCount(), 115);
  EXPECT_EQ(sh.ColumnDecimals(1), 4);

  // A fraction must be above 0 and at most 1: the lower end is refused, the upper one accepted.
  for (double v : {0.0, 1.5, -0.2}) EXPECT_FALSE(AcceptSecondaryFraction(v)) << v;
  for (double v : {1.0, 0.25}) EXPECT_TRUE(AcceptSecondaryFraction(v)) << v;
  EXPECT_FALSE(AcceptBlockSize(0));
  EXPECT_FALSE(AcceptBlockSize(-1));
  EXPECT_TRUE(AcceptBlockSize(12.5));
  EXPECT_EQ(RegressionBoxText(missingMarker), "");
  EXPECT_EQ(RegressionBoxText(0.25), "0.250");
  // The variable is changed by the call: a missing factor is replaced by 1.0 as well as shown as
  // 1.000. A missing regression value above is only shown as blank.
  double factor = missingMarker;
  EXPECT_EQ(VarianceReductionBoxText(factor), "1.000");
  EXPECT_EQ(factor, 1.0);
  // The box shows one decimal more than the coordinate format.
  EXPECT_EQ(BlockSizeBoxText(2.5, "#0.00"), "2.500");
  EXPECT_EQ(SecondaryPrintHeader(""), "Zequira Data Worksheet (Secondary Data Values)");
}

}  // namespace
}  // namespace zq::test
