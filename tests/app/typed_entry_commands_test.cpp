// The commands that save or end the project take what was typed into the box that has the
// keyboard, as leaving the box would take it: the Data Summary's square-root offset typed and
// not left, then Save (its key, also while the menu bar holds the keyboard, and the File menu),
// Exit, Open, New (each asks to save the changed project first) and the window's close box.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

class TypedEntryCommands : public AppTest {
 public:
  // The sample project with the Data Summary of Z under the square-root transformation, its
  // offset 4.5 entered and saved; then 9 typed over it, the keyboard still in the box.
  void TypeOffsetNotLeft() {
    std::filesystem::remove(dir_ / "walker.par");  // a fresh copy for each case
    project_ = OpenSampleProject();
    ASSERT_TRUE(State().dataBuilt);
    InFront(top.get());
    top->ExecuteToolCommand("ID_SummaryStatisticsZ");
    LetEventsRun();
    summary_ = frmMain::Existing(AnalysisVariable::Z);
    ASSERT_NE(summary_, nullptr);
    ClickOn(summary_->optZTransform[kTransformSqrt]);
    Type(summary_->txtZTransformOffset, "4.5");
    ASSERT_EQ(State().sqrtOffsetZ, 4.5);
    PressKey(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(State().parametersChanged);
    ASSERT_EQ(ClickOn(summary_->txtZTransformOffset), summary_->txtZTransformOffset);
    SelectAllText();
    TypeKeys("9");
    ASSERT_EQ(State().sqrtOffsetZ, 4.5) << "not yet left";
  }
  // File > item, from the keyboard: Alt+F opens the menu, the item's letter runs it.
  void FromFileMenu(Qt::Key letter) {
    PressKey(Qt::Key_F, Qt::AltModifier);
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+F opens the File menu";
    QTest::keyClick(menu, letter);
    LetEventsRun();
  }

  std::string project_;
  frmMain* summary_ = nullptr;
};

TEST_F(TypedEntryCommands, SaveWritesTheEntryTyped) {
  enum class Way { Key, Menu, KeyWhileTheMenuBarHoldsTheKeyboard };
  for (const Way way : {Way::Key, Way::Menu, Way::KeyWhileTheMenuBarHoldsTheKeyboard}) {
    SCOPED_TRACE(way == Way::Menu ? "File > Save" : way == Way::Key ? "Ctrl+S" : "Alt, then Ctrl+S");
    ASSERT_NO_FATAL_FAILURE(TypeOffsetNotLeft());
    if (way == Way::Menu) {
      FromFileMenu(Qt::Key_S);
    } else {
      // (Alt alone leaves the entry under way: the menu bar holds the keyboard for the box.)
      if (way == Way::KeyWhileTheMenuBarHoldsTheKeyboard) {
        ASSERT_EQ(PressKey(Qt::Key_Alt, Qt::AltModifier), top->menuBar());
      }
      PressKey(Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(State().sqrtOffsetZ, 9);
    EXPECT_FALSE(State().parametersChanged) << "saved";
    EXPECT_EQ(summary_->txtZTransformOffset->text(), "9");
    EXPECT_TRUE(services.messages.shown.empty());
    RestartWith(project_);
    EXPECT_EQ(State().sqrtOffsetZ, 9) << "the project file holds the entry typed";
    RestartWith();
    ResetAnalysisState();
  }
}

// Exit, Open and New ask to save the changed project first; Cancel keeps it, with the entry.
TEST_F(TypedEntryCommands, ExitOpenAndNewAskToSaveTheEntryTyped) {
  struct Case {
    const char* name;
    std::function<void(TypedEntryCommands&)> command;
    const char* question;
  };
  const Case cases[] = {
      {"File > Exit", [](TypedEntryCommands& t) { t.FromFileMenu(Qt::Key_X); }, "Save parameter file before exit?"},
      {"Ctrl+O", [](TypedEntryCommands&) { PressKey(Qt::Key_O, Qt::ControlModifier); },
       "Save current parameters first?"},
      {"Ctrl+N", [](TypedEntryCommands&) { PressKey(Qt::Key_N, Qt::ControlModifier); }, "Save parameter file?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(TypeOffsetNotLeft());
    services.messages.shown.clear();
    services.messages.answers = {MsgAnswer::Cancel};
    c.command(*this);
    EXPECT_TRUE(services.messages.Saw(c.question)) << "the changed project is offered for saving";
    EXPECT_EQ(State().sqrtOffsetZ, 9);
    EXPECT_TRUE(State().parametersChanged);
    EXPECT_FALSE(top->hasExited());
    RestartWith();
    ResetAnalysisState();
  }
}

TEST_F(TypedEntryCommands, TheCloseBoxTakesTheEntryTyped) {
  ASSERT_NO_FATAL_FAILURE(TypeOffsetNotLeft());
  ClickCloseBox(summary_->subWindow());
  EXPECT_FALSE(summary_->isShown());
  EXPECT_EQ(State().sqrtOffsetZ, 9);
  EXPECT_TRUE(State().parametersChanged);
}

}  // namespace
}  // namespace zq::test
