// The Data Summary windows, the frequency windows and the regression windows on the Walker
// Lake sample, reached through the program's own registration: statistics checked against
// the file, transformation changes, plot types, listings, the chart chooser and the resets.
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <numeric>

#include <unistd.h>

#include "core/number_format.h"
#include "frequency/frmChooseFreq.h"
#include "platform/chart_output.h"
#include "platform/chart_renderer.h"
#include "statistics/regression_chart.h"
#include "statistics/statistics_reset.h"
#include "statistics/summary_texts.h"
#include "app/commands.h"
#include "statistics_window_fixture.h"
#include "support/typing_qt.h"

namespace zq {
namespace {

using test::StatisticsWindowTest;

double Number(const QLabel* l) { return l->text().section(' ', 0, 0).remove(',').toDouble(); }

struct Moments {
  double mean = 0, variance = 0, skewness = 0;
};
Moments MomentsOf(const std::vector<double>& v) {
  Moments m;
  const double n = static_cast<double>(v.size());
  m.mean = std::accumulate(v.begin(), v.end(), 0.0) / n;
  double m2 = 0, m3 = 0;
  for (double x : v) {
    m2 += (x - m.mean) * (x - m.mean);
    m3 += std::pow(x - m.mean, 3);
  }
  m.variance = m2 / (n - 1);
  m.skewness = (m3 / n) / std::pow(m2 / n, 1.5);
  return m;
}

std::vector<double> WalkerColumn(int c) {
  std::vector<double> v;
  for (const auto& r : test::WalkerRecords())
    if (r[c] != -99) v.push_back(r[c]);
  return v;
}

// The program's own registration of every command and hook in place of the fixture's.
void RegisterAsTheProgram(frmTop& top) {
  Hooks() = AnalysisHooks{};
  ClearRegisteredCommands();
  RegisterAppCommands();
  top.RefreshAllTools();
}

// Z log-transformed (offset 1) and its frequency window opened by its command.
frmFreqZ* OpenLogTransformedFrequencyWindow(frmTop& top) {
  auto& s = State();
  s.logOffsetZ = 1;
  frmMain::Existing(AnalysisVariable::Z)->optZTransform[1]->click();
  EXPECT_EQ(s.transformTypeZ, kTransformLog);
  top.ExecuteToolCommand("ID_FrequencyZ");
  frmFreqZ* f = frmFreqZ::Existing(AnalysisVariable::Z);
  EXPECT_TRUE(f && f->isShown());
  return f && f->isShown() ? f : nullptr;
}

TEST_F(StatisticsWindowTest, SmallChartsKeepEqualScalesAndEnlargeOnAClick) {
  // Drawn while the window was hidden, the small map took equal-scale margins for another
  // size and showed stretched; shown and resized, one metre of X is as long as one of Y.
  // (The window never saw its small charts' events: neither this nor their clicks worked.)
  BuildWalker(false);
  frmMain* w = frmMain::Existing(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  w->ShowWindow();
  w->tabSummary->setCurrentIndex(0);
  for (QSize size : {QSize(), QSize(1000, 560)}) {
    if (size.isValid()) w->subWindow()->resize(size);
    QApplication::processEvents();
    const auto& L = w->graPosting->Layout();
    const double xScale = L.plot.w / (L.xHi - L.xLo), yScale = L.plot.h / (L.yHi - L.yLo);
    EXPECT_NEAR(xScale, yScale, 0.02 * xScale) << w->width() << " x " << w->height();
  }
  // A click on a small chart enlarges it: the histogram opens the frequency window.
  w->tabSummary->setCurrentIndex(1);
  frmFreqZ* f = frmFreqZ::Existing(AnalysisVariable::Z);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->isShown());
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), w->graFreqZOriginal->mapToGlobal(QPointF(20, 20)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->graFreqZOriginal, &release);
  QApplication::processEvents();
  EXPECT_TRUE(f->isShown());
}

// The small charts of both Data Summary windows stand on the button face, whatever background
// the graphs have (here a yellow default); the regression copy is trimmed as the plain kind of
// copy is: its points and line under the header, without statistics line, legend or numbers.
TEST_F(StatisticsWindowTest, SmallChartCopiesStandOnTheButtonFaceTrimmedByTheirKind) {
  RegisterAsTheProgram(*top);
  auto& s = State();
  const Rgb yellow = MakeRgb(255, 255, 0);
  ASSERT_NE(s.buttonFaceColor, yellow);
  s.preferences.graphBackgroundColor = yellow;
  BuildWalker(true);
  top->ExecuteToolCommand("ID_WindowDataSummaryZ2");
  frmMain* w2 = frmMain::Existing(AnalysisVariable::Z2);
  ASSERT_TRUE(w2 && w2->isShown());
  top->ExecuteToolCommand("ID_WindowDataSummaryZ");
  frmMain* w = frmMain::Existing(AnalysisVariable::Z);
  ASSERT_TRUE(w && w->isShown());
  QApplication::processEvents();
  EXPECT_EQ(s.graphRegressX.plotExteriorColor, yellow) << "the full charts are yellow";
  struct Case {
    const char* what;
    Chart2DWidget* copy;
  } cases[] = {{"posting", w->graPosting}, {"frequency", w->graFreqZOriginal}, {"regression", w2->graRegress}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const chart::Chart2D& k = c.copy->Chart();
    ASSERT_FALSE(k.series.empty());
    EXPECT_EQ(k.background, s.buttonFaceColor);
    EXPECT_EQ(k.chartAreaBackground, s.buttonFaceColor);
    EXPECT_EQ(k.plotBackground, s.buttonFaceColor);
    EXPECT_FALSE(k.footer.shown);
    EXPECT_FALSE(k.legend.shown);
    EXPECT_EQ(k.border.type, chart::kBorderNone);
    // What the window shows: the corner of the small chart.
    const QImage shot = c.copy->grab().toImage();
    EXPECT_EQ(FromQColor(shot.pixelColor(2, 2)), s.buttonFaceColor);
  }
  // The regression copy: the plain kind, no numbers on either axis; the full chart keeps its
  // statistics line.
  const chart::Chart2D& small = w2->graRegress->Chart();
  EXPECT_EQ(small.series[0].PointCount(), 275);
  for (const chart::Axis* a : {&small.xAxis, &small.yAxis}) {
    EXPECT_EQ(a->annotation, chart::kAnnotateValueLabels);
    EXPECT_TRUE(a->valueLabels.empty());
  }
  frmRegressX* g = frmRegressX::Existing();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->graRegress->Chart().footer.shown);
  EXPECT_EQ(g->graRegress->Chart().background, yellow);
  test::SaveScreenshot(w2->subWindow(), "data_summary_z2_yellow_graphs");
}

TEST_F(StatisticsWindowTest, WalkerLakeSummaryMatchesTheFile) {
  BuildWalker(false);
  frmMain* w = frmMain::Existing(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);  // the build loaded it hidden
  EXPECT_FALSE(w->isShown());
  std::vector<double> v = WalkerColumn(3);
  ASSERT_EQ(v.size(), 470u);
  const Moments m = MomentsOf(v);
  EXPECT_EQ(w->lblZN[0]->text(), "470 (0)");
  EXPECT_NEAR(Number(w->lblZMean[0]), m.mean, 0.005);
  EXPECT_EQ(w->lblZMean[0]->text().section('.', 1).size(), 2);  // "#0.0" with a decimal added
  EXPECT_NEAR(Number(w->lblZSVar[0]), m.variance, 0.00005);
  EXPECT_NEAR(Number(w->lblZSD[0]), std::sqrt(m.variance), 0.005);
  EXPECT_NEAR(Number(w->lblZSkewness[0]), m.skewness, 0.005);
  EXPECT_NEAR(Number(w->lblZMin[0]), *std::min_element(v.begin(), v.end()), 0.05);
  EXPECT_NEAR(Number(w->lblZMax[0]), *std::max_element(v.begin(), v.end()), 0.05);
  EXPECT_TRUE(w->lblZMean[1]->text().isEmpty());
  EXPECT_FALSE(w->lblZTransformed->isVisibleTo(w));
  EXPECT_TRUE(w->pnlFreqZOriginal->isVisibleTo(w));
  EXPECT_FALSE(w->graPosting->isHidden());  // the small posting map
  EXPECT_FALSE(w->graPosting->Chart().series.empty());
  EXPECT_EQ(w->tabSummary->tabText(0), "X,Y Coordinates");
  EXPECT_EQ(w->lblXName->text(), "X");
  EXPECT_EQ(w->lblXMin->text(), "8.0");
  EXPECT_EQ(w->lblYMax->text(), "291.0");

  // Quartiles: the cumulative frequency chart reaches 25, 50 and 75 % at the file's values.
  std::sort(v.begin(), v.end());
  frmFreqZ* f = frmFreqZ::Existing(AnalysisVariable::Z);
  ASSERT_NE(f, nullptr);
  const auto& cum = f->chart(1, false)->Chart().series[0];
  ASSERT_EQ(cum.PointCount(), 470);
  for (double p : {25.0, 50.0, 75.0}) {
    const int rank = static_cast<int>(std::ceil(p / 100 * 470));  // smallest rank reaching p %
    EXPECT_GE(cum.y[rank - 1], p);
    EXPECT_LT(cum.y[rank - 2], p);
    EXPECT_EQ(cum.x[rank - 1], v[rank - 1]) << p;
  }
  // The small histogram is a copy of the window's histogram.
  EXPECT_EQ(w->graFreqZOriginal->Chart().series[0].y, f->chart(0, false)->Chart().series[0].y);
  const auto& counts = f->chart(0, false)->Chart().series[0].y;
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), 470);

  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(top->activeChild(), w);
  EXPECT_EQ(w->windowTitle(), "Data Summary (V)");
  test::SaveScreenshot(w->subWindow(), "data_summary_z");
  w->tabSummary->setCurrentWidget(w->pageXY);
  EXPECT_EQ(w->property("helpContextId").toInt(), 95);
  test::SaveScreenshot(w->subWindow(), "data_summary_z_coordinates");
}

TEST_F(StatisticsWindowTest, TransformationsRecomputeAndRefreshTheRegression) {
  BuildWalker(true);
  auto& s = State();
  frmMain* w = frmMain::Existing(AnalysisVariable::Z);
  frmMain* w2 = frmMain::Existing(AnalysisVariable::Z2);
  ASSERT_TRUE(w && w2);
  ASSERT_TRUE(s.covariateBuilt);
  const std::string slopeBefore = w2->lblRegressCoefficient->text().toStdString();
  EXPECT_EQ(slopeBefore, RegressionPanel(s.regressionX).slope);
  EXPECT_FALSE(w2->pnlRegress->isHidden());

  // V holds zeros: the log transform is refused and the option goes back.
  w->optZTransform[1]->click();
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_NE(services.messages.shown[0].text.find("to preserve the transformation you should "
                                                 "increase the Transformation Offset value to 1 or"),
            std::string::npos);
  EXPECT_EQ(s.transformTypeZ, kTransformNone);
  EXPECT_TRUE(w->optZTransform[0]->isChecked());

  // An offset of 1 under "No Transformation", then the log transform.
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  QLineEdit* box = w->txtZTransformOffset;
  ASSERT_EQ(test::ClickOn(box), box);
  test::SelectAllText();
  test::TypeKeys("-");
  ASSERT_EQ(box->text(), "-");
  test::PressKey(Qt::Key_Return);  // not a number: the offset in force comes back
  EXPECT_EQ(box->text(), "0");
  ASSERT_EQ(QApplication::focusWidget(), box);
  test::SelectAllText();
  test::TypeKeys("1");
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(s.logOffsetZ, 1);
  EXPECT_EQ(s.sqrtOffsetZ, 1);
  w->optZTransform[1]->click();
  EXPECT_EQ(s.transformTypeZ, kTransformLog);
  // With U assigned the primary records are the samples where U was measured too.
  std::vector<double> lv;
  for (const auto& r : test::WalkerRecords())
    if (r[4] != -99) lv.push_back(std::log(r[3] + 1));
  ASSERT_EQ(lv.size(), 275u);
  EXPECT_NEAR(s.statsZTransformed.mean, MomentsOf(lv).mean, 1e-12);
  EXPECT_TRUE(w->lblZTransformed->isVisibleTo(w));
  EXPECT_NEAR(Number(w->lblZMean[1]), MomentsOf(lv).mean, 0.0005);
  EXPECT_TRUE(w->pnlFreqZTransformed->isVisibleTo(w));
  EXPECT_EQ(s.preferences.fmtZTransformed, AutoNumberFormat(s.statsZTransformed.maximum));
  frmFreqZ* f = frmFreqZ::Existing(AnalysisVariable::Z);
  EXPECT_EQ(f->chart(0, true)->Chart().xAxis.title, "ln( [V] + 1)");

  // The regression is now that of ln(V + 1) on U, and the covariate's panel says so.
  double vmax = 0;
  for (const auto& r : test::WalkerRecords())
    if (r[4] != -99) vmax = std::max(vmax, r[3]);
  EXPECT_NEAR(s.regressionX.zMax, std::log(vmax + 1), 1e-12);
  EXPECT_EQ(w2->lblRegressCoefficient->text().toStdString(), RegressionPanel(s.regressionX).slope);
  EXPECT_NE(w2->lblRegressCoefficient->text().toStdString(), slopeBefore);
  frmRegressX* g = frmRegressX::Existing();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->graRegress->Chart().footer.text,
            RegressionStatisticsLine(s.regressionX, s.preferences.fmtZTransformed));

  // A back-transformation fills the third column.
  w->optZBackTransform[0]->click();
  EXPECT_FALSE(w->lblZBackTransformed->isVisibleTo(w));
  w->optZBackTransform[1]->click();
  EXPECT_TRUE(w->lblZBackTransformed->isVisibleTo(w));
  EXPECT_FALSE(w->lblZMean[2]->text().isEmpty());

  top->ExecuteToolCommand("ID_SummaryStatisticsZ2");
  w2->tabSummary->setCurrentWidget(w2->pageRegression);
  EXPECT_EQ(w2->property("helpContextId").toInt(), 96);
  test::SaveScreenshot(w2->subWindow(), "data_summary_z2_regression");
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  test::SaveScreenshot(w->subWindow(), "data_summary_z_log");
}

// The offset of both Data Summaries: Esc after an arrow's step puts back the text the box held
// just before that step, typed or stepped, and leaving the box then takes it.
TEST_F(StatisticsWindowTest, EscAfterAnOffsetStepPutsBackTheTextBeforeIt) {
  BuildWalker(true);
  AnalysisState& s = State();
  ASSERT_TRUE(s.covariateBuilt);
  for (const AnalysisVariable v : {AnalysisVariable::Z, AnalysisVariable::Z2}) {
    const bool z2 = v == AnalysisVariable::Z2;
    SCOPED_TRACE(z2 ? "Z2" : "Z");
    top->ExecuteToolCommand(z2 ? "ID_SummaryStatisticsZ2" : "ID_SummaryStatisticsZ");
    frmMain* w = frmMain::Existing(v);
    ASSERT_NE(w, nullptr);
    test::ClickOn(w->optZTransform[kTransformSqrt]);
    ASSERT_EQ(z2 ? s.transformTypeZ2 : s.transformTypeZ, kTransformSqrt);
    const double& offset = z2 ? s.sqrtOffsetZ2 : s.sqrtOffsetZ;
    QLineEdit* box = w->txtZTransformOffset;
    // A typed text, stepped: Esc brings the typed text back, and Tab takes it.
    ASSERT_EQ(test::ClickOn(box), box);
    test::SelectAllText();
    test::TypeKeys("2.5");
    test::ClickOn(w->updUp);
    ASSERT_EQ(box->text(), "3.5");
    ASSERT_EQ(offset, 3.5);
    test::PressKey(Qt::Key_Escape);
    EXPECT_EQ(box->text(), "2.5");
    EXPECT_NE(test::PressTab(), box);
    EXPECT_EQ(offset, 2.5);
    EXPECT_EQ(box->text(), "2.5");
    // Two steps from the stored text: Esc goes back by one.
    ASSERT_EQ(test::ClickOn(box), box);
    test::ClickOn(w->updUp);
    test::ClickOn(w->updUp);
    ASSERT_EQ(box->text(), "4.5");
    test::PressKey(Qt::Key_Escape);
    EXPECT_EQ(box->text(), "3.5");
    EXPECT_EQ(QApplication::focusWidget(), box);
    test::PressTab();
    EXPECT_EQ(offset, 3.5);
    EXPECT_EQ(box->text(), "3.5");
  }
}

TEST_F(StatisticsWindowTest, FrequencyWindowPlotTypesChooserAndListing) {
  BuildWalker(true);
  auto& s = State();
  frmFreqZ* f = OpenLogTransformedFrequencyWindow(*top);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Frequency Distribution - Primary Variate (V)");
  f->subWindow()->resize(940, 460);
  test::SaveScreenshot(f->subWindow(), "frequency_z_histogram");
  s.parametersChanged = false;
  emit f->boxFreqPlotType->activated(1);
  EXPECT_EQ(s.freqPlotTypeZ, 1);
  EXPECT_TRUE(s.parametersChanged);
  EXPECT_EQ(f->windowTitle(), "Cumulative Frequency Distribution - Primary Variate (V)");
  EXPECT_TRUE(f->chart(1, true)->isVisibleTo(f));
  test::SaveScreenshot(f->subWindow(), "frequency_z_cumulative");
  emit f->boxFreqPlotType->activated(2);
  test::SaveScreenshot(f->subWindow(), "frequency_z_normal_probability");

  // List asks which chart: Cancel stops, OK lists the chosen one.
  int asked = 0;
  DriveDialogs([&](QDialog& d) {
    auto& c = dynamic_cast<frmChooseFreq&>(d);
    ++asked;
    EXPECT_EQ(c.lblDescribe->text(), "Choose which graph data to list:");
    test::InFront(&c);
    if (asked == 1) {
      test::ClickThroughWindow(c.cmdCancel);
    } else {
      test::ClickMark(c.optGraph[1]);
      test::ClickThroughWindow(c.cmdOK);
    }
  });
  top->ExecuteToolCommand("ID_ListGraphValues");
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_EQ(frmFreqWS::Existing(AnalysisVariable::Z), nullptr);
  top->ExecuteToolCommand("ID_ListGraphValues");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(s.freqChosenTransformed, 1);
  frmFreqWS* ws = frmFreqWS::Existing(AnalysisVariable::Z);
  ASSERT_TRUE(ws && ws->isShown());
  EXPECT_EQ(ws->windowTitle(), "Normal Probability Values (Transformed Data) - Primary Variate (V)");
  const Sheet& sheet = ws->ss->sheet();
  EXPECT_EQ(sheet.RowCount(), 285);  // 275 values
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 2), "ln( [V] + 1)");
  EXPECT_NEAR(sheet.Value(275, 3), std::log(100.0), 1e-12);
  test::SaveScreenshot(ws->subWindow(), "frequency_z_listing");

  // From a chart's right-click menu the chooser is skipped.
  f->ShowWindow();
  s.freqPopupActive = true;
  s.freqChosenTransformed = 0;
  emit f->boxFreqPlotType->activated(0);
  top->ExecuteToolCommand("ID_ListGraphValues");
  s.freqPopupActive = false;
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(ws->windowTitle(), "Frequency Distribution Values - Primary Variate (V)");
  EXPECT_EQ(ws->ss->sheet().RowCount(), 30);
  EXPECT_TRUE(ws->ss->sheet().IsEmpty(25, 2));  // nothing of the longer listing stays

  // The covariate's own window: untransformed, one column, no chooser.
  top->ExecuteToolCommand("ID_FrequencyZ2");
  frmFreqZ* f2 = frmFreqZ::Existing(AnalysisVariable::Z2);
  ASSERT_TRUE(f2 && f2->isShown());
  EXPECT_FALSE(f2->chart(0, true)->isVisibleTo(f2));
  EXPECT_EQ(f2->chart(0, false)->Chart().xAxis.title, "U");
  test::SaveScreenshot(f2->subWindow(), "frequency_z2_histogram");
}

TEST_F(StatisticsWindowTest, RegressionWindowAndItsValues) {
  BuildWalker(true);
  auto& s = State();
  top->ExecuteToolCommand("ID_SummaryStatisticsXRegression");
  frmRegressX* g = frmRegressX::Existing();
  ASSERT_TRUE(g && g->isShown());
  EXPECT_EQ(g->windowTitle(), "Regression - Cross Variate (V x U)");
  const auto& c = g->graRegress->Chart();
  EXPECT_EQ(c.series[0].PointCount(), static_cast<int>(s.regressionX.n));
  EXPECT_EQ(s.regressionX.n, 275);
  EXPECT_EQ(c.footer.text, RegressionStatisticsLine(s.regressionX, s.preferences.fmtZOriginal));
  EXPECT_EQ(c.xAxis.title, "Covariate (U)");
  test::SaveScreenshot(g->subWindow(), "regression_graph");

  // Pointing at a sample names its values (a sample well inside the plot).
  const auto& pts = c.series[0];
  int k = 0;
  for (int i = 1; i < pts.PointCount(); ++i)
    if (std::fabs(pts.x[i] - (c.xAxis.min + c.xAxis.max) / 2) < std::fabs(pts.x[k] - (c.xAxis.min + c.xAxis.max) / 2))
      k = i;
  int px = 0, py = 0;
  ASSERT_TRUE(g->graRegress->DataCoordToCoord(pts.x[k], pts.y[k], px, py));
  g->IdentifyPoint(px, py);
  EXPECT_TRUE(g->lblStatusBar->text().startsWith("Primary (V) = ")) << g->lblStatusBar->text().toStdString();
  EXPECT_TRUE(g->lblStatusBar->text().endsWith(
      QString("; Covariate (U) = ") + QString::fromStdString(FormatNumber(pts.x[k], s.preferences.fmtZ2Original))));
  g->IdentifyPoint(1, 1);
  EXPECT_TRUE(g->lblStatusBar->text().startsWith("Right-click to edit"));

  top->ExecuteToolCommand("ID_ListGraphValues");
  frmRegressWSX* ws = frmRegressWSX::Existing();
  ASSERT_TRUE(ws && ws->isShown());
  EXPECT_EQ(ws->ss->sheet().RowCount(), 280);
  EXPECT_EQ(ws->ss->sheet().Value(1, 2), c.series[0].y[0]);

  // No pair at all: the label stands in place of the chart.
  s.regressionX.n = 0;
  s.graphRegressX.initialized = false;
  g->xRegressDraw("DATAONLY");
  EXPECT_TRUE(g->lblNoPointsToGraph->isVisibleTo(g));
  EXPECT_FALSE(g->graRegress->isVisibleTo(g));
  EXPECT_EQ(g->lblNoPointsToGraph->text(), "(No points to graph)");

  // The statistics reset closes the windows and empties the summary.
  InitializeStatistics("NOTALL");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frmRegressX::Existing(), nullptr);
  EXPECT_EQ(frmRegressWSX::Existing(), nullptr);
  EXPECT_EQ(frmFreqZ::Existing(AnalysisVariable::Z2), nullptr);
  EXPECT_TRUE(frmMain::Existing(AnalysisVariable::Z)->lblZMean[0]->text().isEmpty());
}

// Cancel, its key Alt+C, Esc and the close box leave the chart chooser: whichever command
// opened it, nothing is printed, exported, copied, edited or listed. OK, clicked or by Alt+O or
// Enter, goes on with the chart of the option chosen.
TEST_F(StatisticsWindowTest, ChooserClosedByEscOrItsCloseBoxCancelsTheCommand) {
  RegisterAsTheProgram(*top);
  BuildWalker(false);
  auto& s = State();
  frmFreqZ* f = OpenLogTransformedFrequencyWindow(*top);
  ASSERT_NE(f, nullptr);

  int printDialogs = 0;
  SetPrintDialogHook([&](QPrinter&) {
    ++printDialogs;
    return false;
  });
  QApplication::clipboard()->setText("kept");
  const std::pair<const char*, std::function<void(QDialog&)>> closings[] = {
      {"Cancel",
       [](QDialog& d) {
         test::InFront(&d);
         test::ClickThroughWindow(static_cast<frmChooseFreq&>(d).cmdCancel);
       }},
      {"Alt+C",
       [](QDialog& d) {
         test::InFront(&d);
         ASSERT_EQ(static_cast<frmChooseFreq&>(d).cmdCancel->text(), "&Cancel");
         test::PressByItsKey(static_cast<frmChooseFreq&>(d).cmdCancel);
       }},
      {"Esc",
       [](QDialog& d) {
         test::InFront(&d);
         ASSERT_TRUE(d.isAncestorOf(QApplication::focusWidget()));
         test::PressKey(Qt::Key_Escape);
       }},
      {"close box",
       [](QDialog& d) {
         test::InFront(&d);
         test::ClickCloseBox(&d);
       }},
  };
  for (const char* id : {"ID_Print", "ID_ExportGraph", "ID_Copy", "ID_EditGraph", "ID_ListGraphValues"}) {
    for (const auto& [how, close] : closings) {
      SCOPED_TRACE(std::string(id) + " then " + how);
      int choosers = 0, others = 0;
      DriveDialogs([&, close = close](QDialog& d) {
        if (!qobject_cast<frmChooseFreq*>(&d)) {
          ++others;  // the editor or the print dialog of the chart
          d.reject();
          return;
        }
        ++choosers;
        close(d);
        EXPECT_FALSE(d.isVisible());
      });
      f->ShowWindow();
      ASSERT_EQ(test::ClickThroughWindow(f->chart(0, false)), f->chart(0, false));
      s.cancelFlag = false;
      top->ExecuteToolCommand(id);
      EXPECT_EQ(choosers, 1);
      EXPECT_EQ(others, 0);
      EXPECT_TRUE(s.cancelFlag);
    }
  }
  SetPrintDialogHook({});
  EXPECT_EQ(printDialogs, 0);
  EXPECT_TRUE(services.dialogs.requests.empty());  // no file asked for an export
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
  EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasImage());
  EXPECT_EQ(frmFreqWS::Existing(AnalysisVariable::Z), nullptr);

  // OK still goes on: the chosen chart's values are listed.
  const struct {
    const char* how;
    int side;  // the option chosen: 0 the nontransformed chart, 1 the transformed one
    std::function<void(frmChooseFreq&)> choose;
  } goings[] = {
      {"the option and OK clicked", 1,
       [](frmChooseFreq& c) {
         test::ClickMark(c.optGraph[1]);
         test::ClickThroughWindow(c.cmdOK);
       }},
      {"the option clicked, Alt+O", 0,
       [](frmChooseFreq& c) {
         test::ClickMark(c.optGraph[0]);
         ASSERT_EQ(c.cmdOK->text(), "&OK");
         test::PressByItsKey(c.cmdOK);
       }},
      // The chooser names no default button: Enter presses the button that has the keyboard.
      {"the option by the arrow key, Tab to OK, Enter", 1,
       [](frmChooseFreq& c) {
         ASSERT_EQ(test::TabTo(c.optGraph[0]), c.optGraph[0]);
         test::PressKey(Qt::Key_Down);
         ASSERT_EQ(test::TabTo(c.cmdOK), c.cmdOK);
         test::PressKey(Qt::Key_Return);
       }},
  };
  for (const auto& going : goings) {
    SCOPED_TRACE(going.how);
    delete frmFreqWS::Existing(AnalysisVariable::Z);
    DriveDialogs([&](QDialog& d) {
      test::InFront(&d);
      going.choose(dynamic_cast<frmChooseFreq&>(d));
      EXPECT_FALSE(d.isVisible());
    });
    f->ShowWindow();
    ASSERT_EQ(test::ClickThroughWindow(f->chart(0, false)), f->chart(0, false));
    top->ExecuteToolCommand("ID_ListGraphValues");
    EXPECT_FALSE(s.cancelFlag);
    EXPECT_EQ(s.freqChosenTransformed, going.side);
    ASSERT_NE(frmFreqWS::Existing(AnalysisVariable::Z), nullptr);
    EXPECT_TRUE(frmFreqWS::Existing(AnalysisVariable::Z)->isShown());
  }
}

// A project with a covariate opened again: the regression chart and its small copy in the
// covariate's Data Summary window hold the 275 co-located points, not only the line and the
// statistics line.
TEST_F(StatisticsWindowTest, RegressionChartOfAnOpenedProjectHoldsItsPoints) {
  RegisterAsTheProgram(*top);
  BuildWalker(true);
  auto& s = State();
  top->ExecuteToolCommand("ID_SummaryStatisticsXRegression");
  frmRegressX* g = frmRegressX::Existing();
  ASSERT_TRUE(g && g->isShown());
  ASSERT_EQ(g->graRegress->Chart().series[0].PointCount(), 275);
  const chart::Series points = g->graRegress->Chart().series[0];
  const std::string footnote = g->graRegress->Chart().footer.text;

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zq_regression_project_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string project = (dir / "walker_vu.par").string();
  services.dialogs.Choose(project);
  top->ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_TRUE(std::filesystem::exists(project));
  s.parametersChanged = false;
  top->ExecuteToolCommand("ID_New");
  ASSERT_FALSE(s.covariateBuilt);

  services.dialogs.Choose(project);
  top->ExecuteToolCommand("ID_Open");
  ASSERT_TRUE(s.covariateBuilt) << (services.messages.shown.empty() ? "" : services.messages.shown[0].text);
  ASSERT_TRUE(s.graphRegressX.initialized);
  // Drawn by the summary build of the read, before the window is shown.
  g = frmRegressX::Existing();
  ASSERT_NE(g, nullptr);
  const chart::Chart2D& c = g->graRegress->Chart();
  EXPECT_EQ(c.series[0].x, points.x);
  EXPECT_EQ(c.series[0].y, points.y);
  EXPECT_EQ(c.footer.text, footnote);
  EXPECT_EQ(c.series[1].PointCount(), 2);  // the regression line
  frmMain* summary = frmMain::Existing(AnalysisVariable::Z2);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->graRegress->Chart().series[0].PointCount(), 275);
  top->ExecuteToolCommand("ID_SummaryStatisticsXRegression");
  EXPECT_TRUE(g->isShown());
  EXPECT_EQ(g->graRegress->Chart().series[0].PointCount(), 275);
  test::SaveScreenshot(g->subWindow(), "regression_graph_reopened");
  std::filesystem::remove_all(dir);
}

// As the program runs: every command and hook from the program's own registration.
TEST_F(StatisticsWindowTest, ThroughTheProgramsRegistration) {
  RegisterAsTheProgram(*top);
  for (const char* id : {"ID_SummaryStatisticsZ", "ID_SummaryStatisticsZ2", "ID_WindowDataSummaryZ",
                         "ID_WindowDataSummaryZ2", "ID_SummaryStatisticsXRegression", "ID_FrequencyZ",
                         "ID_FrequencyZ2"})
    EXPECT_TRUE(HasRegisteredCommand(id)) << id;
  BuildWalker(true);
  top->ExecuteToolCommand("ID_WindowDataSummaryZ2");
  frmMain* w2 = frmMain::Existing(AnalysisVariable::Z2);
  ASSERT_TRUE(w2 && w2->isShown());
  EXPECT_EQ(w2->lblRegressN->text(), "275");
  top->ExecuteToolCommand("ID_FrequencyZ2");
  ASSERT_NE(frmFreqZ::Existing(AnalysisVariable::Z2), nullptr);
  EXPECT_TRUE(frmFreqZ::Existing(AnalysisVariable::Z2)->isShown());
  // The covariate reset closes the covariate's windows through the chained hooks.
  InitializeCovariateStatistics("NOTALL");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // (the summary build that ends the reset loads the frequency window again, hidden)
  ASSERT_NE(frmFreqZ::Existing(AnalysisVariable::Z2), nullptr);
  EXPECT_FALSE(frmFreqZ::Existing(AnalysisVariable::Z2)->isLoaded());
  EXPECT_EQ(frmRegressX::Existing(), nullptr);
  EXPECT_TRUE(w2->lblRegressN->text().isEmpty());
  EXPECT_NE(frmFreqZ::Existing(AnalysisVariable::Z), nullptr);  // Z keeps its windows
}

}  // namespace
}  // namespace zq
