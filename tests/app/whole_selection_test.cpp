// Whole columns, whole rows and the whole sheet, selected as a user selects them (Edit >
// Select > Select Column after a click in the column, a click on a row header, a click on the
// corner above the row numbers or Edit > Select > Select All), end at the data for the
// commands that act on them: Make missing in the data worksheet and Paste in every editable
// sheet change cells up to the last row and column holding data and none beyond, so that a
// value typed later below or beside the data is neither marked missing nor overwritten.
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

 private:
  static Worksheet* Filled(Worksheet* ss, int rows, int cols) {
    if (!ss) return nullptr;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) ss->sheet().SetNumber(r, c, 10.0 * r + c);
    ss->Refresh();
    return ss;
  }
};

enum class Pick { ColumnBySelectColumn, RowByItsHeader, SheetByTheCorner, SheetBySelectAll };
enum class Command { MakeMissing, Paste };

struct WholeCase {
  const char* name;
  std::function<Worksheet*(WholeSelectionTest&)> open;
  Pick pick;
  Command command;
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

class WholeSelection : public WholeSelectionTest, public ::testing::WithParamInterface<WholeCase> {};

QPoint CellCentre(Worksheet* ss, int row, int col) {
  const QModelIndex i = ss->model()->index(row - 1, col - 1);
  ss->scrollTo(i);
  return ss->visualRect(i).center();
}

TEST_P(WholeSelection, ActsOnlyUpToTheLastRowAndColumnHoldingData) {
  const WholeCase& c = GetParam();
  Worksheet* ss = c.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  top->activateWindow();
  SettleWindows();
  const Sheet& s = ss->sheet();
  const int lastRow = s.LastDataRow(), lastCol = s.LastDataColumn();
  const int rows = s.RowCount(), cols = s.ColumnCount();
  ASSERT_GE(lastRow, 2);
  ASSERT_LT(lastRow, rows) << "the sheet has no empty rows below its data";
  const Sheet before = s;

  // The column or row picked, inside the data.
  const int pickedRow = 2, pickedCol = lastCol;
  ClickCell(ss, pickedRow, pickedCol);
  ASSERT_EQ(QApplication::focusWidget(), ss) << "the click left the keyboard elsewhere";
  switch (c.pick) {
    case Pick::ColumnBySelectColumn:
      top->ExecuteToolCommand("ID_SelectColumn");
      break;
    case Pick::RowByItsHeader: {
      QHeaderView* vh = ss->verticalHeader();
      const int y = vh->sectionViewportPosition(pickedRow - 1) + vh->sectionSize(pickedRow - 1) / 2;
      QTest::mouseClick(vh->viewport(), Qt::LeftButton, {}, QPoint(vh->viewport()->width() / 2, y));
      break;
    }
    case Pick::SheetByTheCorner: {
      auto* corner = ss->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
      ASSERT_NE(corner, nullptr);
      QTest::mouseClick(corner, Qt::LeftButton);
      break;
    }
    case Pick::SheetBySelectAll:
      top->ExecuteToolCommand("ID_SelectAll");
      break;
  }
  SettleWindows();
  ASSERT_TRUE(ss->selectionModel()->isSelected(ss->model()->index(pickedRow - 1, pickedCol - 1)))
      << "nothing was selected";

  // Where the command is to reach: the last data row of the picked column, the last data
  // column of the picked row, the last data cell of the sheet.
  const bool wholeRows = c.pick != Pick::ColumnBySelectColumn;
  const bool wholeColumns = c.pick != Pick::RowByItsHeader;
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

}  // namespace
}  // namespace zq::test
