// The autocorrelation windows of the covariate Z2 and of the cross variable X as the program
// runs them: opened by their tools, Walker Lake's U and V x U calculated in the windows,
// the kinds the cross window offers, chart hover and presses, and the windows closed by a
// data build that no longer has a covariate.
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

#include "autocor_window_fixture.h"
#include "support/typing_qt.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq {
namespace {

using test::AutocorWindowTest;

// A pixel on class point `lagClass` of a small chart.
QPoint PointPixel(Chart2DWidget* chart, int lagClass) {
  const chart::ChartLayout& L = chart->Layout();
  const chart::Series& s = chart->Chart().series[0];
  return {static_cast<int>(std::lround(L.XToPixel(s.x[lagClass - 1]))),
          static_cast<int>(std::lround(L.YToPixel(s.y[lagClass - 1])))};
}

TEST_F(AutocorWindowTest, CovariateWindowCalculatedThroughItsTool) {
  LoadWalkerCovariate();
  EXPECT_TRUE(top->tool("ID_VariogramZ2")->isEnabled());
  top->ExecuteToolCommand("ID_MoranZ2");
  Settle();
  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z2);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->formName(), "frmAutocor2");
  EXPECT_EQ(w->property("helpContextId").toInt(), 184);
  EXPECT_EQ(w->windowTitle(), "Autocorrelation Analysis - Covariate (U)");
  EXPECT_EQ(w->SelectedKind(), 10);
  EXPECT_EQ(w->chkShowSampVar->text(), "Show sample variance");
  for (int k = 1; k <= 11; ++k) EXPECT_TRUE(w->tabs()->isTabEnabled(k - 1)) << k;

  w->cmdCalculate->click();
  Settle();
  ASSERT_TRUE(State().semLagSettingsZ2.calculated);
  EXPECT_FALSE(State().semLagSettingsZ.calculated);
  EXPECT_TRUE(State().semTabDrawnZ2[9]);
  EXPECT_FALSE(State().semTabDrawnZ2[0]);
  // The chart holds the covariate's own Moran's I.
  const LagClassSeries& r = State().semResultsZ2.isotropic;
  const chart::Series& points = w->ChartOf(10, -1)->Chart().series[0];
  ASSERT_EQ(points.PointCount(), State().semLagSettingsZ2.nActiveClasses);
  for (int k = 0; k < points.PointCount(); ++k) {
    if (r.pairCount[k] > 0) {
      EXPECT_DOUBLE_EQ(points.y[k], r.moransI[k]) << k;
    }
  }

  // The variogram tab is drawn when first selected; its model buttons then lead to the
  // covariate's model windows.
  w->SelectKind(1);
  Settle();
  EXPECT_TRUE(State().semTabDrawnZ2[0]);
  ASSERT_TRUE(w->cmdIsoModel->isEnabled());
  w->cmdIsoModel->click();
  w->cmdAnisoModel->click();
  EXPECT_EQ(models, (std::vector<bool>{false, true}));
  w->subWindow()->resize(1200, 640);
  Settle();
  test::SaveScreenshot(top.get(), "autocorrelation_z2_variogram");

  // Nonuniform classes: the covariate's own setting, and its worksheet asked for.
  w->optNonuniform->click();
  EXPECT_FALSE(State().semLagSettingsZ2.uniformIntervals);
  EXPECT_TRUE(State().semLagSettingsZ.uniformIntervals);
  EXPECT_GE(intervalSheets, 1);
}

TEST_F(AutocorWindowTest, CrossWindowOffersSevenKinds) {
  LoadWalkerCovariate();
  for (const char* id : {"ID_VariogramX", "ID_StdVariogramX", "ID_CorrelogramX", "ID_CovarianceX",
                         "ID_RelativeGeneralX", "ID_RelativePairwiseX", "ID_FractalX", "ID_WindowVariogramX"})
    EXPECT_TRUE(HasRegisteredCommand(id)) << id;
  for (const char* id : {"ID_MadogramX", "ID_RodogramX", "ID_DriftX", "ID_MoranX"})
    EXPECT_FALSE(HasRegisteredCommand(id)) << id;

  top->ExecuteToolCommand("ID_CovarianceX");
  Settle();
  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::X);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->formName(), "frmAutocorX");
  EXPECT_EQ(w->property("helpContextId").toInt(), 185);
  EXPECT_EQ(w->windowTitle(), "Cross Autocorrelation Analysis - Cross Variate (V x U)");
  EXPECT_EQ(w->SelectedKind(), 7);
  EXPECT_EQ(w->chkShowSampVar->text(), "Show sample covariance");
  EXPECT_EQ(w->tabs()->tabText(0), "Cross &Variogram");
  std::vector<int> offered;
  for (int k = 1; k <= 11; ++k)
    if (w->tabs()->isTabEnabled(k - 1)) offered.push_back(k);
  EXPECT_EQ(offered, (std::vector<int>{1, 2, 6, 7, 8, 9, 11}));

  w->cmdCalculate->click();
  Settle();
  ASSERT_TRUE(State().semLagSettingsX.calculated);
  ASSERT_TRUE(w->ChartOf(7, -1)->isVisible());

  // Hover over class 3 of the isotropic chart names its pairs; beside it the general hint.
  w->SelectKind(1);
  Settle();
  Chart2DWidget* iso = w->ChartOf(1, -1);
  ASSERT_TRUE(iso->isVisible());
  const QPoint p3 = PointPixel(iso, 3);
  test::MoveThroughWindow(iso, p3);
  EXPECT_EQ(services.status.current, "Lag Class 3 (" + std::to_string(State().semResultsX.isotropic.pairCount[2]) +
                                         " pairs); click point for variance cloud");
  test::MoveThroughWindow(iso, QPoint(2, 2));
  EXPECT_EQ(services.status.current, "Click within graph to enlarge, or click point for variance cloud");
  // The text as the user reads it for a class of 120 pairs.
  State().semResultsX.isotropic.pairCount[2] = 120;
  test::MoveThroughWindow(iso, p3);
  EXPECT_EQ(services.status.current, "Lag Class 3 (120 pairs); click point for variance cloud");

  // A press on point 5 of the 90-degree chart: the cross variable's cloud of class 5 at 90.
  Chart2DWidget* c90 = w->ChartOf(1, 90);
  const QPoint p5 = PointPixel(c90, 5);
  test::ClickThroughWindow(c90, p5);
  ASSERT_EQ(clouds.size(), 1u);
  EXPECT_EQ(clouds[0], std::make_tuple(AnalysisVariable::X, 5, 90));
  // Elsewhere in the isotropic chart of kind 7: the cross variable's expanded window.
  w->SelectKind(7);
  const QPoint p1 = PointPixel(w->ChartOf(7, -1), 1);
  test::ClickThroughWindow(w->ChartOf(7, -1), p1 + QPoint(20, 20));
  Settle();
  frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::X, 7);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->SelectedDirection(), -1);
  EXPECT_EQ(frmAutocorgraph::Existing(AnalysisVariable::Z2, 7), nullptr);
  g->exitWindow();

  w->SelectKind(1);
  w->ShowWindow();
  w->subWindow()->resize(1200, 640);
  Settle();
  test::SaveScreenshot(top.get(), "autocorrelation_x_cross_variogram");
}

TEST_F(AutocorWindowTest, CovariateWindowsWithoutCovariateData) {
  const std::string insufficient =
      "Sorry, you cannot calculate autocorrelation statistics until the data\r\n"
      "worksheet contains sufficient data; see the Data Worksheet window.";
  // Nothing in the worksheet: the covariate's window lacks data as Z's would.
  top->ExecuteToolCommand("ID_WindowVariogramZ2");
  Settle();
  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z2);
  ASSERT_NE(w, nullptr);
  w->cmdCalculate->click();
  EXPECT_TRUE(services.messages.Saw(insufficient, "Zequira Alert"));

  // Walker Lake's 470 records without a Z2 column: the Window menu still offers the windows of
  // Z2 and of Z x Z2, and their Calculate gives the same alert, computing nothing.
  LoadWalker();
  ASSERT_FALSE(State().covariateAssigned);
  for (const char* id : {"ID_WindowVariogramZ2", "ID_WindowVariogramX", "ID_CoKrig"})
    EXPECT_TRUE(top->tool(id)->isEnabled()) << id;
  for (AnalysisVariable v : {AnalysisVariable::Z2, AnalysisVariable::X}) {
    services.messages.shown.clear();
    top->ExecuteToolCommand(v == AnalysisVariable::Z2 ? "ID_WindowVariogramZ2" : "ID_WindowVariogramX");
    Settle();
    w = frmAutocor::Existing(v);
    ASSERT_NE(w, nullptr);
    w->cmdCalculate->click();
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, insufficient);
    EXPECT_EQ(services.messages.shown[0].title, "Zequira Alert");
  }
  EXPECT_FALSE(State().semLagSettingsZ2.calculated);
  EXPECT_FALSE(State().semLagSettingsX.calculated);

  // After an edit of the worksheet Calculate rebuilds first; a build that still has no Z2
  // column closes the window and says so.
  services.messages.shown.clear();
  State().wsRebuildNeeded = true;
  frmDataWS::Existing()->SetRebuildLook(true);
  w->cmdCalculate->click();
  Settle();
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_FALSE(State().wsRebuildNeeded);
  EXPECT_TRUE(services.messages.Saw(insufficient, "Zequira Alert"));
  EXPECT_EQ(frmAutocor::Existing(AnalysisVariable::X), nullptr);

  // With a covariate the windows open; a build that has none closes them.
  LoadWalkerCovariate();
  top->ExecuteToolCommand("ID_VariogramX");
  top->ExecuteToolCommand("ID_VariogramZ2");
  Settle();
  ASSERT_NE(frmAutocor::Existing(AnalysisVariable::X), nullptr);
  State().wsZ2Field = 0;
  frmDataWS::Instance()->cmdRecalc_Click();
  Settle();
  ASSERT_TRUE(State().dataBuilt);
  EXPECT_FALSE(State().covariateAssigned);
  EXPECT_EQ(frmAutocor::Existing(AnalysisVariable::Z2), nullptr);
  EXPECT_EQ(frmAutocor::Existing(AnalysisVariable::X), nullptr);
}

}  // namespace
}  // namespace zq
