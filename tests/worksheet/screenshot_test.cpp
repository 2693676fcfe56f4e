// A picture of the data worksheet holding the sample data, kept under the build folder
// (artefacts/worksheet/data_worksheet_<platform>.png) for people to look at.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>

#include "data_worksheet_fixture.h"
#include "support/screenshot_qt.h"

namespace zq {
namespace {

using test::DataWorksheetTest;

TEST_F(DataWorksheetTest, ScreenshotOfTheSampleData) {
  LoadWalker();
  State().wsRebuildNeeded = true;
  w->SetRebuildLook(true);
  w->resize(900, 600);
  const QString path = test::SaveScreenshot(w.get(), "data_worksheet");
  ASSERT_FALSE(path.isEmpty());
  const QImage image(path);
  EXPECT_EQ(image.width(), w->width());
  // The window is not blank: the sheet area holds dark text pixels.
  int dark = 0;
  for (int y = image.height() / 2; y < image.height() - 20; y += 3)
    for (int x = 20; x < image.width() - 20; x += 3)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 50);
}

}  // namespace
}  // namespace zq

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>

#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "worksheet/frmDataWSAssign.h"

namespace zq {
namespace {

using test::DataWorksheetTest;

// The window reached through the main window's commands, photographed inside it.
TEST_F(DataWorksheetTest, ReachedFromTheMainWindow) {
  w.reset();  // the commands create the program's own window
  ResetToolStates();
  ClearRegisteredCommands();
  ProjectHooks() = {};
  {
    frmTop top;
    top.setQuitOnExit(false);
    RegisterDataWorksheetCommands();
    top.RefreshAllTools();
    top.resize(1100, 760);
    top.show();
    top.ExecuteToolCommand("ID_Worksheet");
    frmDataWS* ws = frmDataWS::Existing();
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(top.findLoaded("frmDataWS"), ws);
    EXPECT_TRUE(ws->isShown());

    // Assign Column acts on the sheet's active column.
    ws->ssData->SetActiveCell(1, 4);
    int opened = 0;
    DriveDialogs([&](QDialog& d) {
      auto& a = static_cast<frmDataWSAssign&>(d);
      ++opened;
      EXPECT_EQ(a.windowTitle(), "Column 4 Assignment");
      a.cmdCancel->click();
    });
    top.ExecuteToolCommand("ID_AssignColumn");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(State().wsCurrentColumn, 4);

    State().preferences.wsDefaultSIDField = kWalkerId;
    State().preferences.wsDefaultXField = kWalkerX;
    State().preferences.wsDefaultYField = kWalkerY;
    State().preferences.wsDefaultZField = kWalkerV;
    State().preferences.wsDefaultRebuildOnImport = false;
    ASSERT_TRUE(ws->LoadTextFile(WalkerPath()));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    // The main window's right-click menu offers "Make missing" on a black cell of Z.
    QString caption;
    QTimer::singleShot(0, [&] {
      QAction* item = top.rightClickItem("mnuRCMakeMissing");
      caption = item->text();
      item->trigger();
      top.rightClickMenu()->close();
    });
    ws->ssData_RightClick(kWalkerV, 3, ws->ssData->mapToGlobal(QPoint(50, 50)));
    EXPECT_EQ(caption, "Make missing");
    EXPECT_TRUE(ws->ssData->sheet().Missing(3, kWalkerV));
    EXPECT_FALSE(State().makeMissingRequested);
    EXPECT_TRUE(ws->RebuildLooksOutOfDate());

    EXPECT_FALSE(test::SaveScreenshot(&top, "data_worksheet_main_window").isEmpty());

    // The main window's row and column commands reach the active data worksheet.
    ASSERT_EQ(top.activeChild(), ws);
    ws->ssData->SetActiveCell(1, 1);
    top.ExecuteToolCommand("ID_InsertColumn");
    EXPECT_EQ(State().wsXField, kWalkerX + 1);
    EXPECT_EQ(State().wsZField, kWalkerV + 1);
    top.ExecuteToolCommand("ID_DeleteColumn");
    EXPECT_EQ(State().wsXField, kWalkerX);
    ws->exitWindow();
  }
  delete frmDataWS::Existing();
  ClearRegisteredCommands();
  ResetToolStates();
  ProjectHooks() = {};
}

}  // namespace
}  // namespace zq

#include <QLabel>

#include "worksheet/frmFilter.h"
#include "worksheet/frmWarningNotice.h"

namespace zq {
namespace {

using test::DataWorksheetTest;

// Pictures of the three dialogs over the sample data.
TEST_F(DataWorksheetTest, ScreenshotsOfTheDialogs) {
  LoadWalker();
  State().wsZ2Field = 5;
  auto keep = [&](QDialog& d, const char* name) { EXPECT_FALSE(test::SaveScreenshot(&d, name).isEmpty()); };
  State().cancelFlag = false;
  frmFilter filter(sheet());
  ASSERT_FALSE(filter.loadFailed());
  keep(filter, "filter_dialog");
  filter.cmdCancel->click();
  State().wsCurrentColumn = 4;
  frmDataWSAssign assign(*w->ssData);
  keep(assign, "assignment_dialog");
  assign.cmdCancel->click();
  frmWarningNotice notice;
  notice.lblWarning->setText("GSLib grid files list the values with X changing fastest; the worksheet "
                             "receives them with Y changing fastest.");
  keep(notice, "warning_notice");
  notice.cmdOK->click();
}

}  // namespace
}  // namespace zq
