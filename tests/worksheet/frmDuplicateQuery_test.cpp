// The duplicate query window, offscreen.
#include "worksheet/frmDuplicateQuery.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/sheet.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

TEST_F(ServicesTest, DuplicateQueryOpensWithTheStoredAnswer) {
  // Set to true beforehand so that the false expected below can only come from constructing the
  // window.
  State().cancelFlag = true;
  frmDuplicateQuery q;
  EXPECT_EQ(q.windowTitle(), "Zequira Duplicate Query");
  EXPECT_FALSE(State().cancelFlag);  // cleared at load
  EXPECT_TRUE(q.optAction[3]->isChecked());
  EXPECT_EQ(q.optAction[3]->text(), "Use average value (make none missing)");
  EXPECT_EQ(q.optAction[4]->text(), "Stop data build and examine worksheet");
  EXPECT_TRUE(q.chkContinueDuplicateAction->isChecked());
  EXPECT_EQ(q.cmdOK->toolTip(), " Close window and continue building data arrays");

  // The preferences change while q is already built, so q2 shows that they are read at
  // construction. The stored number is the index into optAction: 2 checks optAction[2].
  State().preferences.dupeContinueActionType = 2;
  State().preferences.dupeContinueAction = false;
  State().preferences.ToolTips = false;
  frmDuplicateQuery q2;
  EXPECT_TRUE(q2.optAction[2]->isChecked());
  EXPECT_FALSE(q2.chkContinueDuplicateAction->isChecked());
  EXPECT_EQ(q2.cmdOK->toolTip(), "");
}

TEST_F(ServicesTest, DuplicateQueryOkStoresTheAnswer) {
  frmDuplicateQuery q;
  q.optAction[5]->setChecked(true);
  q.chkContinueDuplicateAction->setChecked(false);
  // click() runs the button's handler before it returns, so the result and the state can be read
  // at once, without show() or exec().
  q.cmdOK->click();
  const auto& s = State();
  EXPECT_EQ(q.result(), QDialog::Accepted);
  EXPECT_EQ(s.preferences.dupeContinueActionType, 5);
  EXPECT_FALSE(s.dupeAskAgainOff);
  EXPECT_TRUE(s.parametersChanged);
  EXPECT_FALSE(s.cancelFlag);
}

TEST_F(ServicesTest, DuplicateQueryCancelAndCloseBoxCancelTheBuild) {
  {
    frmDuplicateQuery q;
    // Option 1 differs from the stored 3, so a Cancel that saved the choice would turn the 3
    // expected below into 1.
    q.optAction[1]->setChecked(true);
    q.cmdCancel->click();
    EXPECT_TRUE(State().cancelFlag);
    EXPECT_EQ(State().preferences.dupeContinueActionType, 3);  // unchanged
    EXPECT_FALSE(State().parametersChanged);
  }
  frmDuplicateQuery q;
  // The Cancel above left the flag true. It has to be false again here, or the check after close()
  // would prove nothing.
  EXPECT_FALSE(State().cancelFlag);
  // QDialog turns a close into reject() only while the dialog is visible, so it is shown first.
  q.show();
  q.close();
  EXPECT_TRUE(State().cancelFlag);
}

TEST_F(ServicesTest, DuplicateQueryAsksThroughTheBuildHook) {
  frmDuplicateQuery::Install();
  QString shownLabel;
  // The hook call further down returns only once the window is answered. The timer is therefore
  // queued beforehand and fires in the event loop that runs while the window is open.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* q = qobject_cast<frmDuplicateQuery*>(w); q && q->isVisible()) {
        shownLabel = q->lblDuplicateQuery->text();
        q->optAction[1]->setChecked(true);
        q->chkContinueDuplicateAction->setChecked(true);
        q->cmdOK->click();
      }
  });
  Hooks().showDuplicateQuery(" Warning: Data build was halted because records 12 and 15 have "
                             "identical coordinates. How do you want to handle?");
  Hooks() = AnalysisHooks{};
  EXPECT_EQ(shownLabel, " Warning: Data build was halted because records 12 and 15 have "
                        "identical coordinates. How do you want to handle?");
  EXPECT_EQ(State().preferences.dupeContinueActionType, 1);
  EXPECT_TRUE(State().dupeAskAgainOff);
}

// Records 2, 4 and 5 share the point (1, 1). Option 5 adds their Z values, 1 + 2 + 6 = 9, and the
// sum stands where record 2 stood. The continue box stays checked as the window opened it, and one
// question covers the whole build.
TEST_F(ServicesTest, DataBuildAsksThroughTheWindow) {
  Sheet sheet(3, 0);
  const double pts[6][3] = {{0, 0, 5}, {1, 1, 1}, {3, 0, 4}, {1, 1, 2}, {1, 1, 6}, {5, 5, 8}};
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 3; ++c) sheet.SetNumber(r, c, pts[r - 1][c - 1]);
  auto& s = State();
  s.wsXField = 1, s.wsYField = 2, s.wsZField = 3;
  frmDuplicateQuery::Install();
  int queries = 0;
  // A std::function, because the lambda has to name itself to queue itself again. If the window is
  // not up yet it looks again after 10 ms, and it stops once it has answered.
  std::function<void()> answer = [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* q = qobject_cast<frmDuplicateQuery*>(w); q && q->isVisible()) {
        ++queries;
        q->optAction[5]->setChecked(true);
        q->cmdOK->click();
        return;
      }
    QTimer::singleShot(10, answer);
  };
  QTimer::singleShot(0, answer);
  const bool built = BuildDataArrays(sheet, "");
  // Reset before the ASSERT, which leaves the test on failure and would otherwise keep the window
  // installed as the hook for later tests.
  Hooks() = AnalysisHooks{};
  ASSERT_TRUE(built);
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(s.dataZ, (std::vector<double>{5, 9, 4, 8}));  // sum of 1, 2 and 6
}

}  // namespace
}  // namespace zq
