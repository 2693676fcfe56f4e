// The spreadsheet widget on the offscreen platform: what the model shows, editing, the
// clipboard, the shared worksheet routines, export through the file dialog and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/analysis_state.h"
#include "core/sheet_io.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "support/typing_qt.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Drives one Worksheet widget through its model, real keys, header clicks and the shared sheet
// routines, then reads the result back from the Sheet beneath it, the signals it sends and the
// scripted clipboard, dialogs and messages. Tests that write to the Sheet directly call Refresh
// before they look at the model or view; entries made through the model need no such call.
// ExportTest builds on the same fixture with a small filled sheet and a temporary folder for
// exported and printed files. Tool hosts and print hooks that point at a test's local objects are
// taken out again before the test returns.
class WorksheetTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ws.resize(800, 500);
    ws.show();
  }
  // Sheet cells count from 1 and model indexes from 0, so Index(4, 1) is model row 3, column 0.
  // The tests use sheet numbers except where they call the model or the Qt header directly.
  QModelIndex Index(int row, int col) { return ws.sheetModel()->index(row - 1, col - 1); }
  QVariant Data(int row, int col, int role = Qt::DisplayRole) { return Index(row, col).data(role); }
  // A click into the column-header area: header row 0..2 of a column.
  void ClickHeader(int col, int headerRow) {
    // Aims at the middle of the column and, vertically, half a text line into the wanted header
    // row. Header row heights are given in lines, so each row above adds its line count times
    // LineHeight; a row two lines high therefore pushes the next one down by two.
    SheetHeaderView* h = ws.columnHeader();
    const int x = h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2;
    int y = 0;
    for (int i = 0; i < headerRow; ++i) y += static_cast<int>(ws.sheet().HeaderRowHeight(i) * h->LineHeight());
    y += h->LineHeight() / 2;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), h->viewport()->mapToGlobal(QPointF(x, y)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Only the press is sent, without a release, so whatever the header does in these tests it
    // must do on the press.
    QApplication::sendEvent(h->viewport(), &press);
  }
  // Collects a column as stored text, not as shown text: a 1 comes back as "1" even where the cell
  // displays "1.00". It stops at the last data row of the whole sheet, so a column shorter than
  // its neighbours ends in empty strings.
  std::vector<std::string> Column(int col) {
    std::vector<std::string> v;
    for (int r = 1; r <= ws.sheet().LastDataRow(); ++r) v.push_back(ws.sheet().StoredText(r, col));
    return v;
  }
  Worksheet ws;
};

TEST_F(WorksheetTest, TheModelShowsCellsAsTheSheetHoldsThem) {
  Sheet& s = ws.sheet();
  s.SetColumnCount(3);
  s.SetColumnDecimals(1, 3);
  s.SetNumber(1, 1, 2.0 / 3.0);
  s.SetNumber(2, 1, 5);
  s.SetMissing(2, 1, true);
  s.SetText(1, 2, "well A");
  s.SetColumnAlignment(2, CellAlign::Center);
  // The formula works on the stored value of A1, not on the rounded one shown: 0.6666... times 3
  // shows as 2.000, where 0.667 times 3 would show 2.001.
  ApplyCellEntry(s, 3, 1, "=A1*3");
  ApplyCellEntry(s, 4, 1, "=1/0");
  s.SetBackColor(1, 3, kSelectionColor);
  s.SetText(Sheet::kFirstHeaderRow, 2, "Name");
  ws.Refresh();

  EXPECT_EQ(Data(1, 1).toString(), "0.667");
  EXPECT_EQ(Data(1, 1, Qt::EditRole).toString(), "0.6666666666666666");  // edited at full precision
  EXPECT_EQ(Data(2, 1).toString(), "5.000");
  // A missing cell keeps its number and is only marked by its red text. An ordinary cell answers
  // this role with an invalid variant, which leaves the colour to the view.
  EXPECT_EQ(Data(2, 1, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_FALSE(Data(1, 1, Qt::ForegroundRole).isValid());
  EXPECT_EQ(Data(3, 1).toString(), "2.000");
  EXPECT_EQ(Data(3, 1, Qt::EditRole).toString(), "=A1*3");
  EXPECT_EQ(Data(4, 1).toString(), "#ERR");
  EXPECT_EQ(Data(1, 2).toString(), "well A");
  EXPECT_TRUE(Data(1, 2, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter);
  EXPECT_TRUE(Data(1, 1, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  EXPECT_EQ(Data(1, 3, Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
  // Section 1 is sheet column 2, which has a header text. Column 1 has none and falls back to its
  // number.
  EXPECT_EQ(ws.sheetModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
  EXPECT_EQ(ws.sheetModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "1");
  EXPECT_EQ(ws.sheetModel()->headerData(41, Qt::Vertical, Qt::DisplayRole).toString(), "42");
}

TEST_F(WorksheetTest, TypedEntriesBecomeNumberTextOrFormulaCells) {
  std::vector<std::tuple<int, int, bool>> edited;
  // The signal passes column before row, the reverse of Index and of the Sheet calls.
  QObject::connect(&ws, &Worksheet::cellEdited, [&](int col, int row, bool changed) { edited.emplace_back(col, row, changed); });
  auto* model = ws.sheetModel();
  ASSERT_TRUE(model->setData(Index(1, 1), "12.5", Qt::EditRole));
  model->setData(Index(2, 1), "abc", Qt::EditRole);
  model->setData(Index(3, 1), "=A1*2", Qt::EditRole);
  // Without a leading "=" an expression stays text, unlike the entry in the cell above it.
  model->setData(Index(4, 1), "x+1", Qt::EditRole);
  model->setData(Index(1, 1), "12.5", Qt::EditRole);  // the same again: no change
  EXPECT_EQ(ws.sheet().Type(1, 1), CellType::Number);
  EXPECT_EQ(ws.sheet().Type(2, 1), CellType::Text);
  EXPECT_EQ(ws.sheet().Type(3, 1), CellType::Formula);
  EXPECT_EQ(ws.sheet().Value(3, 1), 25);
  EXPECT_EQ(ws.sheet().Type(4, 1), CellType::Text);
  // Each of the five entries sends the signal, the repeated one too; only its last argument tells
  // that nothing changed.
  ASSERT_EQ(edited.size(), 5u);
  EXPECT_EQ(edited[0], std::make_tuple(1, 1, true));
  EXPECT_EQ(edited[4], std::make_tuple(1, 1, false));
  EXPECT_TRUE(ws.ChangedByUser());
  // A formula follows the cells it refers to.
  model->setData(Index(1, 1), "1", Qt::EditRole);
  EXPECT_EQ(Data(3, 1).toString(), "2.00");

  // Through the editor (F2 on a clicked cell): typing and Enter commits and moves down.
  ASSERT_EQ(test::ClickCell(&ws, 5, 2), &ws);
  // The cell is empty, so the editor F2 opens holds just the "7" typed next. Enter then stores it
  // and moves the active cell from row 5 to row 6.
  auto* editor = qobject_cast<QLineEdit*>(test::PressKey(Qt::Key_F2));
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor, ws.findChild<QLineEdit*>());
  test::TypeKeys("7");
  ASSERT_EQ(editor->text(), "7");
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(ws.sheet().Value(5, 2), 7);
  EXPECT_EQ(ws.ActiveRow(), 6);

  // Typing into a cell that is not being edited replaces its content.
  ASSERT_EQ(test::ClickCell(&ws, 2, 1), &ws);
  ASSERT_NE(qobject_cast<QLineEdit*>(test::TypeKeys("9")), nullptr) << "the key opens the cell's editor";
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(ws.sheet().Type(2, 1), CellType::Number);
  EXPECT_EQ(ws.sheet().Value(2, 1), 9);

  // A read-only sheet takes no entry.
  ws.SetReadOnly(true);
  // Read-only is kept in two places: the flags stop the view from opening an editor, and setData
  // itself refuses a caller that goes straight to the model.
  EXPECT_FALSE(model->setData(Index(6, 1), "3", Qt::EditRole));
  EXPECT_FALSE(model->flags(Index(6, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(ws.sheet().IsEmpty(6, 1));
}

// A sheet the state holds is the one the widget edits: what an engine reads is what the
// window shows, with no copy between them.
TEST_F(WorksheetTest, ASheetOfTheStateIsEditedInPlace) {
  // A reference to the state's pointer itself, not a second owner of the sheet. The reset further
  // down therefore empties the state's own entry, and a sheet put there by the widget is seen
  // through this name.
  auto& slot = State().semIntervalSheets[0];
  slot = std::make_shared<Sheet>();
  slot->SetColumnCount(2);
  slot->SetRowCount(10);
  slot->SetText(Sheet::kFirstHeaderRow, 1, "From");
  slot->SetNumber(1, 1, 5);
  // The widget is given a way to reach the pointer rather than the pointer's present value. That
  // lets a Refresh after a reset find the entry empty and fill it, so that both sides hold one
  // sheet again.
  ws.BindSheet([]() -> std::shared_ptr<Sheet>& { return State().semIntervalSheets[0]; });
  EXPECT_EQ(ws.sharedSheet(), slot);
  EXPECT_EQ(Data(1, 1).toString(), "5.00");
  // An entry in the widget is in the state's sheet at once.
  ASSERT_TRUE(ws.sheetModel()->setData(Index(2, 1), "7.5", Qt::EditRole));
  EXPECT_EQ(slot->Value(2, 1), 7.5);
  // SetSheet writes into the shared sheet too.
  Sheet two;
  two.SetColumnCount(2);
  two.SetRowCount(10);
  two.SetNumber(1, 2, 3);
  ws.SetSheet(two);
  // The value is read through the state's pointer: SetSheet replaces the content of the shared
  // sheet and does not detach the widget from it.
  EXPECT_EQ(slot->Value(1, 2), 3);
  // A change made by the engine shows after a refresh.
  slot->SetNumber(4, 1, 42);
  ws.Refresh();
  EXPECT_EQ(Data(4, 1).toString(), "42.00");
  // A reset empties the slot: the window follows with an empty sheet of the same layout,
  // and that sheet is the state's.
  slot->SetText(Sheet::kFirstHeaderRow, 1, "From");
  slot.reset();
  ws.Refresh();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(ws.sharedSheet(), slot);
  EXPECT_EQ(slot->ColumnCount(), 2);
  EXPECT_EQ(slot->LastDataRow(), 0);
  EXPECT_EQ(slot->ColumnHeaderText(0, 1), "From");
  // Sharing a plain pointer; null gives the widget a private copy again.
  auto other = std::make_shared<Sheet>(*slot);
  ws.ShareSheet(other);
  ws.sheetModel()->setData(Index(1, 1), "1", Qt::EditRole);
  // The new sheet began as a copy of the state's, so an edit that reaches it and leaves the
  // state's cell empty shows that the widget has switched over.
  EXPECT_EQ(other->Value(1, 1), 1);
  EXPECT_TRUE(slot->IsEmpty(1, 1));
  ws.ShareSheet(nullptr);
  ws.sheetModel()->setData(Index(1, 1), "2", Qt::EditRole);
  // After the null the widget edits a sheet of its own: the formerly shared one keeps its 1 while
  // the widget holds 2.
  EXPECT_EQ(other->Value(1, 1), 1);
  EXPECT_EQ(ws.sheet().Value(1, 1), 2);
  // Empties the state's entry so that it does not hold this test's sheet any longer.
  State().semIntervalSheets[0].reset();
}

TEST_F(WorksheetTest, CopyCutAndPasteGoThroughTheClipboardService) {
  Sheet& s = ws.sheet();
  s.SetNumber(1, 1, 1.25);
  s.SetText(1, 2, "a b");
  s.SetNumber(2, 1, -3);
  s.SetMissing(2, 1, true);
  s.SetColor(2, 1, kRed);
  ApplyCellEntry(s, 2, 2, "=A1*2");
  ws.Refresh();
  ws.SelectBlock(1, 1, 2, 2);
  ASSERT_TRUE(ws.IsBlockSelected());
  ws.Copy();
  // The text form carries stored values and formula results: A1 * 2 gives 2.5. It has no sign of
  // the missing mark or of the formula, which is why the paste below is compared with a SheetBlock
  // and not with this text.
  EXPECT_EQ(services.clipboard.text, "1.25\ta b\n-3\t2.5\n");
  const SheetBlock original = CopyBlock(s, 1, 1, 2, 2);

  // Our own block comes back whole, missing mark and formula included.
  ws.SetActiveCell(10, 3);
  ws.Paste();
  EXPECT_EQ(CopyBlock(s, 10, 3, 11, 4), original);
  // The formula is pasted as written. Its reference is not moved along with the cell, so at row 11
  // it still reads A1.
  EXPECT_EQ(s.Text(11, 4), "=A1*2");
  // Text from another program is read as typed entries.
  services.clipboard.text = "4\t=1+1\r\nname\t\r\n";
  ws.SetActiveCell(20, 1);
  ws.Paste();
  EXPECT_EQ(s.Value(20, 1), 4);
  // "=1+1" is taken as a formula, as if typed, and the carriage return at the end of each line
  // does not become part of a cell.
  EXPECT_EQ(s.Value(20, 2), 2);
  EXPECT_EQ(s.Text(21, 1), "name");
  // Pasting below the last row grows the sheet, to 25 rows beyond the pasted ones.
  services.clipboard.text = "1\n2\n3\n";
  ws.SetActiveCell(100, 1);
  ws.Paste();
  // Three rows pasted at row 100 give 100 + 3 + 25 = 128 rows. The model must report the same
  // count, or the view could not reach the added rows.
  EXPECT_EQ(s.RowCount(), 100 + 3 + 25);
  EXPECT_EQ(ws.sheetModel()->rowCount(), 100 + 3 + 25);

  // The sheet's own keys do the same: a click, Shift+Right, Ctrl+C and Del.
  ASSERT_EQ(test::ClickCell(&ws, 20, 1), &ws);
  test::PressKey(Qt::Key_Right, Qt::ShiftModifier);
  test::PressKey(Qt::Key_C, Qt::ControlModifier);
  // Shift+Right has widened the selection from one cell to two, and the formula cell goes out as
  // its value 2.
  EXPECT_EQ(services.clipboard.text, "4\t2\n");
  EXPECT_EQ(test::PressKey(Qt::Key_Delete, Qt::NoModifier, QString(QChar(127))), &ws);
  EXPECT_TRUE(s.IsEmpty(20, 1));

  // This is the block pasted earlier. Cutting it takes the missing mark along with the content,
  // and the clipboard gets the same text as the first copy because the pasted formula still refers
  // to A1, which is 1.25.
  ws.SelectBlock(10, 3, 11, 4);
  ws.Cut();
  EXPECT_TRUE(s.IsEmpty(10, 3));
  EXPECT_FALSE(s.Missing(11, 3));
  EXPECT_EQ(services.clipboard.text, "1.25\ta b\n-3\t2.5\n");
  // A read-only sheet copies but neither cuts nor takes a paste.
  ws.SetReadOnly(true);
  ws.SelectBlock(1, 1, 1, 1);
  ws.Cut();
  ws.SetActiveCell(30, 1);
  ws.Paste();
  EXPECT_EQ(s.Value(1, 1), 1.25);
  EXPECT_TRUE(s.IsEmpty(30, 1));
}

TEST_F(WorksheetTest, SortAlternatesAndBreaksTiesOnTheOtherColumnOfATwoColumnSheet) {
  SetupEditableWorksheet(ws);
  Sheet& s = ws.sheet();
  s.SetColumnCount(2);
  // Two pairs of equal keys in column 1, with column 2 out of order within each pair, so that a
  // sort which ignored the second column would show.
  const double data[][2] = {{3, 1}, {1, 9}, {2, 5}, {1, 2}, {3, 0}};
  for (int r = 1; r <= 5; ++r) {
    s.SetNumber(r, 1, data[r - 1][0]);
    s.SetNumber(r, 2, data[r - 1][1]);
  }
  ws.Refresh();
  SortWorksheet(ws, 1, true);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "1", "2", "3", "3"}));
  // The rows with key 1 come out as 2, 9 and those with key 3 as 0, 1. The descending sort that
  // follows turns the ties round too, giving exactly the reverse: 1, 0, 5, 9, 2.
  EXPECT_EQ(Column(2), (std::vector<std::string>{"2", "9", "5", "0", "1"}));
  EXPECT_EQ(ws.SortIndicatorColumn(), 1);
  EXPECT_TRUE(ws.SortIndicatorAscending());
  SortWorksheet(ws, 1, true);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"1", "0", "5", "9", "2"}));
  EXPECT_FALSE(ws.SortIndicatorAscending());
  // The order alternates whatever the column.
  SortWorksheet(ws, 2, true);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"0", "1", "2", "5", "9"}));
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(WorksheetTest, AReadOnlySheetOfSeveralColumnsNeedsASelectionToSort) {
  SetupResultWorksheet(ws);
  Sheet& s = ws.sheet();
  for (int r = 1; r <= 3; ++r) {
    s.SetNumber(r, 1, 4 - r);
    s.SetNumber(r, 2, r);
  }
  ws.Refresh();
  // Makes sure no block is selected; with two data columns on a read-only sheet, the sort then has
  // to ask for a selection instead of running.
  ws.ClearBlockSelection();
  SortWorksheet(ws, 1, true);
  ASSERT_TRUE(services.messages.Saw(kSelectColumnsMessage, titles::Alert));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"3", "2", "1"}));
  // Changing decimals needs a selection here as well and shows a message of its own, which makes
  // two.
  EXPECT_FALSE(ChangeSelectedColumnDecimals(ws, 1));
  EXPECT_EQ(services.messages.shown.size(), 2u);

  ws.SelectBlock(1, 1, 3, 1);
  SortWorksheet(ws, 1, true);
  // Ascending, although this is the second call: the refused attempt did not use up a turn of the
  // alternating order.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(s.BackColor(1, 1), kSelectionColor);  // the highlight marker

  // One data column: no selection needed, no message.
  Worksheet one;
  SetupResultWorksheet(one);
  one.sheet().SetNumber(1, 1, 2);
  one.sheet().SetNumber(2, 1, 1);
  one.Refresh();
  SortWorksheet(one, 1, true);
  // This sheet starts with an ascending sort right after the other one was sorted ascending, so
  // the alternation is kept for each sheet and not shared between them.
  EXPECT_EQ(one.sheet().Value(1, 1), 1);
  EXPECT_EQ(services.messages.shown.size(), 2u);
}

TEST_F(WorksheetTest, DecimalsStayWithinZeroToFourteen) {
  Sheet& s = ws.sheet();
  s.SetNumber(1, 1, 1.5);
  s.SetNumber(1, 2, 2.5);
  s.SetCellDecimals(1, 2, 6);
  ws.Refresh();
  // Both values lie one step outside the permitted range of 0 to 14 and are refused, not clamped.
  EXPECT_FALSE(SetColumnDecimals(ws, 1, -1));
  EXPECT_FALSE(SetColumnDecimals(ws, 1, 15));
  EXPECT_TRUE(SetColumnDecimals(ws, 2, 3));
  EXPECT_EQ(s.Decimals(1, 2), 3);  // the cell's own decimals give way
  struct Case {
    int start, change, expected;
  };
  // The first two cases sit on the limits: 14 + 1 stays 14 and 0 - 1 stays 0. The call still
  // returns true there, so its result does not tell whether the number of decimals moved.
  for (const Case& c : {Case{14, 1, 14}, Case{0, -1, 0}, Case{5, 1, 6}, Case{5, -1, 4}}) {
    SetColumnDecimals(ws, 1, c.start);
    // With no block selected, the active cell decides which column is changed.
    ws.SetActiveCell(1, 1);
    EXPECT_TRUE(ChangeSelectedColumnDecimals(ws, c.change));
    EXPECT_EQ(s.ColumnDecimals(1), c.expected) << c.start << " " << c.change;
  }
  EXPECT_GE(ws.ColumnWidthChars(1), ws.WidestTextChars(1));  // widened to the longer text

  // A selection starting at a column without a number cell changes nothing.
  s.SetNumber(1, 4, 4.5);
  ws.Refresh();
  ws.SelectBlock(1, 3, 1, 4);
  const int before = s.ColumnDecimals(4);
  // Column 3 starts the block and holds no number, so the call gives up there; column 4 keeps its
  // decimals although it does have one.
  EXPECT_FALSE(ChangeSelectedColumnDecimals(ws, 1));
  EXPECT_EQ(s.ColumnDecimals(4), before);

  // The data worksheet keeps the analysis state's column decimals in step.
  Worksheet data;
  SetupDataWorksheet(data);
  data.sheet().SetNumber(1, 5, 1);
  data.Refresh();
  SetColumnDecimals(data, 5, 2);
  data.SetActiveCell(1, 5);
  ChangeSelectedColumnDecimals(data, 1);
  // The state's list counts from 0, so column 5 is entry 4. It holds 3 after 2 decimals were set
  // and one was added.
  EXPECT_EQ(State().wsColumnDecimals[4], 3);
}

TEST_F(WorksheetTest, HighlightTogglesAndMovesAndAHeaderClickClearsIt) {
  SetupResultWorksheet(ws);
  Sheet& s = ws.sheet();
  for (int r = 1; r <= 3; ++r) {
    s.SetNumber(r, 1, r);
    s.SetNumber(r, 2, r);
  }
  ws.Refresh();
  HighlightWorksheetColumn(ws, 2, 3);
  EXPECT_EQ(s.BackColor(1, 2), kSelectionColor);
  EXPECT_EQ(ws.SelectedBlock().col1, 2);
  // The block runs down to the last row of the sheet, not just to the last of the three data rows.
  EXPECT_EQ(ws.SelectedBlock().row2, s.RowCount());
  HighlightWorksheetColumn(ws, 1, 2);
  // One column is marked at a time: marking column 1 gives column 2 its white background back.
  EXPECT_EQ(s.BackColor(1, 2), kWhite);
  EXPECT_EQ(s.BackColor(1, 1), kSelectionColor);
  // The same column a second time takes the mark off and drops the block selection with it.
  HighlightWorksheetColumn(ws, 1, 1);
  EXPECT_EQ(s.BackColor(1, 1), kWhite);
  EXPECT_FALSE(ws.IsBlockSelected());
  HighlightWorksheetColumn(ws, 2, 1);
  HighlightWorksheetColumn(ws, 2, 0);
  EXPECT_EQ(s.BackColor(1, 2), kWhite);
}

TEST_F(WorksheetTest, FittingALongColumnMeasuresItsWidestTextAndStaysInTheData) {
  Sheet& s = ws.sheet();
  s.SetColumnCount(64);
  s.SetRowCount(5000);
  for (int r = 1; r <= 5000; ++r) {
    // These values go no higher than 96 * 1.5 = 144, so the long number placed at row 4321 has to
    // be found by measuring far down the column.
    s.SetNumber(r, 1, r % 97 * 1.5);
    s.SetNumber(r, 2, r);
  }
  s.SetNumber(4321, 1, -123456.25);  // the widest text comes late and is not the largest value
  s.SetCellDecimals(4321, 1, 4);
  ws.Refresh();
  QFontMetrics fm = ws.fontMetrics();
  int widest = 0;
  // Measures every shown text in pixels as an independent reference. The widget's answer is in
  // characters and is turned into pixels for the comparison, with half a pixel allowed for
  // rounding.
  for (int r = 1; r <= 5000; ++r) widest = std::max(widest, fm.horizontalAdvance(ws.DisplayText(r, 1)));
  EXPECT_GE(ws.WidestTextChars(1) * ws.CharWidthPixels(), widest - 0.5);
  // Fitting the data columns of a 64-column sheet leaves the view at its first columns.
  for (int c = 1; c <= 2; ++c) FitWorksheetColumnWidth(ws, c);
  // Lets pending layout and scrolling take place first, so that a scroll caused by the fitting
  // would be visible in the checks below.
  QApplication::processEvents();
  EXPECT_TRUE(ws.IsColumnInView(1));
  EXPECT_EQ(ws.horizontalScrollBar()->value(), 0);
}

TEST_F(WorksheetTest, ColumnWidthsAndTheRowHeader) {
  Sheet& s = ws.sheet();
  ws.SetColumnWidthChars(1, 1);
  ws.SetColumnWidthChars(2, 20);
  s.SetText(1, 3, "a rather long text in a cell");
  ws.SetColumnWidthChars(3, 0);
  ws.Refresh();
  FitWorksheetColumnWidth(ws, 1);
  EXPECT_EQ(ws.ColumnWidthChars(1), 3);  // an empty column gets 3 characters
  FitWorksheetColumnWidth(ws, 2);
  EXPECT_EQ(ws.ColumnWidthChars(2), 20);  // never narrowed
  FitWorksheetColumnWidth(ws, 3);
  EXPECT_GE(ws.ColumnWidthChars(3), ws.WidestTextChars(3) - 0.5);
  // The Qt column numbers 2 and 0 are sheet columns 3 and 1: the one with the long text against
  // the empty one.
  EXPECT_GT(ws.columnWidth(2), ws.columnWidth(0));

  // The row header widens when row numbers reach five digits: 10000 rows give a width of 8, while
  // 9999 give 6.
  ws.SetRowCount(10000);
  SetRowHeaderWidth(ws);
  EXPECT_EQ(s.ColumnWidth(0), 8);
  ws.SetRowCount(9999);
  SetRowHeaderWidth(ws);
  EXPECT_EQ(s.ColumnWidth(0), 6);
  // Column 0 of the sheet is the row header. Width 0 hides it, and SetRowHeaderWidth must leave it
  // hidden and not give it a width from the row count.
  ws.SetColumnWidthChars(0, 0);
  SetRowHeaderWidth(ws);
  EXPECT_EQ(s.ColumnWidth(0), 0);
  EXPECT_TRUE(ws.verticalHeader()->isHidden());

  // A width the user drags is kept in characters.
  int reported = 0;
  QObject::connect(&ws, &Worksheet::columnWidthChanged, [&](int col) { reported = col; });
  // Section 1 is sheet column 2. The 6 pixels on top of the twelve characters are not counted as
  // text, so the stored width comes back as 12.
  ws.horizontalHeader()->resizeSection(1, static_cast<int>(12 * ws.CharWidthPixels()) + 6);
  EXPECT_EQ(reported, 2);
  EXPECT_NEAR(s.ColumnWidth(2), 12, 0.01);
}

// Remembers the last setting of each tool by its ID. Reading an ID with [] adds it as false if it
// was never set, which matters when the size of the map is checked.
class RecordingTools : public WorksheetToolHost {
 public:
  void SetToolEnabled(std::string_view id, bool enabled) override { state[std::string(id)] = enabled; }
  std::map<std::string, bool> state;
};

TEST_F(WorksheetTest, WorksheetToolsFollowTheKindOfSheet) {
  RecordingTools tools;
  InstallWorksheetToolHost(&tools);
  // The second argument marks a read-only sheet: copying, selecting, sorting and decimals stay on,
  // while the tools that change cells or rows go off. With false there, all twelve are on.
  SetWorksheetToolsEnabled(true, true);
  for (const char* on : {"ID_Copy", "ID_SelectColumn", "ID_SelectAll", "ID_Sort", "ID_DecreaseDecimals",
                         "ID_IncreaseDecimals"})
    EXPECT_TRUE(tools.state[on]) << on;
  for (const char* off : {"ID_Cut", "ID_Delete", "ID_Paste", "ID_DeleteRow", "ID_InsertRow", "ID_SelectRow"})
    EXPECT_FALSE(tools.state[off]) << off;
  // The two lists above name twelve IDs, so a count of twelve shows that no other tool was
  // switched.
  EXPECT_EQ(tools.state.size(), 12u);
  SetWorksheetToolsEnabled(true, false);
  for (const auto& [id, on] : tools.state) EXPECT_TRUE(on) << id;
  SetWorksheetToolsEnabled(false, false);
  for (const auto& [id, on] : tools.state) EXPECT_FALSE(on) << id;
  // Switches the clipboard tools without the sheet tools: Paste comes on and Sort stays off.
  SetClipboardToolsEnabled(true);
  EXPECT_TRUE(tools.state["ID_Paste"]);
  EXPECT_FALSE(tools.state["ID_Sort"]);
  // The host is installed by pointer and the object is local, so it has to be taken out before the
  // test returns.
  InstallWorksheetToolHost(nullptr);
}

TEST_F(WorksheetTest, TheSheetSwitchesTheToolsAsItGainsAndLosesTheFocus) {
  RecordingTools tools;
  InstallWorksheetToolHost(&tools);
  QWidget window;
  auto* sheet = new Worksheet(&window);
  auto* box = new QLineEdit(&window);
  box->move(0, 400);
  SetupResultWorksheet(*sheet);
  test::InFront(&window);
  ASSERT_EQ(test::ClickOn(box), box);  // the keyboard starts outside the sheet
  std::vector<bool> focus;
  QObject::connect(sheet, &Worksheet::focusChanged, [&](bool in) { focus.push_back(in); });
  ASSERT_EQ(test::ClickCell(sheet, 1, 1), sheet);
  EXPECT_TRUE(tools.state["ID_Copy"]);
  EXPECT_FALSE(tools.state["ID_Paste"]);
  // On an editable sheet the cell editor taking the focus is not leaving the sheet.
  sheet->SetReadOnly(false);
  QWidget* editor = test::PressKey(Qt::Key_F2);
  ASSERT_NE(sheet->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(editor, sheet->findChild<QLineEdit*>());
  // The editor is a child of the sheet, so the focus moving into it reports nothing; there is
  // still just the one entry from the click on the cell. Leaving from the editor to the box then
  // reports a single false.
  EXPECT_EQ(focus, (std::vector<bool>{true}));
  ASSERT_EQ(test::ClickOn(box), box);
  EXPECT_FALSE(tools.state["ID_Copy"]);
  EXPECT_EQ(focus, (std::vector<bool>{true, false}));
  InstallWorksheetToolHost(nullptr);
}

TEST_F(WorksheetTest, TheDataWorksheetShowsThreeHeaderRowsAndReportsHeaderClicks) {
  // The assigned fields are set before the setup, which labels the columns from them. Fields hold
  // sheet column numbers, and 0 means that no column is assigned.
  State().wsXField = 2;
  State().wsZField = 4;
  SetupDataWorksheet(ws);
  const Sheet& s = ws.sheet();
  EXPECT_EQ(s.ColumnCount(), 64);
  EXPECT_EQ(s.HeaderRowCount(), 3);
  EXPECT_EQ(s.ColumnHeaderText(0, 7), "7");
  EXPECT_EQ(s.ColumnHeaderText(1, 2), "X Coord");
  EXPECT_EQ(s.ColumnHeaderText(1, 4), "Z");
  EXPECT_EQ(s.ColumnHeaderText(1, 3), "");
  EXPECT_EQ(s.Color(Sheet::kFirstHeaderRow + 1, 3), 0xFF0000u);  // blue labels
  // Three header rows take up four text lines, so one of them is two lines high. ClickHeader
  // relies on the same row heights to hit the right row.
  EXPECT_EQ(ws.columnHeader()->sizeHint().height(), 4 * ws.columnHeader()->LineHeight());
  std::vector<std::pair<int, int>> clicks;
  QObject::connect(&ws, &Worksheet::cellClicked, [&](int col, int row) { clicks.emplace_back(col, row); });
  ClickHeader(3, 0);
  ClickHeader(3, 1);
  ClickHeader(5, 2);
  // The top header row is reported as row 0, while the second and third come as -999 and -998. A
  // handler has to tell these from data rows, which start at 1.
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{3, 0}, {3, -999}, {5, -998}}));
  State().wsXField = 0;
  // A changed field does not relabel the header by itself; this call also clears the label of the
  // column that lost its assignment.
  LabelAssignedDataColumns(ws);
  EXPECT_EQ(s.ColumnHeaderText(1, 2), "");
}

TEST_F(WorksheetTest, AResultSheetSortsFromItsHeader) {
  SetupResultWorksheet(ws);
  Sheet& s = ws.sheet();
  // Gives 1, 2, 0, 1 in the only column with data, so the sheet sorts from a header click without
  // needing a selection first.
  for (int r = 1; r <= 4; ++r) s.SetNumber(r, 2, r % 3);
  ws.Refresh();
  ClickHeader(2, 0);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"0", "1", "1", "2"}));
  ClickHeader(2, 0);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"2", "1", "1", "0"}));
}

class ExportTest : public WorksheetTest {
 protected:
  void SetUp() override {
    WorksheetTest::SetUp();
    // The process ID in the folder name keeps test processes running side by side out of each
    // other's files.
    dir = fs::temp_directory_path() / ("zq-ws-export-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Sheet& s = ws.sheet();
    s.SetText(Sheet::kFirstHeaderRow, 1, "X");
    s.SetNumber(1, 1, 1.5);
    s.SetNumber(2, 1, 2.5);
    s.SetText(1, 2, "a");
    ws.Refresh();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Read(const fs::path& p) {
    std::stringstream ss;
    // A file that cannot be opened gives an empty string, so a missing export shows up as a failed
    // comparison with the expected text.
    ss << std::ifstream(p).rdbuf();
    return ss.str();
  }
  fs::path dir;
};

TEST_F(ExportTest, TheChosenFilterDecidesTheFormatAndABlockHasNoHeaders) {
  RecordingTools tools;
  InstallWorksheetToolHost(&tools);
  const fs::path file = dir / "out.txt";
  services.dialogs.Choose(file.string(), 2);  // comma-separated, though the name ends in .txt
  ExportWorksheet(ws, nullptr, 90);
  ASSERT_EQ(services.dialogs.requests.size(), 1u);
  EXPECT_EQ(services.dialogs.requests[0].fileName, "ZQExport90Degrees");
  EXPECT_EQ(services.dialogs.requests[0].filterIndex, 1);
  EXPECT_NE(services.dialogs.requests[0].filter.find("Excel format (*.xlsx)"), std::string::npos);
  // The second column has no header text, so its number stands in for it, and its empty cell in
  // the last row still gets a separator.
  EXPECT_EQ(Read(file), "X,2\n1.5,a\n2.5,\n");
  EXPECT_TRUE(tools.state["ID_Print"]);
  InstallWorksheetToolHost(nullptr);

  // Row 2 across both columns: the first filter writes tabs, and the header row is left out for a
  // block.
  ws.SelectBlock(2, 1, 2, 2);
  services.dialogs.Choose(file.string(), 1);
  ExportWorksheet(ws, nullptr, 1);
  EXPECT_EQ(services.dialogs.requests[1].fileName, "ZQExportIsotropic");
  EXPECT_EQ(Read(file), "2.5\t\n");

  ws.ClearBlockSelection();
  // With this object name the whole sheet is exported, yet without its header row.
  ws.setObjectName("ssHidden");
  services.dialogs.Choose(file.string(), 1);
  ExportWorksheet(ws, nullptr, -1);
  EXPECT_EQ(Read(file), "1.5\ta\n2.5\t\n");
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_EQ(BusyDepth(), 0);
}

TEST_F(ExportTest, AFailedOrCancelledExport) {
  // An empty path stands for a cancelled dialog, which must pass without a message.
  services.dialogs.Choose("");
  ExportWorksheet(ws, nullptr, -1);
  EXPECT_TRUE(services.messages.shown.empty());

  const std::string bad = (dir / "no" / "folder" / "out.xml").string();
  services.dialogs.Choose(bad, 5);
  services.messages.Answer(MsgAnswer::OK);
  ExportWorksheet(ws, nullptr, 45);
  EXPECT_EQ(services.dialogs.requests.back().fileName, "ZQExport45Degrees");
  ASSERT_TRUE(services.messages.Saw(kExportErrorMessage, titles::ExportAlert));
  EXPECT_EQ(services.messages.shown.back().buttons, MsgButtons::OKCancel);
  // A failed export must not create the missing folders on the way.
  EXPECT_FALSE(fs::exists(dir / "no"));
  EXPECT_EQ(BusyDepth(), 0);
  // Any other variant code proposes the last name.
  services.dialogs.Choose("");
  ExportWorksheet(ws, nullptr, 77);
  // The path just chosen counts as the last name even though writing to it failed.
  EXPECT_EQ(services.dialogs.requests.back().fileName, bad);
}

// Prints into a PDF file instead of showing the print dialog.
struct PdfDialog {
  std::string path;
  int copies = 1;
  PrintChoice::Range range = PrintChoice::All;
  int from = 1, to = 1;
  std::vector<PrintChoice> presets;
  bool operator()(QPrinter& printer, PrintChoice& choice, QWidget*) {
    presets.push_back(choice);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    choice.copies = copies;
    choice.range = range;
    choice.fromPage = from;
    choice.toPage = to;
    return true;
  }
};

// Turns the PDF into text and splits it at the form feeds that pdftotext puts after each page.
// Blank pieces are dropped, including what follows the last form feed. If the tool fails, the
// result is an empty list.
std::vector<std::string> PdfPages(const std::string& pdf) {
  const std::string cmd = "pdftotext -layout '" + pdf + "' - 2>/dev/null";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) ::pclose(p);
  std::vector<std::string> pages;
  std::stringstream ss(out);
  std::string page;
  while (std::getline(ss, page, '\f'))
    if (page.find_first_not_of(" \n") != std::string::npos) pages.push_back(page);
  return pages;
}

TEST_F(ExportTest, PrintingTwoHundredRowsGivesPagesEachWithTheHeader) {
  if (!fs::exists("/usr/bin/pdftotext")) GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
  Sheet& s = ws.sheet();
  s.SetRowCount(250);
  for (int r = 1; r <= 200; ++r) {
    s.SetNumber(r, 1, r * 1.5);
    s.SetText(r, 2, "row " + std::to_string(r));
  }
  ws.Refresh();
  ws.printHeader = "  Walker Lake (Data Records)  ";
  PdfDialog dialog;
  dialog.path = (dir / "print.pdf").string();
  dialog.copies = 3;
  // Passed by reference so that the hook works on this very object: later changes to its range and
  // copies take effect, and its recorded presets can be read here.
  SetPrintDialogHook(std::ref(dialog));
  PrintWorksheet(ws, nullptr);
  const auto pages = PdfPages(dialog.path);
  ASSERT_GT(pages.size(), 1u);
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_NE(pages[i].find("Walker Lake (Data Records)"), std::string::npos) << i;
    EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1)), std::string::npos) << i;
  }
  EXPECT_NE(pages.back().find("row 200"), std::string::npos);
  EXPECT_EQ(pages.back().find("row 201"), std::string::npos);  // only up to the last data row
  EXPECT_EQ(State().graphOutput.copies, 3);
  EXPECT_TRUE(services.messages.shown.empty());

  // The next dialog is preset from the last one; a page range prints only those pages.
  dialog.range = PrintChoice::Pages;
  dialog.from = dialog.to = 2;
  dialog.copies = 1;
  PrintWorksheet(ws, nullptr);
  // The dialog now answers with 1 copy, but what it was offered is the 3 kept from the first
  // print.
  EXPECT_EQ(dialog.presets.back().copies, 3);
  const auto second = PdfPages(dialog.path);
  ASSERT_EQ(second.size(), 1u);
  // A page printed alone keeps its number from the full print and is not renumbered as page 1.
  EXPECT_NE(second[0].find("Page 2"), std::string::npos);

  // A selected block: the dialog offers the selection and only the block is printed.
  ws.SelectBlock(5, 2, 6, 2);
  dialog.range = PrintChoice::Selection;
  PrintWorksheet(ws, nullptr);
  EXPECT_TRUE(dialog.presets.back().selectionAvailable);
  const auto block = PdfPages(dialog.path);
  ASSERT_EQ(block.size(), 1u);
  EXPECT_NE(block[0].find("row 5"), std::string::npos);
  EXPECT_EQ(block[0].find("row 7"), std::string::npos);
  // 7.50 is 5 * 1.5, the number next to "row 5" in column 1. Its absence shows that the block
  // limits the columns as well as the rows.
  EXPECT_EQ(block[0].find("7.50"), std::string::npos);
  SetPrintDialogHook(nullptr);
  EXPECT_EQ(BusyDepth(), 0);
}

TEST_F(ExportTest, APrinterThatCannotBeUsedGivesThePrinterMessage) {
  PdfDialog dialog;
  dialog.path = (dir / "no" / "such" / "folder" / "print.pdf").string();
  dialog.copies = 2;
  SetPrintDialogHook([&](QPrinter& printer, PrintChoice& choice, QWidget* owner) {
    const bool ok = dialog(printer, choice, owner);
    // Set on top of the wrapped dialog's answers, so the test can tell which of them survive the
    // failure: landscape does, the 2 copies do not.
    choice.landscape = true;
    return ok;
  });
  State().graphOutput.copies = 1;
  services.messages.Answer(MsgAnswer::OK);
  PrintWorksheet(ws, nullptr);
  EXPECT_TRUE(services.messages.Saw(kPrinterErrorMessage, titles::PrintingAlert));
  EXPECT_EQ(State().graphOutput.copies, 1);     // the failed dialog's answers are not kept
  EXPECT_TRUE(State().graphOutput.landscape);   // the orientation is
  EXPECT_EQ(BusyDepth(), 0);
  SetPrintDialogHook(nullptr);
}

TEST_F(ExportTest, ACancelledPrintDialogPrintsNothing) {
  // False from the hook stands for a cancelled dialog; the stored number of copies must then stay
  // as it was.
  SetPrintDialogHook([](QPrinter&, PrintChoice&, QWidget*) { return false; });
  State().graphOutput.copies = 2;
  PrintWorksheet(ws, nullptr);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_EQ(State().graphOutput.copies, 2);
  SetPrintDialogHook(nullptr);
}

TEST_F(WorksheetTest, ASavedSheetLoadsIntoAnotherWorksheet) {
  SetupDataWorksheet(ws);
  ws.sheet().SetNumber(3, 2, 7.25);
  ws.sheet().SetMissing(3, 2, true);
  ws.SetColumnWidthChars(2, 14);
  const std::string bytes = ws.SaveBytes();
  Worksheet other;
  ASSERT_TRUE(other.LoadBytes(bytes));
  EXPECT_TRUE(other.sheet() == ws.sheet());
  EXPECT_EQ(other.sheetModel()->columnCount(), 64);
  EXPECT_EQ(other.columnWidth(1), ws.columnWidth(1));
  // Model index (2, 1) is sheet cell (3, 2), whose missing mark must come through the saved bytes
  // and show in red.
  EXPECT_EQ(other.sheetModel()->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  // Half of the bytes must be refused, and the sheet loaded before must still be there unchanged.
  EXPECT_FALSE(other.LoadBytes(bytes.substr(0, bytes.size() / 2)));
  EXPECT_TRUE(other.sheet() == ws.sheet());
}

TEST_F(WorksheetTest, AMillionRowSheetOpensScrollsAndSorts) {
  Sheet big(8, 1000000);
  for (int r = 1; r <= 1000000; ++r) {
    // Scatters the keys so the sort has real work. 1000003 is prime and larger than the row count,
    // so no two rows get the same key. The product reaches about 7.9 billion, beyond a 32-bit int,
    // hence the long long.
    big.SetNumber(r, 1, static_cast<double>(static_cast<long long>(r) * 7919 % 1000003));
    big.SetNumber(r, 8, r);
  }
  ws.SetSheet(std::move(big));
  EXPECT_EQ(ws.sheetModel()->rowCount(), 1000000);
  ws.scrollToBottom();
  QApplication::processEvents();
  EXPECT_TRUE(ws.IsRowInView(1000000));
  SortWorksheet(ws, 1, true);
  // Looks at the first and last pairs only, which is enough to see the ascending order at both
  // ends without walking a million rows.
  EXPECT_LE(ws.sheet().Value(1, 1), ws.sheet().Value(2, 1));
  EXPECT_LE(ws.sheet().Value(999999, 1), ws.sheet().Value(1000000, 1));
  ws.grab();  // paints the visible cells
}

}  // namespace
}  // namespace zq
