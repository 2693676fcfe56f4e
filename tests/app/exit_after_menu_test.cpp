// The program's exit after a menu was open over a control. The main window watches where the
// keyboard goes and holds on to the control a menu opened over (the keyboard leaves it for the
// menu and comes back, with no move of the keyboard in between). Closing the main window
// destroys the windows inside it, and the keyboard moves on as they go: the main window's
// watch must be gone by then, or it lets go of the control a second time and frees the
// control's guard under the pointers that still hold it, which corrupts the heap on the way
// out.
#include <QPointer>
#include <QTest>
#include <QtCore/qsharedpointer.h>

#include "app_fixture.h"
#include "sheet_windows_qt.h"
#include "support/right_click_qt.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

class ExitAfterMenuTest : public SheetWindowsTest {};

QPoint CellCentre(Worksheet* ss, int row, int col) {
  const QModelIndex i = ss->model()->index(row - 1, col - 1);
  ss->scrollTo(i);
  return ss->visualRect(i).center();
}

TEST_F(ExitAfterMenuTest, ReleasesTheControlTheMenuWasOpenOverOnce) {
  Worksheet* ss = DataSheet();
  ASSERT_NE(ss, nullptr) << "the data worksheet did not open";
  ASSERT_EQ(ClickCell(ss, 2, 3), ss) << "the click left the keyboard elsewhere";
  // Make missing from the right-click menu over the cell: the menu takes the keyboard from
  // the sheet and gives it back.
  ASSERT_TRUE(RightClickAndChoose(ss->viewport(), CellCentre(ss, 2, 3), top->rightClickItem("mnuRCMakeMissing")))
      << "no right-click menu opened";
  // The sheet's guard, held here as a QPointer holds it; Qt holds it too (the control that had
  // the keyboard at the last press).
  auto* guard = QtSharedPointer::ExternalRefCountData::getAndRef(ss);
  const QPointer<QWidget> heldWindow(ws());

  // The main window closes, as at the program's exit (the busy display over it first, as the
  // fixture's end has it).
  busyShown.reset();
  top.reset();

  ASSERT_TRUE(heldWindow.isNull());
  // Gone with its window, the sheet leaves its guard to the pointers that still hold it: this
  // test's and Qt's. One release too many leaves it a holder short, to be freed under Qt's
  // pointer once this test lets go.
  EXPECT_EQ(guard->strongref.loadRelaxed(), 0);
  EXPECT_EQ(guard->weakref.loadRelaxed(), 2) << "the main window let go of the sheet more often than it held it";
  if (!guard->weakref.deref()) delete guard;
}

}  // namespace
}  // namespace zq::test
