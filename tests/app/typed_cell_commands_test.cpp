// A cell being typed into is an entry as a box is: a cell of each sheet the user edits pressed
// through the main window and 77 typed, without Enter, then a command from a key or with the
// mouse from the menus. Save and Save As write the value typed; Exit, New, Open, a recent file
// and the main window's close box ask to save the project it changed; a new project never shows
// it; and another command of the menus sees it too (Export Worksheet). Besides, a project saved
// while a cell change waits for Rebuild keeps its data title and the settings a Rebuild uses.
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QWindow>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "interpolation_aids/aids_state.h"
#include "sheet_windows_qt.h"

namespace zq::test {
namespace {

void PressCell(frmTop& top, Worksheet* ss, int row, int col) {
  const QModelIndex cell = ss->model()->index(row - 1, col - 1);
  ss->scrollTo(cell);
  PressThroughMainWindow(top, ss->viewport(), ss->visualRect(cell).center());
}

// The main window's own close box, as the window manager asks the window to close.
void CloseMainWindow(frmTop& top) {
  QCloseEvent request;
  QCoreApplication::sendEvent(top.windowHandle(), &request);
  LetEventsRun();
}

// The entry of the File menu's recent-file list numbered `n`.
QAction* RecentFileItem(frmTop& top, int n) {
  for (QAction* a : top.menu("ID_mnuFile")->actions())
    if (a->objectName() == "File" + QString::number(n)) return a;
  return nullptr;
}

// A cell editor shown over the sheet (a closed one is hidden until it goes).
bool CellEditorOpen(const Worksheet* ss) {
  for (const QLineEdit* e : ss->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) return true;
  return false;
}

// ---------------------------------------------------------------- the sheets

struct SheetCase {
  const char* name;
  // Opens the sheet's window on the open sample project, as a user does; null when it did not.
  std::function<Worksheet*(frmTop&)> open;
  // The sheet as the analysis state holds it (what the project file stores).
  std::function<const Sheet*()> held;
  int row, col;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

const Sheet* DataSheetHeld() {
  frmDataWS* w = frmDataWS::Existing();
  return w ? &w->ssData->sheet() : nullptr;
}

const SheetCase kSheets[] = {
    {"DataWorksheet",
     [](frmTop& top) -> Worksheet* {
       top.ExecuteToolCommand("ID_Worksheet");
       SettleWindows();
       frmDataWS* w = frmDataWS::Existing();
       return w ? w->ssData : nullptr;
     },
     DataSheetHeld, 3, 3},  // a value of Z
    {"LagClassIntervals",
     [](frmTop& top) -> Worksheet* {
       top.ExecuteToolCommand("ID_VariogramZ");
       SettleWindows();
       frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
       if (!a) return nullptr;
       ClickOn(a->optNonuniform);
       ClickOn(a->cmdDefineLagClassIntervals);
       SettleWindows();
       frmSemIntervalsWS* w = frmSemIntervalsWS::Existing(AnalysisVariable::Z);
       return w ? w->ss : nullptr;
     },
     [] { return State().semIntervalSheets[0].get(); }, 1, 1},
    {"NonstationaryMeans",
     [](frmTop& top) -> Worksheet* {
       top.ExecuteToolCommand("ID_Krig");
       SettleWindows();
       frmKrig* k = frmKrig::Existing();
       if (!k) return nullptr;
       // On the caption: a radio button takes a click on its circle or text only.
       ClickOn(k->optKrigType[1], QPoint(8, k->optKrigType[1]->height() / 2));
       ClickOn(k->optKrigSimpleType[1], QPoint(8, k->optKrigSimpleType[1]->height() / 2));
       ClickOn(k->cmdKrigDefineNonstationary);
       SettleWindows();
       frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecNonstationaryMeans);
       return w ? w->ss : nullptr;
     },
     [] { return State().krgSecondaryData[kSecNonstationaryMeans - 1].get(); }, 1, 1},
    {"PolygonOutlines",
     [](frmTop& top) -> Worksheet* {
       top.ExecuteToolCommand("ID_Krig");
       SettleWindows();
       frmKrig* k = frmKrig::Existing();
       if (!k) return nullptr;
       ClickOn(k->chkPolygon);
       ClickOn(k->cmdDefinePolygon);
       SettleWindows();
       frmPolygonWS* w = frmPolygonWS::Existing();
       return w ? w->ss : nullptr;
     },
     [] { return State().polygonOutlineSheet.get(); }, 1, 1},
};

bool Holds(const Sheet* s, int row, int col, double value) {
  return s && s->IsNumberCell(row, col) && s->Value(row, col) == value;
}

class TypedCellCommands : public SheetWindowsTest {
 public:
  using AppTest::dir_;
  using AppTest::RestartWith;
  using ServicesTest::services;

  // In the data worksheet opened from the main window, a Z value changed with Enter (Rebuild
  // lights up), then Ctrl+S: the project is saved with the rebuild pending.
  void ChangeAZValueAndSave(frmDataWS* w) {
    InFront(top.get());
    top->ExecuteToolCommand("ID_Worksheet");
    SettleWindows();
    PressCell(*top, w->ssData, 3, 3);
    TypeKeys("55");
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(State().wsRebuildNeeded);
    ASSERT_TRUE(w->cmdRecalc->isEnabled()) << "Rebuild lights up";
    PressKey(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(State().parametersChanged);
  }

  // The sample project opened, the sheet's window opened from it and the project saved; then
  // the cell pressed and 77 typed, the editor still open.
  void TypeIntoCell(const SheetCase& c) {
    project_ = OpenSampleProject();
    ASSERT_TRUE(State().dataBuilt);
    InFront(top.get());
    ss_ = c.open(*top);
    ASSERT_NE(ss_, nullptr) << "the sheet did not open";
    PressKey(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(State().parametersChanged) << "saved before the entry";
    ASSERT_FALSE(Holds(c.held(), c.row, c.col, 77));
    services.messages.shown.clear();
    PressCell(*top, ss_, c.row, c.col);
    ASSERT_TRUE(ss_->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == ss_)
        << "the press left the keyboard elsewhere";
    TypeKeys("77");
    ASSERT_TRUE(CellEditorOpen(ss_)) << "the cell is being typed into";
    ASSERT_FALSE(Holds(c.held(), c.row, c.col, 77)) << "not yet entered";
  }

  std::string project_;
  QPointer<Worksheet> ss_;
};

// ---------------------------------------------------------------- the commands

struct CommandCase {
  const char* name;
  std::function<void(TypedCellCommands&, const SheetCase&)> run;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// The typed value reaches the file: the project opened again holds it.
void ExpectSaved(TypedCellCommands& t, const SheetCase& c, const std::string& project) {
  EXPECT_TRUE(Holds(c.held(), c.row, c.col, 77));
  EXPECT_FALSE(State().parametersChanged) << "saved";
  ASSERT_TRUE(t.ss_) << "the sheet's window is gone";
  EXPECT_FALSE(CellEditorOpen(t.ss_));
  t.RestartWith(project);
  EXPECT_TRUE(Holds(c.held(), c.row, c.col, 77)) << "the project file holds the value typed";
}

// The command asks to save the changed project first; Cancel keeps the value in the sheet.
void ExpectAskedAndKept(TypedCellCommands& t, const SheetCase& c, const char* question) {
  EXPECT_TRUE(t.services.messages.Saw(question)) << "the changed project is offered for saving";
  ASSERT_FALSE(t.top->hasExited());
  ASSERT_TRUE(t.ss_) << "the sheet's window is gone";
  EXPECT_TRUE(Holds(c.held(), c.row, c.col, 77));
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_FALSE(CellEditorOpen(t.ss_));
}

const CommandCase kCommands[] = {
    {"SaveByCtrlS",
     [](TypedCellCommands& t, const SheetCase& c) {
       PressKey(Qt::Key_S, Qt::ControlModifier);
       EXPECT_TRUE(t.services.messages.shown.empty());
       ExpectSaved(t, c, t.project_);
     }},
    {"SaveByCtrlSWhileTheMenuBarHoldsTheKeyboard",
     [](TypedCellCommands& t, const SheetCase& c) {
       // Alt alone leaves the cell being typed into; Ctrl+S takes it there.
       ASSERT_EQ(PressKey(Qt::Key_Alt, Qt::AltModifier), t.top->menuBar());
       ASSERT_TRUE(CellEditorOpen(t.ss_));
       PressKey(Qt::Key_S, Qt::ControlModifier);
       EXPECT_TRUE(t.services.messages.shown.empty());
       ExpectSaved(t, c, t.project_);
     }},
    {"SaveAsFromTheFileMenu",
     [](TypedCellCommands& t, const SheetCase& c) {
       const std::string other = (t.dir_ / "other.par").string();
       t.services.dialogs.Choose(other);
       FromMenu(*t.top, "ID_mnuFile", {t.top->tool("ID_SaveFileAs")});
       ASSERT_TRUE(std::filesystem::exists(other));
       ExpectSaved(t, c, other);
     }},
    {"ExitFromTheFileMenu",
     [](TypedCellCommands& t, const SheetCase& c) {
       t.services.messages.answers = {MsgAnswer::Yes};
       FromMenu(*t.top, "ID_mnuFile", {t.top->tool("ID_Exit")});
       EXPECT_TRUE(t.services.messages.Saw("Save parameter file before exit?"));
       EXPECT_TRUE(t.top->hasExited());
       t.RestartWith(t.project_);
       EXPECT_TRUE(Holds(c.held(), c.row, c.col, 77)) << "the project file holds the value typed";
     }},
    {"TheMainWindowsCloseBox",
     [](TypedCellCommands& t, const SheetCase& c) {
       t.services.messages.answers = {MsgAnswer::Cancel};
       CloseMainWindow(*t.top);
       ExpectAskedAndKept(t, c, "Save parameter file before exit?");
     }},
    {"OpenByCtrlO",
     [](TypedCellCommands& t, const SheetCase& c) {
       t.services.messages.answers = {MsgAnswer::Cancel};
       PressKey(Qt::Key_O, Qt::ControlModifier);
       ExpectAskedAndKept(t, c, "Save current parameters first?");
     }},
    {"ARecentFile",
     [](TypedCellCommands& t, const SheetCase& c) {
       t.services.messages.answers = {MsgAnswer::Cancel};
       FromMenu(*t.top, "ID_mnuFile", {RecentFileItem(*t.top, 1)});
       ExpectAskedAndKept(t, c, "Save current parameters first?");
     }},
    {"NewByCtrlN",
     [](TypedCellCommands& t, const SheetCase& c) {
       t.services.messages.answers = {MsgAnswer::No};
       PressKey(Qt::Key_N, Qt::ControlModifier);
       EXPECT_TRUE(t.services.messages.Saw("Save parameter file?")) << "the changed project is offered for saving";
       // The new project's worksheet shows nothing typed into the old one, also once the
       // keyboard has moved on.
       frmDataWS* w = frmDataWS::Existing();
       ASSERT_NE(w, nullptr);
       EXPECT_FALSE(CellEditorOpen(w->ssData));
       PressCell(*t.top, w->ssData, c.row + 1, c.col);
       PressKey(Qt::Key_Tab);
       for (int r = 1; r <= w->ssData->sheet().RowCount(); ++r)
         for (int col = 1; col <= w->ssData->sheet().ColumnCount(); ++col)
           EXPECT_TRUE(w->ssData->sheet().IsEmpty(r, col)) << "row " << r << ", column " << col;
     }},
    {"ExportWorksheetFromTheDataMenu",
     [](TypedCellCommands& t, const SheetCase& c) {
       const std::string path = (t.dir_ / "typed.txt").string();
       t.services.dialogs.Choose(path, 1);
       FromMenu(*t.top, "ID_mnuData", {t.top->menu("ID_mnuExportData")->menuAction(), t.top->tool("ID_ExportWorksheet")});
       EXPECT_TRUE(Holds(c.held(), c.row, c.col, 77));
       EXPECT_FALSE(CellEditorOpen(t.ss_));
       std::ifstream in(path);
       ASSERT_TRUE(in.good()) << "nothing exported";
       std::stringstream text;
       text << in.rdbuf();
       EXPECT_NE(text.str().find("77"), std::string::npos) << text.str();
     }},
};

class TypedCellCommand : public TypedCellCommands,
                         public ::testing::WithParamInterface<std::tuple<SheetCase, CommandCase>> {};

TEST_P(TypedCellCommand, TakesTheCellBeingTypedIntoFirst) {
  const auto& [sheet, command] = GetParam();
  ASSERT_NO_FATAL_FAILURE(TypeIntoCell(sheet));
  command.run(*this, sheet);
}

INSTANTIATE_TEST_SUITE_P(
    SheetsAndCommands, TypedCellCommand, ::testing::Combine(::testing::ValuesIn(kSheets), ::testing::ValuesIn(kCommands)),
    [](const ::testing::TestParamInfo<std::tuple<SheetCase, CommandCase>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// ---------------------------------------------------------------- the data title

// A Z value changed with Enter puts the data arrays out of date; the project saved then and
// opened again shows the title it had, with the change and Rebuild still pending.
TEST_F(TypedCellCommands, SaveWithARebuildPendingKeepsTheDataTitle) {
  project_ = OpenSampleProject();
  frmDataWS* w = ws();
  ASSERT_NE(w, nullptr);
  const QString title = w->txtHeader->toPlainText();
  ASSERT_FALSE(title.trimmed().isEmpty()) << "the sample project has a title";
  ChangeAZValueAndSave(w);
  if (HasFatalFailure()) return;

  RestartWith(project_);
  w = ws();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->txtHeader->toPlainText(), title);
  EXPECT_EQ(State().wsDataDescription, FromQt(title.trimmed()));
  EXPECT_TRUE(State().wsRebuildNeeded);
  EXPECT_EQ(w->ssData->sheet().Value(3, 3), 55);

  // Saved again without a build, and once more opened: still the same title.
  services.dialogs.Choose(project_);
  top->ExecuteToolCommand("ID_Save");
  RestartWith(project_);
  ASSERT_NE(ws(), nullptr);
  EXPECT_EQ(ws()->txtHeader->toPlainText(), title);
}

// The settings of the data a Rebuild uses (a log transform with its offset, a filter of X from
// 20, lag settings of the user's) are kept by a project saved while a Z value changed with
// Enter waits for Rebuild: the project opened again waits for Rebuild with no arrays, and its
// Rebuild gives what a Rebuild gave before the project was closed.
TEST_F(TypedCellCommands, SaveWithARebuildPendingKeepsTheSettingsARebuildUses) {
  project_ = OpenSampleProject();
  frmDataWS* w = ws();
  ASSERT_NE(w, nullptr);
  AnalysisState& s = State();
  const double allRecords = s.statsZOriginal.count;
  // As the Data Summary's Log Transform and the filter dialog leave them, built once.
  s.transformTypeZ = kTransformLog;
  s.logOffsetZ = 1;
  s.wsFilterOn = true;
  s.wsFilterXMin = 20, s.wsFilterXMax = 1e6, s.wsFilterYMin = -1e6, s.wsFilterYMax = 1e6;
  s.wsFilterZMin = s.wsFilterZ2Min = -1e6, s.wsFilterZMax = s.wsFilterZ2Max = 1e6;
  w->cmdRecalc_Click();
  ASSERT_TRUE(s.dataBuilt);
  s.semLagSettingsZ.activeLag = 90;
  s.semLagSettingsZ.lagInterval = 7.5;
  s.semLagSettingsZ.principalAxis = 30;

  ChangeAZValueAndSave(w);
  if (HasFatalFailure()) return;
  ASSERT_FALSE(s.dataBuilt);
  const LagSettings lag = s.semLagSettingsZ;

  // What Rebuild gives in this run.
  ClickThroughWindow(w->cmdRecalc);
  ASSERT_TRUE(s.dataBuilt);
  const AnalysisState rebuilt = s;
  EXPECT_LT(rebuilt.statsZOriginal.count, allRecords) << "the filter leaves records out";

  RestartWith(project_);
  w = ws();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(State().wsRebuildNeeded);
  EXPECT_TRUE(w->cmdRecalc->isEnabled()) << "Rebuild is lit";
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_TRUE(State().dataX.empty() && State().dataZ.empty());
  EXPECT_EQ(State().transformTypeZ, kTransformLog);
  EXPECT_EQ(State().logOffsetZ, 1);
  EXPECT_TRUE(State().wsFilterOn);
  EXPECT_TRUE(w->chkFilterData->isChecked());
  EXPECT_EQ(State().wsFilterXMin, 20);
  EXPECT_EQ(State().semLagSettingsZ, lag);
  EXPECT_EQ(w->ssData->sheet().Value(3, 3), 55);

  InFront(top.get());
  top->ExecuteToolCommand("ID_Worksheet");
  SettleWindows();
  ClickThroughWindow(w->cmdRecalc);
  const AnalysisState& again = State();
  ASSERT_TRUE(again.dataBuilt);
  EXPECT_EQ(again.statsZOriginal, rebuilt.statsZOriginal);
  EXPECT_EQ(again.statsZTransformed, rebuilt.statsZTransformed);
  EXPECT_EQ(again.dataRecordRow, rebuilt.dataRecordRow);
  EXPECT_EQ(again.dataZTransformed, rebuilt.dataZTransformed);
  EXPECT_EQ(again.statsZ2Transformed, rebuilt.statsZ2Transformed);
  EXPECT_EQ(again.semLagSettingsZ, rebuilt.semLagSettingsZ);
  EXPECT_EQ(again.krgSettings, rebuilt.krgSettings);
}

}  // namespace
}  // namespace zq::test
