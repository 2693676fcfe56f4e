// The text-box entry helper with the keyboard moved as a user moves it (clicks, Tab, keys):
// focus keeps the text, Ctrl+Z and Esc put it back, the window's check runs only on an edited
// box, a refusal is told once and leaves the stored value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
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
#include "support/typing_qt.h"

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
    test::InFront(&dialog);
    test::ClickOn(other);
  }
  void TearDown() override { InstallWorksheetToolHost(nullptr); }
  QString Shown() const { return QString::number(stored, 'f', 2); }
  // The text of the box that has the keyboard replaced by `text`, typed.
  static void Retype(const QString& text) {
    test::SelectAllText();
    test::PressKey(Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    test::TypeKeys(text);
  }

  Tools tools;
  QDialog dialog;
  QLineEdit* box = nullptr;
  QLineEdit* other = nullptr;
  double stored = 22.126;
  std::vector<QString> checked;
};

TEST_F(TextEntryTest, AnUneditedBoxChangesNothing) {
  ASSERT_EQ(test::ClickOn(box), box);
  EXPECT_EQ(box->text(), "22.126");  // editing starts from the stored value
  EXPECT_EQ(State().textBeforeEdit, "22.126");
  EXPECT_TRUE(box->hasSelectedText());
  EXPECT_TRUE(tools.state["ID_Paste"]);
  test::PressKey(Qt::Key_Return);
  ASSERT_EQ(test::ClickOn(other), other);
  EXPECT_TRUE(checked.empty());
  EXPECT_EQ(stored, 22.126);
  EXPECT_EQ(box->text(), "22.13");
  EXPECT_FALSE(tools.state["ID_Paste"]);
}

TEST_F(TextEntryTest, AnEditIsCheckedOnEnterAndOnLeavingOnce) {
  ASSERT_EQ(test::ClickOn(box), box);
  Retype("30.5");
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(stored, 30.5);
  EXPECT_EQ(box->text(), "30.50");
  EXPECT_TRUE(box->hasFocus());
  ASSERT_EQ(test::ClickOn(other), other);  // nothing edited since Enter
  EXPECT_EQ(checked, std::vector<QString>{"30.5"});
  // Ctrl+Z after Enter goes back to the value stored then.
  ASSERT_EQ(test::ClickOn(box), box);
  Retype("1");
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "30.50");
}

TEST_F(TextEntryTest, ARefusedEntryIsToldOnceAndTheStoredValueShows) {
  ASSERT_EQ(test::ClickOn(box), box);
  Retype("-");
  test::ClickOn(other);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, "Please enter a number.");
  EXPECT_EQ(services.messages.shown[0].title, titles::EntryError);
  EXPECT_EQ(checked, std::vector<QString>{"-"});
  EXPECT_EQ(stored, 22.126);
  // The keyboard is back in the refused box, which offers the stored value for editing anew.
  EXPECT_EQ(QApplication::focusWidget(), box);
  EXPECT_EQ(box->text(), "22.126");
  // The restored box is unedited: leaving it again asks nothing.
  EXPECT_EQ(test::ClickOn(other), other);
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(stored, 22.126);
  EXPECT_EQ(box->text(), "22.13");
  // CommitTextEntry (an OK button) refuses the same way.
  ASSERT_EQ(test::ClickOn(box), box);
  Retype("e");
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
  ASSERT_EQ(test::ClickOn(box), box);
  ASSERT_EQ(test::ClickOn(other), other);
  Retype("7");
  EXPECT_EQ(test::ClickOn(box), box);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(other->text(), "");
  EXPECT_TRUE(services.messages.shown.empty());
}

// A check that tells the user why itself (through the message service) and refuses without a
// message of the verdict's: the refusal is one the user was told of, as with the verdict's
// message. Left by a click, the keyboard comes back to the box; judged where it stands (an
// access key, an OK button), the box keeps it; either way with the text selected, as a press
// into the box leaves it.
TEST_F(TextEntryTest, ARefusalTheCheckTellsOfItselfIsOneTheUserWasToldOf) {
  InstallTextEntry(other, {[](const QString& t) {
    if (t == "ok") return EntryVerdict::Accept();
    MsgBox("Too large.", titles::CalculationAlert, MsgButtons::OK, MsgIcon::Warning);
    return EntryVerdict::Refuse();
  }});
  ASSERT_EQ(test::ClickOn(box), box);
  ASSERT_EQ(test::ClickOn(other), other);
  Retype("99");
  EXPECT_EQ(test::ClickOn(box), other) << "the keyboard did not come back";
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(other->selectedText(), other->text());
  Retype("98");
  EXPECT_EQ(JudgeTextEntry(other), EntryJudgement::RefusedWithMessage);
  EXPECT_EQ(QApplication::focusWidget(), other);
  EXPECT_EQ(other->selectedText(), other->text());
  EXPECT_EQ(services.messages.shown.size(), 2u);
  Retype("ok");
  EXPECT_EQ(JudgeTextEntry(other), EntryJudgement::Accepted);
}

TEST_F(TextEntryTest, KeysRestoreAndFilter) {
  ASSERT_EQ(test::ClickOn(box), box);
  Retype("1x,2e");  // "x" is no part of a number
  EXPECT_EQ(box->text(), "1,2e");
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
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
  ASSERT_EQ(test::ClickOn(box), box);
  for (const char* typed : {"5", ""}) {  // an edited box, then the same box unedited
    SCOPED_TRACE(typed);
    if (*typed) test::TypeKeys(typed);
    EXPECT_EQ(test::PressKey(Qt::Key_Escape), box);
    EXPECT_EQ(box->text(), "22.126");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(shortcutRuns, 0);
  }
  ASSERT_EQ(test::ClickOn(other), other);
  EXPECT_TRUE(checked.empty()) << "a box put back by Esc is unedited";
  delete cancel;
  auto* button = new QPushButton("Cancel", &dialog);
  button->show();
  ASSERT_EQ(test::TabTo(button), button);  // a click would press it
  test::PressKey(Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TextEntryTest, AWholeNumberBoxTakesNoComma) {
  InstallTextEntry(other, {.keys = EntryKeys::Whole});
  ASSERT_EQ(test::ClickOn(other), other);
  Retype("1,5.");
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
  ASSERT_EQ(test::ClickOn(memo), memo);
  auto typeTwoLines = [] {
    test::SelectAllText();
    test::TypeKeys("new");
    test::PressKey(Qt::Key_Return);
    test::TypeKeys("title");
  };
  typeTwoLines();
  ASSERT_EQ(memo->toPlainText(), "new\ntitle");
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), "title");
  typeTwoLines();
  ASSERT_EQ(test::ClickOn(other), other);
  EXPECT_EQ(committed, "new\ntitle");
}

}  // namespace
}  // namespace zq
