// Whole columns, whole rows and the whole sheet, selected as a user selects them (Edit >
// Select > Select Column after a click in the column, a click on a row header, a click on the
// corner above the row numbers, Edit > Select > Select All or Ctrl+A), end at the data for the
// commands that act on them: Make missing in the data worksheet and Paste in every editable
// sheet change cells up to the last row and column holding data and none beyond, so that a
// value typed later below or beside the data is neither marked missing nor overwritten. On a
// sheet without data they end at their first cell, from which Paste lays down the whole
// clipboard. Copy takes them whole: every row of the sheet for whole columns, every column
// for whole rows.
#include <QAbstractButton>
#include <QHeaderView>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "sheet_windows_qt.h"
#include "support/right_click_qt.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

class WholeSelectionTest : public SheetWindowsTest {
 public:
  // The interval sheet of Z with the bounds 11, 21, ... 61 in rows 1 to 6.
  Worksheet* IntervalSheet() {
    Worksheet* ss = OpenIntervalSheet(*top, "ID_VariogramZ", AnalysisVariable::Z);
    return Filled(ss, 6, 1);
  }
  // The polygon outline sheet with X in rows 1 to 4 (Y not yet typed).
  Worksheet* PolygonSheet() { return Filled(OpenPolygonSheet(*top), 4, 1); }
  // The drift values sheet with X and Y in rows 1 to 4 (the drift not yet typed).
  Worksheet* DriftSheet() { return Filled(OpenDriftSheet(*top), 4, 2); }
  // The data worksheet of a new project: File > New.
  Worksheet* NewDataSheet() {
    top->tool("ID_New")->trigger();
    SettleWindows();
    return ws() ? ws()->ssData : nullptr;
  }
  // The sheet a case opens, with the main window in front (null when it did not open).
  Worksheet* InFrontOpened(const std::function<Worksheet*(WholeSelectionTest&)>& open) {
    Worksheet* ss = open(*this);
    if (!ss) return nullptr;
    top->activateWindow();
    SettleWindows();
    return ss;
  }

 private:
  static Worksheet* Filled(Worksheet* ss, int rows, int cols) {
    if (!ss) return nullptr;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) ss->sheet().SetNumber(r, c, 10.0 * r + c);
    ss->Refresh();
    return ss;
  }
};

enum class Command { MakeMissing, Paste };

bool WholeColumns(Pick p) { return p != Pick::RowByItsHeader; }
bool WholeRows(Pick p) { return p != Pick::ColumnBySelectColumn; }

QPoint CellCentre(Worksheet* ss, int row, int col) {
  const QModelIndex i = ss->model()->index(row - 1, col - 1);
  ss->scrollTo(i);
  return ss->visualRect(i).center();
}

enum class Via { Key, EditMenu, RightClickMenu };

// Copy or Paste (`paste`) by its key where the keyboard is, from the Edit menu, or from the
// right-click menu over the cell (row, col).
void Give(frmTop& top, Worksheet* ss, bool paste, Via via, int row, int col) {
  switch (via) {
    case Via::Key:
      PressKey(paste ? Qt::Key_V : Qt::Key_C, Qt::ControlModifier);
      break;
    case Via::EditMenu:
      top.tool(paste ? "ID_Paste" : "ID_Copy")->trigger();
      break;
    case Via::RightClickMenu:
      ASSERT_TRUE(RightClickAndChoose(ss->viewport(), CellCentre(ss, row, col),
                                      top.rightClickItem(paste ? "mnuRCPaste" : "mnuRCCopy")))
          << "no right-click menu opened";
      break;
  }
  SettleWindows();
}

struct WholeCase {
  const char* name;
  std::function<Worksheet*(WholeSelectionTest&)> open;
  Pick pick;
  Command command;
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

class WholeSelection : public WholeSelectionTest, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(WholeSelection, ActsOnlyUpToTheLastRowAndColumnHoldingData) {
  const WholeCase& c = GetParam();
  Worksheet* ss = InFrontOpened(c.open);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  const Sheet& s = ss->sheet();
  const int lastRow = s.LastDataRow(), lastCol = s.LastDataColumn();
  const int rows = s.RowCount(), cols = s.ColumnCount();
  ASSERT_GE(lastRow, 2);
  ASSERT_LT(lastRow, rows) << "the sheet has no empty rows below its data";
  const Sheet before = s;

  // The column or row picked, inside the data.
  const int pickedRow = 2, pickedCol = lastCol;
  ASSERT_NO_FATAL_FAILURE(PickWhole(*top, ss, c.pick, pickedRow, pickedCol));

  // Where the command is to reach: the last data row of the picked column, the last data
  // column of the picked row, the last data cell of the sheet.
  const bool wholeRows = WholeRows(c.pick);
  const bool wholeColumns = WholeColumns(c.pick);
  const int endRow = wholeColumns ? lastRow : pickedRow;
  const int endCol = wholeRows ? lastCol : pickedCol;

  if (c.command == Command::MakeMissing) {
    ASSERT_TRUE(RightClickAndChoose(ss->viewport(), CellCentre(ss, pickedRow, pickedCol),
                                    top->rightClickItem("mnuRCMakeMissing")))
        << "no right-click menu with Make missing opened";
    EXPECT_TRUE(s.Missing(endRow, endCol)) << "the block did not reach the end of the data";
  } else {
    // More lines and fields than the data have.
    std::string text;
    for (int r = 1; r <= lastRow + 3; ++r) {
      for (int col = 1; col <= lastCol + 2; ++col) text += (col > 1 ? "\t" : "") + std::to_string(1000 * r + col);
      text += "\n";
    }
    services.clipboard.text = text;
    ASSERT_EQ(QApplication::focusWidget(), ss);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    SettleWindows();
    const int firstRow = wholeColumns ? 1 : pickedRow, firstCol = wholeRows ? 1 : pickedCol;
    EXPECT_EQ(s.Value(endRow, endCol), 1000.0 * (endRow - firstRow + 1) + (endCol - firstCol + 1))
        << "the paste did not reach the end of the data";
  }

  // Nothing below the last data row or right of the last data column changed.
  for (int r = 1; r <= s.RowCount(); ++r)
    for (int col = 1; col <= cols; ++col) {
      if (r <= lastRow && col <= lastCol) continue;
      if (r > rows) {
        ASSERT_TRUE(s.IsEmpty(r, col) && !s.Missing(r, col)) << "row " << r << ", column " << col;
        continue;
      }
      ASSERT_TRUE(s.GetCell(r, col) == before.GetCell(r, col))
          << "row " << r << ", column " << col << " lies beyond the data but changed: \"" << s.StoredText(r, col)
          << "\"" << (s.Missing(r, col) ? ", marked missing" : "");
    }
}

const WholeCase kCases[] = {
    {"DataWorksheetColumnMakeMissing", [](WholeSelectionTest& t) { return t.DataSheet(); },
     Pick::ColumnBySelectColumn, Command::MakeMissing},
    {"DataWorksheetRowMakeMissing", [](WholeSelectionTest& t) { return t.DataSheet(); }, Pick::RowByItsHeader,
     Command::MakeMissing},
    {"DataWorksheetSheetMakeMissing", [](WholeSelectionTest& t) { return t.DataSheet(); }, Pick::SheetByTheCorner,
     Command::MakeMissing},
    {"DataWorksheetColumnPaste", [](WholeSelectionTest& t) { return t.DataSheet(); }, Pick::ColumnBySelectColumn,
     Command::Paste},
    {"DataWorksheetRowPaste", [](WholeSelectionTest& t) { return t.DataSheet(); }, Pick::RowByItsHeader,
     Command::Paste},
    {"DataWorksheetSheetPaste", [](WholeSelectionTest& t) { return t.DataSheet(); }, Pick::SheetBySelectAll,
     Command::Paste},
    {"IntervalSheetColumnPaste", [](WholeSelectionTest& t) { return t.IntervalSheet(); },
     Pick::ColumnBySelectColumn, Command::Paste},
    {"IntervalSheetRowPaste", [](WholeSelectionTest& t) { return t.IntervalSheet(); }, Pick::RowByItsHeader,
     Command::Paste},
    {"IntervalSheetSheetPaste", [](WholeSelectionTest& t) { return t.IntervalSheet(); }, Pick::SheetByTheCorner,
     Command::Paste},
    {"PolygonSheetColumnPaste", [](WholeSelectionTest& t) { return t.PolygonSheet(); }, Pick::ColumnBySelectColumn,
     Command::Paste},
    {"PolygonSheetRowPaste", [](WholeSelectionTest& t) { return t.PolygonSheet(); }, Pick::RowByItsHeader,
     Command::Paste},
    {"PolygonSheetSheetPaste", [](WholeSelectionTest& t) { return t.PolygonSheet(); }, Pick::SheetBySelectAll,
     Command::Paste},
    {"DriftSheetColumnPaste", [](WholeSelectionTest& t) { return t.DriftSheet(); }, Pick::ColumnBySelectColumn,
     Command::Paste},
    {"DriftSheetRowPaste", [](WholeSelectionTest& t) { return t.DriftSheet(); }, Pick::RowByItsHeader,
     Command::Paste},
    {"DriftSheetSheetPaste", [](WholeSelectionTest& t) { return t.DriftSheet(); }, Pick::SheetByTheCorner,
     Command::Paste},
};

INSTANTIATE_TEST_SUITE_P(Sheets, WholeSelection, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- into a sheet without data

struct EmptyCase {
  const char* name;
  std::function<Worksheet*(WholeSelectionTest&)> open;
  Pick pick;
  Via paste;
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class WholeSelectionWithoutData : public WholeSelectionTest, public ::testing::WithParamInterface<EmptyCase> {};

// A selection with no data to end at pastes as from its first cell: the whole clipboard, three
// lines of two values, and nothing else.
TEST_P(WholeSelectionWithoutData, PastesTheWholeClipboardFromItsFirstCell) {
  const EmptyCase& c = GetParam();
  Worksheet* ss = InFrontOpened(c.open);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  const Sheet& s = ss->sheet();
  ASSERT_EQ(s.LastDataRow(), 0) << "the sheet holds data";
  const int cols = s.ColumnCount();
  const int pickedRow = 3, pickedCol = std::min(2, cols);
  ASSERT_NO_FATAL_FAILURE(PickWhole(*top, ss, c.pick, pickedRow, pickedCol));

  services.clipboard.text = "1\t2\n3\t4\n5\t6\n";
  ASSERT_NO_FATAL_FAILURE(Give(*top, ss, true, c.paste, pickedRow, pickedCol));
  const int row1 = WholeColumns(c.pick) ? 1 : pickedRow, col1 = WholeRows(c.pick) ? 1 : pickedCol;
  for (int r = 1; r <= s.RowCount(); ++r)
    for (int col = 1; col <= cols; ++col) {
      const int line = r - row1, field = col - col1;
      if (line >= 0 && line < 3 && field >= 0 && field < 2) {
        EXPECT_TRUE(s.IsNumberCell(r, col)) << "row " << r << ", column " << col << " was not pasted";
        EXPECT_EQ(s.Value(r, col), 2 * line + field + 1) << "row " << r << ", column " << col;
      } else {
        ASSERT_TRUE(s.IsEmpty(r, col)) << "row " << r << ", column " << col << " lies beyond the clipboard";
      }
    }
}

const EmptyCase kEmptyCases[] = {
    // The user's path: File > New, a click in a cell, Ctrl+A, Ctrl+V.
    {"DataWorksheetCtrlA", [](WholeSelectionTest& t) { return t.NewDataSheet(); }, Pick::SheetByCtrlA, Via::Key},
    {"DataWorksheetCorner", [](WholeSelectionTest& t) { return t.NewDataSheet(); }, Pick::SheetByTheCorner,
     Via::EditMenu},
    {"DataWorksheetColumn", [](WholeSelectionTest& t) { return t.NewDataSheet(); }, Pick::ColumnBySelectColumn,
     Via::Key},
    {"DataWorksheetRow", [](WholeSelectionTest& t) { return t.NewDataSheet(); }, Pick::RowByItsHeader,
     Via::RightClickMenu},
    {"IntervalSheetCtrlA",
     [](WholeSelectionTest& t) { return OpenIntervalSheet(*t.top, "ID_VariogramZ", AnalysisVariable::Z); },
     Pick::SheetByCtrlA, Via::Key},
    {"IntervalSheetColumn",
     [](WholeSelectionTest& t) { return OpenIntervalSheet(*t.top, "ID_VariogramZ", AnalysisVariable::Z); },
     Pick::ColumnBySelectColumn, Via::RightClickMenu},
    {"PolygonSheetSelectAll", [](WholeSelectionTest& t) { return OpenPolygonSheet(*t.top); },
     Pick::SheetBySelectAll, Via::Key},
    {"PolygonSheetRow", [](WholeSelectionTest& t) { return OpenPolygonSheet(*t.top); }, Pick::RowByItsHeader,
     Via::EditMenu},
    {"DriftSheetCorner", [](WholeSelectionTest& t) { return OpenDriftSheet(*t.top); }, Pick::SheetByTheCorner,
     Via::RightClickMenu},
    {"DriftSheetColumn", [](WholeSelectionTest& t) { return OpenDriftSheet(*t.top); }, Pick::ColumnBySelectColumn,
     Via::Key},
};

INSTANTIATE_TEST_SUITE_P(Sheets, WholeSelectionWithoutData, ::testing::ValuesIn(kEmptyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- copy

struct CopyCase {
  const char* name;
  std::function<Worksheet*(WholeSelectionTest&)> open;
  Pick pick;
  Via via;  // the key or the Edit menu, for Copy and Paste
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class WholeSelectionCopy : public WholeSelectionTest, public ::testing::WithParamInterface<CopyCase> {};

// The fields of each line of a clipboard text (no quoted fields here).
std::vector<std::vector<std::string>> Lines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::vector<std::string> fields;
    for (size_t f = 0;;) {
      const size_t tab = line.find('\t', f);
      fields.push_back(line.substr(f, tab == std::string::npos ? std::string::npos : tab - f));
      if (tab == std::string::npos) break;
      f = tab + 1;
    }
    lines.push_back(std::move(fields));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// Whole columns copy every row of the sheet, whole rows every column, the empty cells below
// and beside the data included; the copy changes nothing in the sheet. Pasted back into the
// same selection, the copy fills the cells up to the data with what they held.
TEST_P(WholeSelectionCopy, TakesEveryRowOrColumnOfTheSheet) {
  const CopyCase& c = GetParam();
  Worksheet* ss = InFrontOpened(c.open);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  const Sheet& s = ss->sheet();
  const int lastRow = s.LastDataRow(), lastCol = s.LastDataColumn();
  const int rows = s.RowCount(), cols = s.ColumnCount();
  ASSERT_LT(lastRow, rows) << "the sheet has no empty rows below its data";
  const Sheet before = s;
  const int pickedRow = 2, pickedCol = lastCol;
  ASSERT_NO_FATAL_FAILURE(PickWhole(*top, ss, c.pick, pickedRow, pickedCol));

  services.clipboard.text.clear();
  ASSERT_NO_FATAL_FAILURE(Give(*top, ss, false, c.via, pickedRow, pickedCol));
  const auto lines = Lines(services.clipboard.text);
  const int row1 = WholeColumns(c.pick) ? 1 : pickedRow, col1 = WholeRows(c.pick) ? 1 : pickedCol;
  const int row2 = WholeColumns(c.pick) ? rows : pickedRow, col2 = WholeRows(c.pick) ? cols : pickedCol;
  ASSERT_EQ(static_cast<int>(lines.size()), row2 - row1 + 1) << "lines copied";
  for (int r = row1; r <= row2; ++r) {
    const auto& fields = lines[static_cast<size_t>(r - row1)];
    ASSERT_EQ(static_cast<int>(fields.size()), col2 - col1 + 1) << "fields on the line of row " << r;
    for (int col = col1; col <= col2; ++col) {
      const std::string& field = fields[static_cast<size_t>(col - col1)];
      if (s.IsEmpty(r, col)) {
        ASSERT_EQ(field, "") << "row " << r << ", column " << col;
      } else {
        double v = 0;
        ASSERT_TRUE(ParseNumberText(field, v)) << "row " << r << ", column " << col << ": \"" << field << "\"";
        EXPECT_EQ(v, s.Value(r, col)) << "row " << r << ", column " << col;
      }
    }
  }
  EXPECT_TRUE(s == before) << "the copy changed the sheet";

  // Paste into the same selection: the cells up to the data take what they held, none beyond
  // is written.
  ASSERT_NO_FATAL_FAILURE(PickWhole(*top, ss, c.pick, pickedRow, pickedCol));
  ASSERT_NO_FATAL_FAILURE(Give(*top, ss, true, c.via, pickedRow, pickedCol));
  for (int r = 1; r <= std::min(rows, s.RowCount()); ++r)
    for (int col = 1; col <= cols; ++col)
      ASSERT_TRUE(s.GetCell(r, col) == before.GetCell(r, col))
          << "row " << r << ", column " << col << ": \"" << s.StoredText(r, col) << "\"";
}

const CopyCase kCopyCases[] = {
    {"DataWorksheetColumn", [](WholeSelectionTest& t) { return t.DataSheet(); }, Pick::ColumnBySelectColumn,
     Via::Key},
    {"DataWorksheetRow", [](WholeSelectionTest& t) { return t.DataSheet(); }, Pick::RowByItsHeader, Via::EditMenu},
    {"DataWorksheetCtrlA", [](WholeSelectionTest& t) { return t.DataSheet(); }, Pick::SheetByCtrlA, Via::Key},
    {"IntervalSheetColumn", [](WholeSelectionTest& t) { return t.IntervalSheet(); }, Pick::ColumnBySelectColumn,
     Via::EditMenu},
    {"IntervalSheetCorner", [](WholeSelectionTest& t) { return t.IntervalSheet(); }, Pick::SheetByTheCorner, Via::Key},
    {"PolygonSheetRow", [](WholeSelectionTest& t) { return t.PolygonSheet(); }, Pick::RowByItsHeader, Via::Key},
    {"PolygonSheetSelectAll", [](WholeSelectionTest& t) { return t.PolygonSheet(); }, Pick::SheetBySelectAll,
     Via::EditMenu},
    {"DriftSheetColumn", [](WholeSelectionTest& t) { return t.DriftSheet(); }, Pick::ColumnBySelectColumn,
     Via::EditMenu},
    {"DriftSheetCtrlA", [](WholeSelectionTest& t) { return t.DriftSheet(); }, Pick::SheetByCtrlA, Via::Key},
};

INSTANTIATE_TEST_SUITE_P(Sheets, WholeSelectionCopy, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::test
