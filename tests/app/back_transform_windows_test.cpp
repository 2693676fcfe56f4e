// A click on a back-transformation option of the Data Summary window makes the results shown
// with the old back-transformation stale: the map image, the transect and the cross-validation
// values worksheet close, whether the click changed the choice or not and with no
// transformation chosen; the cross-validation graph stays open.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "interpolation_aids/frmXValid.h"
#include "interpolation_aids/frmXValidWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "maps/frmTransect.h"
#include "statistics/frmMain.h"

namespace zq::test {
namespace {

TEST_F(AppTest, ABackTransformationClickClosesTheWindowsOfBackTransformedResults) {
  OpenSampleProject();
  AnalysisState& s = State();
  ASSERT_TRUE(s.dataBuilt);
  ASSERT_EQ(s.transformTypeZ, kTransformNone);

  // Map > 2d Map, Draw; the interpolation window's Validate and the graph's List.
  auto showResults = [&] {
    top->ExecuteToolCommand("ID_2dMap");
    frmMap::Existing()->cmdDraw->click();
    top->ExecuteToolCommand("ID_Krig");
    frmKrig::Existing()->cmdValidate->click();
    frmXValid* graph = frmXValid::Existing();
    ASSERT_TRUE(graph && graph->isShown()) << (services.messages.shown.empty() ? "" : services.messages.shown.back().text);
    graph->pressList();
    QApplication::processEvents();
    ASSERT_TRUE(frmMapGraphKL::Existing() && frmMapGraphKL::Existing()->isShown());
    ASSERT_TRUE(frmXValidWS::Existing() && frmXValidWS::Existing()->isShown());
  };

  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  frmMain* summary = frmMain::Existing(AnalysisVariable::Z);
  ASSERT_NE(summary, nullptr);
  // With no transformation chosen the options show the log transformation's choice, and a
  // click stores nothing: another option, the same one again (already selected), and back.
  const auto backBefore = s.backTransformZ;
  const int shown = s.backTransformZ[0];
  const int other = shown == 1 ? 0 : 1;
  ASSERT_TRUE(summary->optZBackTransform[shown]->isChecked());
  struct Case {
    const char* what;
    int option;
  };
  for (const Case c : {Case{"another option", other}, Case{"the selected option", other}, Case{"back", shown}}) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(showResults());
    top->ExecuteToolCommand("ID_SummaryStatisticsZ");
    summary->optZBackTransform[c.option]->click();
    EXPECT_TRUE(summary->optZBackTransform[c.option]->isChecked());
    FromEventLoop([] {});  // what was unloaded goes
    EXPECT_FALSE(frmMapGraphKL::Existing() && frmMapGraphKL::Existing()->isShown()) << "the map image closes";
    EXPECT_EQ(frmXValidWS::Existing(), nullptr) << "the values worksheet is unloaded";
    ASSERT_NE(frmXValid::Existing(), nullptr);
    EXPECT_TRUE(frmXValid::Existing()->isShown()) << "the cross-validation graph stays";
    EXPECT_FALSE(s.xvalEstimated.empty());
    EXPECT_EQ(top->activeChild(), summary);
  }
  EXPECT_EQ(s.backTransformZ, backBefore);

  // A one-dimensional map input draws a transect, which a click closes as well.
  const std::string line = (dir_ / "line.asc").string();
  std::ofstream(line) << "ncols 6\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 10\n"
                         "NODATA_value -9999\n1 3 2 5 4 6\n";
  top->ExecuteToolCommand("ID_WindowMap");
  frmMap* map = frmMap::Existing();
  services.dialogs.Choose(line);
  map->cmdSelectFile->click();
  map->cmdDraw->click();
  frmTransect* transect = frmTransect::Existing();
  ASSERT_TRUE(transect && transect->isShown());
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  frmMain::Existing(AnalysisVariable::Z)->optZBackTransform[1]->click();
  EXPECT_FALSE(transect->isShown());
  EXPECT_TRUE(transect->isLoaded()) << "Exit hides the transect";
}

}  // namespace
}  // namespace zq::test
