// Every sheet a user can make saves into a project file that opens again: the data worksheet
// grown by Insert Row to millions of rows with entries far down, a sheet of millions of
// imported rows cleared but for one entry, the editable sheets of the analysis windows grown
// alike; each saved by Ctrl+S and opened by Ctrl+O as a user does, and back as it was saved.
// A command that would give a sheet more rows than a sheet can have says so first and leaves
// the sheet as it was.
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "autocorrelation/frmSemIntervalsWS.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "interpolation_aids/aids_state.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "sheet_windows_qt.h"
#include "worksheet/frmDataImportAppend.h"

namespace zq::test {
namespace {

class SheetRowsTest : public SheetWindowsTest {
 public:
  using AppTest::Import;
  using AppTest::Write;
  using ServicesTest::services;
  // A click in the sheet's first cell, Ctrl+A, then Insert Row as the Data menu runs it,
  // `times` times: each doubles the sheet.
  void DoubleByInsertRow(Worksheet* ss, int times) {
    for (int i = 0; i < times; ++i) {
      ASSERT_EQ(ClickCell(ss, 1, 1), ss);
      PressKey(Qt::Key_A, Qt::ControlModifier);
      top->ExecuteToolCommand("ID_InsertRow");
      SettleWindows();
    }
  }
  // Ctrl+A and Delete: every cell up to the last holding data emptied.
  void DeleteAll(Worksheet* ss) {
    ASSERT_EQ(ClickCell(ss, 1, 1), ss);
    PressKey(Qt::Key_A, Qt::ControlModifier);
    top->ExecuteToolCommand("ID_Delete");
    SettleWindows();
  }
  // A number typed into a cell, then Enter.
  void TypeInto(Worksheet* ss, int row, int col, const QString& text) {
    ASSERT_EQ(ClickCell(ss, row, col), ss) << row << "," << col;
    TypeKeys(text);
    PressKey(Qt::Key_Return);
    SettleWindows();
  }
  // Ctrl+S (the Save As dialog, when it asks, answered with `name`), then Ctrl+O of the file
  // saved: true when it opened without a message.
  bool SaveAndOpen(const std::string& name) {
    services.dialogs.answers.clear();
    services.dialogs.Choose((dir_ / name).string());
    services.messages.shown.clear();
    InFront(top.get());
    FromEventLoop([] { PressKey(Qt::Key_S, Qt::ControlModifier); });
    SettleWindows();
    const std::string path = State().parameterFilePath;
    if (path.empty() || !std::filesystem::exists(path)) {
      ADD_FAILURE() << "not saved";
      return false;
    }
    services.dialogs.answers.clear();
    services.messages.shown.clear();
    services.dialogs.Choose(path);
    FromEventLoop([] { PressKey(Qt::Key_O, Qt::ControlModifier); });
    SettleWindows();
    for (const auto& m : services.messages.shown) ADD_FAILURE() << "the open said: " << m.text;
    return services.messages.shown.empty() && State().parameterFilePath == path;
  }
};

// ---------------------------------------------------------------- saved and opened again

struct GrownSheetCase {
  const char* name;
  // Opens the sheet as a user does; null when it did not open.
  std::function<Worksheet*(SheetRowsTest&)> open;
  // Makes the sheet: grows it, clears it, types into it.
  std::function<void(SheetRowsTest&, Worksheet*)> make;
  // The sheet as the project holds it after the open.
  std::function<const Sheet*()> held;
};

void PrintTo(const GrownSheetCase& c, std::ostream* os) { *os << c.name; }

class GrownSheets : public SheetRowsTest, public ::testing::WithParamInterface<GrownSheetCase> {};

Worksheet* OpenDataWorksheet(SheetRowsTest& t) {
  t.top->ExecuteToolCommand("ID_Worksheet");
  SettleWindows();
  frmDataWS* w = frmDataWS::Existing();
  return w ? w->ssData : nullptr;
}

const Sheet* DataWorksheetHeld() {
  frmDataWS* w = frmDataWS::Existing();
  return w ? &w->ssData->sheet() : nullptr;
}

// The data worksheet's 500 rows doubled 13 times by Insert Row, and 5 typed into row 4,095,990
// of each of `cols` columns from column 7 on.
std::function<void(SheetRowsTest&, Worksheet*)> InsertedAndTyped(int cols) {
  return [cols](SheetRowsTest& t, Worksheet* ss) {
    ASSERT_NO_FATAL_FAILURE(t.DoubleByInsertRow(ss, 13));
    ASSERT_EQ(ss->sheet().RowCount(), 4'096'000);
    for (int c = 7; c < 7 + cols; ++c) ASSERT_NO_FATAL_FAILURE(t.TypeInto(ss, 4'095'990, c, "5"));
  };
}

// An editable sheet's 100 rows doubled 15 times by Insert Row (3,276,800), an entry typed far
// down, Ctrl+A and Delete (the new rows' cells lose the decimals Insert Row gave them), and
// the entry typed again.
std::function<void(SheetRowsTest&, Worksheet*)> EditableGrownAndCleared(int col, const QString& text) {
  return [col, text](SheetRowsTest& t, Worksheet* ss) {
    ASSERT_NO_FATAL_FAILURE(t.DoubleByInsertRow(ss, 15));
    ASSERT_EQ(ss->sheet().RowCount(), 3'276'800);
    ASSERT_NO_FATAL_FAILURE(t.TypeInto(ss, 3'276'790, col, text));
    ASSERT_NO_FATAL_FAILURE(t.DeleteAll(ss));
    ASSERT_NO_FATAL_FAILURE(t.TypeInto(ss, 3'276'790, col, text));
  };
}

const GrownSheetCase kGrownSheets[] = {
    {"DataWorksheetOneColumn", OpenDataWorksheet, InsertedAndTyped(1), DataWorksheetHeld},
    {"DataWorksheetTwoColumns", OpenDataWorksheet, InsertedAndTyped(2), DataWorksheetHeld},
    {"DataWorksheetEightColumns", OpenDataWorksheet, InsertedAndTyped(8), DataWorksheetHeld},
    {"DataWorksheetImportedAndCleared", OpenDataWorksheet,
     [](SheetRowsTest& t, Worksheet* ss) {
       // 2,500,000 records of three fields, imported; Ctrl+A, Delete; 123 typed into row
       // 2,499,999.
       std::string csv = "X,Y,Z\n";
       csv.reserve(16'000'000);
       for (int r = 1; r <= 2'500'000; ++r) csv += std::to_string(r) + ",0," + std::to_string(r % 97) + "\n";
       t.Import(t.Write("big.csv", csv));
       SettleWindows();
       ASSERT_EQ(ss->sheet().LastDataRow(), 2'500'000);
       ASSERT_NO_FATAL_FAILURE(t.DeleteAll(ss));
       ASSERT_EQ(ss->sheet().LastDataRow(), 0);
       ASSERT_NO_FATAL_FAILURE(t.TypeInto(ss, 2'499'999, 1, "123"));
     },
     DataWorksheetHeld},
    {"LagClassIntervals",
     [](SheetRowsTest& t) { return OpenIntervalSheet(*t.top, "ID_VariogramZ", AnalysisVariable::Z); },
     EditableGrownAndCleared(1, "250"), [] { return State().semIntervalSheets[0].get(); }},
    {"PolygonOutline", [](SheetRowsTest& t) { return OpenPolygonSheet(*t.top); },
     EditableGrownAndCleared(2, "4.5"), [] { return State().polygonOutlineSheet.get(); }},
    {"SecondaryGridPoints", [](SheetRowsTest& t) { return OpenGridPointsSheet(*t.top); },
     EditableGrownAndCleared(2, "7"), [] { return State().krgSecondaryData[kSecGridPoints - 1].get(); }},
};

TEST_P(GrownSheets, SaveIntoAFileThatOpensAgain) {
  const GrownSheetCase& c = GetParam();
  Worksheet* ss = c.open(*this);
  ASSERT_NE(ss, nullptr);
  ASSERT_NO_FATAL_FAILURE(c.make(*this, ss));
  ASSERT_GE(ss->sheet().RowCount(), 2'500'000);
  const Sheet* held = c.held();
  ASSERT_NE(held, nullptr);
  ASSERT_TRUE(*held == ss->sheet()) << "the window shows the sheet the project holds";
  const Sheet saved = *held;
  ASSERT_TRUE(SaveAndOpen("grown.par"));
  const Sheet* opened = c.held();
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(*opened == saved);
  EXPECT_EQ(opened->RowCount(), saved.RowCount());
  EXPECT_EQ(opened->LastDataRow(), saved.LastDataRow());
}

INSTANTIATE_TEST_SUITE_P(Sheets, GrownSheets, ::testing::ValuesIn(kGrownSheets),
                         [](const auto& info) { return std::string(info.param.name); });

// The issue's own steps: the entry shows as typed when the project opens from the command line.
TEST_F(SheetRowsTest, TheGrownWorksheetOpensFromTheCommandLineWithItsEntry) {
  Worksheet* ss = OpenDataWorksheet(*this);
  ASSERT_NE(ss, nullptr);
  ASSERT_NO_FATAL_FAILURE(DoubleByInsertRow(ss, 13));
  ASSERT_NO_FATAL_FAILURE(TypeInto(ss, 4'095'990, 7, "5"));
  const std::string path = (dir_ / "big.par").string();
  services.dialogs.Choose(path);
  InFront(top.get());
  FromEventLoop([] { PressKey(Qt::Key_S, Qt::ControlModifier); });
  ASSERT_TRUE(std::filesystem::exists(path));
  services.messages.shown.clear();
  RestartWith(path);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_EQ(State().parameterFilePath, path);
  ASSERT_NE(ws(), nullptr);
  EXPECT_EQ(ws()->ssData->sheet().RowCount(), 4'096'000);
  EXPECT_EQ(ws()->ssData->DisplayText(4'095'990, 7).toStdString(), "5.00");
}

// ---------------------------------------------------------------- the last row

constexpr int kLast = Sheet::kMaxRows;

struct LimitCase {
  const char* name;
  // Opens the sheet as a user does and brings it to where the command would grow it beyond
  // the last row a sheet can have; null when it did not open.
  std::function<Worksheet*(SheetRowsTest&)> open;
  // The command, as a user gives it.
  std::function<void(SheetRowsTest&, Worksheet*)> command;
  RowLimitCommand says;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class RowLimit : public SheetRowsTest, public ::testing::WithParamInterface<LimitCase> {};

// A sheet of the most rows a sheet has (`rows` of them) with 42 in its last row's first cell,
// as the window shows it.
Worksheet* Filled(Worksheet* ss, int rows) {
  if (!ss) return nullptr;
  ss->sheet().SetRowCount(rows);
  ss->sheet().SetNumber(rows, 1, 42);
  ss->Refresh();
  return ss;
}

// Ctrl+A and Insert Row.
void InsertRowOnAll(SheetRowsTest& t, Worksheet* ss) {
  ASSERT_EQ(ClickCell(ss, 1, 1), ss);
  PressKey(Qt::Key_A, Qt::ControlModifier);
  t.top->ExecuteToolCommand("ID_InsertRow");
}

// Three lines pasted by Ctrl+V into the cell before the last row.
void PasteAtTheEnd(SheetRowsTest& t, Worksheet* ss) {
  t.services.clipboard.SetText("1\t2\n3\t4\n5\t6\n");
  ASSERT_EQ(ClickCell(ss, kLast - 1, 1), ss);
  PressKey(Qt::Key_V, Qt::ControlModifier);
}

const LimitCase kLimits[] = {
    {"DataWorksheetInsertRow",
     [](SheetRowsTest& t) -> Worksheet* {
       // The 500 rows doubled by Insert Row 16 times: 32,768,000.
       Worksheet* ss = OpenDataWorksheet(t);
       if (!ss) return nullptr;
       t.DoubleByInsertRow(ss, 16);
       EXPECT_EQ(ss->sheet().RowCount(), 32'768'000);
       return ss;
     },
     InsertRowOnAll, RowLimitCommand::InsertRows},
    {"IntervalSheetInsertRow",
     [](SheetRowsTest& t) { return Filled(OpenIntervalSheet(*t.top, "ID_VariogramZ", AnalysisVariable::Z), kLast - 3); },
     InsertRowOnAll, RowLimitCommand::InsertRows},
    {"PolygonSheetInsertRow", [](SheetRowsTest& t) { return Filled(OpenPolygonSheet(*t.top), kLast - 3); },
     InsertRowOnAll, RowLimitCommand::InsertRows},
    {"DataWorksheetPaste", [](SheetRowsTest& t) { return Filled(OpenDataWorksheet(t), kLast); }, PasteAtTheEnd,
     RowLimitCommand::Paste},
    {"SecondarySheetPaste", [](SheetRowsTest& t) { return Filled(OpenGridPointsSheet(*t.top), kLast); },
     PasteAtTheEnd, RowLimitCommand::Paste},
    {"DataWorksheetImportAtTheEnd",
     [](SheetRowsTest& t) { return Filled(OpenDataWorksheet(t), kLast - 2); },
     [](SheetRowsTest& t, Worksheet*) {
       // Five records appended to the end of the data, below the last row; the file dialog
       // that comes back after the refusal is cancelled.
       t.services.dialogs.otherwiseCancel = true;
       t.Import(t.Write("five.csv", "X,Y,Z\n1,2,3\n2,3,4\n3,4,5\n4,5,6\n5,6,7\n"), [](QDialog& d) {
         auto* question = qobject_cast<frmDataImportAppend*>(&d);
         ASSERT_NE(question, nullptr) << d.objectName().toStdString();
         question->cmdAppend->click();
       });
     },
     RowLimitCommand::Import},
    {"SecondaryFillXYOfAGridOfMoreNodes", [](SheetRowsTest& t) { return OpenDriftSheet(*t.top); },
     [](SheetRowsTest&, Worksheet*) {
       // A grid of 6,000 x 6,000 nodes: more than the grid dialog takes, but a project file
       // gives the grid's range and intervals as they were saved.
       InterpolationSettings& k = State().krgSettings;
       k.requestedXMin = 0, k.requestedXMax = 5999, k.xInterval = 1;
       k.requestedYMin = 0, k.requestedYMax = 5999, k.yInterval = 1;
       frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecDrift);
       ASSERT_NE(w, nullptr);
       ClickThroughWindow(w->cmdFillXY);
     },
     RowLimitCommand::GridNodes},
    {"PolygonImportOfMoreLines", [](SheetRowsTest& t) { return OpenPolygonSheet(*t.top); },
     [](SheetRowsTest& t, Worksheet*) {
       // A vertex file of an outline and more empty lines than a sheet has rows.
       std::string lines = "Polygon\nInclude\n1 1\n2 1\n2 2\n";
       lines.append(static_cast<std::size_t>(kLast), '\n');
       t.services.dialogs.Choose(t.Write("long.int", lines));
       frmPolygonWS* w = frmPolygonWS::Existing();
       ASSERT_NE(w, nullptr);
       ClickThroughWindow(w->cmdImport);
     },
     RowLimitCommand::Import},
};

TEST_P(RowLimit, ACommandThatWouldGrowASheetBeyondItsLastRowSaysSoAndChangesNothing) {
  const LimitCase& c = GetParam();
  Worksheet* ss = c.open(*this);
  ASSERT_NE(ss, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  SettleWindows();
  ASSERT_EQ(ClickCell(ss, 1, 1), ss);
  const Sheet before = ss->sheet();
  const int shownRows = ss->model()->rowCount();
  services.messages.shown.clear();
  ASSERT_NO_FATAL_FAILURE(c.command(*this, ss));
  SettleWindows();
  const char* title = c.says == RowLimitCommand::Import ? "Zequira File Alert" : "Zequira Alert";
  EXPECT_TRUE(services.messages.Saw(RowLimitMessage(c.says), title));
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_TRUE(ss->sheet() == before) << "the sheet changed";
  EXPECT_EQ(ss->model()->rowCount(), shownRows);
  EXPECT_LE(ss->sheet().RowCount(), kLast);
  // The keyboard is in the window in front: in the sheet, or the button pressed.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->window(), QApplication::activeWindow());
  EXPECT_TRUE(focus == ss || focus->inherits("QPushButton")) << focus->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, RowLimit, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::test
