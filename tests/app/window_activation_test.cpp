// The active window and the keyboard, with the program's own busy display (the main window
// disabled while busy) and progress window: after each action the window the user acted on,
// or the window the action opened or drew, is the active one and has the keyboard, and a
// digit typed next never reaches the data worksheet.
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "frequency/frmFreqWS.h"
#include "frequency/frmFreqZ.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/frmKrigUniformGrid.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "shell/frmChild.h"
#include "shell/frmProgress.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

class ActiveWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    status_ = std::make_unique<QtStatusService>(top.get());
    progress_ = std::make_unique<frmProgress>(top.get());
    Services::Install(nullptr, status_.get(), progress_.get(), nullptr, nullptr, nullptr);
    WindowManagerActivates();
  }
  void TearDown() override {
    top.reset();
    Services::Install(nullptr, &services.status, &services.progress, nullptr, nullptr, nullptr);
    progress_.reset();
    status_.reset();
    AppTest::TearDown();
  }

  // What a window manager does when the progress window or a message goes: the main window
  // is activated again, and Qt gives the keyboard to the control it keeps as its focus.
  void WindowManagerActivates() {
    QApplication::processEvents();
    if (QApplication::activeWindow() != top.get()) {
      top->activateWindow();
      QApplication::processEvents();
    }
  }

  // The form holding the keyboard focus ("" when no child window has it).
  static QString FocusForm() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
      if (auto* c = qobject_cast<ChildWindow*>(w)) return c->formName();
    return {};
  }

  std::unique_ptr<QtStatusService> status_;
  std::unique_ptr<frmProgress> progress_;
};

struct Step {
  const char* action;
  std::function<ChildWindow*()> start;  // the window the user works in first (clicked)
  std::function<void(frmTop&)> run;
  const char* expected;  // the form that is active and has the keyboard afterwards
};

TEST_F(ActiveWindowTest, TheWindowActedOnKeepsTheKeyboardAndTheDataWorksheetIsLeftAlone) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, true));
  const std::string grid = (dir_ / "walker").string();
  const Step steps[] = {
      {"Frequency Z on the toolbar", [] { return static_cast<ChildWindow*>(frmDataWS::Existing()); },
       [](frmTop& top) { top.ExecuteToolCommand("ID_FrequencyZ"); }, "frmFreqZ"},
      {"List values of the frequency chart", [] { return static_cast<ChildWindow*>(frmFreqZ::Get(AnalysisVariable::Z)); },
       [](frmTop& top) { top.ExecuteToolCommand("ID_ListGraphValues"); }, "frmFreqWS"},
      {"closing the listing window", [] { return static_cast<ChildWindow*>(frmFreqWS::Existing(AnalysisVariable::Z)); },
       [](frmTop&) { frmFreqWS::Existing(AnalysisVariable::Z)->subWindow()->close(); }, "frmFreqZ"},
      {"Calculate in the autocorrelation window",
       [] { return static_cast<ChildWindow*>(frmAutocor::Existing(AnalysisVariable::Z)); },
       [](frmTop&) { frmAutocor::Existing(AnalysisVariable::Z)->cmdCalculate->click(); }, "frmAutocor"},
      {"OK in the grid dialog", [] { return static_cast<ChildWindow*>(frmKrig::Instance()); },
       [](frmTop&) {
         DialogAnswers answers;
         answers.ThenDrive([](QDialog& d) { static_cast<frmKrigUniformGrid&>(d).cmdExit->click(); });
         frmKrig::Existing()->cmdDefineUniformGrid->click();
       },
       "frmKrig"},
      {"a kriging run that draws its map", [] { return static_cast<ChildWindow*>(frmKrig::Instance()); },
       [&grid](frmTop&) {
         frmKrig* k = frmKrig::Existing();
         Type(k->txtKrgOutputFile, QString::fromStdString(grid));
         k->cmdCalculate->click();
         EXPECT_TRUE(State().mapLoaded());
       },
       "frmMapGraphKL"},
      {"Draw in the map window", [] { return static_cast<ChildWindow*>(frmMap::Instance()); },
       [](frmTop&) { frmMap::Existing()->cmdDraw->click(); }, "frmMapGraphKL"},
      {"a variate box of the map window", [] { return static_cast<ChildWindow*>(frmMap::Instance()); },
       [](frmTop&) { frmMap::Existing()->chkDrawPosting->click(); }, "frmMapGraphKL"},
  };
  top->ExecuteToolCommand("ID_VariogramZ");  // loads the autocorrelation window
  // The user has worked in the data worksheet: its keyboard focus is on a data cell.
  frmDataWS* data = ws();
  data->ShowWindow();
  WindowManagerActivates();
  QTest::mouseClick(data->ssData->viewport(), Qt::LeftButton, {},
                    data->ssData->visualRect(data->ssData->model()->index(1, 2)).center());
  ASSERT_EQ(QApplication::focusWidget(), data->ssData);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    ChildWindow* first = step.start();
    ASSERT_NE(first, nullptr);
    first->ShowWindow();
    WindowManagerActivates();
    // The user clicks the window's frame: it takes the keyboard back to the control it had.
    if (FocusForm() != first->formName()) first->subWindow()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(FocusForm().toStdString(), first->formName().toStdString());
    const Sheet sheetBefore = data->ssData->sheet();
    const QString titleBefore = data->txtHeader->toPlainText();
    step.run(*top);
    WindowManagerActivates();
    ASSERT_NE(top->activeChild(), nullptr);
    EXPECT_EQ(top->activeChild()->formName().toStdString(), step.expected);
    EXPECT_EQ(FocusForm().toStdString(), step.expected);
    // A digit and Enter, sent where the keyboard is.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top.get(), Qt::Key_7);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top.get(), Qt::Key_Return);
    EXPECT_TRUE(data->ssData->sheet() == sheetBefore);
    EXPECT_EQ(data->txtHeader->toPlainText().toStdString(), titleBefore.toStdString());
  }
  // The map window the user worked in stays open behind the map it drew.
  EXPECT_TRUE(frmMap::Existing()->isShown());
}

}  // namespace
}  // namespace zq::test
