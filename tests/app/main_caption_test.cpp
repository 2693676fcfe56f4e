// The main window names the project in one form, whichever module set the caption last.
#include "app_fixture.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

TEST_F(AppTest, TheCaptionHasOneFormForTheProject) {
  EXPECT_EQ(top->windowTitle().toStdString(), "Zequira");
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));  // the summary build sets it
  EXPECT_EQ(top->windowTitle().toStdString(), "Zequira");
  services.dialogs.Choose((dir_ / "lake.par").string());
  top->ExecuteToolCommand("ID_SaveFileAs");  // the project file sets it
  EXPECT_EQ(top->windowTitle().toStdString(), "Zequira (lake.par)");
  ws()->cmdRecalc_Click();  // and the summary build again
  EXPECT_EQ(top->windowTitle().toStdString(), "Zequira (lake.par)");
}

}  // namespace
}  // namespace zq::test
