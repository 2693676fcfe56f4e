// The autocorrelation window of Z as the program runs it: opened by its tool, Walker Lake
// calculated in the window, the charts against the engine's results and the fitted model,
// the lazy drawing of tabs, chart presses, the lag and axis boxes, and the expanded window
// and values worksheet reached from it.
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

#include "autocor_window_fixture.h"
#include "support/typing_qt.h"
#include "core/number_format.h"
#include "platform/Worksheet.h"
#include "platform/window_helpers.h"
#include "semivariance/model_functions.h"
#include "semivariance/semivariance_vars.h"
#include "support/pointer_qt.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/frmAutocorWS.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq {
namespace {

using test::AutocorWindowTest;
using test::CurveAt;

TEST_F(AutocorWindowTest, WalkerLakeCalculatedInTheWindow) {
  LoadWalker();
  frmAutocor* w = OpenWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->SelectedKind(), 1);
  // Before a calculation: the boxes show the settings, nothing is drawn.
  EXPECT_FALSE(w->ChartOf(1, -1)->isVisible());
  EXPECT_FALSE(w->IsoExpandButton(1)->isEnabled());
  EXPECT_FALSE(w->cmdIsoModel->isEnabled());
  EXPECT_EQ(w->txtSemAxis->text().toStdString(), "0" + State().degreeMark);

  w->cmdCalculate->click();
  Settle();
  const LagSettings& lag = State().semLagSettingsZ;
  ASSERT_TRUE(lag.calculated);
  EXPECT_TRUE(State().semTabDrawnZ[0]);
  EXPECT_FALSE(State().semTabDrawnZ[9]);
  EXPECT_TRUE(w->cmdIsoModel->isEnabled());
  EXPECT_TRUE(w->cmdAnisoModel->isEnabled());
  EXPECT_TRUE(w->cmdSurface->isEnabled());
  EXPECT_TRUE(w->IsoExpandButton(1)->isEnabled());
  EXPECT_EQ(services.status.current, "");

  // The isotropic variogram's points are the engine's classes.
  Chart2DWidget* iso = w->ChartOf(1, -1);
  ASSERT_TRUE(iso->isVisible());
  const LagClassSeries& r = State().semResultsZ.isotropic;
  const chart::Series& points = iso->Chart().series[0];
  ASSERT_EQ(points.PointCount(), lag.nActiveClasses);
  for (int k = 0; k < lag.nActiveClasses; ++k) {
    if (r.pairCount[k] < 1) continue;
    EXPECT_DOUBLE_EQ(points.x[k], r.averageDistance[k]) << k;
    EXPECT_DOUBLE_EQ(points.y[k], r.variogram[k]) << k;
  }
  // The model curve passes through the fitted model at three distances.
  const VariogramModel& m = State().semModelIsoZ;
  ASSERT_GT(m.modelType, 0);
  const int t = m.modelType - 1;
  const chart::Series& curve = iso->Chart().series[2];
  ASSERT_EQ(curve.PointCount(), 250);
  EXPECT_TRUE(curve.shown);
  for (double f : {0.25, 0.5, 0.75}) {
    const double h = f * lag.activeLag;
    const double g = ModelSemivariance(m.modelType, m.nugget[t], m.partialSill[t], m.majorRange[t], h);
    EXPECT_NEAR(CurveAt(curve, h), g, 0.01 * std::fabs(g)) << h;
  }
  // Four directional charts; their labels name the directions about the axis.
  for (int d : {0, 45, 90, 135}) EXPECT_TRUE(w->ChartOf(1, d)->isVisible()) << d;
  EXPECT_EQ(w->DirectionLabelOf(1, 2)->text().toStdString(), "90" + State().degreeMark);
  // The small directional charts show no numbers; the isotropic one four X labels.
  int xNumbers = 0;
  for (const auto& l : iso->Chart().xAxis.valueLabels) xNumbers += l.text != " ";
  EXPECT_EQ(xNumbers, 4);
  for (const auto& l : w->ChartOf(1, 45)->Chart().xAxis.valueLabels) EXPECT_EQ(l.text, " ");
  test::SaveScreenshot(top.get(), "autocorrelation_z_variogram");

  // Moran's I is drawn when its tab is first selected, and only then.
  w->SelectKind(10);
  Settle();
  EXPECT_TRUE(State().semTabDrawnZ[9]);
  EXPECT_TRUE(w->ChartOf(10, 135)->isVisible());
  EXPECT_FALSE(w->chkShowModel->isEnabled());
  EXPECT_FALSE(w->chkShowSampVar->isEnabled());
  test::SaveScreenshot(top.get(), "autocorrelation_z_morans_i");
  w->SelectKind(2);
  EXPECT_FALSE(w->chkShowModel->isEnabled());
  EXPECT_TRUE(w->chkShowSampVar->isEnabled());

  // Expanded: the variogram in its own window, five full-size charts.
  w->IsoExpandButton(1)->click();
  Settle();
  frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 1);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->isShown());
  EXPECT_EQ(g->SelectedDirection(), -1);
  EXPECT_EQ(HelpContext(g), 186);
  EXPECT_EQ(g->ChartOf(-1)->Chart().series[0].y, std::vector<double>(r.variogram.begin(),
                                                                      r.variogram.begin() + lag.nActiveClasses));
  EXPECT_FALSE(g->ChartOf(-1)->Chart().header.text.empty());
  g->subWindow()->resize(760, 600);
  test::SaveScreenshot(g, "expanded_variogram_z");
}

TEST_F(AutocorWindowTest, PressOnAClassPointOrBesideIt) {
  LoadWalker();
  frmAutocor* w = OpenWindow("ID_CorrelogramZ");
  ASSERT_EQ(w->SelectedKind(), 6);
  w->cmdCalculate->click();
  Settle();
  Chart2DWidget* chart = w->ChartOf(6, 45);
  ASSERT_TRUE(chart->isVisible());
  const chart::ChartLayout& L = chart->Layout();
  const chart::Series& s = chart->Chart().series[0];
  ASSERT_GE(s.PointCount(), 5);
  const double ex = L.XToPixel(s.x[3]), ey = L.YToPixel(s.y[3]);
  // Pixels whose nearest point is class 4 at 3 and at 4 pixels.
  auto pixelAt = [&](int distance) {
    for (int dx = 0; dx < 12; ++dx) {
      const int px = static_cast<int>(std::lround(ex)) + dx, py = static_cast<int>(std::lround(ey));
      const auto n = chart->NearestPoint(px, py);
      if (n && n->series == 1 && n->point == 4 && n->DistanceInPixels() == distance) return QPoint(px, py);
    }
    ADD_FAILURE() << "no pixel " << distance << " px from class 4";
    return QPoint();
  };
  const QPoint at3 = pixelAt(3), at4 = pixelAt(4);
  test::MoveThroughWindow(chart, at3);
  EXPECT_EQ(services.status.current, LagClassHoverText(AnalysisVariable::Z, 45, 4));
  // The left and the middle button alike open the cloud of the class; the right one does nothing.
  const std::pair<Qt::MouseButton, size_t> presses[] = {{Qt::LeftButton, 1}, {Qt::MiddleButton, 2}, {Qt::RightButton, 2}};
  for (const auto& [button, clouded] : presses) {
    SCOPED_TRACE(static_cast<int>(button));
    test::ClickThroughWindow(chart, at3, button);
    ASSERT_EQ(clouds.size(), clouded);
    EXPECT_EQ(clouds.back(), std::make_tuple(AnalysisVariable::Z, 4, 45));
  }
  EXPECT_EQ(frmAutocorgraph::Existing(AnalysisVariable::Z, 6), nullptr);

  test::MoveThroughWindow(chart, at4);
  EXPECT_EQ(services.status.current, "Click within graph to enlarge, or click point for variance cloud");
  test::ClickThroughWindow(chart, at4);
  Settle();
  EXPECT_EQ(clouds.size(), 2u);
  frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 6);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->SelectedDirection(), 45);
  EXPECT_EQ(HelpContext(g), 29);
  // A right press does nothing; a press outside the plot neither.
  test::ClickOnTitleBar(w->subWindow());
  test::ClickThroughWindow(w->ChartOf(6, 90), at3, Qt::RightButton);
  test::ClickThroughWindow(w->ChartOf(6, 90), QPoint(1, 1));
  EXPECT_EQ(clouds.size(), 2u);

  // The expanded window's own chart: a point 3 pixels away opens the cloud, its hover text
  // names the class and its pairs.
  Chart2DWidget* big = g->ChartOf(-1);
  test::ClickOnTitleBar(g->subWindow());
  g->SelectTab(-1);
  Settle();
  const chart::ChartLayout& B = big->Layout();
  const chart::Series& bs = big->Chart().series[0];
  const int bx = static_cast<int>(std::lround(B.XToPixel(bs.x[2]))), by = static_cast<int>(std::lround(B.YToPixel(bs.y[2])));
  test::MoveThroughWindow(big, QPoint(bx, by));
  EXPECT_EQ(g->StatusBarText().toStdString(),
            "Lag Class 3 (" + std::to_string(State().semResultsZ.isotropic.pairCount[2]) +
                " pairs); click for variance cloud");
  test::ClickThroughWindow(big, QPoint(bx, by));
  ASSERT_EQ(clouds.size(), 3u);
  EXPECT_EQ(clouds.back(), std::make_tuple(AnalysisVariable::Z, 3, -1));
}

TEST_F(AutocorWindowTest, AxisAndLagBoxesCommitThroughTheReset) {
  LoadWalker();
  frmAutocor* w = OpenWindow();
  w->cmdCalculate->click();
  Settle();
  w->IsoExpandButton(1)->click();
  Settle();
  ASSERT_NE(frmAutocorgraph::Existing(AnalysisVariable::Z, 1), nullptr);
  const std::string deg = State().degreeMark;
  LagSettings& lag = State().semLagSettingsZ;

  // A new axis discards the results and closes the windows that showed them.
  test::Type(w->txtSemAxis, "315");
  Settle();
  EXPECT_DOUBLE_EQ(lag.principalAxis, 315);
  EXPECT_FALSE(lag.calculated);
  EXPECT_EQ(frmAutocorgraph::Existing(AnalysisVariable::Z, 1), nullptr);
  EXPECT_FALSE(w->ChartOf(1, -1)->isVisible());
  std::vector<std::string> labels;
  for (int i = 0; i < 4; ++i) labels.push_back(w->DirectionLabelOf(1, i)->text().toStdString());
  EXPECT_EQ(labels, (std::vector<std::string>{"315" + deg, "360" + deg, "45" + deg, "90" + deg}));
  EXPECT_TRUE(State().parametersChanged);

  // The same value again changes nothing; 400 is stored as 360.
  State().parametersChanged = false;
  test::Type(w->txtSemAxis, QString::fromStdString("315" + deg));
  EXPECT_FALSE(State().parametersChanged);
  test::Type(w->txtSemAxis, "400");
  EXPECT_DOUBLE_EQ(lag.principalAxis, 360);
  EXPECT_EQ(w->txtSemAxis->text().toStdString(), "360" + deg);
  // Spin buttons wrap between 359 and 0.
  w->updSemAxisUp->click();
  EXPECT_DOUBLE_EQ(lag.principalAxis, 0);
  w->updSemAxisDown->click();
  EXPECT_DOUBLE_EQ(lag.principalAxis, 359);
  w->updSemAxisToleranceUp->click();
  EXPECT_DOUBLE_EQ(lag.axisTolerance, 23.5);
  EXPECT_EQ(w->txtSemAxisTolerance->text().toStdString(), "23.50" + deg);
  test::Type(w->txtSemAxisTolerance, "500");
  EXPECT_DOUBLE_EQ(lag.axisTolerance, 360);
  State().parametersChanged = false;
  w->updSemAxisToleranceUp->click();  // at 360: nothing at all
  EXPECT_FALSE(State().parametersChanged);

  // Lag boxes: above the largest separation the maximum is stored, rounded to the format.
  const double maxDistance = lag.maxDistance;
  test::Type(w->txtActiveLag, "1e9");
  EXPECT_DOUBLE_EQ(lag.activeLag, RoundHalfEven(maxDistance, 2));
  test::Type(w->txtActiveStep, "0");
  EXPECT_DOUBLE_EQ(lag.lagInterval, RoundHalfEven(lag.minDistance, 2));
  test::Type(w->txtActiveLag, "-");  // not a number: nothing stored
  EXPECT_DOUBLE_EQ(lag.activeLag, RoundHalfEven(maxDistance, 2));
  const double before = lag.activeLag;
  w->updActiveLagDown->click();
  EXPECT_DOUBLE_EQ(lag.activeLag, before - 0.01);
  EXPECT_EQ(w->txtActiveLag->text().toStdString(), FormatNumber(before - 0.01, "#0.00"));
}

TEST_F(AutocorWindowTest, BoxesTypedAsTheUserTypesThem) {
  LoadWalker();
  frmAutocor* w = OpenWindow();
  QApplication::setActiveWindow(top.get());
  LagSettings& lag = State().semLagSettingsZ;
  auto focus = [](QWidget* box) { ASSERT_EQ(test::ClickOn(box), box); };
  // Values stored beyond their display: an axis of 22.4 is edited in full; a box left
  // unedited changes nothing (the tolerance 22.126 shown as 22.13 stays 22.126).
  lag.principalAxis = 22.4;
  lag.axisTolerance = 22.126;
  w->LoadAutocorWindow("All");
  EXPECT_EQ(w->txtSemAxisTolerance->text().toStdString(), "22.13" + State().degreeMark);
  EXPECT_EQ(w->txtSemAxis->text().toStdString(), "22" + State().degreeMark);
  State().parametersChanged = false;
  focus(w->txtSemAxisTolerance);
  focus(w->txtSemAxis);
  EXPECT_EQ(w->txtSemAxis->text(), "22.4");
  focus(w->txtActiveStep);
  EXPECT_DOUBLE_EQ(lag.axisTolerance, 22.126);
  EXPECT_DOUBLE_EQ(lag.principalAxis, 22.4);
  EXPECT_FALSE(State().parametersChanged);
  focus(w->txtSemAxis);

  // Typed and left: stored and shown in the display format.
  test::SelectAllText();
  EXPECT_EQ(test::TypeKeys("30"), w->txtSemAxis);
  focus(w->txtActiveLag);
  EXPECT_DOUBLE_EQ(lag.principalAxis, 30);
  EXPECT_EQ(w->txtSemAxis->text().toStdString(), "30" + State().degreeMark);
  EXPECT_EQ(w->DirectionLabelOf(1, 1)->text().toStdString(), "75" + State().degreeMark);
  // Letters are dropped; a text that is no number brings the kept one back, without a message.
  test::SelectAllText();
  EXPECT_EQ(test::TypeKeys("x-"), w->txtActiveLag);
  EXPECT_EQ(w->txtActiveLag->text(), "-");
  const double before = lag.activeLag;
  focus(w->txtActiveStep);
  EXPECT_DOUBLE_EQ(lag.activeLag, before);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_EQ(w->txtActiveLag->text().toStdString(), FormatNumber(before, "#0.00"));
}

TEST_F(AutocorWindowTest, CommandsOfTheWindow) {
  // Calculate without data: the message, nothing calculated.
  frmAutocor* w = OpenWindow();
  test::ClickThroughWindow(w->cmdCalculate);
  EXPECT_TRUE(services.messages.Saw("Sorry, you cannot calculate autocorrelation statistics until the data\r\n"
                                    "worksheet contains sufficient data; see the Data Worksheet window.",
                                    "Zequira Alert"));
  EXPECT_FALSE(State().semLagSettingsZ.calculated);

  LoadWalker();
  // The data worksheet came in front: a click on the window's title bar brings it back.
  test::ClickOnTitleBar(w->subWindow());
  test::ClickThroughWindow(w->cmdCalculate);
  Settle();
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  test::ClickThroughWindow(w->cmdIsoModel);
  test::ClickThroughWindow(w->cmdAnisoModel);
  test::ClickThroughWindow(w->cmdSurface);
  EXPECT_EQ(models, (std::vector<bool>{false, true}));
  EXPECT_EQ(surfaces, 1);

  // The model line off: no curve; the sample-variance line on: at the variance of Z.
  test::ClickMark(w->chkShowModel);
  EXPECT_FALSE(State().semLagSettingsZ.showModel);
  EXPECT_FALSE(w->ChartOf(1, -1)->Chart().series[2].shown);
  EXPECT_FALSE(w->cmdIsoModel->isEnabled());
  test::ClickMark(w->chkShowSampVar);
  EXPECT_TRUE(w->ChartOf(1, -1)->Chart().yMarker.shown);
  EXPECT_DOUBLE_EQ(w->ChartOf(1, -1)->Chart().yMarker.value, State().statsZTransformed.sampleVariance);
  EXPECT_DOUBLE_EQ(w->ChartOf(2, -1)->Chart().yMarker.value, 1);

  // Nonuniform intervals: the results go, the interval worksheet is asked for.
  test::ClickMark(w->optNonuniform);
  EXPECT_FALSE(State().semLagSettingsZ.uniformIntervals);
  EXPECT_FALSE(State().semLagSettingsZ.calculated);
  EXPECT_GE(intervalSheets, 1);
  EXPECT_TRUE(w->cmdDefineLagClassIntervals->isEnabled());
  test::ClickMark(w->optUniform);
  EXPECT_TRUE(State().semLagSettingsZ.uniformIntervals);

  // Exit hides the window; it keeps its charts.
  test::ClickThroughWindow(w->cmdExit);
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(w->isLoaded());
  top->ExecuteToolCommand("ID_WindowVariogramZ");
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->SelectedKind(), 1);
}

TEST_F(AutocorWindowTest, ValuesWorksheetListsThePlottedValues) {
  LoadWalker();
  frmAutocor* w = OpenWindow("ID_FractalZ");
  w->cmdCalculate->click();
  Settle();
  w->AnisoExpandButton(11)->click();
  Settle();
  frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 11);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->SelectedDirection(), 0);
  g->subWindow()->resize(700, 560);
  test::SaveScreenshot(g, "expanded_fractal_z_0");
  g->SelectTab(90);
  g->pressList();
  Settle();
  frmAutocorWS* ws = frmAutocorWS::Existing(AnalysisVariable::Z, 11);
  ASSERT_NE(ws, nullptr);
  EXPECT_TRUE(ws->isShown());
  EXPECT_EQ(ws->SelectedDirection(), 90);
  const int n = State().semLagSettingsZ.nActiveClasses;
  const Sheet& s = ws->SheetOf(90)->sheet();
  EXPECT_EQ(s.RowCount(), std::max(50, n + 10));
  EXPECT_EQ(s.Text(Sheet::kFirstHeaderRow, 2), "log(Average Distance)");
  EXPECT_EQ(s.Text(Sheet::kFirstHeaderRow, 3), "log(Average Semivariance)");
  EXPECT_DOUBLE_EQ(s.Value(2, 4), State().semResultsZ.directional[2].pairCount[1]);
  EXPECT_EQ(ws->windowTitle(), "Fractal Variogram Values (V)");
  // A second List only brings it forward on the matching tab.
  g->SelectTab(-1);
  g->pressList();
  EXPECT_EQ(frmAutocorWS::Existing(AnalysisVariable::Z, 11), ws);
  EXPECT_EQ(ws->SelectedDirection(), -1);
  ws->subWindow()->resize(420, 460);
  test::SaveScreenshot(ws, "variogram_values_z");
  // The print title: the data title's first line (or "Zequira Data"), the caption and the tab.
  State().wsDataTitle = "Walker Lake\r\nsecond line";
  EXPECT_EQ(ws->PrintTitle(), "Walker Lake Fractal Variogram Values (V) Isotropic");
  State().wsDataTitle.clear();
  EXPECT_EQ(ws->PrintTitle(), "Zequira Data Fractal Variogram Values (V) Isotropic");
}

TEST_F(AutocorWindowTest, DataWorksheetFollowsTheAutocorrelationWindowsHeight) {
  LoadWalker();
  frmAutocor* w = OpenWindow();
  w->subWindow()->resize(900, 520);
  frmDataWS* ws = frmDataWS::Instance();
  ws->ShowWindow();
  ws->subWindow()->resize(700, 300);
  w->ShowWindow();
  Settle();
  ws->ShowWindow();  // activated again
  Settle();
  EXPECT_EQ(ws->subWindow()->height(), 520);
  EXPECT_EQ(ws->subWindow()->width(), 700);
}

TEST_F(AutocorWindowTest, FitsTheMainWindowAtItsFirstSize) {
  // At its first start on a 1366 x 768 screen the main window takes 80 % of it; the window
  // opens inside the main window's area whole, every control of it in sight.
  top->resize(1366 * 8 / 10, 768 * 8 / 10);
  Settle();
  LoadWalker();
  frmAutocor* w = OpenWindow();
  w->cmdCalculate->click();
  Settle();
  const QRect area = top->mdiArea()->viewport()->rect();
  EXPECT_TRUE(area.contains(w->subWindow()->geometry())) << w->subWindow()->width() << " x " << w->subWindow()->height();
  for (QWidget* c : std::initializer_list<QWidget*>{w->cmdCalculate, w->cmdExit, w->cmdDefineLagClassIntervals,
                                                   w->txtSemAxisTolerance, w->cmdSurface, w->ChartOf(1, 135)}) {
    const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
    EXPECT_TRUE(w->rect().contains(r)) << c->objectName().toStdString();
  }
  test::SaveScreenshot(top.get(), "autocorrelation_first_size");
}

TEST_F(AutocorWindowTest, DisplaySwitchesFollowTheTab) {
  LoadWalker();
  frmAutocor* w = OpenWindow();
  w->cmdCalculate->click();
  Settle();
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  // Choosing a tab: both switches on the variogram, the sample variance on the standardized
  // variogram only; the rodogram has neither.
  const struct {
    int kind;
    bool model, variance;
  } tabs[] = {{4, false, false}, {2, false, true}, {3, false, false}, {1, true, true}, {4, false, false}};
  for (const auto& t : tabs) {
    w->tabs()->setCurrentIndex(t.kind - 1);
    EXPECT_EQ(w->chkShowModel->isEnabled(), t.model) << t.kind;
    EXPECT_EQ(w->chkShowSampVar->isEnabled(), t.variance) << t.kind;
  }
  // A load of the window on the rodogram leaves the sample variance on.
  w->LoadAutocorWindow("All");
  EXPECT_FALSE(w->chkShowModel->isEnabled());
  EXPECT_TRUE(w->chkShowSampVar->isEnabled());
}

// Tab runs down the lag panel's boxes, then across the panels left to right, each top to
// bottom, in the windows of Z, Z2 and the cross variable alike: a lag interval typed after Tab
// from the active lag lands in its box.
TEST_F(AutocorWindowTest, TabRunsDownTheLagBoxesThenAcrossThePanels) {
  LoadWalkerCovariate();
  const struct {
    const char* tool;
    AnalysisVariable v;
  } windows[] = {{"ID_VariogramZ", AnalysisVariable::Z},
                 {"ID_VariogramZ2", AnalysisVariable::Z2},
                 {"ID_VariogramX", AnalysisVariable::X}};
  for (const auto& win : windows) {
    SCOPED_TRACE(win.tool);
    top->ExecuteToolCommand(win.tool);
    Settle();
    frmAutocor* w = frmAutocor::Existing(win.v);
    ASSERT_NE(w, nullptr);
    test::InFront(w);
    ASSERT_EQ(test::ClickThroughWindow(w->txtActiveLag), w->txtActiveLag);
    test::SelectAllText();
    test::TypeKeys("40");
    EXPECT_EQ(test::PressTab(), w->txtActiveStep);
    test::TypeKeys("4");
    EXPECT_EQ(w->txtActiveStep->text().toStdString(), "4");
    // The rest of the window; Define takes the keyboard only while it is enabled.
    std::vector<std::string> expected = {"optLagClassInterval0", "cmdDefineLagClassIntervals", "chkShowModel",
                                         "chkShowSampVar", "txtSemAxis", "txtSemAxisTolerance", "cmdCalculate",
                                         "cmdExit"};
    if (!w->cmdDefineLagClassIntervals->isEnabled()) expected.erase(expected.begin() + 1);
    std::vector<std::string> order;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QWidget* f = test::PressTab();
      ASSERT_NE(f, nullptr);
      order.push_back(f->objectName().toStdString());
    }
    const LagSettings& lag = VarsOf(State(), win.v).lag;
    EXPECT_EQ(lag.activeLag, 40);
    EXPECT_EQ(lag.lagInterval, 4);
    EXPECT_EQ(order, expected);
  }
}

TEST_F(AutocorWindowTest, HintsOfThePanelsAndControls) {
  LoadWalker(false);
  frmAutocor* w = OpenWindow();
  // One-dimensional data: the axis panel says why its boxes are off, on its own background.
  services.status.current = "before";
  test::Hover(w->pnlAnisotropicAxis, test::BackgroundPoint(w->pnlAnisotropicAxis));
  EXPECT_EQ(services.status.current, "Anisotropy not relevant for 1-dimensional data");
  // A control's hint stays while the pointer moves on it (its panel and the window keep
  // quiet); the window's background clears the line.
  test::Hover(w->txtActiveLag);
  EXPECT_EQ(services.status.current, "Maximum separation distance over which to draw variogram");
  test::Hover(w->cmdCalculate);
  EXPECT_EQ(services.status.current, "Calculate semivariance and draw variograms");
  test::Hover(w->pnlActiveLag, test::BackgroundPoint(w->pnlActiveLag));
  EXPECT_EQ(services.status.current, "Calculate semivariance and draw variograms");
  test::Hover(w, test::BackgroundPoint(w));
  EXPECT_EQ(services.status.current, "");

  // Two-dimensional data: the axis panel clears the line.
  LoadWalker();
  w = OpenWindow();
  ASSERT_TRUE(w->txtSemAxis->isEnabled());
  test::Hover(w->chkShowModel);
  EXPECT_EQ(services.status.current, "Calculate and show best-fit variogram models");
  test::Hover(w->pnlAnisotropicAxis, test::BackgroundPoint(w->pnlAnisotropicAxis));
  EXPECT_EQ(services.status.current, "");
}

TEST_F(AutocorWindowTest, OneDimensionalData) {
  LoadWalker(false);
  ASSERT_FALSE(State().data2D);
  frmAutocor* w = OpenWindow();
  EXPECT_FALSE(w->txtSemAxis->isEnabled());
  EXPECT_TRUE(w->txtSemAxis->text().isEmpty());
  EXPECT_FALSE(w->updSemAxisUp->isEnabled());
  w->cmdCalculate->click();
  Settle();
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  EXPECT_TRUE(w->ChartOf(1, -1)->isVisible());
  EXPECT_FALSE(w->ChartOf(1, 45)->isVisible());
  EXPECT_TRUE(w->IsoExpandButton(1)->isEnabled());
  EXPECT_FALSE(w->AnisoExpandButton(1)->isEnabled());
  EXPECT_FALSE(w->cmdAnisoModel->isEnabled());
  EXPECT_FALSE(w->cmdSurface->isEnabled());
  // The direction labels still name the directions.
  EXPECT_TRUE(w->DirectionLabelOf(1, 0)->isVisible());
  w->IsoExpandButton(1)->click();
  frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 1);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->tabs()->isTabEnabled(0));
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(g->tabs()->isTabEnabled(i));
  g->pressList();
  frmAutocorWS* ws = frmAutocorWS::Existing(AnalysisVariable::Z, 1);
  ASSERT_NE(ws, nullptr);
  EXPECT_FALSE(ws->tabs()->isTabEnabled(2));
}

}  // namespace
}  // namespace zq
