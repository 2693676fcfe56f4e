// The data worksheet in the running program: the bundled sample under the default settings,
// commands after the window was closed and opened again, menus opened from the keyboard, and
// the keys of the title box.
#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app_fixture.h"
#include "platform/Worksheet.h"

namespace zq::test {
namespace {

const std::string kWalker = std::string(ZQ_SOURCE_DIR) + "/examples/walker.txt";

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

TEST_F(AppTest, SampleImportsWithTheDefaultColumns) {
  Import(kWalker);
  const auto& s = State();
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(s.wsSIDField, 0);
  EXPECT_EQ(s.wsXField, 1);
  EXPECT_EQ(s.wsYField, 2);
  EXPECT_EQ(s.wsZField, 3);
  EXPECT_EQ(s.wsXName, "X");
  EXPECT_EQ(s.wsYName, "Y");
  EXPECT_EQ(s.wsZName, "V");
  ASSERT_EQ(s.dataX.size(), 470u);
  // The first sample of the file: X 11, Y 8, V 0.
  EXPECT_EQ(s.dataX[0], 11);
  EXPECT_EQ(s.dataY[0], 8);
  EXPECT_EQ(s.dataZ[0], 0);
  EXPECT_EQ(s.dataBounds[0], 8);
  EXPECT_EQ(s.dataBounds[1], 251);
  EXPECT_EQ(s.dataBounds[2], 8);
  EXPECT_EQ(s.dataBounds[3], 291);
  SaveScreenshot(top.get(), "sample_imported_with_defaults");
}

TEST_F(AppTest, ReopenedDataWorksheetStillTakesTheCommands) {
  Import(kWalker);
  frmDataWS* w = ws();
  ASSERT_NE(w, nullptr);
  for (const char* reopen : {"ID_Worksheet", "ID_WindowDataWorksheet"}) {
    w->close();  // the close box: Exit hides the window
    Pump();
    ASSERT_FALSE(w->isShown());
    top->ExecuteToolCommand(reopen);
    Pump();
    ASSERT_TRUE(w->isShown()) << reopen;
    EXPECT_EQ(top->activeChild(), w) << reopen;

    services.clipboard.text.clear();
    w->ssData->SelectBlock(1, 1, 1, 3);
    top->ExecuteToolCommand("ID_Copy");
    EXPECT_EQ(services.clipboard.text.substr(0, 6), "11\t8\t0") << reopen;

    const size_t asked = services.dialogs.requests.size();
    services.dialogs.Choose("");  // the export dialog, cancelled
    top->ExecuteToolCommand("ID_ExportWorksheet");
    EXPECT_EQ(services.dialogs.requests.size(), asked + 1) << reopen;

    services.dialogs.Choose("");  // the import file dialog, cancelled
    top->ExecuteToolCommand("ID_ImportData");
    EXPECT_EQ(services.dialogs.requests.size(), asked + 2) << reopen;
  }
  SaveScreenshot(top.get(), "data_worksheet_reopened");
}

TEST_F(AppTest, KeyboardMenusKeepTheWorksheetCommands) {
  Import(kWalker);
  frmDataWS* w = ws();
  top->activateWindow();
  QApplication::setActiveWindow(top.get());
  w->ssData->setFocus(Qt::OtherFocusReason);
  Pump();
  ASSERT_TRUE(ToolEnabled("ID_InsertColumn"));
  ASSERT_TRUE(ToolEnabled("ID_ImportData"));
  // F10 or Alt puts the menu bar into keyboard mode: it takes the focus for the menus.
  top->menuBar()->setFocus(Qt::MenuBarFocusReason);
  Pump();
  EXPECT_TRUE(ToolEnabled("ID_InsertColumn"));
  EXPECT_TRUE(ToolEnabled("ID_ImportData"));
  EXPECT_TRUE(top->tool("ID_InsertColumn")->isEnabled());
  // Alt+E opens the Edit menu, which takes the focus as a popup.
  w->ssData->setFocus(Qt::OtherFocusReason);
  Pump();
  QMenu* edit = top->menu("ID_mnuEdit");
  edit->popup(top->mapToGlobal(QPoint(40, 40)));
  Pump();
  EXPECT_TRUE(ToolEnabled("ID_InsertColumn"));
  EXPECT_TRUE(ToolEnabled("ID_ImportData"));
  edit->close();
  Pump();
  // Leaving the sheet for another control still takes them away.
  w->txtHeader->setFocus(Qt::TabFocusReason);
  Pump();
  EXPECT_FALSE(ToolEnabled("ID_InsertColumn"));
}

TEST_F(AppTest, TabLeavesTheTitleBox) {
  frmDataWS* w = ws();
  top->activateWindow();
  QApplication::setActiveWindow(top.get());
  w->txtHeader->setPlainText("Walker Lake");
  w->txtHeader->setFocus(Qt::MouseFocusReason);
  Pump();
  w->txtHeader->selectAll();
  ASSERT_TRUE(w->txtHeader->hasFocus());
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  QApplication::sendEvent(w->txtHeader, &tab);
  Pump();
  EXPECT_EQ(w->txtHeader->toPlainText(), "Walker Lake");
  EXPECT_FALSE(w->txtHeader->hasFocus());
}

}  // namespace
}  // namespace zq::test
