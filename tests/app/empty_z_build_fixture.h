// The Walker Lake samples with U as the covariate, after the user has assigned an empty column
// as Z on the data worksheet's assignment row: every data build fails then, with its message.
// For the tests of what a control that builds the data on its focus does after that failure.
#pragma once

#include "app_fixture.h"
#include "support/column_assign_qt.h"
#include "support/typing_qt.h"

namespace zq::test {

class EmptyZBuildTest : public CovariateSampleTest {
 protected:
  static constexpr const char* kNoZValues = "The Worksheet has no values in the Z Variate column";
  static constexpr int kEmptyColumn = 12;

  // Brings a window in front as its entry in the Window menu does.
  void ChooseFromWindowMenu(const ChildWindow* w) {
    top->ExecuteToolCommand(w->windowTitle(), "WindowList");
    LetEventsRun();
  }

  // Opens a window by its command while the data are built; then, in the data worksheet
  // (after a press on the X of sample 1 when `pressSampleOne`), assigns the empty column as Z,
  // whose build fails; then chooses the window from the Window menu, in front of the worksheet.
  ChildWindow* OpenThenAssignAnEmptyZ(const char* command, bool pressSampleOne = false) {
    top->ExecuteToolCommand(command);
    LetEventsRun();
    auto* window = qobject_cast<ChildWindow*>(top->mdiArea()->activeSubWindow()->widget());
    if (!window) return nullptr;
    ChooseFromWindowMenu(ws());
    if (pressSampleOne) ClickCell(ws()->ssData, 1, 1);
    State().wsRebuildOnReassign = true;
    AssignOnItsRow(ws()->ssData, kEmptyColumn, DataRole::Z);
    LetEventsRun();
    EXPECT_TRUE(services.messages.Saw(kNoZValues)) << "the build after the assignment fails";
    EXPECT_FALSE(State().dataBuilt);
    InFront(top.get());
    ChooseFromWindowMenu(window);
    return window;
  }
};

}  // namespace zq::test
