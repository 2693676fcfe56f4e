// The editing commands on the sheets the user edits, as the program runs. A right click on a
// row header selects that row and one outside a selected block keeps the block, so that
// Delete from the menu clears exactly that and never the active cell the user did not point
// at. Paste fills the block a single cell or a selection makes, and leaves 25 rows beyond
// the pasted ones. Inserting or deleting rows in any editable sheet ends with the data
// worksheet in front.
#include <QHeaderView>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "support/typing_qt.h"
#include "core/sheet_export.h"
#include "sheet_windows_qt.h"
#include "support/right_click_qt.h"

namespace zq::test {
namespace {

const std::string kWalker = std::string(ZQ_SOURCE_DIR) + "/examples/walker.txt";

class EditableSheetTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    top->show();
    SettleWindows();
  }

 public:
  using AppTest::top;

  // The data worksheet holding the Walker Lake samples (X, Y, V, U, ID), built.
  Worksheet* DataSheet() {
    Import(kWalker);
    return ws() ? ws()->ssData : nullptr;
  }
  // The interval sheet of Z with the bounds 10, 20, ... 60 in rows 1 to 6.
  Worksheet* IntervalSheet() {
    Worksheet* ss = OpenIntervalSheet(*top, "ID_VariogramZ", AnalysisVariable::Z);
    if (!ss) return nullptr;
    for (int r = 1; r <= 6; ++r) ss->sheet().SetNumber(r, 1, 10.0 * r);
    ss->Refresh();
    return ss;
  }
};

// The texts of the sheet's cells as stored, rows 1 to `rows`, columns 1 to `cols`.
std::vector<std::vector<std::string>> Cells(const Sheet& s, int rows, int cols) {
  std::vector<std::vector<std::string>> out(rows + 1, std::vector<std::string>(cols + 1));
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) out[r][c] = s.StoredText(r, c);
  return out;
}

bool Inside(const SheetRange& b, int row, int col) {
  return row >= b.row1 && row <= b.row2 && col >= b.col1 && col <= b.col2;
}

// ---------------------------------------------------------------- right click, then Delete

struct RightClickCase {
  const char* name;
  std::function<Worksheet*(EditableSheetTest&)> open;
  SheetRange selected;  // the block selected before the click (none when empty)
  int row, col;         // the click; column 0 is the row header, row 0 the column header
  SheetRange cleared;   // what Delete from the menu clears
};

void PrintTo(const RightClickCase& c, std::ostream* os) { *os << c.name; }

class RightClickDelete : public EditableSheetTest, public ::testing::WithParamInterface<RightClickCase> {};

// The point at the middle of a cell, of a row header when `col` is 0, or of the column's
// first header row when `row` is 0, in the coordinates of the widget that takes the click there.
std::pair<QWidget*, QPoint> ClickPoint(Worksheet* ss, int row, int col) {
  ss->scrollTo(ss->model()->index(std::max(row, 1) - 1, std::max(col, 1) - 1));
  if (row == 0) {
    QHeaderView* h = ss->horizontalHeader();
    const int x = h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2;
    return {h->viewport(), QPoint(x, 3)};
  }
  if (col == 0) {
    QHeaderView* vh = ss->verticalHeader();
    const int y = vh->sectionViewportPosition(row - 1) + vh->sectionSize(row - 1) / 2;
    return {vh->viewport(), QPoint(vh->viewport()->width() / 2, y)};
  }
  return {ss->viewport(), ss->visualRect(ss->model()->index(row - 1, col - 1)).center()};
}

TEST_P(RightClickDelete, ClearsTheBlockTheClickMadeOrKept) {
  const RightClickCase& c = GetParam();
  Worksheet* ss = c.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  SettleWindows();
  // The active cell holds a value and is not where the user clicks.
  ss->SetActiveCell(1, 1);
  if (!c.selected.Empty()) ss->SelectBlock(c.selected.row1, c.selected.col1, c.selected.row2, c.selected.col2);
  const Sheet& s = ss->sheet();
  ASSERT_FALSE(s.StoredText(1, 1).empty());
  const int rows = s.LastDataRow() + 1, cols = std::max(1, s.LastDataColumn());
  const auto before = Cells(s, rows, cols);

  auto [widget, at] = ClickPoint(ss, c.row, c.col);
  ASSERT_TRUE(RightClickAndChoose(widget, at, top->rightClickItem("mnuRCDelete")))
      << "no right-click menu with Delete opened";

  const auto after = Cells(ss->sheet(), rows, cols);
  for (int r = 1; r <= rows; ++r)
    for (int col = 1; col <= cols; ++col) {
      if (Inside(c.cleared, r, col)) {
        EXPECT_EQ(after[r][col], "") << "row " << r << ", column " << col << " was to be cleared";
      } else {
        EXPECT_EQ(after[r][col], before[r][col]) << "row " << r << ", column " << col << " was not pointed at";
      }
    }
}

const RightClickCase kRightClicks[] = {
    {"DataWorksheetRowHeader", [](EditableSheetTest& t) { return t.DataSheet(); }, {1, 1, 0, 0}, 3, 0, {3, 1, 3, 64}},
    {"DataWorksheetOutsideTheBlock", [](EditableSheetTest& t) { return t.DataSheet(); }, {5, 1, 6, 2}, 10, 3,
     {5, 1, 6, 2}},
    {"DataWorksheetRowHeaderOutsideTheBlock", [](EditableSheetTest& t) { return t.DataSheet(); }, {5, 2, 7, 3}, 2,
     0, {5, 2, 7, 3}},
    {"IntervalSheetRowHeader", [](EditableSheetTest& t) { return t.IntervalSheet(); }, {1, 1, 0, 0}, 3, 0,
     {3, 1, 3, 1}},
    // The column header: the column's rows that hold data.
    {"IntervalSheetColumnHeader", [](EditableSheetTest& t) { return t.IntervalSheet(); }, {1, 1, 0, 0}, 0, 1,
     {1, 1, 6, 1}},
    {"IntervalSheetOutsideTheBlock", [](EditableSheetTest& t) { return t.IntervalSheet(); }, {2, 1, 4, 1}, 6, 1,
     {2, 1, 4, 1}},
};

INSTANTIATE_TEST_SUITE_P(Sheets, RightClickDelete, ::testing::ValuesIn(kRightClicks),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- paste

struct PasteCase {
  const char* name;
  std::function<Worksheet*(EditableSheetTest&)> open;
  SheetRange selected;    // a single cell, or a block
  const char* clipboard;  // tab-separated lines
  SheetRange filled;      // the cells the paste writes
  std::vector<double> values;  // their values, row by row
  int rows;               // the sheet's rows afterwards
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class PasteInto : public EditableSheetTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteInto, FillsTheBlockOfTheSelectionAndKeeps25RowsBeyond) {
  const PasteCase& c = GetParam();
  Worksheet* ss = c.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  ss->SelectBlock(c.selected.row1, c.selected.col1, c.selected.row2, c.selected.col2);
  const int cols = ss->sheet().ColumnCount();
  const auto before = Cells(ss->sheet(), c.rows, cols);
  services.clipboard.text = c.clipboard;
  top->ExecuteToolCommand("ID_Paste");
  SettleWindows();
  const Sheet& s = ss->sheet();
  EXPECT_EQ(s.RowCount(), c.rows);
  size_t k = 0;
  for (int r = c.filled.row1; r <= c.filled.row2; ++r)
    for (int col = c.filled.col1; col <= c.filled.col2; ++col, ++k) {
      ASSERT_LT(k, c.values.size());
      EXPECT_TRUE(s.IsNumberCell(r, col)) << "row " << r << ", column " << col;
      EXPECT_EQ(s.Value(r, col), c.values[k]) << "row " << r << ", column " << col;
    }
  // Text beyond the block is dropped: the cells around it keep what they held.
  const auto after = Cells(s, std::min(c.rows, s.RowCount()), cols);
  for (int r = 1; r < static_cast<int>(after.size()); ++r)
    for (int col = 1; col <= cols; ++col)
      if (!Inside(c.filled, r, col)) {
        EXPECT_EQ(after[r][col], before[r][col]) << "row " << r << ", column " << col << " lies outside the block";
      }
}

const PasteCase kPastes[] = {
    // A single cell takes the clipboard's size; the sheet grows to 98 + 3 + 25 rows.
    {"IntervalSheetSingleCell", [](EditableSheetTest& t) { return t.IntervalSheet(); }, {98, 1, 98, 1},
     "5\n6\n7\n", {98, 1, 100, 1}, {5, 6, 7}, 126},
    // A block is filled as it stands: the third line and the third field fall outside it.
    {"PolygonSheetBlock", [](EditableSheetTest& t) { return OpenPolygonSheet(*t.top); }, {1, 1, 2, 2},
     "1\t2\t9\n3\t4\t9\n5\t6\t9\n", {1, 1, 2, 2}, {1, 2, 3, 4}, 100},
    {"PolygonSheetSingleCell", [](EditableSheetTest& t) { return OpenPolygonSheet(*t.top); }, {90, 1, 90, 1},
     "1\t2\n3\t4\n", {90, 1, 91, 2}, {1, 2, 3, 4}, 117},
    {"GridPointsSheetSingleCell", [](EditableSheetTest& t) { return OpenGridPointsSheet(*t.top); }, {95, 2, 95, 2},
     "8\n9\n", {95, 2, 96, 2}, {8, 9}, 122},
};

INSTANTIATE_TEST_SUITE_P(Sheets, PasteInto, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- rows

struct RowCommandCase {
  const char* name;
  std::function<Worksheet*(EditableSheetTest&)> open;
  const char* command;
  double valueInRow3;  // afterwards (the sheet held 10, 20, 30, ... in rows 1 to 6)
};

void PrintTo(const RowCommandCase& c, std::ostream* os) { *os << c.name; }

class RowCommands : public EditableSheetTest, public ::testing::WithParamInterface<RowCommandCase> {};

TEST_P(RowCommands, EndWithTheDataWorksheetInFront) {
  const RowCommandCase& c = GetParam();
  Worksheet* ss = c.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  for (int r = 1; r <= 6; ++r) ss->sheet().SetNumber(r, 1, 10.0 * r);
  ss->Refresh();
  ChildWindow* window = nullptr;
  for (QWidget* p = ss->parentWidget(); p && !window; p = p->parentWidget()) window = qobject_cast<ChildWindow*>(p);
  ASSERT_NE(window, nullptr);
  top->ShowChild(window);
  SettleWindows();
  ASSERT_EQ(top->activeChild(), window);
  ASSERT_EQ(ClickCell(ss, 2, 1), ss);  // the user works in row 2
  ASSERT_EQ(ss->ActiveRow(), 2);
  top->ExecuteToolCommand(c.command);
  SettleWindows();
  EXPECT_EQ(ss->sheet().Value(3, 1), c.valueInRow3) << "the row command did not change the sheet";
  EXPECT_EQ(top->activeChild(), ws()) << "in front: "
                                      << (top->activeChild() ? top->activeChild()->formName().toStdString() : "none");
}

const RowCommandCase kRowCommands[] = {
    {"IntervalSheetInsert", [](EditableSheetTest& t) { return t.IntervalSheet(); }, "ID_InsertRow", 20},
    {"IntervalSheetDelete", [](EditableSheetTest& t) { return t.IntervalSheet(); }, "ID_DeleteRow", 40},
    {"PolygonSheetInsert", [](EditableSheetTest& t) { return OpenPolygonSheet(*t.top); }, "ID_InsertRow", 20},
    {"PolygonSheetDelete", [](EditableSheetTest& t) { return OpenPolygonSheet(*t.top); }, "ID_DeleteRow", 40},
};

INSTANTIATE_TEST_SUITE_P(Sheets, RowCommands, ::testing::ValuesIn(kRowCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::test
