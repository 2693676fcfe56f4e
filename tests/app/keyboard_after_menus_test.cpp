// The menus taking the keyboard (Alt pressed and let go alone, F10, the letter of a menu that
// opens it, a click on the menu bar) are no leaving of the box or the sheet's cell being typed
// into, in every window: closed by Esc or by a click outside, they give the keyboard back to the
// entry under way, with its text, cursor and selection as they were and nothing of it taken (no
// leave rule run, no cell committed); a character typed next goes on after what was typed, and
// Tab takes the whole entry.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <QWindow>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "anisotropy/frmAnisoMap.h"
#include "core/number_format.h"
#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "cloud/frmCloud.h"
#include "interpolation/kriging_settings.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "platform/Worksheet.h"
#include "platform/access_keys_qt.h"
#include "posting/frmPosting.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

// A box or a sheet's cell of a window, and the value typed into it before the menus.
struct Place {
  const char* name;
  // Called again for each way and closing, so it must also work when the window is already up. A
  // null result ends the test at the caller's assertion.
  std::function<ChildWindow*()> open;  // shows the window, in front
  // For a sheet this gives the Worksheet itself, not the cell's editor, which is a separate widget
  // found through the keyboard focus.
  std::function<QWidget*(ChildWindow*)> control;
  int row = 1, col = 1;  // a sheet's cell
  // For a cell this must still read as a number with "5" added, since the committed value is
  // compared as one: "7" is checked as 75.
  QString typed;
};

// The first two only move the keyboard to the menu bar; the last two also open a menu.
// MenusTakeTheKeyboard checks each pair differently.
enum class Way { AltAlone, F10, MenuLetter, MenuBarClick };
const char* WayName(Way w) {
  switch (w) {
    case Way::AltAlone: return "Alt alone";
    case Way::F10: return "F10";
    case Way::MenuLetter: return "a menu's letter";
    case Way::MenuBarClick: return "a click on the menu bar";
  }
  // Reached only for a value outside the enumeration.
  return "";
}
enum class Closing { Esc, ClickOutside };

std::string ControlName(const QWidget* w) {
  // Null is allowed, so a failure message can be built even when no widget has the keyboard.
  if (!w) return "none";
  std::string name = w->objectName().toStdString();
  if (name.empty()) name = w->metaObject()->className();
  return name;
}

// The text of the box, or of the cell's editor, that has the keyboard.
QString TextWhereTheKeyboardIs() {
  // Asks for the focus widget rather than a given control, because in a sheet the text being typed
  // is in the cell's editor.
  QWidget* f = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(f)) return line->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(f)) return plain->toPlainText();
  // A text none of the places types, so a comparison fails plainly when the keyboard is elsewhere.
  return "(no box)";
}

// Where the selection of a box begins and where its cursor is.
std::pair<int, int> SelectionOf(const QWidget* box) {
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
    return {plain->textCursor().anchor(), plain->textCursor().position()};
  if (auto* line = qobject_cast<const QLineEdit*>(box)) {
    // QLineEdit tells the start and end of its selection but not which end is the anchor, so the
    // anchor is worked out from the cursor.
    const int cursor = line->cursorPosition();
    if (!line->hasSelectedText()) return {cursor, cursor};
    // The anchor is the end the cursor is not at. In "123" after Shift+Left twice the selection
    // runs from 1 to 3 with the cursor at 1, giving {3, 1}.
    return {line->selectionStart() == cursor ? line->selectionEnd() : line->selectionStart(), cursor};
  }
  // Neither kind of box, or null: a pair no real cursor can give.
  return {-1, -1};
}

// The tests share one course: open a place, type, MenusTakeTheKeyboard, MenusClosed, then compare
// the focus, text and selection with what was noted before the menus.
class KeyboardAfterMenusTest : public SampleProjectTest {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    top->resize(1200, 800);
    InFront(top.get());
    // A question or file dialog that comes up without a scripted answer is cancelled, so leaving a
    // box with an odd entry does not hold up the run.
    services.messages.otherwise = MsgAnswer::Cancel;
    services.dialogs.otherwiseCancel = true;
  }

  // Callers cast the result to the window they expect without a check, so the command has to leave
  // that very window active.
  ChildWindow* ByCommand(const char* id) {
    top->ExecuteToolCommand(id);
    LetEventsRun();
    return top->activeChild();
  }

  // The first menu of the menu bar whose letter no control of the window carries: its letter
  // opens it.
  QAction* MenuOpenedFrom(ChildWindow* w) {
    for (QAction* a : top->menuBar()->actions())
      if (a->menu() && a->isVisible() &&
          ControlsWithAccessKey(w->subWindow(), QKeySequence::mnemonic(a->text())).isEmpty())
        return a;
    return nullptr;
  }

  // A press and release of the left button at `at` (the main window's own coordinates) through
  // its platform window, as the window system delivers them, an open menu taking them first.
  void ClickInMainWindow(QPoint at) {
    QWindow* window = top->windowHandle();
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    // Focus changes and menu closings that are queued must be done before the caller looks at
    // them.
    LetEventsRun();
  }

  // The menus take the keyboard from the control that has it.
  void MenusTakeTheKeyboard(ChildWindow* w, Way way) {
    // The assertion below leaves only this function. Callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or they would go on with the keyboard still in the box.
    QAction* menu = MenuOpenedFrom(w);
    ASSERT_NE(menu, nullptr);
    switch (way) {
      case Way::AltAlone:
      case Way::F10: {
        const bool alt = way == Way::AltAlone;
        EXPECT_EQ(PressKey(alt ? Qt::Key_Alt : Qt::Key_F10, alt ? Qt::AltModifier : Qt::NoModifier), top->menuBar())
            << "the menu bar has not the keyboard";
        break;
      }
      case Way::MenuLetter:
        // The mnemonic of "&File" is the combination Alt+F; key() takes the bare F from it, and
        // Alt is passed separately as the modifier.
        PressKey(QKeySequence::mnemonic(menu->text())[0].key(), Qt::AltModifier);
        break;
      case Way::MenuBarClick:
        // actionGeometry is in the menu bar's coordinates, while ClickInMainWindow wants those of
        // the main window.
        ClickInMainWindow(top->menuBar()->mapTo(top.get(), top->menuBar()->actionGeometry(menu).center()));
        break;
    }
    // Alt alone and F10 open no menu, so there is no popup to look for after them.
    if (way == Way::MenuLetter || way == Way::MenuBarClick) {
      EXPECT_EQ(QApplication::activePopupWidget(), menu->menu()) << "the menu did not open";
    }
  }

  // Esc, or a click on the status line (which takes no keyboard).
  void MenusClosed(Closing closing) {
    // One Esc has to be enough in both states: the menu bar merely holding the keyboard, and a
    // menu open.
    if (closing == Closing::Esc) {
      PressKey(Qt::Key_Escape);
    } else {
      QStatusBar* line = top->statusBar();
      ClickInMainWindow(line->mapTo(top.get(), QPoint(line->width() / 3, line->height() / 2)));
    }
    // After Alt alone or F10 this holds already, as no menu was open; there the callers' focus
    // checks show whether the menus let go.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }

  // Types an entry, goes through the menus and back, and checks that nothing was taken; then types
  // one more character and leaves with Tab, which must take the whole entry.
  void ExpectTheEntryGoesOn(const Place& p, Way way, Closing closing) {
    SCOPED_TRACE(std::string(p.name) + ", " + WayName(way) + (closing == Closing::Esc ? ", Esc" : ", a click outside"));
    ChildWindow* w = p.open();
    ASSERT_NE(w, nullptr);
    w->ShowWindow();
    LetEventsRun();
    InFront(top.get());
    QWidget* control = p.control(w);
    ASSERT_NE(control, nullptr);
    // Null for a box; from here on this decides between the cell's checks and the box's.
    auto* sheet = qobject_cast<Worksheet*>(control);
    std::string cellBefore;
    if (sheet) {
      // Each place is run eight times, so from the second run on the cell holds the value the last
      // one committed, such as 75. It is compared with that, not with an empty text.
      cellBefore = sheet->sheet().Text(p.row, p.col);
      ASSERT_EQ(ClickCell(sheet, p.row, p.col), sheet);
      TypeKeys(p.typed);
    } else {
      ASSERT_EQ(ClickThroughWindow(control), control);
      // A click only puts the cursor into the box, so its old text is selected for the typing to
      // replace.
      SelectAllText();
      TypeKeys(p.typed);
    }
    ASSERT_EQ(TextWhereTheKeyboardIs(), p.typed);
    // A QPointer turns null if the cell's editor is destroyed while the menus are open, so the
    // later comparison fails instead of using a dead pointer.
    const QPointer<QWidget> box = QApplication::focusWidget();  // the box, or the cell's editor
    const std::pair<int, int> selection = SelectionOf(box);
    // Noted while the box is being typed into; a change of it after the menus counts as the box
    // having been left.
    const std::string keptByTheBox = State().textBeforeEdit;

    ASSERT_NO_FATAL_FAILURE(MenusTakeTheKeyboard(w, way));
    MenusClosed(closing);

    EXPECT_TRUE(box && QApplication::focusWidget() == box)
        << "the keyboard is not back: it is in " << ControlName(QApplication::focusWidget());
    if (sheet) {
      EXPECT_TRUE(sheet->IsCellEditor(QApplication::focusWidget())) << "the cell is no longer being typed into";
      // The editor may be open with the right text although the cell was written in between, so
      // the stored text is checked as well.
      EXPECT_EQ(sheet->sheet().Text(p.row, p.col), cellBefore) << "the cell took the entry";
    } else {
      EXPECT_EQ(SelectionOf(box), selection) << "the cursor or the selection moved";
      EXPECT_EQ(State().textBeforeEdit, keptByTheBox) << "the box's leave rule ran";
    }

    // Goes in at the cursor: "30" becomes "305". Had the return of the keyboard selected the whole
    // entry, only "5" would be left.
    TypeKeys("5");
    EXPECT_EQ(TextWhereTheKeyboardIs().toStdString(), (p.typed + "5").toStdString())
        << "the entry did not go on in " << ControlName(control);
    PressTab();
    if (sheet) {
      // Compared as numbers, so the way the sheet writes the value does not matter: 75 and 75.00
      // are both right.
      EXPECT_EQ(TextToNumber(sheet->sheet().Text(p.row, p.col)), (p.typed + "5").toDouble())
          << "the cell holds " << sheet->sheet().Text(p.row, p.col);
    }
    EXPECT_NE(QApplication::focusWidget(), top->menuBar());
    // A menu still open would take the keys of the next run. The limit of three keeps a popup that
    // will not close from looping for ever.
    for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
  }
};

TEST_F(KeyboardAfterMenusTest, TheEntryUnderWayGoesOnAfterTheMenus) {
  ASSERT_TRUE(KrigeDefaultGridInto(dir_ / "kriged.krg"));
  auto krig = [this] { return static_cast<frmKrig*>(ByCommand("ID_Krig")); };
  auto autocor = [this] { return static_cast<frmAutocor*>(ByCommand("ID_VariogramZ")); };
  // The lag class intervals place, run earlier in the same session, switches to nonuniform lags,
  // so uniform is chosen again first. The calculation is done only when its results are not there.
  auto calculated = [autocor] {
    frmAutocor* a = autocor();
    if (!a->optUniform->isChecked()) ClickMark(a->optUniform);
    if (!State().semLagSettingsZ.calculated) ClickThroughWindow(a->cmdCalculate);
    return a;
  };
  // Clicks only what is not yet checked, as a second click would clear a check box.
  const auto tick = [](QAbstractButton* b) {
    if (!b->isChecked()) ClickMark(b);
  };
  const std::vector<Place> places = {
      // The sheets.
      {"data worksheet", [this] { return ByCommand("ID_Worksheet"); },
       [](ChildWindow* w) { return static_cast<frmDataWS*>(w)->ssData; }, 1, 12, "7"},
      {"lag class intervals",
       [autocor, tick] {
         frmSemIntervalsWS* s = frmSemIntervalsWS::Existing(AnalysisVariable::Z);
         if (!s || !s->isShown()) tick(autocor()->optNonuniform);
         // Looked up again, since the tick may only now have created the window.
         return static_cast<ChildWindow*>(frmSemIntervalsWS::Existing(AnalysisVariable::Z));
       },
       [](ChildWindow* w) { return static_cast<frmSemIntervalsWS*>(w)->ss; }, 1, 1, "7"},
      {"polygon sheet",
       [krig, tick] {
         frmPolygonWS* p = frmPolygonWS::Existing();
         if (!p || !p->isShown()) {
           frmKrig* k = krig();
           tick(k->chkPolygon);
           ClickThroughWindow(k->cmdDefinePolygon);
         }
         return static_cast<ChildWindow*>(frmPolygonWS::Existing());
       },
       [](ChildWindow* w) { return static_cast<frmPolygonWS*>(w)->ss; }, 3, 1, "12"},
      {"jackknife data sheet",
       [krig, tick] {
         // The jackknife data and the varying means are two windows of one class, told apart by
         // this key.
         frmSecondaryDataWS* s = frmSecondaryDataWS::Existing(kSecJackknife);
         if (!s || !s->isShown()) {
           frmKrig* k = krig();
           tick(k->optKrigValidationType[1]);
           ClickThroughWindow(k->cmdDefineJacknife);
         }
         return static_cast<ChildWindow*>(frmSecondaryDataWS::Existing(kSecJackknife));
       },
       [](ChildWindow* w) { return static_cast<frmSecondaryDataWS*>(w)->ss; }, 1, 1, "12"},
      {"locally varying means sheet",
       [krig, tick] {
         frmSecondaryDataWS* s = frmSecondaryDataWS::Existing(kSecNonstationaryMeans);
         if (!s || !s->isShown()) {
           frmKrig* k = krig();
           // The kriging type is chosen before the option under it, and both before the button
           // that opens the sheet.
           for (QRadioButton* o : {k->optKrigType[1], k->optKrigSimpleType[1]}) tick(o);
           ClickThroughWindow(k->cmdKrigDefineNonstationary);
         }
         return static_cast<ChildWindow*>(frmSecondaryDataWS::Existing(kSecNonstationaryMeans));
       },
       [](ChildWindow* w) { return static_cast<frmSecondaryDataWS*>(w)->ss; }, 1, 1, "12"},
      // The boxes.
      {"data worksheet, description", [this] { return ByCommand("ID_Worksheet"); },
       [](ChildWindow* w) { return static_cast<frmDataWS*>(w)->txtHeader; }, 1, 1, "Walker"},
      {"Data Summary, offset", [this] { return ByCommand("ID_SummaryStatisticsZ"); },
       [](ChildWindow* w) { return static_cast<frmMain*>(w)->txtZTransformOffset; }, 1, 1, "2"},
      {"posting, classes", [this] { return ByCommand("ID_QuantilesZ"); },
       [](ChildWindow* w) { return static_cast<frmPosting*>(w)->txtNumberOfBreaks; }, 1, 1, "6"},
      {"autocorrelation, active lag", [autocor] { return autocor(); },
       [](ChildWindow* w) { return static_cast<frmAutocor*>(w)->txtActiveLag; }, 1, 1, "30"},
      {"anisotropy map, azimuth",
       [calculated] {
         frmAnisoMap* m = frmAnisoMap::Existing(AnalysisVariable::Z);
         if (!m || !m->isShown()) ClickThroughWindow(calculated()->cmdSurface);
         m = frmAnisoMap::Existing(AnalysisVariable::Z);
         // The azimuth is switched on before its box is typed into. A missing window is passed on
         // as null for the caller to report.
         if (m && !m->chkAzimuth->isChecked()) ClickMark(m->chkAzimuth);
         return static_cast<ChildWindow*>(m);
       },
       [](ChildWindow* w) { return static_cast<frmAnisoMap*>(w)->txtAzimuth; }, 1, 1, "20"},
      {"variance cloud, lag class",
       [calculated] {
         frmCloud* c = frmCloud::Existing();
         if (!c || !c->isShown()) {
           // The cloud is reached by way of the first isotropic graph: the button and the lookup
           // below must use the same number, 1.
           ClickThroughWindow(calculated()->IsoExpandButton(1));
           frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 1);
           if (g) ClickThroughWindow(g->cmdCloud);
         }
         return static_cast<ChildWindow*>(frmCloud::Existing());
       },
       [](ChildWindow* w) { return static_cast<frmCloud*>(w)->txtCloudLag; }, 1, 1, "3"},
      {"interpolation, radius", [krig] { return krig(); },
       [](ChildWindow* w) { return static_cast<frmKrig*>(w)->search[0].txtSearchRadius; }, 1, 1, "30"},
      {"interpolation, output file", [krig] { return krig(); },
       [](ChildWindow* w) { return static_cast<frmKrig*>(w)->txtKrgOutputFile; }, 1, 1, "ab"},
      {"map, number of contours", [this] { return ByCommand("ID_3dMap"); },
       [](ChildWindow* w) { return static_cast<frmMap*>(w)->txtNumberOfContours; }, 1, 1, "6"},
  };
  // All the places run in one session, so what one leaves set is still set for the next; the first
  // fatal failure ends the rest.
  for (const Place& p : places)
    for (Way way : {Way::AltAlone, Way::F10, Way::MenuLetter, Way::MenuBarClick})
      for (Closing closing : {Closing::Esc, Closing::ClickOutside})
        ASSERT_NO_FATAL_FAILURE(ExpectTheEntryGoesOn(p, way, closing));
}

// The boxes with a part of what was typed selected (Shift+Left twice): the part stays
// selected through the menus, the cursor at its start, and the character typed next replaces
// it. (Qt's box drops its selection as the menu bar takes the keyboard.)
TEST_F(KeyboardAfterMenusTest, APartSelectedStaysSelected) {
  const std::vector<Place> boxes = {
      {"data worksheet, description", [this] { return ByCommand("ID_Worksheet"); },
       [](ChildWindow* w) { return static_cast<frmDataWS*>(w)->txtHeader; }, 1, 1, " Title"},
      {"interpolation, output file", [this] { return ByCommand("ID_Krig"); },
       [](ChildWindow* w) { return static_cast<frmKrig*>(w)->txtKrgOutputFile; }, 1, 1, "abc"},
  };
  for (const Place& p : boxes)
    for (Way way : {Way::AltAlone, Way::F10, Way::MenuLetter, Way::MenuBarClick}) {
      SCOPED_TRACE(std::string(p.name) + ", " + WayName(way));
      ChildWindow* w = p.open();
      ASSERT_NE(w, nullptr);
      QWidget* box = p.control(w);
      ASSERT_EQ(ClickThroughWindow(box), box);
      // Ctrl+End goes to the end of the whole text, also in the description with its several
      // lines, so what stands there is kept and the typing is added to it.
      PressKey(Qt::Key_End, Qt::ControlModifier);
      TypeKeys(p.typed);
      PressKey(Qt::Key_Left, Qt::ShiftModifier);
      PressKey(Qt::Key_Left, Qt::ShiftModifier);
      const QString text = TextWhereTheKeyboardIs();
      const std::pair<int, int> selection = SelectionOf(box);
      // The anchor is two characters after the cursor: with "abc" typed into an empty box the pair
      // is {3, 1}.
      ASSERT_EQ(selection.first - selection.second, 2);

      ASSERT_NO_FATAL_FAILURE(MenusTakeTheKeyboard(w, way));
      MenusClosed(Closing::Esc);
      // Fatal, as the character typed next would otherwise go to some other control.
      ASSERT_EQ(QApplication::focusWidget(), box) << "the keyboard is not back";
      EXPECT_EQ(SelectionOf(box), selection);
      TypeKeys("z");
      // The text is all the box holds, not just what was typed: "abc" with "bc" selected becomes
      // "az".
      EXPECT_EQ(TextWhereTheKeyboardIs().toStdString(), (text.chopped(2) + "z").toStdString());
      // Leaves the box, so the next run starts with a new entry by clicking into it.
      PressTab();
    }
}

// The same in a cell being typed into: 123, Shift+Left twice ("23" selected), the menus, Esc, 9,
// Enter: the cell holds 19.
TEST_F(KeyboardAfterMenusTest, APartSelectedInACellStaysSelected) {
  const std::vector<Place> cells = {
      {"data worksheet", [this] { return ByCommand("ID_Worksheet"); },
       [](ChildWindow* w) { return static_cast<frmDataWS*>(w)->ssData; }, 2, 12, "123"},
      {"lag class intervals",
       [this] {
         frmSemIntervalsWS* s = frmSemIntervalsWS::Existing(AnalysisVariable::Z);
         if (!s || !s->isShown()) {
           auto* a = static_cast<frmAutocor*>(ByCommand("ID_VariogramZ"));
           if (!a->optNonuniform->isChecked()) ClickMark(a->optNonuniform);
         }
         return static_cast<ChildWindow*>(frmSemIntervalsWS::Existing(AnalysisVariable::Z));
       },
       [](ChildWindow* w) { return static_cast<frmSemIntervalsWS*>(w)->ss; }, 1, 1, "123"},
  };
  for (const Place& p : cells)
    for (Way way : {Way::AltAlone, Way::F10, Way::MenuLetter, Way::MenuBarClick}) {
      SCOPED_TRACE(std::string(p.name) + ", " + WayName(way));
      ChildWindow* w = p.open();
      ASSERT_NE(w, nullptr);
      w->ShowWindow();
      LetEventsRun();
      InFront(top.get());
      // Both places here are sheets, so the cast needs no test for a box.
      auto* sheet = static_cast<Worksheet*>(p.control(w));
      ASSERT_EQ(ClickCell(sheet, p.row, p.col), sheet);
      TypeKeys(p.typed);
      PressKey(Qt::Key_Left, Qt::ShiftModifier);
      PressKey(Qt::Key_Left, Qt::ShiftModifier);
      QWidget* editor = QApplication::focusWidget();
      ASSERT_TRUE(sheet->IsCellEditor(editor));
      // In a cell the typed text is the editor's whole text, so the positions are known: anchor 3,
      // cursor 1.
      ASSERT_EQ(SelectionOf(editor), std::make_pair(3, 1));

      ASSERT_NO_FATAL_FAILURE(MenusTakeTheKeyboard(w, way));
      MenusClosed(Closing::Esc);
      ASSERT_EQ(QApplication::focusWidget(), editor) << "the keyboard is not back";
      EXPECT_EQ(SelectionOf(editor), std::make_pair(3, 1));
      // With the selection lost this would give 1923 if the cursor stayed at 1, or 1239 if it went
      // to the end, so the value in the cell tells these cases apart.
      TypeKeys("9");
      PressKey(Qt::Key_Return);
      EXPECT_EQ(TextToNumber(sheet->sheet().Text(p.row, p.col)), 19.0) << "the cell holds "
                                                                      << sheet->sheet().Text(p.row, p.col);
    }
}

}  // namespace
}  // namespace zq::test
