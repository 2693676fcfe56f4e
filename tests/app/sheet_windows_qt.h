// The editable sheets of the program, opened as a user opens them in the running program: a
// lag class interval sheet from its autocorrelation window, the polygon outline sheet and the
// secondary-data sheets from the interpolation window of the built and fitted Walker Lake
// samples. Each returns the sheet (null when the window did not open); call them under
// ASSERT_NO_FATAL_FAILURE or check HasFatalFailure() after them.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <initializer_list>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "interpolation/interpolation_state.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "platform/Worksheet.h"
#include "app_fixture.h"
#include "semivariance/semivariance_vars.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {

inline void SettleWindows() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A press and release of the left button at `at` of `w`, through the main window, as the
// window system delivers it: the main window finds the control under the pointer.
inline void PressThroughMainWindow(frmTop& top, QWidget* w, QPoint at) {
  QWindow* handle = top.windowHandle();
  ASSERT_NE(handle, nullptr);
  const QPoint p = w->mapTo(&top, at);
  QTest::mouseMove(handle, p);
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, p);
  LetEventsRun();
}

// A button of the main window's tool band pressed with the mouse, through the main window.
inline void PressTool(frmTop& top, const char* id) {
  QAction* tool = top.tool(id);
  ASSERT_NE(tool, nullptr) << id;
  QWidget* button = top.toolBar()->widgetForAction(tool);
  ASSERT_TRUE(button && button->isVisible()) << id << " is not on the tool band";
  PressThroughMainWindow(top, button, button->rect().center());
}

// A press and release of the left button in the cell (row, col) of a sheet inside the main
// window, through the main window, after the sheet scrolled the cell into view.
inline QWidget* PressCell(Worksheet* ss, int row, int col) {
  const QModelIndex cell = ss->model()->index(row - 1, col - 1);
  ss->scrollTo(cell);
  return ClickThroughWindow(ss->viewport(), ss->visualRect(cell).center());
}

// A menu of the menu bar opened with the mouse (a press on its title, through the main window),
// then each item clicked in the menu that is open, through the menu's own window; an item that
// holds a sub-menu opens it.
inline void FromMenu(frmTop& top, const char* menuId, std::initializer_list<QAction*> items) {
  QMenu* bar = top.menu(menuId);
  ASSERT_NE(bar, nullptr) << menuId;
  const QRect title = top.menuBar()->actionGeometry(bar->menuAction());
  PressThroughMainWindow(top, top.menuBar(), title.center());
  for (QAction* item : items) {
    ASSERT_NE(item, nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu && menu->actions().contains(item)) << "no open menu holds " << item->text().toStdString();
    QWindow* handle = menu->windowHandle();
    ASSERT_NE(handle, nullptr);
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(handle, at);
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    LetEventsRun();
  }
}

// The program shown, for tests of its sheets; DataSheet imports the Walker Lake samples
// (X, Y, V, U, ID in 470 rows) into the data worksheet.
class SheetWindowsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    top->show();
    SettleWindows();
  }

 public:
  using AppTest::top;

  Worksheet* DataSheet() {
    Import(std::string(ZQ_SOURCE_DIR) + "/examples/walker.txt");
    SettleWindows();
    return ws() ? ws()->ssData : nullptr;
  }

  // Room for the interpolation window whole, as on a usual screen; the main window in front.
  void RoomForTheInterpolationWindow() {
    top->resize(1366, 740);
    InFront(top.get());
  }
};

// The interval sheet of a variable: its autocorrelation window from the menu (`tool`), the
// option "Nonuniform intervals", then Define.. (after Calculate when `calculated`).
inline Worksheet* OpenIntervalSheet(frmTop& top, const char* tool, AnalysisVariable v, bool calculated = false) {
  top.ExecuteToolCommand(tool);
  SettleWindows();
  frmAutocor* a = frmAutocor::Existing(v);
  if (!a) return nullptr;
  if (calculated) {
    a->cmdCalculate->click();
    SettleWindows();
    EXPECT_TRUE(VarsOf(State(), v).lag.calculated);
  }
  a->optNonuniform->click();
  a->cmdDefineLagClassIntervals->click();
  SettleWindows();
  frmSemIntervalsWS* w = frmSemIntervalsWS::Existing(v);
  return w ? w->ss : nullptr;
}

// The interpolation window on Walker Lake, built and fitted (with X as the samples' drift
// when `drift`).
inline frmKrig* OpenKrigingWindow(frmTop& top, bool drift = false) {
  ImportAndBuildWalker(top, false, drift ? 1 : 0);
  if (::testing::Test::HasFatalFailure()) return nullptr;
  CalculateWalkerSemivariance();
  if (::testing::Test::HasFatalFailure()) return nullptr;
  top.ExecuteToolCommand("ID_Krig");
  SettleWindows();
  return frmKrig::Existing();
}

// The polygon outline sheet: the polygon box of the interpolation window, then its Define.
inline Worksheet* OpenPolygonSheet(frmTop& top) {
  frmKrig* k = OpenKrigingWindow(top);
  if (!k) return nullptr;
  k->chkPolygon->click();
  k->cmdDefinePolygon->click();
  SettleWindows();
  frmPolygonWS* w = frmPolygonWS::Existing();
  return w ? w->ss : nullptr;
}

// The drift values sheet: the interpolation window with X as the samples' drift, then the
// drift's Define.
inline Worksheet* OpenDriftSheet(frmTop& top) {
  frmKrig* k = OpenKrigingWindow(top, true);
  if (!k) return nullptr;
  k->cmdKrigDefineDrift->click();
  SettleWindows();
  frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecDrift);
  return w ? w->ss : nullptr;
}

// The secondary-data sheet of the points to interpolate: the option of specified points,
// then its Define.
inline Worksheet* OpenGridPointsSheet(frmTop& top) {
  frmKrig* k = OpenKrigingWindow(top);
  if (!k) return nullptr;
  k->optInterpolationGrid[1]->click();
  k->cmdDefineGrid->click();
  SettleWindows();
  frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecGridPoints);
  return w ? w->ss : nullptr;
}

// How a user picks whole columns, rows or the whole sheet.
enum class Pick { ColumnBySelectColumn, RowByItsHeader, SheetByTheCorner, SheetBySelectAll, SheetByCtrlA };

// A click in the cell (row, col), then the whole columns, rows or sheet picked from there as a
// user picks them: the Edit menu's Select items, a row header, the corner button, Ctrl+A.
inline void PickWhole(frmTop& top, Worksheet* ss, Pick pick, int row, int col) {
  ASSERT_EQ(ClickCell(ss, row, col), ss) << "the click left the keyboard elsewhere";
  switch (pick) {
    case Pick::ColumnBySelectColumn:
      top.tool("ID_SelectColumn")->trigger();
      break;
    case Pick::RowByItsHeader: {
      QHeaderView* vh = ss->verticalHeader();
      const int y = vh->sectionViewportPosition(row - 1) + vh->sectionSize(row - 1) / 2;
      QTest::mouseClick(vh->viewport(), Qt::LeftButton, {}, QPoint(vh->viewport()->width() / 2, y));
      break;
    }
    case Pick::SheetByTheCorner: {
      auto* corner = ss->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
      ASSERT_NE(corner, nullptr);
      QTest::mouseClick(corner, Qt::LeftButton);
      break;
    }
    case Pick::SheetBySelectAll:
      top.tool("ID_SelectAll")->trigger();
      break;
    case Pick::SheetByCtrlA:
      PressKey(Qt::Key_A, Qt::ControlModifier);
      break;
  }
  SettleWindows();
  ASSERT_TRUE(ss->selectionModel()->isSelected(ss->model()->index(row - 1, col - 1))) << "nothing was selected";
}

}  // namespace zq::test
