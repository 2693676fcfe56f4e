// A kriging run whose grid is too small to map: the map input says so once, and the run does
// not go on to draw it.
#include <QLineEdit>
#include <QPushButton>

#include "app_fixture.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/frmKrigUniformGrid.h"
#include "maps/frmMap.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

TEST_F(AppTest, AGridOfOneColumnIsReportedOnceAndNotDrawn) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, true));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  top->ExecuteToolCommand("ID_Krig");
  frmKrig* k = frmKrig::Existing();
  ASSERT_NE(k, nullptr);
  {
    DialogAnswers answers;
    answers.ThenDrive([](QDialog& d) {
      auto& grid = static_cast<frmKrigUniformGrid&>(d);
      InFront(&grid);
      Type(grid.txtRequestedMin[0], "100");
      Type(grid.txtRequestedMax[0], "100");
      grid.cmdExit->click();
    });
    k->cmdDefineUniformGrid->click();
  }
  ASSERT_EQ(State().krgSettings.nx, 1);
  top->show();
  Type(k->txtKrgOutputFile, QString::fromStdString((dir_ / "column").string()));
  k->cmdCalculate->click();
  ASSERT_TRUE(std::filesystem::exists(dir_ / "column.krg"));
  int shown = 0;
  for (const ShownMessage& m : services.messages.shown)
    if (m.text.find("Insufficient number of points to map") != std::string::npos) ++shown;
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(State().mapLoaded());
  frmMap* map = frmMap::Existing();
  EXPECT_FALSE(map && map->isShown());
}

}  // namespace
}  // namespace zq::test
