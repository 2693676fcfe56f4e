// The transect window as the program runs it: samples along a line imported into the data
// worksheet, their semivariance and model, kriged by the run driver, and the transect drawn
// by the run's auto-draw; then the map window's variate boxes, the mouse actions and
// read-out, export, Exit and the 1-d map command, with a picture of the transect.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/number_format.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/run_driver.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "maps/frmTransect.h"
#include "maps/map_hooks.h"
#include "platform/chart_widget.h"
#include "platform/window_helpers.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "support/dialog_answers_qt.h"
#include "support/panel_captions_qt.h"
#include "support/screenshot_qt.h"
#include "support/scripted_services.h"
#include "support/typing_qt.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {
namespace {

class TransectWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zq_transect_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Reset();
  }
  void TearDown() override {
    delete frmTransect::Existing();
    delete frmMapGraphKL::Existing();
    delete frmMap::Existing();
    delete frmDataWS::Existing();
    Reset();
    std::filesystem::remove_all(dir);
  }
  static void Reset() {
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    Hooks() = AnalysisHooks{};
    SemivarianceHooks() = SemivarianceWindowHooks{};
    RunHooks() = RunDriverHooks{};
    MapHooks() = MapWindowHooks{};
  }

  // The program as it runs, shown on a screen of its own size.
  static void Start(frmTop& top) {
    top.setQuitOnExit(false);
    RegisterAppCommands();
    top.RefreshAllTools();
    top.resize(1366, 740);
    top.show();
  }

  // Forty samples along a line (a smooth signal with a deterministic wiggle), imported,
  // built with X and Z only, their variogram fitted and the default grid kriged.
  void KrigeLine(frmTop& top) {
    const std::string file = (dir / "line.txt").string();
    std::ofstream out(file);
    out << "ID\tX\tDepth\n";
    for (int i = 0; i < 40; ++i) {
      const double x = 2.5 * i + (i % 3) * 0.4;
      const double z = 20 + 6 * std::sin(x / 14.0) + ((i * 7) % 5) * 0.8;
      out << i + 1 << '\t' << FormatNumber(x, "0.00") << '\t' << FormatNumber(z, "0.00") << '\n';
    }
    out.close();
    top.ExecuteToolCommand("ID_Worksheet");
    frmDataWS* ws = frmDataWS::Existing();
    ASSERT_NE(ws, nullptr);
    Preferences& p = State().preferences;
    p.wsDefaultSIDField = 1;
    p.wsDefaultXField = 2;
    p.wsDefaultYField = 0;
    p.wsDefaultZField = 3;
    p.wsDefaultRebuildOnImport = false;
    p.autoDrawMap = true;
    ASSERT_TRUE(ws->LoadTextFile(file));
    ws->cmdRecalc_Click();
    ASSERT_TRUE(State().dataBuilt);
    ASSERT_FALSE(State().data2D);
    bool failed = false;
    ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
    ASSERT_GT(State().semModelIsoZ.modelType, 0);
    InitializeKrigingParameters("PARTIAL");
    State().krgSettings.outputFormat = kGridNative;
    State().krgOutputFile = (dir / "line.krg").string();
    ASSERT_TRUE(RunInterpolation("krig")) << (services.messages.shown.empty() ? "" : services.messages.shown[0].text);
  }

  TestServices services;
  std::filesystem::path dir;
};

TEST_F(TransectWindow, KrigedLineDrawnAsTheProgramRunsIt) {
  frmTop top;
  Start(top);
  EXPECT_TRUE(top.IsCommandAvailable("ID_1dTransect"));
  KrigeLine(top);

  // The run's auto-draw shows the transect of the estimates.
  AnalysisState& s = State();
  frmMap* map = frmMap::Existing();
  frmTransect* t = frmTransect::Existing();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(s.mapLoaded());
  EXPECT_EQ(s.mapType(), kMapTransect);
  EXPECT_TRUE(map->optGraphType[1]->isChecked());
  EXPECT_TRUE(t->isShown());
  EXPECT_EQ(t->windowTitle(), "Transect Image (Depth)");
  ExpectUnderlinedCaptions(t, {{"pnlMouseAction", "Label1", "Mouse Action"},
                               {"pnlMouseLocation", "Label2", "Mouse Location"}});
  // The ranges of a fresh input are the file's own: no maximum marked " *" as set by hand.
  for (QLabel* l : {map->lblRequestedXMax, map->lblFileZMax, map->lblFileZSDMax}) {
    EXPECT_FALSE(l->text().isEmpty());
    EXPECT_FALSE(l->text().endsWith(" *")) << l->text().toStdString();
  }
  EXPECT_EQ(HelpContext(t), 126);
  const chart::Chart2D& c = t->graMap->Chart();
  ASSERT_EQ(c.series.size(), 4u);
  ASSERT_EQ(c.series[0].PointCount(), s.mapGridInfo.nx);
  for (int i = 0; i < s.mapGridInfo.nx; ++i) EXPECT_DOUBLE_EQ(c.series[0].y[i], s.mapGridZ[i]);
  EXPECT_EQ(c.series[1].PointCount(), 0);

  // The error band and the samples through the map window's boxes: the shown transect follows.
  ASSERT_TRUE(map->chkDrawZSD->isEnabled());
  map->chkDrawZSD->click();
  EXPECT_TRUE(s.mapContourDetails.showZ);  // a transect shows Z with its error
  map->chkDrawPosting->click();
  ASSERT_EQ(c.series[1].PointCount(), s.mapGridInfo.nx);
  for (int i = 0; i < s.mapGridInfo.nx; ++i) {
    EXPECT_DOUBLE_EQ(c.series[1].y[i], s.mapGridZ[i] + s.mapGridError[i]);
    EXPECT_DOUBLE_EQ(c.series[2].y[i], s.mapGridZ[i] - s.mapGridError[i]);
  }
  ASSERT_EQ(c.series[3].PointCount(), 40);
  EXPECT_NEAR(c.series[3].y[0], s.dataZ[0], 0.005);

  top.mdiArea()->setActiveSubWindow(t->subWindow());
  t->subWindow()->resize(1100, 460);
  t->subWindow()->move(0, 0);
  SaveScreenshot(t, "transect");

  // The read-out over the plot, none beside it.
  const auto& layout = t->graMap->Layout();
  MoveThroughWindow(t->graMap, QPoint(static_cast<int>(layout.XToPixel(50)), static_cast<int>(layout.YToPixel(20))));
  ASSERT_EQ(t->lblMouseLocationX->text().left(3), "X: ");
  EXPECT_NEAR(t->lblMouseLocationX->text().mid(3).toDouble(), 50, 0.5);  // within a pixel
  EXPECT_EQ(t->lblMouseLocationZ->text().left(3), "Z: ");
  // A whole-number format set for the axes reads out without a point.
  s.graphMap.xAxis.numberFormat = s.graphMap.zAxis.numberFormat = "##0.";
  MoveThroughWindow(t->graMap, QPoint(1, 1));  // the pointer off the plot and back
  MoveThroughWindow(t->graMap, QPoint(static_cast<int>(layout.XToPixel(50)), static_cast<int>(layout.YToPixel(20))));
  EXPECT_EQ(t->lblMouseLocationX->text(), "X: 50");
  EXPECT_EQ(t->lblMouseLocationZ->text(), "Z: 20");
  MoveThroughWindow(t->graMap, QPoint(1, 1));
  EXPECT_EQ(t->lblMouseLocationX->text(), "X:");
  EXPECT_EQ(t->lblMouseLocationZ->text(), "Z:");

  // Mouse actions: Zoom maps four messages, Move three (no Esc), Off none.
  t->OptionZoom->click();
  ASSERT_EQ(t->graMap->ActionMaps().size(), 4u);
  EXPECT_EQ(t->graMap->ActionMaps()[3].action, kActionZoomCancel);
  t->OptionMove->click();
  ASSERT_EQ(t->graMap->ActionMaps().size(), 3u);
  EXPECT_EQ(t->graMap->ActionMaps()[1].action, kActionTranslate);
  t->OptionScale->click();
  EXPECT_EQ(t->graMap->ActionMaps()[1].action, kActionScale);
  t->OptionNoAction->click();
  EXPECT_TRUE(t->graMap->ActionMaps().empty());

  // Export as a picture named after the input.
  s.graphOutput.graphOutputMode = 1;
  const std::string picture = (dir / "lineTransect.png").string();
  services.dialogs.Choose(picture, 4);
  EXPECT_TRUE(t->pressPrint());
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_NE(services.dialogs.requests.back().fileName.find("lineTransect"), std::string::npos);

  // Unticking every variate closes the transect; the 1-d command brings the map window back.
  map->chkDrawZ->click();
  map->chkDrawZSD->click();
  EXPECT_TRUE(t->isShown());
  map->chkDrawPosting->click();
  EXPECT_FALSE(t->isShown());
  map->cmdExit->click();
  top.ExecuteToolCommand("ID_1dTransect");
  EXPECT_TRUE(map->isShown());
  EXPECT_TRUE(map->optGraphType[1]->isChecked());
  map->chkDrawZ->click();
  map->cmdDraw->click();
  EXPECT_TRUE(t->isShown());
}

// The transect's Graph Settings end with the map window brought up to date: an X axis made
// user-defined there shows its " *" beside the X maximum of the map window at once. The
// editor is opened by a double click on the transect and driven by clicks.
TEST_F(TransectWindow, AnAxisEditedInTheTransectIsMarkedInTheMapWindowAtOnce) {
  frmTop top;
  Start(top);
  KrigeLine(top);
  AnalysisState& s = State();
  frmMap* map = frmMap::Existing();
  frmTransect* t = frmTransect::Existing();
  ASSERT_TRUE(map && t && t->isShown());
  ASSERT_TRUE(s.graphMap.xAxis.autoScale);
  ASSERT_FALSE(map->lblRequestedXMax->text().isEmpty());
  ASSERT_FALSE(map->lblRequestedXMax->text().endsWith(" *"));

  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* g = qobject_cast<frmGraphAnnotate*>(&d);
    ASSERT_NE(g, nullptr) << d.objectName().toStdString();
    InFront(&d);
    QRadioButton* userDefined = g->axis[0].optOrigin[1];
    ClickOn(userDefined, QPoint(6, userDefined->height() / 2));  // on its tab, shown by a click
    ASSERT_TRUE(userDefined->isChecked());
    ClickOn(g->cmdExit);
  });
  DoubleClickThroughWindow(t->graMap, t->graMap->rect().center());
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(s.graphMap.xAxis.autoScale);
  EXPECT_TRUE(map->lblRequestedXMax->text().endsWith(" *")) << map->lblRequestedXMax->text().toStdString();
  EXPECT_FALSE(map->lblFileZMax->text().endsWith(" *")) << "the Z axis keeps its range";
  EXPECT_EQ(top.activeChild(), t);
}

}  // namespace
}  // namespace zq::test
