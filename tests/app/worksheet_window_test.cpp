// The data worksheet in the running program: the bundled sample under the default settings,
// commands after the window was closed and opened again, menus opened from the keyboard, the
// keys of the title box, sorting with the analysis made, the labels, Exit, and the worksheet
// tools when the sheet loses the keyboard.
#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app_fixture.h"
#include "support/typing_qt.h"
#include "cloud/cloud_pairs.h"
#include "cloud/frmCloudSampleDetails.h"
#include "interpolation_window/frmKrig.h"
#include "platform/Worksheet.h"
#include "sheet_windows_qt.h"
#include "shell/frmVBView.h"
#include "statistics/frmMain.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorWS.h"

namespace zq::test {
namespace {

const std::string kWalker = std::string(ZQ_SOURCE_DIR) + "/examples/walker.txt";

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

TEST_F(AppTest, SampleImportsWithTheDefaultColumns) {
  Import(kWalker);
  const auto& s = State();
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(s.wsSIDField, 0);
  EXPECT_EQ(s.wsXField, 1);
  EXPECT_EQ(s.wsYField, 2);
  EXPECT_EQ(s.wsZField, 3);
  EXPECT_EQ(s.wsXName, "X");
  EXPECT_EQ(s.wsYName, "Y");
  EXPECT_EQ(s.wsZName, "V");
  ASSERT_EQ(s.dataX.size(), 470u);
  // The first sample of the file: X 11, Y 8, V 0.
  EXPECT_EQ(s.dataX[0], 11);
  EXPECT_EQ(s.dataY[0], 8);
  EXPECT_EQ(s.dataZ[0], 0);
  EXPECT_EQ(s.dataBounds[0], 8);
  EXPECT_EQ(s.dataBounds[1], 251);
  EXPECT_EQ(s.dataBounds[2], 8);
  EXPECT_EQ(s.dataBounds[3], 291);
  SaveScreenshot(top.get(), "sample_imported_with_defaults");
}

TEST_F(AppTest, ReopenedDataWorksheetStillTakesTheCommands) {
  Import(kWalker);
  frmDataWS* w = ws();
  ASSERT_NE(w, nullptr);
  for (const char* reopen : {"ID_Worksheet", "ID_WindowDataWorksheet"}) {
    w->close();  // the close box: Exit hides the window
    Pump();
    ASSERT_FALSE(w->isShown());
    top->ExecuteToolCommand(reopen);
    Pump();
    ASSERT_TRUE(w->isShown()) << reopen;
    EXPECT_EQ(top->activeChild(), w) << reopen;

    services.clipboard.text.clear();
    w->ssData->SelectBlock(1, 1, 1, 3);
    top->ExecuteToolCommand("ID_Copy");
    EXPECT_EQ(services.clipboard.text.substr(0, 6), "11\t8\t0") << reopen;

    const size_t asked = services.dialogs.requests.size();
    services.dialogs.Choose("");  // the export dialog, cancelled
    top->ExecuteToolCommand("ID_ExportWorksheet");
    EXPECT_EQ(services.dialogs.requests.size(), asked + 1) << reopen;

    services.dialogs.Choose("");  // the import file dialog, cancelled
    top->ExecuteToolCommand("ID_ImportData");
    EXPECT_EQ(services.dialogs.requests.size(), asked + 2) << reopen;
  }
  SaveScreenshot(top.get(), "data_worksheet_reopened");
}

TEST_F(AppTest, TheImportDialogProposesWhatTheSharedFileDialogLastLeft) {
  // Each import dialog here is cancelled; what it proposed is read from the dialog it opened.
  const auto importProposal = [this] {
    services.dialogs.Choose("");
    top->ExecuteToolCommand("ID_ImportData");
    return services.dialogs.requests.back();
  };
  // Its first use: no name, and the entry of the file type imported last (text files).
  State().baseImport.InputFileType = "text";
  FileDialogRequest r = importProposal();
  EXPECT_EQ(r.title, "Select File");
  EXPECT_EQ(r.fileName, "");
  EXPECT_EQ(r.filterIndex, 3);

  // After an import: the file imported, with its entry.
  Import(kWalker);
  ASSERT_TRUE(State().dataBuilt);
  r = importProposal();
  EXPECT_EQ(r.fileName, kWalker);
  EXPECT_EQ(r.filterIndex, 3);

  // After another command's file dialog: the name and entry it left, whichever command it was.
  const std::string exported = (dir_ / "walker_out.csv").string();
  ASSERT_EQ(ClickCell(ws()->ssData, 1, 1), ws()->ssData);
  services.dialogs.Choose(exported, 2);
  top->ExecuteToolCommand("ID_ExportWorksheet");
  ASSERT_TRUE(std::filesystem::exists(exported)) << (services.messages.shown.empty() ? "" : services.messages.shown.back().text);
  r = importProposal();
  EXPECT_EQ(r.fileName, exported);
  EXPECT_EQ(r.filterIndex, 2);

  // After the project was saved and opened again: a project file is never proposed for an
  // import, and the entry the project's dialog left stays.
  const std::string project = (dir_ / "site.par").string();
  services.dialogs.Choose(project, 1);
  top->ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_TRUE(std::filesystem::exists(project));
  services.dialogs.Choose(project, 1);
  top->ExecuteToolCommand("ID_Open");
  ASSERT_EQ(State().parameterFilePath, project);
  r = importProposal();
  EXPECT_EQ(r.fileName, "");
  EXPECT_EQ(r.filterIndex, 1);
}

TEST_F(AppTest, KeyboardMenusKeepTheWorksheetCommands) {
  Import(kWalker);
  frmDataWS* w = ws();
  top->activateWindow();
  QApplication::setActiveWindow(top.get());
  ASSERT_EQ(ClickCell(w->ssData, 1, 1), w->ssData);
  ASSERT_TRUE(ToolEnabled("ID_InsertColumn"));
  ASSERT_TRUE(ToolEnabled("ID_ImportData"));
  // Alt puts the menu bar into keyboard mode: it takes the focus for the menus.
  ASSERT_EQ(PressKey(Qt::Key_Alt, Qt::AltModifier), top->menuBar());
  EXPECT_TRUE(ToolEnabled("ID_InsertColumn"));
  EXPECT_TRUE(ToolEnabled("ID_ImportData"));
  EXPECT_TRUE(top->tool("ID_InsertColumn")->isEnabled());
  // Alt+E opens the Edit menu, which takes the focus as a popup.
  ASSERT_EQ(ClickCell(w->ssData, 1, 1), w->ssData);
  QMenu* edit = top->menu("ID_mnuEdit");
  edit->popup(top->mapToGlobal(QPoint(40, 40)));
  Pump();
  EXPECT_TRUE(ToolEnabled("ID_InsertColumn"));
  EXPECT_TRUE(ToolEnabled("ID_ImportData"));
  edit->close();
  Pump();
  // Leaving the sheet for another control still takes them away.
  ASSERT_EQ(ClickOn(w->txtHeader), w->txtHeader);
  EXPECT_FALSE(ToolEnabled("ID_InsertColumn"));
}

TEST_F(AppTest, TabLeavesTheTitleBox) {
  frmDataWS* w = ws();
  top->activateWindow();
  QApplication::setActiveWindow(top.get());
  w->txtHeader->setPlainText("Walker Lake");
  ASSERT_EQ(ClickOn(w->txtHeader), w->txtHeader);
  SelectAllText();
  ASSERT_TRUE(w->txtHeader->textCursor().hasSelection());
  EXPECT_NE(PressTab(), w->txtHeader);
  EXPECT_EQ(w->txtHeader->toPlainText(), "Walker Lake");
  EXPECT_FALSE(w->txtHeader->hasFocus());
}

// The worksheet tools of an editable sheet, as the toolbar and menus offer them.
constexpr const char* kWorksheetTools[] = {"ID_Copy",      "ID_Cut",          "ID_Delete",    "ID_Paste",
                                           "ID_DeleteRow", "ID_InsertRow",    "ID_SelectRow", "ID_SelectColumn",
                                           "ID_SelectAll", "ID_Sort",         "ID_DecreaseDecimals",
                                           "ID_IncreaseDecimals"};

// A click in the first header row (the column numbers) above a column, as the user makes it.
void ClickColumnNumber(Worksheet* sheet, int col) {
  SheetHeaderView* header = sheet->columnHeader();
  const int x = header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) / 2;
  const QPoint at(x, header->LineHeight() / 2);
  ASSERT_EQ(header->HeaderRowAt(at.y()), 0);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The order of a sort: each sort on the data worksheet reverses the one before, and the
// first is ascending.
bool Sorted(const Sheet& sh, int col, bool ascending) {
  for (int r = 2; r <= sh.LastDataRow(); ++r)
    if (ascending ? sh.Value(r, col) < sh.Value(r - 1, col) : sh.Value(r, col) > sh.Value(r - 1, col)) return false;
  return true;
}

// A sort reorders the rows and marks the project changed, nothing more: the data arrays, the
// statistics, the semivariances, the fitted model, the cloud pairs and the cross-validation
// stay as they were, and every worksheet row they name (the data records, the cloud pairs'
// records, the cross-validation's Record) still holds the same sample, as its ID shows. A
// sample of the cloud masked after the sorts is the one the pair named before them.
TEST_F(AppTest, SortingTheWorksheetKeepsTheAnalysisAndNamesTheSameSamples) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));  // X, Y, V, U, ID
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  AnalysisState& s = State();
  frmDataWS* w = ws();
  const Sheet& sh = w->ssData->sheet();
  constexpr int kIdColumn = 5;
  s.cloudVariable = 1, s.cloudLagClass = 3, s.cloudDirection = -1;
  CollectCloudPairs(AnalysisVariable::Z, 3, -1, s.cloudPairs, [](double) { return false; });
  ASSERT_GT(s.cloudPairs.pairCount, 100);
  top->ExecuteToolCommand("ID_Krig");
  ASSERT_NE(frmKrig::Existing(), nullptr);
  s.krgOutputFile = (dir_ / "walker.krg").string();
  frmKrig::Existing()->cmdValidate->click();
  Pump();
  ASSERT_EQ(s.xvalCount, 470) << (services.messages.shown.empty() ? "" : services.messages.shown.back().text);
  ASSERT_TRUE(s.xvalHasSampleIds);

  struct Made {
    std::vector<double> dataX, dataY, dataZ;
    std::vector<std::string> dataSampleId;
    std::vector<long> dataRecordRow;
    StatisticsRecord statsZOriginal;
    SemivarianceResults semResultsZ;
    VariogramModel semModelIsoZ;
    CloudPairList cloudPairs;
    std::vector<double> xvalEstimated;
  };
  const Made made{s.dataX,          s.dataY,       s.dataZ,        s.dataSampleId,  s.dataRecordRow,
                  s.statsZOriginal, s.semResultsZ, s.semModelIsoZ, s.cloudPairs,    s.xvalEstimated};
  // The sample that the head of cloud pair 1 names, by its ID.
  const std::string headId = sh.Text(s.cloudPairs.headRecord[0], kIdColumn);
  ASSERT_FALSE(headId.empty());
  auto namesTheSameSamples = [&](const std::string& how) {
    for (size_t i = 0; i < s.dataX.size(); ++i) {
      const int row = static_cast<int>(s.dataRecordRow[i]);
      ASSERT_EQ(sh.Text(row, kIdColumn), s.dataSampleId[i]) << how << ", record " << i + 1;
      ASSERT_EQ(sh.Value(row, 1), s.dataX[i]) << how;
      ASSERT_EQ(sh.Value(row, 3), s.dataZ[i]) << how;
    }
    for (int k = 0; k < s.cloudPairs.pairCount; ++k) {
      ASSERT_EQ(sh.Value(s.cloudPairs.headRecord[k], 3), s.cloudPairs.headValue[k]) << how << ", pair " << k + 1;
      ASSERT_EQ(sh.Value(s.cloudPairs.tailRecord[k], 3), s.cloudPairs.tailValue[k]) << how << ", pair " << k + 1;
    }
    for (size_t k = 0; k < s.xvalRecord.size(); ++k) {
      const int row = static_cast<int>(s.xvalRecord[k]);
      ASSERT_EQ(sh.Text(row, kIdColumn), s.xvalSampleId[k]) << how << ", validated sample " << k + 1;
      ASSERT_EQ(sh.Value(row, 1), s.xvalX[k]) << how;
      ASSERT_EQ(sh.Value(row, 3), s.xvalActual[k]) << how;
    }
  };
  ASSERT_NO_FATAL_FAILURE(namesTheSameSamples("before sorting"));

  struct SortCase {
    const char* how;
    std::function<void()> sort;
    int column;
    bool ascending;
  };
  const SortCase sorts[] = {
      {"a click on the column number of V", [&] { ClickColumnNumber(w->ssData, 3); }, 3, true},
      {"Sort on Y",
       [&] {
         top->ExecuteToolCommand("ID_Worksheet");
         Pump();
         // A press in a cell of Y gives the sheet the keyboard, and the sheet offers Sort;
         // then Sort on the tool band, pressed with the mouse.
         ASSERT_EQ(PressCell(w->ssData, 7, 2), w->ssData);
         ASSERT_EQ(w->ssData->ActiveRow(), 7);
         ASSERT_EQ(w->ssData->ActiveCol(), 2);
         ASSERT_TRUE(top->tool("ID_Sort")->isEnabled());
         PressTool(*top, "ID_Sort");
       },
       2, false},
  };
  for (const SortCase& c : sorts) {
    s.parametersChanged = false;
    c.sort();
    Pump();
    ASSERT_TRUE(Sorted(sh, c.column, c.ascending)) << c.how;
    EXPECT_TRUE(s.parametersChanged) << c.how;
    EXPECT_TRUE(s.dataBuilt) << c.how;
    EXPECT_FALSE(s.wsRebuildNeeded) << c.how;
    EXPECT_FALSE(w->RebuildLooksOutOfDate()) << c.how;
    EXPECT_EQ(s.dataX, made.dataX) << c.how;
    EXPECT_EQ(s.dataY, made.dataY) << c.how;
    EXPECT_EQ(s.dataZ, made.dataZ) << c.how;
    EXPECT_EQ(s.dataSampleId, made.dataSampleId) << c.how;
    EXPECT_TRUE(s.statsZOriginal == made.statsZOriginal) << c.how;
    EXPECT_TRUE(s.semCalculatedZ()) << c.how;
    EXPECT_TRUE(s.semResultsZ == made.semResultsZ) << c.how;
    EXPECT_TRUE(s.semModelIsoZ == made.semModelIsoZ) << c.how;
    EXPECT_EQ(s.cloudPairs.pairCount, made.cloudPairs.pairCount) << c.how;
    EXPECT_EQ(s.xvalEstimated, made.xvalEstimated) << c.how;
    ASSERT_NO_FATAL_FAILURE(namesTheSameSamples(std::string("after ") + c.how));
  }
  EXPECT_NE(s.dataRecordRow, made.dataRecordRow) << "the samples have other rows now";

  // The mask of the head of pair 1 marks the sample the pair named before the sorts; the
  // rebuild that follows takes the rows in their new order.
  CloudMaskWarningOff() = true;
  s.clickedPointIndex = 1;
  MaskCloudPairSample("Head");
  CloudMaskWarningOff() = false;
  Pump();
  ASSERT_TRUE(s.dataBuilt);
  ASSERT_EQ(s.dataX.size(), 469u);
  EXPECT_EQ(std::count(s.dataSampleId.begin(), s.dataSampleId.end(), headId), 0);
  int masked = 0;
  for (int r = 1; r <= sh.LastDataRow(); ++r)
    if (sh.Missing(r, 3)) {
      ++masked;
      EXPECT_EQ(sh.Text(r, kIdColumn), headId);
    }
  EXPECT_EQ(masked, 1);
  for (size_t i = 0; i < s.dataX.size(); ++i)
    ASSERT_EQ(sh.Text(static_cast<int>(s.dataRecordRow[i]), kIdColumn), s.dataSampleId[i]) << "record " << i + 1;
}

// An import writes the assignment labels in blue, as the worksheet shows them from the start.
TEST_F(AppTest, AssignmentLabelsAreBlueAfterAnImport) {
  Import(kWalker);
  ASSERT_TRUE(State().dataBuilt);
  frmDataWS* w = ws();
  Pump();
  const Sheet& sh = w->ssData->sheet();
  const int labels = Sheet::kFirstHeaderRow + 1;
  const char* expected[] = {"X Coord", "Y Coord", "Z"};
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(sh.Text(labels, c), expected[c - 1]);
    EXPECT_EQ(sh.Color(labels, c), 0xFF0000u) << "column " << c;  // RGB(0, 0, 255)
  }
  // As shown: blue strokes in the label row above column 1.
  SheetHeaderView* header = w->ssData->columnHeader();
  const QImage shown = header->viewport()->grab().toImage();
  const int line = header->LineHeight();
  const double ratio = shown.devicePixelRatio();
  int blue = 0;
  for (int y = line; y < 3 * line; ++y)
    for (int x = header->sectionViewportPosition(0); x < header->sectionViewportPosition(1); ++x) {
      const QColor p = shown.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
      blue += p.blue() > 200 && p.red() < 80 && p.green() < 80;
    }
  EXPECT_GT(blue, 5) << "the label X Coord is drawn blue";
  SaveScreenshot(w, "data_worksheet_blue_labels");
}

// Exit with nothing changed and no rebuild pending hides the worksheet, unloads the file
// viewer and brings the Data Summary window of Z to the front, also without data.
TEST_F(AppTest, ExitOfAnEmptyWorksheetBringsTheDataSummaryOfZ) {
  top->ExecuteToolCommand("ID_Worksheet");
  Pump();
  frmDataWS* w = ws();
  ASSERT_TRUE(w->isShown());
  ASSERT_TRUE(frmVBView::ShowFile(QString::fromStdString(Write("notes.txt", "some text\n"))));
  Pump();
  ASSERT_TRUE(frmVBView::Instance()->isShown());
  top->ExecuteToolCommand("ID_Worksheet");
  Pump();
  ASSERT_EQ(top->activeChild(), w);
  w->close();  // the close box presses Exit
  Pump();
  EXPECT_FALSE(w->isShown());
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_TRUE(!frmVBView::Instance() || !frmVBView::Instance()->isLoaded()) << "Exit unloads the file viewer";
  frmMain* summary = frmMain::Existing(AnalysisVariable::Z);
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(summary->isShown());
  EXPECT_EQ(top->activeChild(), summary);
}

// The worksheet tools follow the keyboard: on while a sheet has it, off once it has gone,
// however it went: to another control, with the window's Exit, or to the menus, whose
// command then closed the window or gave the keyboard to another control. They come back
// when the sheet gets the keyboard back.
TEST_F(AppTest, WorksheetToolsGoOffWhenTheSheetLosesTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  frmDataWS* w = ws();
  top->activateWindow();
  QApplication::setActiveWindow(top.get());
  // The tools no window rule but the sheet's own sets (the clipboard tools also follow text
  // boxes and the window shown).
  const char* sheetOnly[] = {"ID_DeleteRow",    "ID_InsertRow", "ID_SelectRow",        "ID_SelectColumn",
                             "ID_SelectAll",    "ID_Sort",      "ID_DecreaseDecimals", "ID_IncreaseDecimals"};
  auto expectSheetTools = [&](bool on, const std::string& when) {
    for (const char* id : sheetOnly) EXPECT_EQ(ToolEnabled(id), on) << id << " " << when;
  };
  // A click in the sheet's first cell.
  auto giveKeyboard = [&](ChildWindow* window, Worksheet* sheet) {
    window->ShowWindow();
    Pump();
    ASSERT_EQ(ClickCell(sheet, 1, 1), sheet);
  };
  auto toMenuBar = [&] {
    // Alt: the menu bar takes the keyboard for its menus, and the tools stay.
    ASSERT_EQ(PressKey(Qt::Key_Alt, Qt::AltModifier), top->menuBar());
  };

  ASSERT_NO_FATAL_FAILURE(giveKeyboard(w, w->ssData));
  for (const char* id : kWorksheetTools) EXPECT_TRUE(ToolEnabled(id)) << id << " with the keyboard in the sheet";
  ASSERT_EQ(ClickOn(w->txtHeader), w->txtHeader);
  expectSheetTools(false, "with the keyboard in the description");
  for (const char* id : {"ID_Copy", "ID_Cut", "ID_Paste", "ID_Delete"})
    EXPECT_TRUE(ToolEnabled(id)) << id << " of the description box";

  ASSERT_NO_FATAL_FAILURE(giveKeyboard(w, w->ssData));
  w->close();  // the close box: Exit hides the worksheet
  Pump();
  ASSERT_FALSE(w->isShown());
  expectSheetTools(false, "after the worksheet's Exit");

  // The Edit menu opened over the sheet keeps its commands; one that closes the worksheet
  // takes them away.
  ASSERT_NO_FATAL_FAILURE(giveKeyboard(w, w->ssData));
  QMenu* edit = top->menu("ID_mnuEdit");
  edit->popup(top->mapToGlobal(QPoint(40, 40)));
  Pump();
  expectSheetTools(true, "while the Edit menu is open");
  w->close();
  edit->close();
  Pump();
  expectSheetTools(false, "after a menu command closed the worksheet");

  // From the menu bar: to the description box.
  ASSERT_NO_FATAL_FAILURE(giveKeyboard(w, w->ssData));
  toMenuBar();
  expectSheetTools(true, "with the menu bar taking the keyboard");
  ASSERT_EQ(ClickOn(w->txtHeader), w->txtHeader);
  expectSheetTools(false, "after the menu bar gave the keyboard to the description");
  for (const char* id : {"ID_Copy", "ID_Cut", "ID_Paste", "ID_Delete"})
    EXPECT_TRUE(ToolEnabled(id)) << id << " of the description box, after the menu bar";

  // From the menu bar: the worksheet's Exit, and the Exit of a values list (a read-only sheet).
  ASSERT_NO_FATAL_FAILURE(giveKeyboard(w, w->ssData));
  toMenuBar();
  w->close();
  Pump();
  expectSheetTools(false, "after the worksheet closed under the menu bar");
  PressKey(Qt::Key_Escape);  // the menu bar lets the keyboard go
  EXPECT_NE(QApplication::focusWidget(), top->menuBar());
  expectSheetTools(false, "after the menu bar let the keyboard go");

  frmAutocorWS* values = frmAutocorWS::Open(AnalysisVariable::Z, 1);
  ASSERT_NE(values, nullptr);
  Worksheet* list = values->findChild<Worksheet*>();
  ASSERT_NE(list, nullptr);
  ASSERT_NO_FATAL_FAILURE(giveKeyboard(values, list));
  EXPECT_TRUE(ToolEnabled("ID_Sort"));
  EXPECT_FALSE(ToolEnabled("ID_InsertRow")) << "a read-only sheet";
  toMenuBar();
  values->exitWindow();
  Pump();
  for (const char* id : {"ID_SelectColumn", "ID_SelectAll", "ID_Sort", "ID_DecreaseDecimals", "ID_IncreaseDecimals"})
    EXPECT_FALSE(ToolEnabled(id)) << id << " after the values list closed under the menu bar";

  ASSERT_NO_FATAL_FAILURE(giveKeyboard(w, w->ssData));
  for (const char* id : kWorksheetTools) EXPECT_TRUE(ToolEnabled(id)) << id << " with the keyboard back in the sheet";
}

// With no sheet holding the keyboard the worksheet tools are off, in the toolbar and in the
// Data and Edit menus, also when no sheet has had it yet: at a start without a project, and
// at a start with one whose data worksheet is closed by its close box before the user clicked
// into it. (The clipboard tools also follow the active window: the data worksheet offers them
// as it becomes active, the Data Summary window of Z, in front after the worksheet closed,
// offers Copy.)
TEST_F(AppTest, WorksheetToolsAreOffWhileNoSheetHasTheKeyboard) {
  const std::vector<const char*> all(std::begin(kWorksheetTools), std::end(kWorksheetTools));
  const std::vector<const char*> sheetOnly(all.begin() + 4, all.end());
  auto expectOff = [&](const std::vector<const char*>& tools, const std::string& when) {
    for (const char* id : tools) {
      EXPECT_FALSE(ToolEnabled(id)) << id << " " << when;
      QAction* a = top->tool(id);
      ASSERT_NE(a, nullptr) << id;
      EXPECT_FALSE(a->isEnabled()) << id << " as the toolbar and menus offer it, " << when;
    }
  };
  expectOff(sheetOnly, "at a start without a project");

  // A new run with the sample project on its command line.
  RestartWith(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par");
  Pump();
  frmDataWS* w = ws();
  ASSERT_TRUE(w && w->isShown());
  ASSERT_FALSE(w->ssData->hasFocus());
  expectOff(sheetOnly, "at a start with a project, the keyboard not yet in the sheet");
  w->subWindow()->close();
  Pump();
  ASSERT_FALSE(w->isShown());
  ASSERT_NE(top->activeChild(), nullptr);
  ASSERT_EQ(top->activeChild()->formName().toStdString(), "frmMain");
  std::vector<const char*> offered(all);
  std::erase_if(offered, [](const char* id) { return std::string(id) == "ID_Copy"; });
  expectOff(offered, "after the worksheet was closed by its close box");
  EXPECT_TRUE(ToolEnabled("ID_Copy")) << "the Data Summary window in front";
  // Data > Sort: nothing to sort.
  QAction* sort = nullptr;
  for (QAction* a : top->menu("ID_mnuData")->actions())
    if (a->objectName() == "ID_Sort") sort = a;
  ASSERT_NE(sort, nullptr);
  EXPECT_FALSE(sort->isEnabled());
}

}  // namespace
}  // namespace zq::test
