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
    // Just past the area's bottom right corner: the area's scroll bars come, and the room
    // they take is about what the worksheet would need to fit. The worksheet follows the main
    // window only, so it settles instead of switching them on and off for ever (the program
    // froze).
    const auto settle = [] {
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    QWidget* viewport = top.mdiArea()->viewport();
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
    sub->removeEventFilter(&counter);
    EXPECT_EQ(resizes, 0) << "the worksheet keeps changing size";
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

}  // namespace
}  // namespace zq
