// The data worksheet grows and shrinks with the main window, keeping the margins the user left.
#include <QApplication>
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

}  // namespace
}  // namespace zq
