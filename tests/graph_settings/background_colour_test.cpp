// The graph background colour chosen in the preferences reaches every chart window open at
// the time, as the program runs: the frequency, regression, cross-validation and polygon
// outline windows over Walker Lake (V as Z, U as the covariate), each redrawn in place.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>

#include "frequency/frequency_state.h"
#include "frequency/frmFreqZ.h"
#include "interpolation_aids/aids_window_fixture.h"
#include "interpolation_aids/frmPolygonMap.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmXValid.h"
#include "platform/chart_widget.h"
#include "preferences/frmPreferences.h"
#include "statistics/frmMain.h"
#include "statistics/frmRegressX.h"

namespace zq::test {
namespace {

class GraphBackgroundTest : public AidsWindowTest {
 protected:
  void TearDown() override {
    // The statistics windows live outside the main window once a summary has drawn them.
    CallHook(Hooks().unloadStatisticsWindows, false);
    frmMain::Unload(AnalysisVariable::Z);
    frmMain::Unload(AnalysisVariable::Z2);
    AidsWindowTest::TearDown();
  }

  // The preferences dialog through its command: the graph background panel gets `color`,
  // then Save/Exit.
  void ChooseGraphBackground(const QColor& color) {
    DialogAnswers answers;
    answers
        .ThenDrive([](QDialog& d) {
          auto* w = qobject_cast<frmPreferences*>(&d);
          ASSERT_NE(w, nullptr) << d.objectName().toStdString();
          w->pnlGraphBackgroundColor->click();
          w->cmdExit->click();
        })
        .ThenColor(color);
    top->ExecuteToolCommand("ID_Preferences");
    EXPECT_EQ(answers.remaining(), 0);
    QApplication::processEvents();
  }
};

// The colour a chart shows in its top right corner, where only its background is painted.
QColor CornerPixel(Chart2DWidget* chart) {
  const QImage image = chart->grab().toImage();
  return image.pixelColor(image.width() - 6, 6);
}

TEST_F(GraphBackgroundTest, EveryOpenChartWindowShowsTheNewBackground) {
  State().preferences.wsDefaultZ2Field = 4;  // U
  services.messages.Answer(MsgAnswer::OK);   // U is measured at fewer places than V
  frmKrig* krig = OpenKrigingWindowOnWalkerLake();
  ASSERT_NE(krig, nullptr);
  ASSERT_GT(State().wsZ2Field, 0) << "U is the covariate";

  // The charts open at the time: the frequency distribution of V, the regression of V on
  // U, the cross-validation graph and the polygon outline map.
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  top->ExecuteToolCommand("ID_SummaryStatisticsZ2");
  top->ExecuteToolCommand("ID_FrequencyZ");
  top->ExecuteToolCommand("ID_SummaryStatisticsXRegression");
  krig->cmdValidate->click();
  krig->chkPolygon->click();
  krig->cmdDefinePolygon->click();
  frmPolygonWS* ws = frmPolygonWS::Existing();
  ASSERT_NE(ws, nullptr);
  const char* rows[][2] = {{"Include", ""}, {"20", "20"}, {"240", "30"}, {"200", "280"}};
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 2; ++col)
      if (*rows[r][col]) Enter(ws->ss, r + 1, col + 1, rows[r][col]);
  ws->cmdView->click();

  frmFreqZ* freq = frmFreqZ::Existing(AnalysisVariable::Z);
  frmRegressX* regression = frmRegressX::Existing();
  frmXValid* xvalid = frmXValid::Existing();
  frmPolygonMap* map = frmPolygonMap::Existing();
  ASSERT_TRUE(freq && regression && xvalid && map) << LastMessage();
  const std::vector<std::pair<ChildWindow*, Chart2DWidget*>> charts = {
      {freq, freq->chart(kPlotFrequency, false)},
      {regression, regression->graRegress},
      {xvalid, xvalid->graXValid},
      {map, map->graPolygonMap}};
  for (const auto& [window, chart] : charts) ASSERT_TRUE(window->isShown()) << window->formName().toStdString();
  ChildWindow* front = top->activeChild();
  ASSERT_EQ(front, map);

  const QColor fresh(255, 250, 205);
  ChooseGraphBackground(fresh);
  ASSERT_EQ(State().preferences.graphBackgroundColor, MakeRgb(255, 250, 205));
  for (const auto& [window, chart] : charts) {
    const std::string name = window->formName().toStdString();
    EXPECT_EQ(chart->Chart().background, MakeRgb(255, 250, 205)) << name;
    EXPECT_EQ(chart->Chart().plotBackground, MakeRgb(255, 250, 205)) << name;
    EXPECT_EQ(CornerPixel(chart), fresh) << name;
    EXPECT_TRUE(window->isShown()) << name;
  }
  EXPECT_EQ(top->activeChild(), front) << "the charts are redrawn where they are";
  SaveScreenshot(top.get(), "graph_background_replaced");

  // A graph closed by its Exit is redrawn too, and stays closed; its Exit released the
  // results, but the redraw keeps the points the chart holds.
  const chart::Series points = xvalid->graXValid->Chart().series.at(0);
  ASSERT_GT(points.PointCount(), 0);
  xvalid->cmdExit_Click();
  ASSERT_TRUE(State().xvalEstimated.empty());
  ChooseGraphBackground(QColor(230, 240, 255));
  EXPECT_EQ(xvalid->graXValid->Chart().background, MakeRgb(230, 240, 255));
  EXPECT_FALSE(xvalid->isShown());
  EXPECT_EQ(xvalid->graXValid->Chart().series.at(0).x, points.x);
  EXPECT_EQ(xvalid->graXValid->Chart().series.at(0).y, points.y);
  EXPECT_EQ(CornerPixel(map->graPolygonMap), QColor(230, 240, 255));
}

}  // namespace
}  // namespace zq::test
