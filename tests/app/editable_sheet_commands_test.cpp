// The editing commands on the sheets the user edits, as the program runs. A right click on a
// row header selects that row and one outside a selected block keeps the block, so that
// Delete from the menu clears exactly that and never the active cell the user did not point
// at. Paste fills the block a single cell or a selection makes, and leaves 25 rows beyond
// the pasted ones. Inserting or deleting rows in any editable sheet ends with the data
// worksheet in front; deleted rows leave the sheet, and an inserted row takes numbers with the
// preferences' data decimals. Delete Row makes a sheet as many rows shorter as it deleted, but
// never shorter than an empty sheet of its kind, and never longer: deleting every row leaves
// rows to type into, and the columns of a side window's sheet fill it still. A cut of empty
// cells leaves the clipboard as it was. The secondary-data window starts on the first value
// cell.
#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "support/typing_qt.h"
#include "core/sheet_block.h"
#include "core/sheet_export.h"
#include "sheet_windows_qt.h"
#include "support/right_click_qt.h"

namespace zq::test {
namespace {

class EditableSheetTest : public SheetWindowsTest {
 public:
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

// ---------------------------------------------------------------- clicks and keys

void ClickRowHeader(Worksheet* ss, int row, Qt::KeyboardModifiers modifiers = {}) {
  QHeaderView* vh = ss->verticalHeader();
  ss->scrollTo(ss->model()->index(row - 1, 0));
  const int y = vh->sectionViewportPosition(row - 1) + vh->sectionSize(row - 1) / 2;
  QTest::mouseClick(vh->viewport(), Qt::LeftButton, modifiers, QPoint(vh->viewport()->width() / 2, y));
}

void TypeIntoFocus(const QString& text, Qt::Key end) {
  QWidget* f = QApplication::focusWidget();
  ASSERT_NE(f, nullptr) << "no widget has the keyboard";
  QTest::keyClicks(f, text);
  QWidget* g = QApplication::focusWidget();
  ASSERT_NE(g, nullptr);
  QTest::keyClick(g, end);
}

struct SheetCase {
  const char* name;
  std::function<Worksheet*(EditableSheetTest&)> open;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

// ---------------------------------------------------------------- the secondary-data window

// A new Drift Values window has row 1 of the drift column as its active cell: the first value
// typed lands there, not in X.
TEST_F(EditableSheetTest, ANewSecondaryDataWindowStartsOnItsValueColumn) {
  frmKrig* k = OpenKrigingWindow(*top, true);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(k->cmdKrigDefineDrift->isEnabled());
  top->activateWindow();
  SettleWindows();
  QTest::mouseClick(k->cmdKrigDefineDrift, Qt::LeftButton);
  SettleWindows();
  frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecDrift);
  ASSERT_NE(w, nullptr) << "no Drift Values window opened";
  Worksheet* ss = w->ss;
  EXPECT_EQ(ss->ActiveRow(), 1);
  EXPECT_EQ(ss->ActiveCol(), 3);
  ASSERT_EQ(QApplication::focusWidget(), ss) << "the new window's sheet has no keyboard";
  ASSERT_NO_FATAL_FAILURE(TypeIntoFocus("5", Qt::Key_Return));
  SettleWindows();
  EXPECT_TRUE(ss->sheet().IsEmpty(1, 1)) << "the value went into X";
  EXPECT_TRUE(ss->sheet().IsNumberCell(1, 3));
  EXPECT_EQ(ss->sheet().Value(1, 3), 5);
}

// ---------------------------------------------------------------- cut of empty cells

class EmptyCut : public EditableSheetTest, public ::testing::WithParamInterface<SheetCase> {};

// Ctrl+C on a value, Ctrl+X on an empty cell, Ctrl+V on another: the value is pasted, since
// the empty cut left the clipboard as it was.
TEST_P(EmptyCut, LeavesTheClipboardAsItWas) {
  Worksheet* ss = GetParam().open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  ss->sheet().SetNumber(1, 1, 17);
  ss->Refresh();
  top->activateWindow();
  SettleWindows();
  const int empty = ss->sheet().LastDataRow() + 2;
  auto key = [](Qt::Key k) {
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr) << "no widget has the keyboard";
    QTest::keyClick(f, k, Qt::ControlModifier);
    SettleWindows();
  };
  ClickCell(ss, 1, 1);
  ASSERT_EQ(QApplication::focusWidget(), ss) << "the click left the keyboard elsewhere";
  ASSERT_NO_FATAL_FAILURE(key(Qt::Key_C));
  ASSERT_EQ(services.clipboard.text, "17\n");
  ClickCell(ss, empty, 1);
  ASSERT_NO_FATAL_FAILURE(key(Qt::Key_X));
  EXPECT_EQ(services.clipboard.text, "17\n") << "the cut of an empty cell replaced the clipboard";
  ClickCell(ss, empty + 1, 1);
  ASSERT_NO_FATAL_FAILURE(key(Qt::Key_V));
  EXPECT_TRUE(ss->sheet().IsNumberCell(empty + 1, 1));
  EXPECT_EQ(ss->sheet().Value(empty + 1, 1), 17);
  EXPECT_EQ(ss->sheet().Value(1, 1), 17) << "Copy is no Cut";
}

const SheetCase kCutSheets[] = {
    {"DataWorksheet", [](EditableSheetTest& t) { return t.DataSheet(); }},
    {"IntervalSheet",
     [](EditableSheetTest& t) { return OpenIntervalSheet(*t.top, "ID_VariogramZ", AnalysisVariable::Z); }},
};

INSTANTIATE_TEST_SUITE_P(Sheets, EmptyCut, ::testing::ValuesIn(kCutSheets),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- rows deleted and inserted, then typed into

class SheetRows : public EditableSheetTest, public ::testing::WithParamInterface<SheetCase> {};

// Rows 2 and 3 picked on their headers and deleted leave the sheet, the rows below moved up;
// the sheet has the rows of an empty one and keeps them. A row inserted above row 2 lengthens
// it by one and takes a typed 5 as a number shown with the preferences' data decimals, not
// with those of the sheet's own column.
TEST_P(SheetRows, DeletedRowsLeaveTheSheetAndAnInsertedRowShowsThePreferenceDecimals) {
  Worksheet* ss = GetParam().open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  for (int r = 1; r <= 6; ++r) ss->sheet().SetNumber(r, 1, 10.0 * r);
  ss->Refresh();
  top->activateWindow();
  SettleWindows();
  // The preferences' data decimals differ from those of the data worksheet's X column, which
  // the sheet's columns show.
  const int prefDecimals = State().preferences.wsDefaultDataDecimals = 3;
  ASSERT_NE(ss->sheet().Decimals(1, 1), prefDecimals);
  const int rows = ss->sheet().RowCount();

  ClickCell(ss, 2, 1);
  ClickRowHeader(ss, 2);
  ClickRowHeader(ss, 3, Qt::ShiftModifier);
  top->ExecuteToolCommand("ID_DeleteRow");
  SettleWindows();
  ASSERT_EQ(rows, kEditableSheetRows);
  EXPECT_EQ(ss->sheet().RowCount(), rows);
  EXPECT_EQ(ss->model()->rowCount(), rows) << "the sheet shows other rows than it has";
  EXPECT_EQ(ss->sheet().Value(2, 1), 40);

  ClickCell(ss, 2, 1);
  ClickRowHeader(ss, 2);
  top->ExecuteToolCommand("ID_InsertRow");
  SettleWindows();
  EXPECT_EQ(ss->sheet().RowCount(), rows + 1);
  EXPECT_TRUE(ss->sheet().IsEmpty(2, 1));
  EXPECT_EQ(ss->sheet().Value(3, 1), 40);
  ClickCell(ss, 2, 1);
  ASSERT_EQ(QApplication::focusWidget(), ss) << "the click left the keyboard elsewhere";
  ASSERT_NO_FATAL_FAILURE(TypeIntoFocus("5", Qt::Key_Return));
  SettleWindows();
  EXPECT_TRUE(ss->sheet().IsNumberCell(2, 1));
  EXPECT_EQ(ss->DisplayText(2, 1).toStdString(), Sheet::FormatFixed(5, prefDecimals));
}

const SheetCase kRowSheets[] = {
    {"IntervalSheet",
     [](EditableSheetTest& t) { return OpenIntervalSheet(*t.top, "ID_VariogramZ", AnalysisVariable::Z); }},
    {"PolygonSheet", [](EditableSheetTest& t) { return OpenPolygonSheet(*t.top); }},
    {"DriftSheet", [](EditableSheetTest& t) { return OpenDriftSheet(*t.top); }},
};

INSTANTIATE_TEST_SUITE_P(Sheets, SheetRows, ::testing::ValuesIn(kRowSheets),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- every row deleted

struct EveryRowCase {
  const char* name;
  std::function<Worksheet*(EditableSheetTest&)> open;
  Pick pick;  // a pick of the whole sheet
  bool fillsItsWindow;  // the sheet's columns share the window's width
  int rowsLeft;
};

void PrintTo(const EveryRowCase& c, std::ostream* os) { *os << c.name; }

class EveryRowDeleted : public EditableSheetTest, public ::testing::WithParamInterface<EveryRowCase> {};

// Pixels the sheet's columns leave empty at its right: its inner width less the row numbers,
// the columns and the vertical scroll bar.
int EmptyWidth(Worksheet* ss) {
  const int bar = ss->verticalScrollBar()->isVisible() ? ss->verticalScrollBar()->width() : 0;
  return ss->width() - 2 * ss->frameWidth() - ss->verticalHeader()->width() - ss->horizontalHeader()->length() - bar;
}

// The whole sheet selected and Data > Delete > Delete Row: the sheet keeps the rows of an
// empty sheet of its kind (the imported data worksheet, shorter than that, keeps its own), so
// a click in row 1 and a typed 5 make a value.
TEST_P(EveryRowDeleted, LeavesRowsToTypeInto) {
  const EveryRowCase& c = GetParam();
  Worksheet* ss = c.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  for (int r = 1; r <= 8; ++r) ss->sheet().SetNumber(r, 1, 10.0 * r);
  ss->Refresh();
  top->activateWindow();
  SettleWindows();
  if (c.fillsItsWindow) {
    ASSERT_LE(std::abs(EmptyWidth(ss)), 3) << "the columns did not fill the window to begin with";
  }

  ASSERT_NO_FATAL_FAILURE(PickWhole(*top, ss, c.pick, 2, 1));
  ASSERT_TRUE(ss->selectionModel()->isSelected(ss->model()->index(ss->sheet().RowCount() - 1, 0)))
      << "the whole sheet was not selected";
  top->tool("ID_DeleteRow")->trigger();
  SettleWindows();

  const Sheet& s = ss->sheet();
  EXPECT_EQ(s.LastDataRow(), 0) << "rows holding data were left";
  EXPECT_EQ(s.RowCount(), c.rowsLeft);
  EXPECT_EQ(ss->model()->rowCount(), s.RowCount()) << "the sheet shows other rows than it has";
  if (c.fillsItsWindow) {
    EXPECT_LE(std::abs(EmptyWidth(ss)), 3) << "the columns no longer fill the window";
  }
  ASSERT_EQ(ClickCell(ss, 1, 1), ss) << "no cell of the sheet took the click";
  ASSERT_NO_FATAL_FAILURE(TypeIntoFocus("5", Qt::Key_Return));
  SettleWindows();
  EXPECT_TRUE(s.IsNumberCell(1, 1));
  EXPECT_EQ(s.Value(1, 1), 5);
}

// The imported samples: 470 records and the 6 rows the import leaves below them.
constexpr int kImportedWalkerRows = 476;

const EveryRowCase kEveryRowSheets[] = {
    // The user's path: the sample data, a click in a cell, Ctrl+A, Data > Delete > Delete Row.
    {"DataWorksheetCtrlA", [](EditableSheetTest& t) { return t.DataSheet(); }, Pick::SheetByCtrlA, false,
     kImportedWalkerRows},
    {"DataWorksheetCorner", [](EditableSheetTest& t) { return t.DataSheet(); }, Pick::SheetByTheCorner, false,
     kImportedWalkerRows},
    {"IntervalSheetCtrlA",
     [](EditableSheetTest& t) { return OpenIntervalSheet(*t.top, "ID_VariogramZ", AnalysisVariable::Z); },
     Pick::SheetByCtrlA, true, kEditableSheetRows},
    {"PolygonSheetSelectAll", [](EditableSheetTest& t) { return OpenPolygonSheet(*t.top); },
     Pick::SheetBySelectAll, true, kEditableSheetRows},
    {"PolygonSheetCtrlA", [](EditableSheetTest& t) { return OpenPolygonSheet(*t.top); }, Pick::SheetByCtrlA, true,
     kEditableSheetRows},
    {"DriftSheetCorner", [](EditableSheetTest& t) { return OpenDriftSheet(*t.top); }, Pick::SheetByTheCorner, true,
     kEditableSheetRows},
};

INSTANTIATE_TEST_SUITE_P(Sheets, EveryRowDeleted, ::testing::ValuesIn(kEveryRowSheets),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the rows a deletion leaves

struct DeleteRowCase {
  const char* name;
  std::function<Worksheet*(EditableSheetTest&)> open;
  int pastedAt, pastedRows;  // a column of 7s pasted from this row down first, which lengthens the
                            // sheet (0: none)
  int first, last;          // the rows picked on their headers (0: the whole sheet, by Ctrl+A)
  int rowsAfter;
};

void PrintTo(const DeleteRowCase& c, std::ostream* os) { *os << c.name; }

class DeleteRowLength : public EditableSheetTest, public ::testing::WithParamInterface<DeleteRowCase> {};

// Rows picked and Data > Delete > Delete Row: the sheet is as many rows shorter as were
// deleted, but no shorter than an empty sheet of its kind (500 rows for the data worksheet,
// 100 for the others), and a sheet already shorter than that keeps its rows.
TEST_P(DeleteRowLength, ShortensTheSheetByTheRowsDeleted) {
  const DeleteRowCase& c = GetParam();
  Worksheet* ss = c.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  top->activateWindow();
  SettleWindows();
  if (c.pastedAt > 0) {
    services.clipboard.text.clear();
    for (int i = 0; i < c.pastedRows; ++i) services.clipboard.text += "7\n";
    ASSERT_EQ(ClickCell(ss, c.pastedAt, 1), ss) << "the click left the keyboard elsewhere";
    PressKey(Qt::Key_V, Qt::ControlModifier);
    SettleWindows();
    ASSERT_EQ(ss->sheet().Value(c.pastedAt, 1), 7) << "the paste did not land";
    ASSERT_EQ(ss->sheet().RowCount(), c.pastedAt + c.pastedRows + kSpareRows)
        << "the paste did not lengthen the sheet";
  }
  const int rowsBefore = ss->sheet().RowCount();

  if (c.first == 0) {
    ASSERT_NO_FATAL_FAILURE(PickWhole(*top, ss, Pick::SheetByCtrlA, 2, 1));
  } else {
    ASSERT_EQ(ClickCell(ss, c.first, 1), ss) << "the click left the keyboard elsewhere";
    ClickRowHeader(ss, c.first);
    if (c.last != c.first) ClickRowHeader(ss, c.last, Qt::ShiftModifier);
    SettleWindows();
    const SheetRange picked = ss->SelectedBlock();
    ASSERT_EQ(std::vector<int>({picked.row1, picked.row2}), std::vector<int>({c.first, c.last}))
        << "other rows were picked";
  }
  top->tool("ID_DeleteRow")->trigger();
  SettleWindows();

  const Sheet& s = ss->sheet();
  EXPECT_EQ(s.RowCount(), c.rowsAfter) << "from " << rowsBefore << " rows";
  EXPECT_EQ(ss->model()->rowCount(), s.RowCount()) << "the sheet shows other rows than it has";
  if (c.first > 0 && c.pastedAt > c.last) {
    const int moved = c.pastedAt - (c.last - c.first + 1);
    EXPECT_EQ(s.Value(moved, 1), 7) << "the first pasted value did not move up to row " << moved;
  }
  if (c.first == 0) {
    EXPECT_EQ(s.LastDataRow(), 0) << "rows holding data were left";
  }
}

Worksheet* OpenData(EditableSheetTest& t) { return t.DataSheet(); }
Worksheet* OpenIntervals(EditableSheetTest& t) { return t.IntervalSheet(); }
Worksheet* OpenPolygons(EditableSheetTest& t) { return OpenPolygonSheet(*t.top); }
Worksheet* OpenDrift(EditableSheetTest& t) { return OpenDriftSheet(*t.top); }

// Each sheet in the middle, near the end and over every row, as long as an empty sheet of its
// kind or longer (values pasted far down). The first deleted row lies more or fewer than 25
// rows above the end.
const DeleteRowCase kDeleteRowCases[] = {
    {"DataWorksheetMiddle", OpenData, 471, 30, 100, 102, 523},
    {"DataWorksheetNearTheEnd", OpenData, 471, 30, 520, 520, 525},
    {"DataWorksheetEveryRow", OpenData, 471, 30, 0, 0, kDataSheetRows},
    // The imported samples leave a sheet shorter than an empty one: it keeps its rows.
    {"ImportedDataWorksheetMiddle", OpenData, 0, 0, 200, 201, kImportedWalkerRows},
    {"ImportedDataWorksheetNearTheEnd", OpenData, 0, 0, 470, 470, kImportedWalkerRows},
    {"IntervalSheetMiddle", OpenIntervals, 95, 1, 50, 52, 118},
    {"IntervalSheetNearTheEnd", OpenIntervals, 0, 0, 90, 90, kEditableSheetRows},
    {"IntervalSheetEveryRow", OpenIntervals, 95, 1, 0, 0, kEditableSheetRows},
    {"PolygonSheetMiddle", OpenPolygons, 95, 1, 3, 4, 119},
    {"PolygonSheetNearTheEnd", OpenPolygons, 95, 1, 115, 116, 119},
    {"PolygonSheetEveryRow", OpenPolygons, 0, 0, 0, 0, kEditableSheetRows},
    {"DriftSheetMiddle", OpenDrift, 0, 0, 50, 50, kEditableSheetRows},
    {"DriftSheetNearTheEnd", OpenDrift, 95, 1, 120, 121, 119},
    {"DriftSheetEveryRow", OpenDrift, 95, 1, 0, 0, kEditableSheetRows},
};

INSTANTIATE_TEST_SUITE_P(Sheets, DeleteRowLength, ::testing::ValuesIn(kDeleteRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::test
