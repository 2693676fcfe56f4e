// Enter on a button that has the keyboard presses it in every window inside the main window,
// as Space does and as a dialog's buttons take it: the interpolation window's Define.. (reached
// by its access key, which gives it the keyboard) and Reset, a secondary-data window's Import,
// the map window's Browse. Enter in a box presses no button. Keys go where the keyboard is, as
// the user types them.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "platform/Worksheet.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

class EnterOnAButton;

struct ButtonCase {
  std::string name;
  // Shows the window, in front, and readies what the press changes.
  std::function<ChildWindow*(EnterOnAButton&)> open;
  const char* control;  // the object name of the button (or box) given the keyboard
  // How the keyboard gets there: the key that, held with Alt, gives it the keyboard (pressed
  // again while another control of that letter gets it); else Tab from where the keyboard is,
  // or Shift+Tab from the box named `from`, after a click into it.
  int accessKey;
  // Whether the press happened.
  std::function<bool(EnterOnAButton&)> pressed;
  bool presses = true;  // the key presses it (false: a box, which Enter presses nothing in)
  const char* from = nullptr;
};

struct KeyCase {
  ButtonCase button;
  int key;  // Qt::Key_Return, Qt::Key_Enter (the keypad's) or Qt::Key_Space
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.button.name << " " << c.key; }

class EnterOnAButton : public SampleProjectTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    top->resize(1366, 740);
    InFront(top.get());
    services.dialogs.otherwiseCancel = true;
    services.messages.otherwise = MsgAnswer::Cancel;
  }

 public:
  ChildWindow* ByCommand(const char* id) { return qobject_cast<ChildWindow*>(ShownByCommand(id)); }
  size_t FileDialogs() const { return services.dialogs.requests.size(); }
  size_t fileDialogsBefore = 0;
};

ChildWindow* Krig(EnterOnAButton& t) { return t.ByCommand("ID_Krig"); }

// The interpolation window with the inverse distance settings away from the preferred ones.
ChildWindow* KrigWithOwnIdwSettings(EnterOnAButton& t) {
  ChildWindow* w = Krig(t);
  State().idwSettings.power = State().preferences.idwPower + 1;
  return w;
}

// The co-located covariate window, opened from the interpolation window's simulation.
ChildWindow* CovariateValues(EnterOnAButton& t) {
  auto* k = qobject_cast<frmKrig*>(Krig(t));
  if (!k) return nullptr;
  ClickMark(k->optSimKrigingType[3]);
  ClickThroughWindow(k->cmdSimKrigingSecondaryData);
  frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecCovariate);
  return w && w->isShown() ? w : nullptr;
}

bool CovariateValuesGone(EnterOnAButton&) {
  frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecCovariate);
  return !w || !w->isShown();
}

ChildWindow* MapWindow(EnterOnAButton& t) {
  ChildWindow* w = t.ByCommand("ID_3dMap");
  if (auto* m = qobject_cast<frmMap*>(w)) ClickThroughWindow(m->txtMapInputFile);
  return w;
}

bool DriftValuesShown(EnterOnAButton&) {
  frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecDrift);
  return w && w->isShown();
}

bool IdwSettingsReset(EnterOnAButton&) { return State().idwSettings.power == State().preferences.idwPower; }

bool FileDialogAsked(EnterOnAButton& t) { return t.FileDialogs() == t.fileDialogsBefore + 1; }

class PressedByItsKey : public EnterOnAButton {};

TEST_P(PressedByItsKey, AsSpacePressesIt) {
  const ButtonCase& c = GetParam().button;
  ChildWindow* w = c.open(*this);
  ASSERT_TRUE(w && w->isShown()) << "the window did not open";
  auto* control = w->findChild<QWidget*>(c.control);
  ASSERT_NE(control, nullptr) << c.control;
  if (c.accessKey) {
    for (int i = 0; i < 5 && QApplication::focusWidget() != control; ++i) PressKey(c.accessKey, Qt::AltModifier);
  } else if (c.from) {
    auto* from = w->findChild<QWidget*>(c.from);
    ASSERT_NE(from, nullptr) << c.from;
    ASSERT_EQ(ClickThroughWindow(from), from);
    for (int i = 0; i < 10 && QApplication::focusWidget() != control; ++i) PressTab(true);
  } else {
    TabTo(control);
  }
  ASSERT_EQ(QApplication::focusWidget(), control) << "the keyboard is not on " << c.control;
  fileDialogsBefore = FileDialogs();
  ASSERT_FALSE(c.pressed(*this)) << "pressed before the key";

  const int key = GetParam().key;
  PressKey(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  LetEventsRun();
  EXPECT_EQ(c.pressed(*this), c.presses);
  if (!c.presses) {
    EXPECT_EQ(QApplication::focusWidget(), control) << "the keyboard left the box";
    EXPECT_EQ(FileDialogs(), fileDialogsBefore);
  }
}

const ButtonCase kButtons[] = {
    // Interpolate > Krig; Alt+F puts the keyboard on the Define.. beside External Drift.
    {"Interpolation_DefineDrift", Krig, "cmdKrigDefineDrift", Qt::Key_F, DriftValuesShown},
    {"Interpolation_Reset", KrigWithOwnIdwSettings, "cmdReset", 0, IdwSettingsReset},
    {"Interpolation_Browse", Krig, "cmdSelectFile", 0, FileDialogAsked},
    {"CovariateValues_Cancel", CovariateValues, "cmdCancel", 0, CovariateValuesGone, true, "txtRegression"},
    {"Map_Browse", MapWindow, "cmdSelectFile", 0, FileDialogAsked},
    // A box: Enter is the box's, and presses nothing.
    {"Interpolation_OutputFile", Krig, "txtKrgOutputFile", 0, FileDialogAsked, false},
};

std::vector<KeyCase> Cases() {
  std::vector<KeyCase> cases;
  for (const ButtonCase& b : kButtons)
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
      if (!b.presses && key == Qt::Key_Space) continue;
      cases.push_back({b, key});
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, PressedByItsKey, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           const int key = info.param.key;
                           return info.param.button.name + "_" +
                                  (key == Qt::Key_Space ? "Space" : key == Qt::Key_Return ? "Return" : "KeypadEnter");
                         });

}  // namespace
}  // namespace zq::test
