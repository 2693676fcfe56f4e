// A key held with Alt types nothing: an Alt+letter that no control of the window and no menu
// carries does nothing in a number box, a text box or a worksheet cell, and the value typed
// before it is the one stored. Keys held with Ctrl keep their editing work, AltGr still types
// its character, and an open menu still takes Alt+letter as its item's letter. Driven through
// the program's registration on the sample project, each key sent where the keyboard is.
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "core/sheet.h"
#include "interpolation_window/frmKrig.h"
#include "platform/Worksheet.h"
#include "platform/access_keys_qt.h"
#include "posting/frmPosting.h"
#include "semivariance/semivariance_vars.h"
#include "support/queued_input_qt.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

QString TextOf(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
  return {};
}

struct HeldKeyCase {
  const char* name;
  // Opens the window as a user does and presses into the box or cell (the keyboard is there).
  std::function<void(frmTop&)> pressInto;
  const char* typed;
  const char* letters;  // which neither the menu bar nor a control of the window carries
  // What the window stored once the keyboard has left (Tab): the value typed, as text.
  std::function<std::string()> stored;
  const char* expected;
};

void PrintTo(const HeldKeyCase& c, std::ostream* os) { *os << c.name; }

frmKrig* Krig(frmTop& top) {
  top.ExecuteToolCommand("ID_Krig");
  LetEventsRun();
  return frmKrig::Existing();
}

frmAutocor* VariogramZ(frmTop& top) {
  top.ExecuteToolCommand("ID_VariogramZ");
  LetEventsRun();
  return frmAutocor::Existing(AnalysisVariable::Z);
}

std::string Number(double v) { return QString::number(v, 'g', 12).toStdString(); }

const HeldKeyCase kCases[] = {
    {"Kriging_Radius", [](frmTop& t) { ClickOn(Krig(t)->search[0].txtSearchRadius); }, "25", "QXZ",
     [] { return Number(State().krgSettings.searchRadius); }, "25"},
    {"Kriging_MaximumNeighbours", [](frmTop& t) { ClickOn(Krig(t)->search[0].txtMaxNeighbors); }, "12", "QXZ",
     [] { return Number(State().krgSettings.maxNeighbors); }, "12"},
    {"Kriging_OutputFile", [](frmTop& t) { ClickOn(Krig(t)->txtKrgOutputFile); }, "ab", "QXZ",
     [] { return std::filesystem::path(State().krgOutputFile).stem().string(); }, "ab"},
    {"Variogram_ActiveLag", [](frmTop& t) { ClickOn(VariogramZ(t)->txtActiveLag); }, "100", "QXZ",
     [] { return Number(State().semLagSettingsZ.activeLag); }, "100"},
    {"Posting_Number",
     [](frmTop& t) {
       t.ExecuteToolCommand("ID_QuantilesZ");
       LetEventsRun();
       ClickOn(frmPosting::Existing(PostingChart::Posting2dZ)->txtNumberOfBreaks);
     },
     "6", "VXZ", [] { return TextOf(frmPosting::Existing(PostingChart::Posting2dZ)->txtNumberOfBreaks).toStdString(); },
     "6"},
    {"DataWorksheet_Title",
     [](frmTop& t) {
       t.ExecuteToolCommand("ID_Worksheet");
       LetEventsRun();
       ClickOn(frmDataWS::Existing()->txtHeader);
       SelectAllText();
     },
     "ab", "QVXZ", [] { return State().wsDataDescription; }, "ab"},
    {"DataWorksheet_ZCell",
     [](frmTop& t) {
       t.ExecuteToolCommand("ID_Worksheet");
       LetEventsRun();
       ClickCell(frmDataWS::Existing()->ssData, 3, 3);
     },
     "12", "QVXZ", [] { return frmDataWS::Existing()->ssData->sheet().Text(3, 3); }, "12.00"},
    {"LagClassSheet_Cell",
     [](frmTop& t) {
       frmAutocor* a = VariogramZ(t);
       ClickMark(a->optNonuniform);
       ClickOn(a->cmdDefineLagClassIntervals);
       LetEventsRun();
       ClickCell(frmSemIntervalsWS::Existing(AnalysisVariable::Z)->ss, 1, 1);
     },
     "10", "QVXZ", [] { return frmSemIntervalsWS::Existing(AnalysisVariable::Z)->ss->sheet().Text(1, 1); }, "10.00"},
};

class HeldKeys : public SampleProjectTest, public ::testing::WithParamInterface<HeldKeyCase> {
 protected:
  // The letter is none that the menu bar or a control of the window with the keyboard carries.
  void ExpectFree(Qt::Key letter) {
    const QKeySequence key(QKeyCombination(Qt::AltModifier, letter));
    for (QAction* menu : top->menuBar()->actions())
      EXPECT_NE(QKeySequence::mnemonic(menu->text()), key) << "the menu " << menu->text().toStdString();
    QMdiSubWindow* front = top->mdiArea()->activeSubWindow();
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(ControlsWithAccessKey(front, key).isEmpty()) << key.toString().toStdString() << " is carried";
  }
};

// The value typed, Alt and each free letter, then Tab: the box or cell still shows the value
// typed, the keyboard stayed there, and what is stored is that value.
TEST_P(HeldKeys, AnAltLetterThatNothingCarriesTypesNothing) {
  const HeldKeyCase& c = GetParam();
  c.pressInto(*top);
  QWidget* box = QApplication::focusWidget();
  ASSERT_NE(box, nullptr);
  TypeKeys(c.typed);
  // (A cell being typed into has the keyboard in its editor.)
  QWidget* editor = QApplication::focusWidget();
  for (const char* l = c.letters; *l; ++l) {
    const auto letter = static_cast<Qt::Key>(Qt::Key_A + (*l - 'A'));
    ExpectFree(letter);
    PressKey(letter, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor) << "the keyboard stays where it was";
    EXPECT_EQ(TextOf(editor).toStdString(), c.typed);
  }
  PressTab();
  EXPECT_EQ(c.stored(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Boxes, HeldKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HeldKeyCase>& info) { return info.param.name; });

class HeldKeysTest : public SampleProjectTest {};

// A worksheet cell that is not being typed into starts no entry on an Alt+letter: the value
// typed after it is the cell's whole entry.
TEST_F(HeldKeysTest, ACellStartsNoEntryOnAnAltLetter) {
  top->ExecuteToolCommand("ID_Worksheet");
  LetEventsRun();
  Worksheet* sheet = frmDataWS::Existing()->ssData;
  ClickCell(sheet, 3, 3);
  for (Qt::Key letter : {Qt::Key_Q, Qt::Key_V, Qt::Key_X, Qt::Key_Z}) PressKey(letter, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), sheet) << "no entry started";
  TypeKeys("12");
  PressKey(Qt::Key_Return);
  EXPECT_EQ(sheet->sheet().Text(3, 3), "12.00");
}

// A digit held with Ctrl and Alt types nothing either; Ctrl keeps its editing keys in a number
// box (select all, copy, paste, undo to the text the box had), and AltGr types its character in
// a text box.
TEST_F(HeldKeysTest, CtrlKeysEditAndAltGrTypes) {
  frmKrig* k = Krig(*top);
  QLineEdit* radius = k->search[0].txtSearchRadius;
  ClickOn(radius);
  const QString before = radius->text();
  TypeKeys("25");
  PressKey(Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, "5");
  EXPECT_EQ(radius->text().toStdString(), "25") << "Ctrl+Alt+5";
  SelectAllText();
  PressKey(Qt::Key_C, Qt::ControlModifier);
  TypeKeys("7");
  SelectAllText();
  PressKey(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(radius->text().toStdString(), "25") << "Ctrl+A, Ctrl+C and Ctrl+V";
  PressKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(radius->text(), before) << "Ctrl+Z";

  // AltGr+Q and AltGr+E of a German keyboard, each key as the X server reports it through Qt's
  // xcb plugin (recorded under Xvfb with that keymap): AltGr is ISO_Level3_Shift on keycode 108;
  // Q (keycode 24) and E (26) come with the X modifier state Mod5 down, the keysyms "at" and
  // "EuroSign" and their characters, and Qt's group switch; AltGr's own release carries Mod5.
  // Its characters are typed, and the keyboard stays in the box (AltGr alone is no Alt).
  ClickOn(k->txtKrgOutputFile);
  TypeKeys("a");
  QWindow* window = k->window()->windowHandle();
  const NativeKey altGrDown{QEvent::KeyPress, Qt::Key_AltGr, Qt::GroupSwitchModifier, 108, 0xfe03, 0x00, {}};
  const NativeKey altGrUp{QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier, 108, 0xfe03, 0x80, {}};
  struct Level3 {
    int key;  // Qt's key: the euro's is its character
    quint32 scanCode, keysym;
    QString text;
  };
  for (const Level3& l : {Level3{Qt::Key_At, 24, 0x40, "@"}, Level3{0x20ac, 26, 0x20ac, "€"}}) {
    DeliverNativeKeys(window, {altGrDown,
                               {QEvent::KeyPress, l.key, Qt::GroupSwitchModifier, l.scanCode, l.keysym, 0x80, l.text},
                               {QEvent::KeyRelease, l.key, Qt::GroupSwitchModifier, l.scanCode, l.keysym, 0x80, l.text},
                               altGrUp});
    LetEventsRun();
  }
  EXPECT_EQ(k->txtKrgOutputFile->text().toStdString(), "a@€");
  EXPECT_EQ(QApplication::focusWidget(), k->txtKrgOutputFile) << "AltGr gave the keyboard away";
}

// With a menu open from its access key, Alt held and an item's letter choose that item: File,
// then Alt+O opens a project (no window is shown, so no control carries the letter).
TEST_F(HeldKeysTest, AnOpenMenuTakesAnAltLetter) {
  ws()->exitWindow();
  LetEventsRun();
  ASSERT_EQ(top->activeChild(), nullptr);
  PressKey(Qt::Key_F, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "Alt+F opens the File menu";
  for (QAction* a : top->menuBar()->actions())
    ASSERT_NE(QKeySequence::mnemonic(a->text()), QKeySequence(Qt::ALT | Qt::Key_O)) << a->text().toStdString();
  services.dialogs.otherwiseCancel = true;
  const size_t asked = services.dialogs.requests.size();
  PressKey(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(services.dialogs.requests.size(), asked + 1) << "File > Open asked for a project";
}

}  // namespace
}  // namespace zq::test
