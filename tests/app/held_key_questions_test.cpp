// A key held down presses a button once, and a question or dialog that a key's press opened is
// answered only by a key pressed after it showed, never by the repeat or the release of the
// key that opened it, nor by a key given while it was coming up. Enter held on the data
// worksheet's Clear asks "Clear worksheet?" once and its repeats answer nothing; a second
// Enter or Space given quickly after the one that asked (a double press, the question showing
// in between) answers nothing either, nor an Enter given while the question comes up after
// Space or the access key (Alt+C) that opened it. Enter held on the autocorrelation window's
// Calculate calculates once. The keys go through the main window as the window system delivers
// them: a press, its repeats (auto-repeated presses) and its release, queued and stamped with
// the time they were given; a question is made the active window as soon as it maps, as the
// window manager does, before it is drawn, and what the user gives meanwhile goes to it.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "core/sheet.h"
#include "platform/Worksheet.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "semivariance/semivariance_vars.h"
#include "support/queued_input_qt.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

// A key event as the window system gives it, `at` milliseconds after the first key of its case.
struct Key {
  QEvent::Type type;
  int key;
  ulong at;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QString text = {};
  bool repeat = false;
};

const QString kEnter = "\r";
const QString kSpace = " ";

Key Press(int key, ulong at, const QString& text = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
  return {QEvent::KeyPress, key, at, m, text};
}
Key Release(int key, ulong at, const QString& text = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
  return {QEvent::KeyRelease, key, at, m, text};
}
Key EnterPress(ulong at) { return Press(Qt::Key_Return, at, kEnter); }
Key EnterRelease(ulong at) { return Release(Qt::Key_Return, at, kEnter); }
// The key's repeat while it is held: `n` auto-repeated presses from `from` on, 33 ms apart.
std::vector<Key> Repeats(int key, const QString& text, ulong from, int n) {
  std::vector<Key> keys;
  for (int i = 0; i < n; ++i) keys.push_back({QEvent::KeyPress, key, from + 33 * ulong(i), Qt::NoModifier, text, true});
  return keys;
}
// The same repeat as a window system gives it that repeats a key by letting it go and pressing
// it again at the same moment, neither marked as a repeat.
std::vector<Key> RepeatsAsReleaseAndPress(int key, const QString& text, ulong from, int n) {
  std::vector<Key> keys;
  for (int i = 0; i < n; ++i) {
    keys.push_back(Release(key, from + 33 * ulong(i), text));
    keys.push_back(Press(key, from + 33 * ulong(i), text));
  }
  return keys;
}
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// When the window system says the keys of a case were given: the first at kFirstKey.
constexpr ulong kFirstKey = 5000000;

// `k` queued for `window` (null: the window that has the keyboard when it comes).
void Queue(QWindow* window, const Key& k) {
  QueueKeyEvent(window, k.type, k.key, k.modifiers, k.text, k.repeat, kFirstKey + k.at);
}

// What the user does with the keyboard: on the button that has it (queued to the main
// window), while the question or dialog that opened is coming up (given to the window that
// has the keyboard, which the window manager has made the new window, before it is drawn),
// and while it is up (its repeats, its release, a second press).
struct HeldKeyCase {
  const char* name;
  std::vector<Key> onTheButton;
  std::vector<Key> whileItComesUp;
  std::vector<Key> whileItIsUp;
};

void PrintTo(const HeldKeyCase& c, std::ostream* os) { *os << c.name; }

// Enter held for a second and a half: it repeats from half a second on.
const HeldKeyCase kEnterHeld{"EnterHeld", {EnterPress(0)}, Repeats(Qt::Key_Return, kEnter, 500, 2),
                             Repeats(Qt::Key_Return, kEnter, 566, 28) + std::vector{EnterRelease(1500)}};

const HeldKeyCase kEnterHeldAsReleaseAndPress{
    "EnterHeldRepeatingAsReleaseAndPress", {EnterPress(0)}, RepeatsAsReleaseAndPress(Qt::Key_Return, kEnter, 500, 2),
    RepeatsAsReleaseAndPress(Qt::Key_Return, kEnter, 566, 28) + std::vector{EnterRelease(1500)}};

const HeldKeyCase kKeys[] = {
    kEnterHeld,
    kEnterHeldAsReleaseAndPress,
    // A quick double press: the question shows between the two.
    {"EnterTwiceQuickly", {EnterPress(0), EnterRelease(40)}, {}, {EnterPress(90), EnterRelease(130)}},
    {"EnterTwiceBeforeItIsDrawn", {EnterPress(0), EnterRelease(40)}, {EnterPress(60), EnterRelease(100)}, {}},
    {"SpaceTwiceQuickly",
     {Press(Qt::Key_Space, 0, kSpace), Release(Qt::Key_Space, 40, kSpace)},
     {},
     {Press(Qt::Key_Space, 100, kSpace), Release(Qt::Key_Space, 140, kSpace)}},
    // Space presses at its release, once however long it is held.
    {"SpaceHeldThenEnter",
     std::vector{Press(Qt::Key_Space, 0, kSpace)} + Repeats(Qt::Key_Space, kSpace, 500, 5) +
         std::vector{Release(Qt::Key_Space, 700, kSpace)},
     {EnterPress(720), EnterRelease(760)},
     {}},
    {"AccessKeyThenEnter",
     {Press(Qt::Key_Alt, 0), Press(Qt::Key_C, 30, "c", Qt::AltModifier), Release(Qt::Key_C, 70, "c", Qt::AltModifier),
      Release(Qt::Key_Alt, 90, {}, Qt::AltModifier)},
     {EnterPress(150), EnterRelease(190)},
     {}},
};

class HeldKeyQuestions : public SampleProjectTest {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    InFront(top.get());
    // The questions are the program's own message boxes, shown through the dialog runner.
    SetDialogRunner([this](QDialog& d) { return Run(d); });
  }
  void TearDown() override {
    SetDialogRunner({});
    SampleProjectTest::TearDown();
  }

  // A question or dialog, as the program shows it: modal, made the active window by the window
  // manager as soon as it maps, then drawn; the keys of the case reach it as they come. Once
  // they have all come, the user answers it with Esc, a key pressed after it showed, unless a
  // key given before answered it already.
  int Run(QDialog& d) {
    auto* box = qobject_cast<QMessageBox*>(&d);
    shown.push_back(box ? box->text() : d.objectName());
    d.setWindowModality(Qt::ApplicationModal);
    d.show();
    QWindow* handle = d.windowHandle();
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        handle, Qt::ActiveWindowFocusReason);
    for (const Key& k : keys.whileItComesUp)
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
          nullptr, kFirstKey + k.at, k.type, k.key, k.modifiers, k.text, k.repeat);
    LetEventsRun();
    for (const Key& k : keys.whileItIsUp) Queue(nullptr, k);
    LetEventsRun();
    upAfterTheKeys.push_back(d.isVisible());
    if (d.isVisible()) {
      QTest::keyClick(handle, Qt::Key_Escape);
      LetEventsRun();
    }
    if (d.isVisible()) d.reject();
    return d.result();
  }

  // The keys of the case on the button: queued to the main window, then delivered; an access
  // key's press comes a moment later.
  void GiveKeysOnTheButton() {
    for (const Key& k : keys.onTheButton) Queue(top->windowHandle(), k);
    LetEventsRun();
    (void)QTest::qWaitFor([this] { return !shown.empty(); }, 1000);
    LetEventsRun();
  }

  HeldKeyCase keys;
  std::vector<QString> shown;
  std::vector<bool> upAfterTheKeys;
};

class HeldKeyOnClear : public HeldKeyQuestions, public ::testing::WithParamInterface<HeldKeyCase> {};

TEST_P(HeldKeyOnClear, AsksOnceAndLeavesTheAnswerToTheUser) {
  keys = GetParam();
  QtMessageService boxes;
  ProgramService<MessageService> programBoxes(boxes, services.messages);
  frmDataWS* w = qobject_cast<frmDataWS*>(ShownByCommand("ID_Worksheet"));
  ASSERT_NE(w, nullptr);
  const Sheet before = w->ssData->sheet();
  const size_t records = State().dataZ.size();
  ASSERT_GT(records, 0u);
  ASSERT_EQ(TabTo(w->cmdClear), w->cmdClear) << "Tab does not reach Clear";

  GiveKeysOnTheButton();

  ASSERT_EQ(shown.size(), 1u) << "asked " << shown.size() << " times";
  EXPECT_TRUE(shown[0].contains("Clear worksheet?")) << shown[0].toStdString();
  EXPECT_TRUE(upAfterTheKeys[0]) << "the question was answered by a key given before it showed";
  EXPECT_EQ(State().dataZ.size(), records);
  EXPECT_EQ(w->ssData->sheet().LastDataRow(), before.LastDataRow());
  EXPECT_EQ(w->ssData->sheet().Text(1, 1), before.Text(1, 1));
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeyOnClear, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<HeldKeyCase>& info) { return info.param.name; });

// Enter held on Calculate: one calculation for the press, none for the repeats; a calculation
// counted by the progress it shows, as one press and release of Enter shows it.
TEST_F(HeldKeyQuestions, EnterHeldOnCalculateCalculatesOnce) {
  auto* a = qobject_cast<frmAutocor*>(ShownByCommand("ID_VariogramZ"));
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(TabTo(a->cmdCalculate), a->cmdCalculate) << "Tab does not reach Calculate";
  const int before = services.progress.begins;
  PressKey(Qt::Key_Return);
  const int oneCalculation = services.progress.begins - before;
  ASSERT_GT(oneCalculation, 0) << "Enter did not calculate";
  ASSERT_EQ(QApplication::focusWidget(), a->cmdCalculate);

  int calculations = 1;
  for (const HeldKeyCase& hold : {kEnterHeld, kEnterHeldAsReleaseAndPress}) {
    for (const Key& k : hold.onTheButton + hold.whileItComesUp + hold.whileItIsUp) {
      Key later = k;
      later.at += 10000 * ulong(calculations);
      Queue(top->windowHandle(), later);
    }
    LetEventsRun();
    ++calculations;
    EXPECT_EQ(services.progress.begins - before, calculations * oneCalculation) << hold.name;
  }
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace zq::test
