// The data worksheet grows and shrinks with the main window, keeping the margins the user left.
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "data_worksheet_fixture.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"

namespace zq {
namespace {

using test::DataWorksheetTest;

TEST_F(DataWorksheetTest, GrowsWithTheMainWindow) {
  w.reset();  // the commands create the program's own window
  ResetToolStates();
  ClearRegisteredCommands();
  ProjectHooks() = {};
  {
    frmTop top;
    top.setQuitOnExit(false);
    RegisterDataWorksheetCommands();
    top.resize(1000, 700);
    top.show();
    top.ExecuteToolCommand("ID_Worksheet");
    frmDataWS* ws = frmDataWS::Existing();
    ASSERT_NE(ws, nullptr);
    QMdiSubWindow* sub = ws->subWindow();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    sub->resize(700, 450);
    const QSize before = sub->size();
    top.resize(1200, 800);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(sub->size(), before + QSize(200, 100));
    top.resize(900, 650);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(sub->size(), before + QSize(-100, -50));
    // A maximised worksheet is the area's to size.
    sub->showMaximized();
    top.resize(1000, 700);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_TRUE(sub->isMaximized());
    ws->exitWindow();
  }
  delete frmDataWS::Existing();
  ClearRegisteredCommands();
  ResetToolStates();
  ProjectHooks() = {};
}

// The area's scroll bars come when the worksheet reaches past its edge and go when it does
// not; the worksheet follows the main window only, so it settles instead of switching them
// on and off for ever (the program froze).
TEST_F(DataWorksheetTest, SettlesWhenTheAreaScrollBarsComeAndGo) {
  w.reset();
  ResetToolStates();
  ClearRegisteredCommands();
  ProjectHooks() = {};
  {
    frmTop top;
    top.setQuitOnExit(false);
    RegisterDataWorksheetCommands();
    top.resize(1000, 700);
    top.show();
    top.ExecuteToolCommand("ID_Worksheet");
    QMdiSubWindow* sub = frmDataWS::Existing()->subWindow();
    QWidget* viewport = top.mdiArea()->viewport();
    const auto settle = [] {
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    settle();
    // Just past the bottom right corner: both scroll bars come, and the room they take is
    // about what the worksheet would need to fit.
    sub->move(16, 13);
    sub->resize(viewport->width() - 10, viewport->height() - 8);
    settle();
    int resizes = 0;
    struct Counter : QObject {
      int* n;
      explicit Counter(int* count) : n(count) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) ++*n;
        return false;
      }
    } counter(&resizes);
    sub->installEventFilter(&counter);
    settle();
    EXPECT_EQ(resizes, 0) << "the worksheet keeps changing size";
    sub->removeEventFilter(&counter);
    frmDataWS::Existing()->exitWindow();
  }
  delete frmDataWS::Existing();
  ClearRegisteredCommands();
  ResetToolStates();
  ProjectHooks() = {};
}

}  // namespace
}  // namespace zq
