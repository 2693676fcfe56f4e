// The cross-validation graph and values windows after a cross-validation of Walker Lake
// started by the interpolation window's Validate, as the program runs it.
#include <QAction>
#include <QLabel>
#include <cmath>
#include <QPushButton>
#include <QRadioButton>

#include "aids_window_fixture.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "support/typing_qt.h"
#include "interpolation_aids/frmXValid.h"
#include "interpolation_aids/frmXValidWS.h"
#include "maps/frmMap.h"
#include "maps/frmMapContours.h"
#include "maps/frmMapGraphKL.h"
#include "platform/chart_widget.h"

namespace zq::test {
namespace {

using CrossValidationWindows = AidsWindowTest;

TEST_F(CrossValidationWindows, ValidateDrawsTheGraphListsTheValuesAndASettingChangeClosesThem) {
  frmXValid* g = ValidateWalkerLake();
  ASSERT_NE(g, nullptr) << LastMessage();
  EXPECT_TRUE(g->isShown());
  EXPECT_EQ(g->windowTitle(), "Cross Validation (Kriging)");
  const AnalysisState& s = State();
  ASSERT_EQ(s.xvalCount, 470);
  const chart::Chart2D& c = g->graXValid->Chart();
  ASSERT_EQ(c.series.size(), 3u);
  EXPECT_EQ(c.series[0].PointCount(), 470);
  EXPECT_NE(c.footer.text.find("Regression coefficient = "), std::string::npos);
  EXPECT_NE(c.footer.text.find(", n = 470)"), std::string::npos);
  EXPECT_EQ(c.xAxis.title, "Estimated " + s.wsZName);
  EXPECT_FALSE(g->lblNoPointsToGraph->isVisible());
  SaveScreenshot(g, "cross_validation_walker");

  // Moving onto a point names its record and values; away from the points the hint returns.
  int px = 0, py = 0;
  ASSERT_TRUE(g->graXValid->DataCoordToCoord(s.xvalEstimated[10], s.xvalActual[10], px, py));
  MoveThroughWindow(g->graXValid, QPoint(px, py));
  const QString text = g->lblStatusBar->text();
  EXPECT_TRUE(text.startsWith("Record ")) << text.toStdString();
  EXPECT_TRUE(text.contains("; actual value = ")) << text.toStdString();
  MoveThroughWindow(g->graXValid, QPoint(2, 2));
  EXPECT_EQ(g->lblStatusBar->text(), "Right-click to edit, list, print, etc. or use mouse to identify points");

  // List: one row per validated sample, with its ID (the sample ID column is assigned).
  ASSERT_TRUE(g->pressList());
  frmXValidWS* list = frmXValidWS::Existing();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isShown());
  const Sheet& sh = list->ss->sheet();
  EXPECT_EQ(sh.ColumnCount(), 7);
  EXPECT_EQ(sh.Text(Sheet::kFirstHeaderRow, 2), "ID");
  EXPECT_EQ(sh.RowCount(), 480);
  EXPECT_EQ(sh.LastDataRow(), 470);
  EXPECT_DOUBLE_EQ(sh.Value(5, 7), s.xvalEstimated[4] - s.xvalActual[4]);
  SaveScreenshot(list, "cross_validation_values");

  // A changed setting makes the results stale: the graph hides, the results go, the list unloads.
  frmKrig::Existing()->optKrigDiscretization[1]->click();
  QApplication::processEvents();
  EXPECT_FALSE(g->isShown());
  EXPECT_TRUE(s.xvalEstimated.empty());
  EXPECT_EQ(frmXValidWS::Existing(), nullptr);
}

// Edit Graph (Ctrl+E), the right-click menu's Edit and a double click on the chart all open
// the Graph Settings dialog on the graph's records; Apply Now redraws the chart at once.
TEST_F(CrossValidationWindows, EditGraphOpensTheGraphSettingsAndApplyRedrawsTheGraph) {
  frmXValid* g = ValidateWalkerLake();
  ASSERT_NE(g, nullptr) << LastMessage();
  ASSERT_EQ(top->activeChild(), g);
  const AnalysisState& s = State();
  const Rgb red = MakeRgb(255, 0, 0);
  const chart::Chart2D& c = g->graXValid->Chart();
  ASSERT_FALSE(c.header.shown) << "a validation's graph has no title";
  const int points = c.series[0].PointCount();

  DialogAnswers answers;
  answers
      .ThenDrive([&](QDialog& d) {
        auto& dlg = dynamic_cast<frmGraphAnnotate&>(d);
        InFront(&d);
        EXPECT_EQ(dlg.txtGraphTitle->text(), "");
        Type(dlg.txtGraphTitle, "Walker Lake V, cross-validated");
        dlg.pnlSymbolColor->click();  // answered red
        dlg.cmdApplyNow->click();
      })
      .ThenColor(QColor(255, 0, 0))
      .ThenDrive([&](QDialog& d) {
        // Opened again on the applied records, over the graph already redrawn.
        auto& dlg = dynamic_cast<frmGraphAnnotate&>(d);
        EXPECT_EQ(dlg.txtGraphTitle->text(), "Walker Lake V, cross-validated");
        EXPECT_TRUE(c.header.shown);
        EXPECT_EQ(c.header.text, "Walker Lake V, cross-validated");
        EXPECT_EQ(c.series[0].symbol.color, red);
        EXPECT_EQ(c.series[0].PointCount(), points) << "the points stay";
        dlg.cmdExit->click();
      });
  top->ExecuteToolCommand("ID_EditGraph");
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(s.graphCrossValidation.titleText, "Walker Lake V, cross-validated");
  EXPECT_EQ(s.graphCrossValidation.symbolColor[1], red);
  EXPECT_EQ(g->windowTitle(), "Cross Validation (Kriging)") << "the redraw keeps the run's caption";
  EXPECT_EQ(top->activeChild(), g);

  // The right-click menu's Edit and a double click open it too; Cancel leaves the graph as it
  // is and still marks the project modified.
  for (const auto& open : std::vector<std::function<void()>>{
           [&] { top->rightClickItem("mnuRCEditGraph")->trigger(); },
           [&] { DoubleClickThroughWindow(g->graXValid, QPoint(3, 3)); }}) {
    State().parametersChanged = false;
    answers.ThenDrive([&](QDialog& d) {
      auto& dlg = dynamic_cast<frmGraphAnnotate&>(d);
      EXPECT_EQ(dlg.txtGraphTitle->text(), "Walker Lake V, cross-validated");
      InFront(&d);
      Type(dlg.txtGraphTitle, "Not kept");
      dlg.cmdCancel->click();
    });
    open();
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(c.header.text, "Walker Lake V, cross-validated");
    EXPECT_TRUE(State().parametersChanged);
  }
}

// A validation run writes no grid: the map drawn from the last kriging stays loaded and shown
// with the contour levels the user set, and a save and reopen brings both back.
TEST_F(CrossValidationWindows, ValidateKeepsTheMapAndItsLevelsThroughASaveAndReopen) {
  frmKrig* w = OpenKrigingWindowOnWalkerLake();
  ASSERT_NE(w, nullptr);
  AnalysisState& s = State();
  s.preferences.autoDrawMap = true;
  w->cmdCalculate->click();
  ASSERT_TRUE(s.mapLoaded()) << LastMessage();
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(frmMapGraphKL::Existing() && frmMapGraphKL::Existing()->isShown());

  // A level of the user's own, typed into the contour levels dialog.
  ContourDetails& c = s.mapContourDetails;
  // A whole number, as the map's Z format shows it.
  const double level = std::round(c.zLevels[2] + 0.3 * (c.zLevels[4] - c.zLevels[2]));
  ASSERT_GT(level, c.zLevels[2]);
  ASSERT_NE(level, c.zLevels[3]);
  {
    DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      auto* dlg = qobject_cast<frmMapContours*>(&d);
      ASSERT_NE(dlg, nullptr);
      InFront(dlg);
      Type(dlg->txtContourValue[3], QString::number(level));
      dlg->cmdExit->click();
    });
    map->cmdContoursDefine->click();
  }
  ASSERT_EQ(c.zLevels[3], level);
  ASSERT_FALSE(s.graphMap.zAxis.autoScale);
  const ContourDetails levels = c;
  const std::vector<double> grid = s.mapGridZ;
  const std::string input = s.mapInputFile;

  w->ShowWindow();
  w->cmdValidate->click();
  ASSERT_NE(frmXValid::Existing(), nullptr);
  ASSERT_EQ(s.xvalCount, 470) << LastMessage();
  EXPECT_TRUE(s.mapLoaded());
  EXPECT_EQ(s.mapInputFile, input);
  EXPECT_EQ(s.mapGridZ, grid);
  EXPECT_EQ(c.zLevels, levels.zLevels);
  EXPECT_EQ(c.bandCount, levels.bandCount);
  ASSERT_NE(frmMapGraphKL::Existing(), nullptr);
  EXPECT_TRUE(frmMapGraphKL::Existing()->isShown());
  EXPECT_FALSE(map->txtMapInputFile->text().isEmpty());

  const std::string project = (dir / "validated.par").string();
  services.dialogs.Choose(project);
  top->ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_EQ(s.parameterFilePath, project) << LastMessage();
  s.parametersChanged = false;
  top->ExecuteToolCommand("ID_New");
  ASSERT_FALSE(s.mapLoaded());
  services.dialogs.Choose(project);
  top->ExecuteToolCommand("ID_Open");
  ASSERT_EQ(s.parameterFilePath, project) << LastMessage();
  EXPECT_TRUE(s.mapLoaded());
  EXPECT_EQ(s.mapInputFile, input);
  EXPECT_EQ(s.mapGridZ, grid);
  EXPECT_EQ(s.mapContourDetails.zLevels, levels.zLevels);
  EXPECT_EQ(s.mapContourDetails.bandCount, levels.bandCount);
  EXPECT_FALSE(s.graphMap.zAxis.autoScale);
  delete frmMapGraphKL::Existing();
  delete frmMap::Existing();
}

}  // namespace
}  // namespace zq::test
