// The text-box entry helper on real focus changes: focus keeps the text, Ctrl+Z and Esc put it
// back, the window's check runs only on an edited box, a refusal is told once and leaves the
// stored value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <map>

#include "core/analysis_state.h"
#include "platform/text_entry_qt.h"
#include "platform/worksheet_helpers.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

class Tools : public WorksheetToolHost {
 public:
  void SetToolEnabled(std::string_view id, bool enabled) override { state[std::string(id)] = enabled; }
  std::map<std::string, bool> state;
};

// A dialog with a number box over a stored value of 22.126, shown with two decimals, and a
// second box to move the focus to.
class TextEntryTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    InstallWorksheetToolHost(&tools);
    box = new QLineEdit(&dialog);
    other = new QLineEdit(&dialog);
    other->move(0, 40);
    box->setText(Shown());
    InstallTextEntry(box, {[this](const QString& t) {
                             checked.push_back(t);
                             bool ok = false;
                             const double v = t.toDouble(&ok);
                             if (!ok) return EntryVerdict::Refuse("Please enter a number.");
                             stored = v;
                             box->setText(Shown());
                             return EntryVerdict::Accept();
                           },
                           [this] { return Shown(); }, [this] { return QString::number(stored, 'g', 15); },
                           EntryKeys::Real});
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    other->setFocus();
    QApplication::processEvents();
  }
  void TearDown() override { InstallWorksheetToolHost(nullptr); }
  QString Shown() const { return QString::number(stored, 'f', 2); }
  void Focus(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
  }
  void Type(const QString& text) {
    for (QChar c : text) Key(box, 0, Qt::NoModifier, QString(c));
  }

  Tools tools;
  QDialog dialog;
  QLineEdit* box = nullptr;
  QLineEdit* other = nullptr;
  double stored = 22.126;
  std::vector<QString> checked;
};

TEST_F(TextEntryTest, AnUneditedBoxChangesNothing) {
  Focus(box);
  EXPECT_EQ(box->text(), "22.126");  // editing starts from the stored value
  EXPECT_EQ(State().textBeforeEdit, "22.126");
  EXPECT_TRUE(box->hasSelectedText());
  EXPECT_TRUE(tools.state["ID_Paste"]);
  Key(box, Qt::Key_Return);
  Focus(other);
  EXPECT_TRUE(checked.empty());
  EXPECT_EQ(stored, 22.126);
  EXPECT_EQ(box->text(), "22.13");
  EXPECT_FALSE(tools.state["ID_Paste"]);
}

TEST_F(TextEntryTest, AnEditIsCheckedOnEnterAndOnLeavingOnce) {
  Focus(box);
  box->setText("30.5");
  Key(box, Qt::Key_Return);
  EXPECT_EQ(stored, 30.5);
  EXPECT_EQ(box->text(), "30.50");
  EXPECT_TRUE(box->hasFocus());
  Focus(other);  // nothing edited since Enter
  EXPECT_EQ(checked, std::vector<QString>{"30.5"});
  // Ctrl+Z after Enter goes back to the value stored then.
  Focus(box);
  box->setText("1");
  Key(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "30.50");
}

TEST_F(TextEntryTest, ARefusedEntryIsToldOnceAndTheStoredValueShows) {
  Focus(box);
  box->setText("-");
  Focus(other);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, "Please enter a number.");
  EXPECT_EQ(services.messages.shown[0].title, titles::EntryError);
  EXPECT_EQ(checked, std::vector<QString>{"-"});
  EXPECT_EQ(stored, 22.126);
  // The keyboard is back in the refused box, which offers the stored value for editing anew.
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(box->text(), "22.126");
  // The restored box is unedited: leaving it again asks nothing.
  Focus(other);
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(stored, 22.126);
  EXPECT_EQ(box->text(), "22.13");
  EXPECT_TRUE(other->hasFocus());
  // CommitTextEntry (an OK button) refuses the same way.
  Focus(box);
  box->setText("abc");
  EXPECT_FALSE(CommitTextEntry(box));
  EXPECT_EQ(box->text(), "22.13");
  EXPECT_TRUE(CommitTextEntry(other));  // no helper on it
}

// A refusal without a message (a text that is no number, put back as it was) lets the
// keyboard go on: there is nothing for the user to mend in the box.
TEST_F(TextEntryTest, ASilentRefusalLetsTheKeyboardMoveOn) {
  int checks = 0;
  InstallTextEntry(other, {[&](const QString&) {
    ++checks;
    return EntryVerdict::Refuse();
  }});
  Focus(box);
  Focus(other);
  other->setText("7");
  Focus(box);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(other->text(), "");
  EXPECT_TRUE(box->hasFocus());
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(TextEntryTest, KeysRestoreAndFilter) {
  Focus(box);
  box->clear();
  Type("1x,2e");  // "x" is no part of a number
  EXPECT_EQ(box->text(), "1,2e");
  Key(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "22.126");
  EXPECT_EQ(stored, 22.126);
}

// Esc in a box puts back the text it had when it got the keyboard, edited or not, and goes no
// further: neither the dialog (which would close as Cancel) nor a shortcut of the window gets
// it. Esc from a control that is no entry box still reaches the dialog.
TEST_F(TextEntryTest, EscStaysInTheBox) {
  int shortcutRuns = 0;
  auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), &dialog);
  QObject::connect(cancel, &QShortcut::activated, [&] { ++shortcutRuns; });
  Focus(box);
  ASSERT_EQ(QApplication::focusWidget(), box);
  for (const char* typed : {"5", ""}) {  // an edited box, then the same box unedited
    SCOPED_TRACE(typed);
    if (*typed) QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(box->text(), "22.126");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(shortcutRuns, 0);
  }
  Focus(other);
  EXPECT_TRUE(checked.empty()) << "a box put back by Esc is unedited";
  delete cancel;
  auto* button = new QPushButton("Cancel", &dialog);
  button->show();
  Focus(button);
  QTest::keyClick(button, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TextEntryTest, AWholeNumberBoxTakesNoComma) {
  InstallTextEntry(other, {.keys = EntryKeys::Whole});
  Focus(other);
  other->clear();
  for (QChar c : QString("1,5.")) Key(other, 0, Qt::NoModifier, QString(c));
  EXPECT_EQ(other->text(), "15.");
}

TEST_F(TextEntryTest, AMultiLineBoxKeepsItsTextAndChecksOnLeaving) {
  auto* memo = new QPlainTextEdit(&dialog);
  memo->move(0, 80);
  memo->setPlainText("title");
  memo->show();
  std::string committed;
  InstallTextEntry(memo, {[&](const QString& t) {
                      committed = t.toStdString();
                      return EntryVerdict::Accept();
                    }});
  Focus(memo);
  memo->setPlainText("new\ntitle");
  Key(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), "title");
  memo->setPlainText("new\ntitle");
  Focus(other);
  EXPECT_EQ(committed, "new\ntitle");
}

}  // namespace
}  // namespace zq
