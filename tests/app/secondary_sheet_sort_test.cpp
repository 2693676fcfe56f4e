// Sort on the secondary-data sheets, given as a user gives it: a press in a cell of the sheet,
// then Sort from the main window's tool band, then again from the Data menu. The rows sort on
// the column pressed, ascending first and then the other way round; on a sheet of two columns
// (the points of an irregular grid) the other column is the second key, on one of three (the
// co-located covariate values) the column pressed is. Every row keeps its cells together. The
// polygon outline sheet keeps the order its outlines are read in: Sort says so and leaves it.
#include <QAbstractButton>
#include <QApplication>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "platform/Worksheet.h"
#include "sheet_windows_qt.h"

namespace zq::test {
namespace {

using Row = std::vector<double>;

// The values of the sheet's rows 1 to `rows` in columns 1 to `cols`.
std::vector<Row> Rows(const Sheet& s, int rows, int cols) {
  std::vector<Row> out;
  for (int r = 1; r <= rows; ++r) {
    Row row;
    for (int c = 1; c <= cols; ++c) row.push_back(s.Value(r, c));
    out.push_back(row);
  }
  return out;
}

class SecondarySheetSort : public SampleProjectTest {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    top->resize(1366, 740);
    InFront(top.get());
  }
  frmKrig* Krig() { return qobject_cast<frmKrig*>(ShownByCommand("ID_Krig")); }

  // The rows typed into the sheet's cells (the sheet as a paste leaves it).
  static void Fill(Worksheet* ss, const std::vector<Row>& rows) {
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        ss->sheet().SetNumber(static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
    ss->Refresh();
  }

  // Sort, by the tool band's button and then by the Data menu, after a press in `col`.
  void SortTwice(Worksheet* ss, int col, std::vector<Row>& afterTool, std::vector<Row>& afterMenu, int rows,
                 int cols) {
    ASSERT_EQ(PressCell(ss, 2, col), ss) << "the press left the keyboard elsewhere";
    PressTool(*top, "ID_Sort");
    afterTool = Rows(ss->sheet(), rows, cols);
    ASSERT_EQ(PressCell(ss, 2, col), ss) << "the press left the keyboard elsewhere";
    FromMenu(*top, "ID_mnuData", {top->tool("ID_Sort")});
    afterMenu = Rows(ss->sheet(), rows, cols);
  }
};

// A secondary-data sheet of the interpolation window, its rows, and their order after a sort
// on the column pressed, ascending (the second sort gives them the other way round).
struct SortCase {
  const char* name;
  std::function<QAbstractButton*(frmKrig&)> option;  // the option that offers the sheet
  std::function<QAbstractButton*(frmKrig&)> define;  // its Define..
  int purpose;
  int columns;
  std::vector<Row> rows;
  int col;  // the column pressed
  std::vector<Row> ascending;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortsOnThePressedColumn : public SecondarySheetSort, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortsOnThePressedColumn, AscendingThenDescending) {
  const SortCase& c = GetParam();
  frmKrig* k = Krig();
  ASSERT_NE(k, nullptr);
  ClickMark(c.option(*k));
  ClickThroughWindow(c.define(*k));
  frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(c.purpose);
  ASSERT_TRUE(w && w->isShown()) << "the sheet did not open";
  ASSERT_EQ(w->ss->sheet().ColumnCount(), c.columns);
  Fill(w->ss, c.rows);

  std::vector<Row> afterTool, afterMenu;
  ASSERT_NO_FATAL_FAILURE(SortTwice(w->ss, c.col, afterTool, afterMenu, int(c.rows.size()), c.columns));
  EXPECT_EQ(afterTool, c.ascending);
  std::vector<Row> descending = c.ascending;
  std::reverse(descending.begin(), descending.end());
  EXPECT_EQ(afterMenu, descending);
}

// Interpolate > Krig; Irregular x-y grid; Define..: X and Y, the other column the second key.
QAbstractButton* IrregularGrid(frmKrig& k) { return k.optInterpolationGrid[1]; }
QAbstractButton* DefineGrid(frmKrig& k) { return k.cmdDefineGrid; }
const std::vector<Row> kPoints = {{3, 1}, {1, 2}, {2, 9}, {1, 1}, {3, 0}};
// Simulation with co-located cokriging; its Define..: X, Y and the covariate, the column
// pressed the only key.
QAbstractButton* Colocated(frmKrig& k) { return k.optSimKrigingType[3]; }
QAbstractButton* DefineCovariate(frmKrig& k) { return k.cmdSimKrigingSecondaryData; }
const std::vector<Row> kCovariate = {{10, 5, 0.7}, {10, 6, 0.2}, {20, 5, 0.9}, {20, 6, 0.4}};

const SortCase kSortCases[] = {
    {"PointsOnX", IrregularGrid, DefineGrid, kSecGridPoints, 2, kPoints, 1, {{1, 1}, {1, 2}, {2, 9}, {3, 0}, {3, 1}}},
    {"PointsOnY", IrregularGrid, DefineGrid, kSecGridPoints, 2, kPoints, 2, {{3, 0}, {1, 1}, {3, 1}, {1, 2}, {2, 9}}},
    {"CovariateOnItsValue", Colocated, DefineCovariate, kSecCovariate, 3, kCovariate, 3,
     {{10, 6, 0.2}, {20, 6, 0.4}, {10, 5, 0.7}, {20, 5, 0.9}}},
};

INSTANTIATE_TEST_SUITE_P(Sheets, SortsOnThePressedColumn, ::testing::ValuesIn(kSortCases),
                         [](const ::testing::TestParamInfo<SortCase>& info) { return info.param.name; });

// The polygon outline sheet: Sort from the tool band says why it leaves the outlines in order.
TEST_F(SecondarySheetSort, PolygonOutlinesKeepTheirOrderAndSortSaysWhy) {
  frmKrig* k = Krig();
  ASSERT_NE(k, nullptr);
  ClickMark(k->chkPolygon);
  ClickThroughWindow(k->cmdDefinePolygon);
  frmPolygonWS* w = frmPolygonWS::Existing();
  ASSERT_TRUE(w && w->isShown()) << "the polygon sheet did not open";
  Worksheet* ss = w->ss;
  ss->sheet().SetText(1, 1, "Include");
  Fill(ss, {{}, {30, 10}, {10, 10}, {20, 30}});
  const std::vector<Row> before = Rows(ss->sheet(), 4, 2);
  const size_t messages = services.messages.shown.size();

  ASSERT_EQ(PressCell(ss, 2, 1), ss);
  PressTool(*top, "ID_Sort");

  EXPECT_EQ(Rows(ss->sheet(), 4, 2), before);
  EXPECT_EQ(ss->sheet().Text(1, 1), "Include");
  ASSERT_EQ(services.messages.shown.size(), messages + 1);
  EXPECT_NE(services.messages.shown.back().text.find("not sorted"), std::string::npos)
      << services.messages.shown.back().text;
  EXPECT_EQ(QApplication::focusWidget(), ss) << "the keyboard left the sheet";
}

}  // namespace
}  // namespace zq::test
