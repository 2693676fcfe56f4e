// The lag class interval worksheets as the program runs them: opened by the Define buttons,
// the OK cases, Cancel, the import, the edits that discard results, and the classes that
// Calculate then uses, which are the rows OK accepted.
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "autocor_window_fixture.h"
#include "autocorrelation/interval_sheet.h"
#include "variogram_graphs/draw_dispatch.h"
#include "platform/Worksheet.h"
#include "support/modal_messages_qt.h"
#include "support/pointer_qt.h"
#include "support/typing_qt.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

class IntervalWindowTest : public test::AutocorWindowTest {
 protected:
  void SetUp() override {
    AutocorWindowTest::SetUp();
    // The real worksheets behind the Define buttons; the current folder an empty one, to see
    // that nothing is written there.
    AutocorTargets().openIntervalSheet = registeredTargets.openIntervalSheet;
    folder_ = fs::path(::testing::TempDir()) / ("intervals_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    AutocorWindowTest::TearDown();
  }

  // Types into row `row` as the user types into a cell and leaves it.
  static void Type(frmSemIntervalsWS* w, int row, const QString& text) {
    SheetModel* m = w->ss->sheetModel();
    m->setData(m->index(row - 1, 0), text, Qt::EditRole);
  }
  static void TypeRows(frmSemIntervalsWS* w, const std::vector<QString>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (!rows[i].isEmpty()) Type(w, static_cast<int>(i) + 1, rows[i]);
  }
  static std::vector<double> Column(const frmSemIntervalsWS* w) {
    std::vector<double> out;
    const Sheet& s = w->ss->sheet();
    for (int r = 1; r <= s.LastDataRow(); ++r) out.push_back(s.Value(r, 1));
    return out;
  }
  bool FolderEmpty() const { return fs::is_empty(folder_); }

  // An entry typed key by key where the keyboard is, ended by Enter (which moves down a row).
  static void TypeEntry(const QString& text) {
    test::TypeKeys(text);
    test::PressKey(Qt::Key_Return);
    Settle();
  }

  // The worksheet of a variable opened by its window's "Nonuniform intervals" option.
  frmSemIntervalsWS* OpenSheet(AnalysisVariable v) {
    frmAutocor::ShowOnTab(v, 1);
    frmAutocor::Existing(v)->optNonuniform->click();
    Settle();
    frmSemIntervalsWS* w = frmSemIntervalsWS::Existing(v);
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(w && w->isShown());
    return w;
  }

  fs::path folder_, previous_;
};

TEST_F(IntervalWindowTest, OkCasesInTheWindow) {
  LoadWalker();
  frmSemIntervalsWS* w = OpenSheet(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->formName(), "frmSemIntervalsWS");
  EXPECT_EQ(w->windowTitle(), "Lag Class Intervals (V)");
  EXPECT_EQ(w->property("helpContextId").toInt(), 62);
  EXPECT_EQ(w->ss->sheet().ColumnHeaderText(0, 1), "Upper Bound");
  EXPECT_EQ(w->ss->sheet().RowCount(), 100);
  EXPECT_EQ(w->ss->sharedSheet(), State().semIntervalSheets[0]);

  // Empty: closes without a message.
  w->cmdExit->click();
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(services.messages.shown.empty());

  // One value: the warning (either answer), the window stays.
  w->ShowWindow();
  TypeRows(w, {"4"});
  services.messages.Answer(MsgAnswer::OK);
  w->cmdExit->click();
  EXPECT_TRUE(services.messages.Saw("Warning: Worksheet must contain at least 2 values in ascending order. "
                                    "Press OK to enter more values.",
                                    "Zequira Alert"));
  EXPECT_TRUE(w->isShown());

  // 10, 0, 5: the message names rows 3 and 2; the window stays.
  w->cmdClear->click();
  TypeRows(w, {"10", "0", "5"});
  w->cmdExit->click();
  EXPECT_EQ(services.messages.shown.back().text,
            "Step values in worksheet must be in ascending order; the value on row 3 is smaller than or equal to "
            "the value on row 2.");
  EXPECT_TRUE(w->isShown());

  // 0.5, blank, 1.0: the note; Cancel in it keeps everything, OK removes row 2 and closes.
  w->cmdClear->click();
  TypeRows(w, {"0.5", "", "1.0"});
  Type(w, 2, "x");  // not a number: the entry is dropped, the cell stays empty
  EXPECT_TRUE(w->ss->sheet().IsEmpty(2, 1));
  services.messages.Answer(MsgAnswer::Cancel);
  w->cmdExit->click();
  EXPECT_EQ(services.messages.shown.back().text,
            "Note: Worksheet contains blank cells or cells with non-numeric data that will be deleted.  Press OK to "
            "continue.");
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->ss->sheet().LastDataRow(), 3);
  services.messages.Answer(MsgAnswer::OK);
  State().parametersChanged = false;
  w->cmdExit->click();
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Column(w), (std::vector<double>{0.5, 1.0}));
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_TRUE(FolderEmpty());
}

TEST_F(IntervalWindowTest, CancelPutsBackTheSheetAsOpened) {
  LoadWalkerCovariate();
  frmSemIntervalsWS* w = OpenSheet(AnalysisVariable::Z2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Lag Class Intervals - Covariate (U)");
  TypeRows(w, {"20", "40", "60"});
  w->cmdExit->click();
  ASSERT_FALSE(w->isShown());

  // Opened again: edits, a Clear, an out-of-order value; Cancel takes none of them in and
  // asks nothing.
  frmAutocor::Existing(AnalysisVariable::Z2)->cmdDefineLagClassIntervals->click();
  Settle();
  ASSERT_TRUE(w->isShown());
  Type(w, 2, "10");
  w->cmdClear->click();
  TypeRows(w, {"5", "3"});
  const size_t messages = services.messages.shown.size();
  w->cmdCancel->click();
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(services.messages.shown.size(), messages);
  EXPECT_EQ(Column(w), (std::vector<double>{20, 40, 60}));
  EXPECT_EQ(ReadLagClassBounds(AnalysisVariable::Z2).bounds, (std::vector<double>{20, 40, 60}));
  // The close box is Cancel.
  w->ShowWindow();
  Type(w, 1, "1");
  w->subWindow()->close();
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(w->isLoaded());
  EXPECT_EQ(Column(w), (std::vector<double>{20, 40, 60}));
  EXPECT_TRUE(FolderEmpty());
}

// Cancel puts back the sheet as the window opened, which is the sheet as the last OK left it:
// going to the autocorrelation window and back, or restoring the window from an icon, confirms
// nothing typed meanwhile.
TEST_F(IntervalWindowTest, CancelGoesBackToTheSheetAsTheLastOkLeftIt) {
  LoadWalker();
  frmSemIntervalsWS* w = OpenSheet(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  TypeRows(w, {"20", "40"});
  w->cmdExit->click();
  ASSERT_FALSE(w->isShown());
  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
  a->cmdDefineLagClassIntervals->click();
  Settle();
  ASSERT_TRUE(w->isShown());
  Type(w, 3, "30");
  // The user goes to the autocorrelation window and comes back.
  a->ShowWindow();
  Settle();
  ASSERT_EQ(top->activeChild(), a);
  w->ShowWindow();
  Settle();
  ASSERT_EQ(top->activeChild(), w);
  Type(w, 4, "60");
  w->cmdCancel->click();
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Column(w), (std::vector<double>{20, 40}));
  // Put down as an icon and restored.
  a->cmdDefineLagClassIntervals->click();
  Settle();
  Type(w, 3, "30");
  w->subWindow()->showMinimized();
  Settle();
  w->subWindow()->showNormal();
  Settle();
  ASSERT_TRUE(w->isShown());
  w->cmdCancel->click();
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Column(w), (std::vector<double>{20, 40}));

  // With results, an edit discards them and the program brings the sheet back in front of
  // the reloaded autocorrelation window.
  w->ShowWindow();
  Type(w, 3, "60");
  w->cmdExit->click();
  ASSERT_FALSE(w->isShown());
  a->cmdCalculate->click();
  Settle();
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  a->cmdDefineLagClassIntervals->click();
  Settle();
  ASSERT_TRUE(w->isShown());
  Type(w, 4, "80");
  EXPECT_FALSE(State().semLagSettingsZ.calculated);
  EXPECT_EQ(top->activeChild(), w);
  Type(w, 1, "10");
  w->cmdCancel->click();
  EXPECT_EQ(Column(w), (std::vector<double>{20, 40, 60}));
}

// Cancel puts back the sheet as the window opened and closes through the OK checks: a sheet
// that opened with its values out of order (as a project left it) is emptied without a message
// and the window closes; one that opened with a single value keeps the window open with the
// warning. A sheet left empty has its first cell current. The entries are typed as the user
// types them, into the cell clicked, each ended by Enter, and the user goes to the
// autocorrelation window and back on the way.
TEST_F(IntervalWindowTest, CancelClosesThroughTheOkChecks) {
  LoadWalker();
  frmSemIntervalsWS* w = OpenSheet(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
  QApplication::setActiveWindow(top.get());
  auto awayAndBack = [&] {
    a->ShowWindow();
    Settle();
    ASSERT_EQ(top->activeChild(), a);
    w->ShowWindow();
    Settle();
    ASSERT_EQ(top->activeChild(), w);
  };
  struct Case {
    const char* name;
    std::vector<double> asOpened;  // the sheet as the window opens
    int typedFromRow;              // where the entries typed begin
    std::vector<const char*> typed;
    bool closes;
    std::vector<double> after;
    const char* message;  // the message Cancel shows ("" none)
  };
  const Case cases[] = {
      {"out of order as it opened", {10, 5}, 5, {"90", "95"}, true, {}, ""},
      {"one value as it opened", {10}, 5, {"90", "95"}, false, {10},
       "Warning: Worksheet must contain at least 2 values in ascending order. Press OK to enter more values."},
      {"empty as it opened", {}, 1, {"10", "5"}, true, {}, ""},
      {"in order as it opened", {10, 20}, 5, {"90", "95"}, true, {10, 20}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closed with the sheet empty; then the sheet as the program puts it there meanwhile.
    if (w->isShown()) {
      w->cmdClear->click();
      w->cmdExit->click();
    }
    ASSERT_FALSE(w->isShown());
    Sheet& sheet = *State().semIntervalSheets[0];
    ClearIntervalSheet(sheet, IntervalDecimals());
    for (size_t r = 0; r < c.asOpened.size(); ++r) sheet.SetNumber(static_cast<int>(r) + 1, 1, c.asOpened[r]);
    a->cmdDefineLagClassIntervals->click();
    Settle();
    ASSERT_TRUE(w->isShown());
    test::ClickCell(w->ss, c.typedFromRow, 1);
    ASSERT_NO_FATAL_FAILURE(TypeEntry(c.typed[0]));
    ASSERT_NO_FATAL_FAILURE(awayAndBack());
    test::ClickCell(w->ss, c.typedFromRow + 1, 1);
    ASSERT_NO_FATAL_FAILURE(TypeEntry(c.typed[1]));
    ASSERT_EQ(Column(w).back(), std::atof(c.typed[1]));
    const size_t messages = services.messages.shown.size();
    if (*c.message) services.messages.Answer(MsgAnswer::OK);
    w->cmdCancel->click();
    Settle();
    EXPECT_EQ(w->isShown(), !c.closes);
    EXPECT_EQ(Column(w), c.after);
    if (c.after.empty()) {
      // Emptied, by Clear or by putting back the empty sheet it opened with: the current cell
      // is the first one.
      EXPECT_EQ(w->ss->ActiveRow(), 1);
      EXPECT_EQ(w->ss->ActiveCol(), 1);
    }
    if (*c.message) {
      ASSERT_EQ(services.messages.shown.size(), messages + 1);
      EXPECT_EQ(services.messages.shown.back().text, c.message);
    } else {
      EXPECT_EQ(services.messages.shown.size(), messages) << services.messages.shown.back().text;
    }
    EXPECT_FALSE(State().cancelFlag);
  }
  // The bounds Calculate then reads are the accepted ones: it calculates with them.
  a->cmdCalculate->click();
  Settle();
  EXPECT_TRUE(State().semLagSettingsZ.calculated);
  EXPECT_TRUE(FolderEmpty());
}

// The close box is Cancel: the refused values typed since the window was opened go, and the
// classes the user accepted before come back (the message of a refused OK is no return to the
// window).
TEST_F(IntervalWindowTest, CancelAfterARefusedOkPutsBackTheAcceptedClasses) {
  test::ModalMessages messages(services.messages, top.get());
  LoadWalker();
  frmSemIntervalsWS* w = OpenSheet(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  QApplication::setActiveWindow(top.get());
  test::ClickCell(w->ss, 1, 1);
  for (const char* entry : {"20", "40"}) ASSERT_NO_FATAL_FAILURE(TypeEntry(entry));
  w->cmdExit->click();
  ASSERT_FALSE(w->isShown());

  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    frmAutocor::Existing(AnalysisVariable::Z)->cmdDefineLagClassIntervals->click();
    Settle();
    ASSERT_TRUE(w->isShown());
    w->cmdClear->click();
    test::ClickCell(w->ss, 1, 1);
    for (const char* entry : {"10", "5"}) ASSERT_NO_FATAL_FAILURE(TypeEntry(entry));
    w->cmdExit->click();
    ASSERT_TRUE(w->isShown());
    ASSERT_TRUE(messages.Saw("the value on row 2 is smaller than or equal to the value on row 1."));
    if (closeBox) w->subWindow()->close();
    else w->cmdCancel->click();
    Settle();
    EXPECT_FALSE(w->isShown());
    EXPECT_EQ(Column(w), (std::vector<double>{20, 40}));
  }
}

// A user at the keyboard: the buttons pressed by their access keys, the last entry still in
// its cell. OK checks the rows with that entry, and what OK confirmed is never lost: Cancel
// puts it back, however often, and Calculate reads it.
TEST_F(IntervalWindowTest, OkAndCancelByTheirKeysKeepWhatOkConfirmed) {
  test::ModalMessages messages(services.messages, top.get());
  LoadWalker();
  frmSemIntervalsWS* w = OpenSheet(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
  QApplication::setActiveWindow(top.get());
  // Alt and the button's letter where the keyboard is; Qt shows the button down for a moment
  // before it acts.
  auto accessKey = [](Qt::Key key, QAbstractButton* b) {
    test::PressKey(key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([b = QPointer<QAbstractButton>(b)] { return !b || !b->isDown(); }, 5000));
    Settle();
  };
  auto define = [&] {
    test::ClickThroughWindow(a->cmdDefineLagClassIntervals);
    Settle();
    ASSERT_TRUE(w->isShown());
  };
  // Row 1: 20 and Enter; row 2: 40 typed, and OK by its key.
  test::ClickCell(w->ss, 1, 1);
  ASSERT_NO_FATAL_FAILURE(TypeEntry("20"));
  test::TypeKeys("40");
  accessKey(Qt::Key_O, w->cmdExit);
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Column(w), (std::vector<double>{20, 40}));

  // Row 3: 30 typed, OK by its key: the order message; the window stays, the keyboard in it.
  ASSERT_NO_FATAL_FAILURE(define());
  test::ClickCell(w->ss, 3, 1);
  test::TypeKeys("30");
  accessKey(Qt::Key_O, w->cmdExit);
  EXPECT_TRUE(messages.Saw("the value on row 3 is smaller than or equal to the value on row 2."));
  ASSERT_TRUE(w->isShown());
  Settle();
  ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget())) << "the keyboard is not back in the sheet";
  // Cancel by its key, twice over: 20 and 40 come back each time.
  accessKey(Qt::Key_C, w->cmdCancel);
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Column(w), (std::vector<double>{20, 40}));
  ASSERT_NO_FATAL_FAILURE(define());
  accessKey(Qt::Key_C, w->cmdCancel);
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Column(w), (std::vector<double>{20, 40}));
  ASSERT_NO_FATAL_FAILURE(define());
  EXPECT_EQ(Column(w), (std::vector<double>{20, 40}));
  accessKey(Qt::Key_O, w->cmdExit);
  ASSERT_FALSE(w->isShown());

  const size_t before = messages.shown.size();
  test::ClickThroughWindow(a->cmdCalculate);
  Settle();
  EXPECT_EQ(messages.shown.size(), before) << messages.shown.back().text;
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  EXPECT_FALSE(State().semLagSettingsZ.uniformIntervals);
  EXPECT_EQ(ReadLagClassBounds(AnalysisVariable::Z).bounds, (std::vector<double>{20, 40}));
}

TEST_F(IntervalWindowTest, HintsOfTheButtons) {
  LoadWalker();
  frmSemIntervalsWS* w = OpenSheet(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  const std::vector<std::pair<QWidget*, std::string>> hints = {
      {w->cmdClear, "Clear worksheet"},
      {w->cmdImport, "Import text file with interval coordinates"},
      {w->cmdCancel, "Discard changes and close window"},
      {w->cmdExit, "Close window"},
      {w->ss->viewport(), "Lag class intervals; change column width in top row"},
  };
  for (const auto& [control, hint] : hints) {
    services.status.current = "before";
    test::Hover(control);
    EXPECT_EQ(services.status.current, hint) << control->objectName().toStdString();
  }
  test::Hover(w, test::BackgroundPoint(w));
  EXPECT_EQ(services.status.current, "");
}

TEST_F(IntervalWindowTest, CalculateUsesTheRowsOkAccepted) {
  LoadWalkerCovariate();
  frmSemIntervalsWS* w = OpenSheet(AnalysisVariable::X);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->formName(), "frmSemIntervalsWSX");
  EXPECT_EQ(w->cmdExit->text(), "&Exit");
  // A blank row and a header-like text, removed after the note; a value of 0 passed over.
  TypeRows(w, {"0", "15", "", "30", "50", "75", "105", "140"});
  w->ss->sheet().SetText(3, 1, "bounds");
  services.messages.Answer(MsgAnswer::OK);
  w->cmdExit->click();
  ASSERT_FALSE(w->isShown());
  const std::vector<double> accepted = Column(w);
  EXPECT_EQ(accepted, (std::vector<double>{0, 15, 30, 50, 75, 105, 140}));

  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::X);
  a->cmdCalculate->click();
  Settle();
  const LagSettings& lag = State().semLagSettingsX;
  ASSERT_TRUE(lag.calculated);
  ASSERT_FALSE(lag.uniformIntervals);
  // Classes bounded by 15, 30, 50, 75, 105, 140 (up to the active lag): every class's pairs
  // lie between its bounds.
  const std::vector<double> bounds = {15, 30, 50, 75, 105, 140};
  int active = 0;
  while (active < static_cast<int>(bounds.size()) && bounds[active] < lag.activeLag) ++active;
  ASSERT_GE(lag.nActiveClasses, active);
  const LagClassSeries& r = State().semResultsX.isotropic;
  for (int k = 0; k < active; ++k) {
    if (r.pairCount[k] < 1) continue;
    EXPECT_GT(r.averageDistance[k], k == 0 ? 0 : bounds[k - 1]) << k;
    EXPECT_LE(r.averageDistance[k], bounds[k]) << k;
  }

  // An edit of the cross variable's sheet discards the cross results only.
  frmAutocor::ShowOnTab(AnalysisVariable::Z2, 1);
  frmAutocor::Existing(AnalysisVariable::Z2)->cmdCalculate->click();
  Settle();
  ASSERT_TRUE(State().semLagSettingsZ2.calculated);
  w->ShowWindow();
  Type(w, 8, "200");
  EXPECT_FALSE(State().semLagSettingsX.calculated);
  EXPECT_TRUE(State().semLagSettingsZ2.calculated);
  w->subWindow()->resize(300, 380);
  Settle();
  test::SaveScreenshot(w, "interval_worksheet_x");
  // As it opens: wide enough for its caption.
  w->placeDefault();
  w->subWindow()->move(40, 40);
  Settle();
  test::SaveScreenshot(top.get(), "interval_worksheet_x_in_main_window");
  EXPECT_TRUE(FolderEmpty());
}

TEST_F(IntervalWindowTest, ImportAFile) {
  LoadWalker();
  frmSemIntervalsWS* w = OpenSheet(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  TypeRows(w, {"1", "2"});
  const std::string dir = ::testing::TempDir();
  std::string ten;
  for (int k = 1; k <= 10; ++k) ten += std::to_string(k * 12) + "\n";
  std::ofstream(dir + "ten.stp") << ten;
  std::ofstream(dir + "empty.txt") << "";

  services.dialogs.Choose(dir + "ten.stp");
  w->cmdImport->click();
  ASSERT_EQ(services.dialogs.requests.size(), 1u);
  EXPECT_EQ(services.dialogs.requests[0].filterIndex, 1);
  EXPECT_EQ(w->ss->sheet().RowCount(), 34);
  EXPECT_EQ(Column(w).size(), 10u);
  EXPECT_DOUBLE_EQ(Column(w)[9], 120);
  EXPECT_EQ(State().semLagSettingsZ.intervalFileName, dir + "ten.stp");

  // An empty file: the message, and the sheet as it was; the next dialog starts on text files.
  services.dialogs.Choose(dir + "empty.txt");
  w->cmdImport->click();
  EXPECT_EQ(services.dialogs.requests[1].filterIndex, 1);
  EXPECT_TRUE(services.messages.Saw("No numeric records found in file.", "Zequira File Alert"));
  EXPECT_EQ(Column(w).size(), 10u);
  // A file that is not there: the name check's message, the sheet as it was.
  services.dialogs.Choose(dir + "absent.prn");
  w->cmdImport->click();
  EXPECT_EQ(services.dialogs.requests[2].filterIndex, 2);
  EXPECT_TRUE(services.messages.Saw("is not available", "Zequira File Alert"));
  EXPECT_EQ(Column(w).size(), 10u);
  // A cancelled dialog changes nothing.
  services.dialogs.Choose("");
  w->cmdImport->click();
  EXPECT_EQ(Column(w).size(), 10u);
  w->cmdExit->click();
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(FolderEmpty());
}

// An import shows the bounds read with the X column's decimals; the rows below them show the
// data decimals of the preferences in the covariate's and the cross variable's sheets, and the
// X column's in Z's, as a value typed there shows.
TEST_F(IntervalWindowTest, ImportedSheetsShowTheirDecimals) {
  LoadWalkerCovariate();
  State().wsColumnDecimals[State().wsXField - 1] = 1;
  State().preferences.wsDefaultDataDecimals = 4;
  const std::string file = ::testing::TempDir() + "three_" + std::to_string(::getpid()) + ".stp";
  std::ofstream(file) << "10\n20\n30\n";
  struct Case {
    AnalysisVariable v;
    const char* typedBelow;  // 40 typed into row 4, as the sheet shows it
  };
  for (const Case& c : {Case{AnalysisVariable::Z, "40.0"}, Case{AnalysisVariable::Z2, "40.0000"},
                        Case{AnalysisVariable::X, "40.0000"}}) {
    SCOPED_TRACE(VariableLetter(c.v));
    frmSemIntervalsWS* w = OpenSheet(c.v);
    ASSERT_NE(w, nullptr);
    services.dialogs.Choose(file);
    w->cmdImport->click();
    const Sheet& s = w->ss->sheet();
    ASSERT_EQ(Column(w), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(s.Text(1, 1), "10.0");
    EXPECT_EQ(s.Text(3, 1), "30.0");
    Type(w, 4, "40");
    EXPECT_EQ(s.Text(4, 1), c.typedBelow);
    w->cmdExit->click();
    EXPECT_FALSE(w->isShown());
  }
}

}  // namespace
}  // namespace zq
