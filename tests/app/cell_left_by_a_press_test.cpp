// A cell being typed into, left by a press on another control of its window: what the sheet
// says of the entry decides where the keyboard goes. After a note on an entry that stands (a
// number beyond the worksheet's limit, kept as text in the data worksheet) the keyboard is in
// the box the user pressed into, and what is typed next lands there while the cell keeps its
// entry; after a refusal the user must correct (the polygon sheet's text; in a sheet of numbers
// a number beyond the limit, or an entry that makes no number) the keyboard is back in the
// sheet, and a press on a button stops at either message. An empty cell left as it was is no entry: nothing is said,
// and the press goes through. Pressed through the main window as the window system delivers it: the
// message comes up over the press and the button is let go while it stands (the window behind
// it never gets that release); the message answered by the script, the main window activated
// again, the keyboard looked at.
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "core/number_format.h"
#include "maps/frmMap.h"
#include "sheet_windows_qt.h"
#include "support/modal_messages_qt.h"

namespace zq::test {
namespace {

class CellLeftByAPress;
using Opener = std::function<ChildWindow*(CellLeftByAPress&)>;

Worksheet* SheetOf(ChildWindow* w) {
  if (auto* d = qobject_cast<frmDataWS*>(w)) return d->ssData;
  return w->findChild<Worksheet*>("ss");
}

class CellLeftByAPress : public SheetWindowsTest {
 protected:
  void SetUp() override {
    SheetWindowsTest::SetUp();
    RoomForTheInterpolationWindow();
  }

 public:
  // The interpolation window on the built and fitted samples.
  frmKrig* Krig() {
    frmKrig* k = frmKrig::Existing();
    if (k && k->isShown()) {
      k->ShowWindow();
      SettleWindows();
      return k;
    }
    return OpenKrigingWindow(*top);
  }

  // A press on `control` through its window. A message that comes up meanwhile is answered by
  // the script, the button let go while it stands; then the main window is active again.
  std::vector<ShownMessage> Press(QWidget* control) {
    ModalMessages messages(services.messages, top.get());
    messages.modal = true;
    ClickLettingGoUnderAMessage(control, messages);
    InFront(top.get());
    return messages.shown;
  }

  // The sheet's window opened, a click in its cell (row, col) and `typed` typed there, the
  // cell being typed into; the control named `pressed` found in the window.
  struct Typed {
    ChildWindow* window = nullptr;
    Worksheet* sheet = nullptr;
    QWidget* pressed = nullptr;
  };
  Typed TypeIntoACell(const Opener& open, int row, int col, const char* typed, const char* pressed) {
    Typed t;
    ChildWindow* w = open(*this);
    if (!w || !w->isShown()) {
      ADD_FAILURE() << "the sheet's window did not open";
      return t;
    }
    t.window = w;
    t.sheet = SheetOf(w);
    t.pressed = w->findChild<QWidget*>(pressed);
    if (!t.sheet || !t.pressed) {
      ADD_FAILURE() << "no sheet or no " << pressed;
      return t;
    }
    EXPECT_EQ(ClickCell(t.sheet, row, col), t.sheet);
    TypeKeys(typed);
    EXPECT_TRUE(t.sheet->IsCellEditor(QApplication::focusWidget())) << "the cell is being typed into";
    return t;
  }
};

QString TextOf(const QWidget* w) {
  if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text();
  if (auto* text = qobject_cast<const QPlainTextEdit*>(w)) return text->toPlainText();
  return {};
}

std::string NameOf(const QWidget* w) {
  if (!w) return "none";
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (qobject_cast<const Worksheet*>(p)) return p->objectName().toStdString() + " (the sheet)";
  return w->objectName().toStdString();
}

bool InSheet(const QWidget* w, const Worksheet* ss) { return w && (w == ss || ss->isAncestorOf(w)); }

// ---------------------------------------------------------------- the sheet windows

// The data worksheet with the Walker Lake samples imported.
ChildWindow* DataWorksheet(CellLeftByAPress& t) {
  t.DataSheet();
  return frmDataWS::Existing();
}

// The polygon sheet: "Include shapes" ticked, then Define...
ChildWindow* PolygonSheet(CellLeftByAPress& t) {
  frmKrig* k = t.Krig();
  if (!k) return nullptr;
  if (!k->chkPolygon->isChecked()) ClickMark(k->chkPolygon);
  ClickThroughWindow(k->cmdDefinePolygon);
  return frmPolygonWS::Existing();
}

// The co-located covariate sheet: the simulation's co-located covariate chosen, then its
// Define.
ChildWindow* CovariateSheet(CellLeftByAPress& t) {
  frmKrig* k = t.Krig();
  if (!k) return nullptr;
  ClickMark(k->optSimKrigingType[3]);
  ClickThroughWindow(k->cmdSimKrigingSecondaryData);
  return frmSecondaryDataWS::Existing(kSecCovariate);
}

// The drift values sheet of the interpolation: ordinary kriging with the samples' drift.
ChildWindow* DriftSheet(CellLeftByAPress& t) {
  if (!OpenKrigingWindow(*t.top, true)) return nullptr;
  frmKrig* k = frmKrig::Existing();
  ClickMark(k->optKrigType[0]);
  ClickThroughWindow(k->cmdKrigDefineDrift);
  return frmSecondaryDataWS::Existing(kSecDrift);
}

// The lag class interval sheet of Z: nonuniform intervals, then Define...
ChildWindow* IntervalSheet(CellLeftByAPress& t) {
  ImportAndBuildWalker(*t.top, false);
  if (::testing::Test::HasFatalFailure()) return nullptr;
  t.top->ExecuteToolCommand("ID_VariogramZ");
  SettleWindows();
  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
  if (!a) return nullptr;
  ClickMark(a->optNonuniform);
  ClickThroughWindow(a->cmdDefineLagClassIntervals);
  return frmSemIntervalsWS::Existing(AnalysisVariable::Z);
}

QWidget* Named(ChildWindow* w, const char* name) { return w->findChild<QWidget*>(name); }

// ---------------------------------------------------------------- a note or a refusal

constexpr const char* kKeptAsText = "1 cell holds a number beyond the worksheet's limit";
constexpr const char* kRefused = "Sorry, \"";

struct ToldCase {
  std::string name;
  Opener open;
  int row, col;
  const char* typed;       // into the cell, without Enter
  const char* pressed;     // the control pressed next
  const char* told;        // the start of the message the entry brings (null: none)
  const char* kept;        // what the cell holds then
  bool keyboardToPressed;  // the keyboard goes on to the control pressed (else: back to the sheet)
};

void PrintTo(const ToldCase& c, std::ostream* os) { *os << c.name; }

class ToldOfTheCell : public CellLeftByAPress, public ::testing::WithParamInterface<ToldCase> {};

TEST_P(ToldOfTheCell, TheKeyboardGoesWhereTheUserPressedUnlessTheEntryIsRefused) {
  const ToldCase& c = GetParam();
  const auto [w, ss, pressed] = TypeIntoACell(c.open, c.row, c.col, c.typed, c.pressed);
  if (HasFailure()) return;
  const QString pressedBefore = TextOf(pressed);

  const std::vector<ShownMessage> told = Press(pressed);
  ASSERT_EQ(told.size(), c.told ? 1u : 0u) << (told.empty() ? "no message" : told[0].text);
  if (c.told) {
    EXPECT_EQ(told[0].text.rfind(c.told, 0), 0u) << told[0].text;
  }
  EXPECT_EQ(ss->sheet().Text(c.row, c.col), c.kept);
  QWidget* keyboard = QApplication::focusWidget();
  EXPECT_TRUE(w->isShown());
  if (c.keyboardToPressed) {
    EXPECT_EQ(keyboard, pressed) << "the keyboard is in " << NameOf(keyboard);
  } else {
    EXPECT_TRUE(InSheet(keyboard, ss)) << "the keyboard is in " << NameOf(keyboard);
  }

  TypeKeys("42");
  if (c.keyboardToPressed) {
    const QString now = TextOf(pressed);
    EXPECT_TRUE(now.contains("42") && now.size() <= pressedBefore.size() + 2)
        << "42 lands in " << c.pressed << ": \"" << now.toStdString() << "\"";
    EXPECT_EQ(ss->sheet().Text(c.row, c.col), c.kept) << "the cell is as the entry left it";
  } else {
    EXPECT_TRUE(InSheet(QApplication::focusWidget(), ss)) << "42 lands in " << NameOf(QApplication::focusWidget());
    EXPECT_EQ(TextOf(pressed), pressedBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, ToldOfTheCell,
    ::testing::Values(
        // The steps: row 3, column 7, 1e17, a press into Data Title / Description.
        ToldCase{"DataWorksheet_Description", DataWorksheet, 3, 7, "1e17", "txtHeader", kKeptAsText, "1e17", true},
        // A sheet of numbers refuses a number beyond the limit, and what makes no number: nothing
        // typed is lost without a word, and nothing kept that no run can read.
        ToldCase{"ColocatedCovariate_VarianceReductionFactor", CovariateSheet, 2, 3, "1e17",
                 "txtVarianceReductionFactor", kRefused, "", false},
        ToldCase{"ColocatedCovariate_NoNumber", CovariateSheet, 2, 3, "--", "txtVarianceReductionFactor", kRefused, "",
                 false},
        // A press on a button stops at the note, as it stops at a refusal.
        ToldCase{"DataWorksheet_Filter", DataWorksheet, 3, 7, "1e17", "cmdFilter", kKeptAsText, "1e17", false},
        // A refusal: the cell is to be corrected (a number beyond the limit is no exception).
        ToldCase{"PolygonSheet_Map", PolygonSheet, 2, 1, "foo", "cmdView", kRefused, "", false},
        ToldCase{"PolygonSheet_NumberBeyondTheLimit_OK", PolygonSheet, 2, 2, "1e17", "cmdExit", kRefused, "", false}),
    [](const ::testing::TestParamInfo<ToldCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- a refusal, then another window

// The window of the refused entry in front again, the active one, over every other.
bool InFrontOfTheOthers(frmTop& top, ChildWindow* w) {
  if (top.activeChild() != w || !w->subWindow()) return false;
  const QList<QMdiSubWindow*> stack = top.mdiArea()->subWindowList(QMdiArea::StackingOrder);
  for (auto it = stack.crbegin(); it != stack.crend(); ++it)
    if ((*it)->isVisible()) return *it == w->subWindow();
  return false;
}

// The windows that cover the middle of `control` moved aside, as by a drag of their title bars.
void Uncover(frmTop& top, QWidget* control) {
  QWidget* area = top.mdiArea()->viewport();
  const QPoint at = control->mapTo(area, control->rect().center());
  for (QMdiSubWindow* frame : top.mdiArea()->subWindowList()) {
    if (!frame->isVisible() || frame->isAncestorOf(control) || !frame->geometry().contains(at)) continue;
    const int right = at.x() + 20, left = at.x() - 20 - frame->width();
    frame->move(right + frame->width() <= area->width() || left < 0 ? right : left, frame->y());
  }
  LetEventsRun();
  QWidget* under = top.childAt(control->mapTo(&top, control->rect().center()));
  ASSERT_TRUE(under && (under == control || control->isAncestorOf(under))) << "the control is covered";
}

struct ElsewhereCase {
  std::string name;
  Opener open;      // the window of the entry
  const char* box;  // the box typed into (null: the sheet's cell `row`, `col`)
  int row, col;
  const char* typed;  // without Enter
  const char* told;   // the start of the refusal's message
  // The control of another window pressed next (its window opened before the entry's).
  std::function<QWidget*(CellLeftByAPress&)> elsewhere;
};

void PrintTo(const ElsewhereCase& c, std::ostream* os) { *os << c.name; }

class RefusedThenElsewhere : public CellLeftByAPress, public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(RefusedThenElsewhere, TheKeyboardComesBackToTheRefusedEntryAndItsWindowInFront) {
  const ElsewhereCase& c = GetParam();
  QWidget* other = c.elsewhere(*this);
  ASSERT_TRUE(other && other->isVisible()) << "the other window did not open";
  ChildWindow* w = c.open(*this);
  ASSERT_TRUE(w && w->isShown()) << "the window of the entry did not open";
  ASSERT_FALSE(w->isAncestorOf(other));
  ASSERT_NO_FATAL_FAILURE(Uncover(*top, other));
  Worksheet* ss = c.box ? nullptr : SheetOf(w);
  QWidget* box = c.box ? Named(w, c.box) : nullptr;
  if (box) {
    ASSERT_EQ(ClickThroughWindow(box), box);
    SelectAllText();
    TypeKeys(c.typed);
  } else {
    ASSERT_NE(ss, nullptr);
    ASSERT_EQ(ClickCell(ss, c.row, c.col), ss);
    TypeKeys(c.typed);
    ASSERT_TRUE(ss->IsCellEditor(QApplication::focusWidget())) << "the cell is being typed into";
  }
  const QString otherBefore = TextOf(other);
  const std::string cellBefore = ss ? ss->sheet().Text(c.row, c.col) : "";

  const std::vector<ShownMessage> told = Press(other);
  ASSERT_EQ(told.size(), 1u) << (told.empty() ? "no message" : told.back().text);
  EXPECT_EQ(told[0].text.rfind(c.told, 0), 0u) << told[0].text;
  QWidget* keyboard = QApplication::focusWidget();
  if (box) {
    EXPECT_EQ(keyboard, box) << "the keyboard is in " << NameOf(keyboard);
  } else {
    EXPECT_TRUE(InSheet(keyboard, ss)) << "the keyboard is in " << NameOf(keyboard);
  }
  EXPECT_TRUE(InFrontOfTheOthers(*top, w)) << "the window in front is "
                                           << (top->activeChild() ? top->activeChild()->objectName().toStdString() : "none");

  TypeKeys("4");
  if (box) {
    EXPECT_EQ(TextOf(box), "4") << "4 lands in " << NameOf(QApplication::focusWidget());
  } else {
    PressKey(Qt::Key_Return);
    EXPECT_EQ(TextToNumber(ss->sheet().Text(c.row, c.col)), 4.0)
        << "4 lands in " << NameOf(QApplication::focusWidget()) << "; the cell holds " << ss->sheet().Text(c.row, c.col);
  }
  EXPECT_EQ(TextOf(other), otherBefore) << "the other window's control changed";
}

// The interpolation window's Output File.
QWidget* OutputFile(CellLeftByAPress& t) {
  frmKrig* k = t.Krig();
  return k ? k->txtKrgOutputFile : nullptr;
}

// A button of the interpolation window: View (the output file is not there, which it would
// say).
QWidget* ViewButton(CellLeftByAPress& t) {
  frmKrig* k = t.Krig();
  return k ? Named(k, "cmdViewFile") : nullptr;
}

// A cell of the data worksheet, the samples in it.
QWidget* DataCell(CellLeftByAPress& t) {
  if (!t.Krig()) return nullptr;
  frmDataWS* d = frmDataWS::Existing();
  if (!d) return nullptr;
  d->ShowWindow();
  SettleWindows();
  return d->ssData->viewport();
}

// The map window, opened from the menu.
ChildWindow* MapWindow(CellLeftByAPress& t) {
  t.top->ExecuteToolCommand("ID_3dMap");
  SettleWindows();
  return frmMap::Existing();
}

constexpr const char* kNotThere = "nosuch.krg";

INSTANTIATE_TEST_SUITE_P(
    Windows, RefusedThenElsewhere,
    ::testing::Values(
        // The steps: row 5, foo, a press into the interpolation window's Output File.
        ElsewhereCase{"PolygonSheet_OutputFile", PolygonSheet, nullptr, 5, 1, "foo", kRefused, OutputFile},
        ElsewhereCase{"PolygonSheet_ButtonOfTheInterpolationWindow", PolygonSheet, nullptr, 5, 2, "foo", kRefused,
                      ViewButton},
        ElsewhereCase{"PolygonSheet_DataWorksheet", PolygonSheet, nullptr, 3, 1, "x1", kRefused, DataCell},
        // A number beyond the worksheet's limit in a lag class interval sheet.
        ElsewhereCase{"IntervalSheet_OutputFile", IntervalSheet, nullptr, 2, 1, "1e17", kRefused, OutputFile},
        ElsewhereCase{"IntervalSheet_ButtonOfTheInterpolationWindow", IntervalSheet, nullptr, 3, 1, "1e17", kRefused,
                      ViewButton},
        ElsewhereCase{"IntervalSheet_DataWorksheet", IntervalSheet, nullptr, 2, 1, "1e17", kRefused, DataCell},
        // A box whose rule refuses: a map file that is not there.
        ElsewhereCase{"MapInputFile_OutputFile", MapWindow, "txtMapInputFile", 0, 0, kNotThere, "", OutputFile},
        ElsewhereCase{"MapInputFile_DataWorksheet", MapWindow, "txtMapInputFile", 0, 0, kNotThere, "", DataCell}),
    [](const ::testing::TestParamInfo<ElsewhereCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- an empty cell left as it was

struct EmptyCellCase {
  std::string name;
  Opener open;
  int row, col;
  const char* typed;  // into the cell, then Tab: the cell beside it, empty, is being typed into
  const char* pressed;
  bool closes;  // the press closes the window (Cancel); else the keyboard goes to the control
};

void PrintTo(const EmptyCellCase& c, std::ostream* os) { *os << c.name; }

class EmptyCellLeft : public CellLeftByAPress, public ::testing::WithParamInterface<EmptyCellCase> {};

TEST_P(EmptyCellLeft, IsNotJudgedAndThePressGoesThrough) {
  const EmptyCellCase& c = GetParam();
  const auto [w, ss, pressed] = TypeIntoACell(c.open, c.row, c.col, c.typed, c.pressed);
  if (HasFailure()) return;
  PressTab();
  ASSERT_TRUE(ss->IsCellEditor(QApplication::focusWidget())) << "Tab goes on into the next cell";
  const int row = ss->ActiveRow(), col = ss->ActiveCol();
  ASSERT_EQ(ss->sheet().Type(row, col), CellType::Empty) << "the cell Tab went into is empty";
  const std::size_t before = services.messages.shown.size();

  const std::vector<ShownMessage> told = Press(pressed);
  EXPECT_TRUE(told.empty()) << told.front().text;
  EXPECT_EQ(services.messages.shown.size(), before);
  EXPECT_EQ(ss->sheet().Type(row, col), CellType::Empty);
  if (c.closes) {
    EXPECT_FALSE(w->isShown()) << "the press went through";
  } else {
    EXPECT_EQ(QApplication::focusWidget(), pressed) << "the keyboard is in " << NameOf(QApplication::focusWidget());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, EmptyCellLeft,
    ::testing::Values(
        // The steps: the polygon sheet, Tab into an empty cell, a click on Cancel.
        EmptyCellCase{"PolygonSheet_Cancel", PolygonSheet, 1, 1, "in", "cmdCancel", true},
        EmptyCellCase{"PolygonSheet_OK", PolygonSheet, 2, 1, "60", "cmdExit", true},
        EmptyCellCase{"IntervalSheet_Cancel", IntervalSheet, 1, 1, "20", "cmdCancel", true},
        EmptyCellCase{"DriftSheet_Cancel", DriftSheet, 1, 3, "5", "cmdCancel", true},
        EmptyCellCase{"ColocatedCovariate_VarianceReductionFactor", CovariateSheet, 1, 2, "5",
                      "txtVarianceReductionFactor", false},
        EmptyCellCase{"DataWorksheet_Description", DataWorksheet, 3, 11, "5", "txtHeader", false}),
    [](const ::testing::TestParamInfo<EmptyCellCase>& info) { return info.param.name; });

// A cell emptied by the user is an entry: the polygon sheet refuses it at OK, as it refuses a
// text, and the keyboard is back in the sheet. (Cancel gives the entry up unjudged.)
TEST_F(CellLeftByAPress, AnEmptiedPolygonCellIsStillRefused) {
  ChildWindow* w = PolygonSheet(*this);
  ASSERT_TRUE(w && w->isShown());
  Worksheet* ss = SheetOf(w);
  ASSERT_EQ(ClickCell(ss, 1, 1), ss);
  TypeKeys("in");
  PressKey(Qt::Key_Return);
  ASSERT_EQ(ss->sheet().Text(1, 1), "Include");
  ASSERT_EQ(ClickCell(ss, 1, 1), ss);
  PressKey(Qt::Key_F2);
  ASSERT_TRUE(ss->IsCellEditor(QApplication::focusWidget()));
  SelectAllText();
  PressKey(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));

  const std::vector<ShownMessage> told = Press(Named(w, "cmdExit"));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text.rfind("Sorry, \"\" cannot be entered here", 0), 0u) << told[0].text;
  EXPECT_TRUE(w->isShown()) << "the message stops the press";
  EXPECT_TRUE(InSheet(QApplication::focusWidget(), ss)) << "the keyboard is in " << NameOf(QApplication::focusWidget());
}

}  // namespace
}  // namespace zq::test
