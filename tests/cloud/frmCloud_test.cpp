// The cloud window as the program runs it: opened by a press on a class point of the
// autocorrelation window of Z on the Walker Lake sample, the chart toggles and the lag box,
// the pair listing, the identification of a pair, its sample details and the mask of a sample,
// the resets that close the window, and pictures of the windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include <unistd.h>

#include "app/commands.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "cloud/cloud_pairs.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "support/busy_display_qt.h"
#include "support/right_click_qt.h"
#include "support/typing_qt.h"
#include "cloud/frmCloud.h"
#include "cloud/frmCloudMaskWarning.h"
#include "cloud/frmCloudSampleDetails.h"
#include "cloud/frmCloudWS.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/sheet_block.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "project/parameter_file.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "support/dialog_answers_qt.h"
#include "support/pointer_qt.h"
#include "support/screenshot_qt.h"
#include "support/scripted_services.h"
#include "variogram_graphs/autocor_hooks.h"
#include "worksheet/frmDataWS.h"

namespace zq {
namespace {

class CloudWindowTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    Hooks() = AnalysisHooks{};
    SemivarianceHooks() = SemivarianceWindowHooks{};
    AutocorTargets() = AutocorTargetHooks{};
    ResetToolStates();
    ClearRegisteredCommands();
    ProjectHooks() = {};
    CloudMaskWarningOff() = false;
    top = std::make_unique<frmTop>();
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, top.get());
    top->setQuitOnExit(false);
    RegisterAppCommands();
    top->RefreshAllTools();
    top->resize(1366, 740);
    top->show();
  }
  void TearDown() override {
    for (ChildWindow* w : top->loadedWindows()) w->exitWindow();
    frmCloudWS::Unload();
    frmCloud::Unload();
    Settle();
    busyShown.reset();
    top.reset();
    for (auto v : {AnalysisVariable::Z, AnalysisVariable::Z2, AnalysisVariable::X}) {
      delete frmAutocor::Existing(v);
      delete frmSemIntervalsWS::Existing(v);
    }
    delete frmDataWS::Existing();
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    SemivarianceHooks() = SemivarianceWindowHooks{};
    AutocorTargets() = AutocorTargetHooks{};
    Hooks() = AnalysisHooks{};
    CloudMaskWarningOff() = false;
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // Walker Lake (X, Y, V and ID) built, the autocorrelation window of Z calculated, and the
  // isotropic variogram's class point `lagClass` pressed (with `throughWindow`, clicked as the
  // window system delivers a quick click: the release waits behind the press while the cloud
  // is being drawn).
  frmCloud* OpenFromVariogram(int lagClass, bool throughWindow = false) {
    auto& p = State().preferences;
    p.wsDefaultSIDField = 5, p.wsDefaultXField = 1, p.wsDefaultYField = 2, p.wsDefaultZField = 3;  // X, Y, V, U, ID
    p.wsDefaultRebuildOnImport = true;
    EXPECT_TRUE(frmDataWS::Instance()->LoadTextFile(std::string(ZQ_SOURCE_DIR) + "/examples/walker.txt"));
    State().wsZName = "V";
    top->ExecuteToolCommand("ID_VariogramZ");
    Settle();
    frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
    if (!a) return nullptr;
    a->cmdCalculate->click();
    Settle();
    Chart2DWidget* chart = a->ChartOf(1, -1);
    const chart::ChartLayout& L = chart->Layout();
    const chart::Series& s = chart->Chart().series[0];
    const int px = static_cast<int>(std::lround(L.XToPixel(s.x[lagClass - 1])));
    const int py = static_cast<int>(std::lround(L.YToPixel(s.y[lagClass - 1])));
    if (throughWindow) test::ClickThroughWindow(chart, QPoint(px, py), true);
    else a->ChartPressed(1, -1, 1, px, py);
    Settle();
    frmCloud* w = frmCloud::Existing();
    if (w && w->subWindow()) {
      w->subWindow()->resize(760, 560);
      Settle();
    }
    return w;
  }

  // A pixel of the shown chart within a pixel of pair k.
  static QPoint PixelOfPair(Chart2DWidget* chart, int k) {
    const chart::ChartLayout& L = chart->Layout();
    const chart::Series& s = chart->Chart().series[0];
    return {static_cast<int>(std::lround(L.XToPixel(s.x[k - 1]))), static_cast<int>(std::lround(L.YToPixel(s.y[k - 1])))};
  }

  std::unique_ptr<frmTop> top;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
};

TEST_F(CloudWindowTest, OpensFromAVariogramClassPointAndSwitchesCharts) {
  frmCloud* w = OpenFromVariogram(3);
  ASSERT_NE(w, nullptr);
  AnalysisState& s = State();
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(s.cloudVariable, 1);
  EXPECT_EQ(s.cloudLagClass, 3);
  EXPECT_EQ(s.cloudDirection, -1);
  EXPECT_EQ(s.cloudPairs.pairCount, EngineCloudPairCount(AnalysisVariable::Z, 3, -1));
  ASSERT_GT(s.cloudPairs.pairCount, 100);
  EXPECT_TRUE(w->graCloud->isVisible());
  EXPECT_FALSE(w->graScattergram->isVisible());
  EXPECT_EQ(w->graCloud->Chart().series[0].PointCount(), s.cloudPairs.pairCount);
  EXPECT_EQ(w->graCloud->Chart().header.text, "V: Variance Cloud (Isotropic Lag Class 3)");
  EXPECT_TRUE(w->windowTitle().startsWith("Variance Cloud"));
  EXPECT_EQ(w->txtCloudLag->text(), "3");
  test::SaveScreenshot(w->subWindow(), "frmCloud_variance_cloud");

  s.parametersChanged = false;
  w->cmdScattergram->click();
  EXPECT_EQ(s.cloudScattergramMode, 1);
  EXPECT_TRUE(s.parametersChanged);
  EXPECT_TRUE(w->graScattergram->isVisible());
  EXPECT_FALSE(w->graCloud->isVisible());
  const chart::Chart2D& h = w->graScattergram->Chart();
  EXPECT_EQ(h.header.text, "V: h-Scattergram (Isotropic Lag Class 3)");
  EXPECT_DOUBLE_EQ(h.yAxis.min, h.xAxis.min);
  EXPECT_DOUBLE_EQ(h.yAxis.max, h.xAxis.max);
  EXPECT_TRUE(w->windowTitle().startsWith("h-Scattergram"));
  EXPECT_EQ(HelpContext(w), 99);
  Settle();
  test::SaveScreenshot(w->subWindow(), "frmCloud_h_scattergram");
  // Pressing the toggle of the chart shown does nothing.
  s.parametersChanged = false;
  w->cmdScattergram->click();
  EXPECT_FALSE(s.parametersChanged);
  EXPECT_TRUE(w->cmdScattergram->isChecked());
  w->cmdCloud->click();
  EXPECT_EQ(s.cloudScattergramMode, 0);
  EXPECT_TRUE(w->graCloud->isVisible());
}

TEST_F(CloudWindowTest, LagBoxAndSpinButtons) {
  frmCloud* w = OpenFromVariogram(3);
  ASSERT_NE(w, nullptr);
  AnalysisState& s = State();
  const int maxClass = w->maxLagClass();
  ASSERT_EQ(maxClass, s.semLagSettingsZ.nActiveClasses);
  auto type = [&](const QString& text) {
    test::Type(w->txtCloudLag, text);  // and left by Tab
    Settle();
  };
  struct Case {
    QString text;
    int lagClass;
  };
  for (const Case& c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{"0", 1}, Case{"-4", 1}, Case{"1E1", std::min(10, maxClass)},
                        Case{"99999", maxClass}, Case{"-", maxClass}, Case{"", maxClass}}) {
    type(c.text);
    EXPECT_EQ(s.cloudLagClass, c.lagClass) << c.text.toStdString();
    EXPECT_EQ(w->txtCloudLag->text(), QString::number(c.lagClass)) << c.text.toStdString();
    EXPECT_EQ(s.cloudPairs.pairCount, EngineCloudPairCount(AnalysisVariable::Z, c.lagClass, -1));
  }
  w->updCloudLagUp->click();
  EXPECT_EQ(s.cloudLagClass, maxClass);  // the top of the range
  w->updCloudLagDown->click();
  EXPECT_EQ(s.cloudLagClass, maxClass - 1);
  EXPECT_EQ(w->graCloud->Chart().header.text,
            "V: Variance Cloud (Isotropic Lag Class " + std::to_string(maxClass - 1) + ")");
  type("1");
  s.parametersChanged = false;
  w->updCloudLagDown->click();
  EXPECT_EQ(s.cloudLagClass, 1);
  EXPECT_FALSE(s.parametersChanged);
}

// Decimals of a number shown in a sheet cell.
int ShownDecimals(const Sheet& sheet, int row, int col) {
  const std::string t = sheet.Text(row, col);
  const auto dot = t.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(t.size() - dot - 1);
}

TEST_F(CloudWindowTest, PairListingOfTheCloudAndOfTheScattergram) {
  frmCloud* w = OpenFromVariogram(2);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(State().transformTypeZ, 0);
  // Values in two decimals, semivariances in four.
  State().preferences.fmtZOriginal = "#0.00";
  State().preferences.fmtZSVarOriginal = "0.0000";
  const CloudPairList& p = State().cloudPairs;
  ASSERT_TRUE(w->pressList());
  frmCloudWS* ws = frmCloudWS::Existing();
  ASSERT_NE(ws, nullptr);
  EXPECT_TRUE(ws->isShown());
  const Sheet& sheet = ws->ss->sheet();
  EXPECT_EQ(sheet.RowCount(), p.pairCount);
  EXPECT_EQ(sheet.ColumnHeaderText(0, 6), "Variance");
  EXPECT_EQ(sheet.Value(5, 1), p.headRecord[4]);
  EXPECT_EQ(sheet.Value(5, 6), p.pairValue[4]);
  // Head and tail values alike, the pair's semivariance in its own decimals.
  EXPECT_EQ(sheet.Text(5, 1), std::to_string(p.headRecord[4]));
  EXPECT_EQ(sheet.Text(5, 2), FormatNumber(p.headValue[4], "#0.00"));
  EXPECT_EQ(sheet.Text(5, 4), FormatNumber(p.tailValue[4], "#0.00"));
  EXPECT_EQ(sheet.Text(5, 6), FormatNumber(p.pairValue[4], "0.0000"));
  EXPECT_EQ(ShownDecimals(sheet, 5, 2), 2);
  EXPECT_EQ(ShownDecimals(sheet, 5, 4), 2);
  EXPECT_EQ(ShownDecimals(sheet, 5, 6), 4);
  EXPECT_TRUE(ws->windowTitle().startsWith("Variance Cloud Pairs"));
  Settle();
  // Every column is in view (to the pixel rounding of the shared widths): the window opened
  // wide enough for them.
  int total = 0;
  for (int c = 0; c < 6; ++c) total += ws->ss->horizontalHeader()->sectionSize(c);
  EXPECT_LE(total, ws->ss->viewport()->width() + 3);
  test::SaveScreenshot(ws->subWindow(), "frmCloudWS");
  // The toggle leaves the listing; a new List lists the h-scattergram's differences.
  w->cmdScattergram->click();
  EXPECT_EQ(frmCloudWS::Existing(), ws);
  w->pressList();
  Settle();
  ws = frmCloudWS::Existing();
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->ss->sheet().ColumnHeaderText(0, 6), "Difference |d|");
  EXPECT_DOUBLE_EQ(ws->ss->sheet().Value(5, 6), std::fabs(p.headValue[4] - p.tailValue[4]));
  // The difference of two values shows as the values do.
  EXPECT_EQ(ShownDecimals(ws->ss->sheet(), 5, 6), 2);
  EXPECT_EQ(ShownDecimals(ws->ss->sheet(), 5, 4), 2);
  // A change of class closes the listing.
  w->updCloudLagUp->click();
  Settle();
  EXPECT_EQ(frmCloudWS::Existing(), nullptr);
}

TEST_F(CloudWindowTest, HoverClickDetailsAndMask) {
  frmCloud* w = OpenFromVariogram(2);
  ASSERT_NE(w, nullptr);
  AnalysisState& s = State();
  const int k = 7;
  const QPoint at = PixelOfPair(w->graCloud, k);
  const auto near = w->graCloud->NearestPoint(at.x(), at.y());
  ASSERT_TRUE(near && near->point >= 1);
  const int shown = near->point;  // the pair under that pixel (pairs may share it)
  w->ChartMouseMove(false, at.x(), at.y());
  EXPECT_TRUE(w->lblStatusBar->text().startsWith(QString("Pair %1: Records ").arg(shown)));
  ASSERT_EQ(w->graCloud->Chart().labels.size(), 1u);
  Settle();
  test::SaveScreenshot(w->subWindow(), "frmCloud_hover_label");

  const int head = s.cloudPairs.headRecord[shown - 1];
  // Pairs of the class that the head sample is in.
  int withHead = 0;
  for (int i = 0; i < s.cloudPairs.pairCount; ++i)
    if (s.cloudPairs.headRecord[i] == head || s.cloudPairs.tailRecord[i] == head) ++withHead;
  const int before = s.cloudPairs.pairCount;

  test::DialogAnswers answers;
  std::string details;
  answers
      .ThenDrive([&](QDialog& d) {
        auto* dlg = qobject_cast<frmCloudSampleDetails*>(&d);
        ASSERT_NE(dlg, nullptr);
        details = dlg->lblHeadRecord->text().toStdString();
        // One "Mask" button under each sample.
        EXPECT_EQ(dlg->cmdMaskHead->text(), "Mask");
        EXPECT_EQ(dlg->cmdMaskTail->text(), "Mask");
        EXPECT_EQ(w->graCloud->Chart().series.size(), 2u);  // the red cross over the pair
        test::SaveScreenshot(&d, "frmCloudSampleDetails");
        dlg->cmdMaskHead->click();
      })
      .ThenDrive([&](QDialog& d) {
        auto* dlg = qobject_cast<frmCloudMaskWarning*>(&d);
        ASSERT_NE(dlg, nullptr);
        test::SaveScreenshot(&d, "frmCloudMaskWarning");
        dlg->cmdOK->click();
      });
  w->ChartMouseDown(false, 1, at.x(), at.y());
  EXPECT_EQ(details, "Head Record: " + std::to_string(head));
  EXPECT_EQ(w->graCloud->Chart().series.size(), 1u);
  Settle();
  // The cell is marked, the data rebuilt and the class recalculated without the sample.
  const Sheet& data = frmDataWS::Instance()->ssData->sheet();
  EXPECT_TRUE(data.Missing(head, s.wsZField));
  EXPECT_FALSE(s.wsRebuildNeeded);
  EXPECT_TRUE(s.semLagSettingsZ.calculated);
  frmCloud* again = frmCloud::Existing();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isShown());
  EXPECT_EQ(s.cloudLagClass, 2);
  EXPECT_EQ(s.cloudDirection, -1);
  EXPECT_EQ(s.cloudPairs.pairCount, before - withHead);
  EXPECT_EQ(s.cloudPairs.pairCount, EngineCloudPairCount(AnalysisVariable::Z, 2, -1));
}

// Opened by a click on a class point of the variogram, the cloud names the pair under the
// pointer at the pointer's first move over it; a class chosen next starts with no pair named.
TEST_F(CloudWindowTest, NamesThePairUnderThePointerFromItsFirstMove) {
  // The program's own progress window, which the collection of the pairs shows: it lets events
  // run, and the release of the click comes while the cloud is being drawn.
  QtProgressService progress;
  test::ProgramService<ProgressService> programProgress(progress, services.progress);
  frmCloud* w = OpenFromVariogram(2, true);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());
  const QPoint at = PixelOfPair(w->graCloud, 7);
  const auto near = w->graCloud->NearestPoint(at.x(), at.y());
  ASSERT_TRUE(near && near->DistanceInPixels() <= 3);
  test::MoveThroughWindow(w->graCloud, at);
  EXPECT_TRUE(w->lblStatusBar->text().startsWith(QString("Pair %1: Records ").arg(near->point)))
      << w->lblStatusBar->text().toStdString();
  EXPECT_EQ(w->graCloud->Chart().labels.size(), 1u);
  EXPECT_EQ(w->graCloud->cursor().shape(), Qt::CrossCursor);

  // The pointer goes straight to the up arrow: the line names no pair of the class left.
  test::ClickThroughWindow(w->updCloudLagUp);
  EXPECT_EQ(State().cloudLagClass, 3);
  EXPECT_EQ(w->lblStatusBar->text(), "Right-click to edit, list, print, etc. or use mouse to identify points");
  // So does a new class typed into the lag box.
  test::MoveThroughWindow(w->graCloud, PixelOfPair(w->graCloud, 5));
  ASSERT_TRUE(w->lblStatusBar->text().startsWith("Pair ")) << w->lblStatusBar->text().toStdString();
  test::Type(w->txtCloudLag, "4");
  EXPECT_EQ(State().cloudLagClass, 4);
  EXPECT_FALSE(w->lblStatusBar->text().startsWith("Pair ")) << w->lblStatusBar->text().toStdString();
}

// The Sample Details window of a clicked pair has its designed size, 3015 x 2595 twips inside
// its frame, made wider only as far as its caption needs to read whole; its lines and buttons
// stand where they were designed. The mouse over the window clears the status line, unless
// the program is busy.
TEST_F(CloudWindowTest, SampleDetailsHasItsDesignedSizeAndTheMouseOverItClearsTheStatusLine) {
  frmCloud* w = OpenFromVariogram(2);
  ASSERT_NE(w, nullptr);
  const QPoint at = PixelOfPair(w->graCloud, 7);
  test::DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* dlg = qobject_cast<frmCloudSampleDetails*>(&d);
    ASSERT_NE(dlg, nullptr) << d.objectName().toStdString();
    test::InFront(&d);
    auto tw = [&d](int twips) { return TwipsToPixels(&d, twips); };
    EXPECT_NEAR(d.height(), tw(2595), 1);
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "a fixed size";
    // As wide as designed, or as the caption needs in a title bar that also holds the frame's
    // icon and three buttons (120 pixels at 96 dots per inch), and no wider.
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    const int caption = QFontMetrics(title).horizontalAdvance(d.windowTitle());
    EXPECT_GE(d.width(), tw(3015));
    EXPECT_GE(d.width(), caption + tw(1800)) << "the title does not fit";
    EXPECT_LE(d.width(), std::max(tw(3015), caption + tw(1800)) + 1);
    const std::pair<QWidget*, QRect> places[] = {
        {dlg->lblHeadRecord, {120, 120, 0, 0}}, {dlg->lblHeadZ, {120, 360, 0, 0}},
        {dlg->cmdMaskHead, {200, 600, 795, 240}}, {dlg->lblTailRecord, {120, 960, 0, 0}},
        {dlg->lblTailZ, {120, 1200, 0, 0}},     {dlg->cmdMaskTail, {200, 1440, 795, 240}},
        {dlg->lblSeparation, {120, 1800, 0, 0}}, {dlg->lblVariance, {120, 2040, 0, 0}},
        {dlg->cmdOK, {1080, 2280, 795, 240}},
    };
    for (const auto& [c, twips] : places) {
      SCOPED_TRACE(c->objectName().toStdString());
      EXPECT_EQ(c->pos(), QPoint(tw(twips.x()), tw(twips.y())));
      if (twips.width() > 0) {
        EXPECT_EQ(c->width(), tw(twips.width()));
      }
      if (auto* l = qobject_cast<QLabel*>(c)) {
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << "cut";
        EXPECT_LE(l->geometry().right(), d.width());
      }
      EXPECT_LT(c->geometry().bottom(), d.height());
    }
    // The mouse over the window clears the status line; while busy it leaves it.
    SetStatusText("Left-click a point for its details");
    test::Hover(&d, test::BackgroundPoint(&d));
    EXPECT_EQ(services.status.current, "");
    SetBusy(true);
    SetStatusText("Calculating");
    test::Hover(&d, test::BackgroundPoint(&d));
    EXPECT_EQ(services.status.current, "Calculating");
    SetBusy(false);
    test::SaveScreenshot(&d, "frmCloudSampleDetails_designed");
    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton, Qt::NoModifier, dlg->cmdOK->rect().center());
  });
  test::ClickThroughWindow(w->graCloud, at);
  EXPECT_EQ(answers.remaining(), 0);
}

// After a mask the autocorrelation window's Calculate brings that window to the front, and
// the cloud window, shown again, stands in front of it; the data worksheet, which the rebuild
// brought forward, stands behind both.
TEST_F(CloudWindowTest, AMaskLeavesTheCloudInFrontOfTheAutocorrelationWindow) {
  frmCloud* w = OpenFromVariogram(2);
  ASSERT_NE(w, nullptr);
  CloudMaskWarningOff() = true;
  const QPoint at = PixelOfPair(w->graCloud, 7);
  test::DialogAnswers answers;
  answers.ThenDrive([](QDialog& d) {
    auto* dlg = qobject_cast<frmCloudSampleDetails*>(&d);
    ASSERT_NE(dlg, nullptr) << d.objectName().toStdString();
    d.show();
    QTest::mouseClick(dlg->cmdMaskHead, Qt::LeftButton, Qt::NoModifier, dlg->cmdMaskHead->rect().center());
  });
  test::ClickThroughWindow(w->graCloud, at);
  Settle();
  EXPECT_EQ(answers.remaining(), 0);
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  std::vector<std::string> stack;  // the shown windows, the one in front last
  for (QMdiSubWindow* sw : top->mdiArea()->subWindowList(QMdiArea::StackingOrder))
    if (sw->isVisible()) stack.push_back(sw->widget()->objectName().toStdString());
  ASSERT_GE(stack.size(), 3u);
  const std::vector<std::string> front(stack.end() - 3, stack.end());
  EXPECT_EQ(front, (std::vector<std::string>{"frmDataWS", "frmAutocor", "frmCloud"}))
      << ::testing::PrintToString(stack);
}

TEST_F(CloudWindowTest, MaskRefusedWhenTheCellChangedAndCancelledByTheWarning) {
  frmCloud* w = OpenFromVariogram(2);
  ASSERT_NE(w, nullptr);
  AnalysisState& s = State();
  s.clickedPointIndex = 1;
  const int tail = s.cloudPairs.tailRecord[0];
  // Cancel in the warning: nothing is marked.
  {
    test::DialogAnswers answers;
    answers.ThenDrive([](QDialog& d) {
      auto* dlg = qobject_cast<frmCloudMaskWarning*>(&d);
      ASSERT_NE(dlg, nullptr);
      dlg->chkNoShowAgain->setChecked(true);  // the warning is off for the run even so
      dlg->cmdCancel->click();
    });
    MaskCloudPairSample("Tail");
  }
  EXPECT_TRUE(CloudMaskWarningOff());
  Sheet& data = frmDataWS::Instance()->ssData->sheet();
  EXPECT_FALSE(data.Missing(tail, s.wsZField));
  // The worksheet's cell no longer holds the pair's value: refused with a message.
  data.SetNumber(tail, s.wsZField, data.Value(tail, s.wsZField) + 1);
  MaskCloudPairSample("Tail");
  EXPECT_TRUE(services.messages.Saw("no longer holds the value"));
  EXPECT_FALSE(data.Missing(tail, s.wsZField));
  EXPECT_TRUE(s.semLagSettingsZ.calculated);
}

TEST_F(CloudWindowTest, DoubleClickEditsTheShownChart) {
  frmCloud* w = OpenFromVariogram(3);
  ASSERT_NE(w, nullptr);
  w->cmdScattergram->click();
  const int pairs = State().cloudPairs.pairCount;
  test::DialogAnswers answers;
  answers.ThenDrive([](QDialog& d) {
    auto* dlg = qobject_cast<frmGraphAnnotate*>(&d);
    ASSERT_NE(dlg, nullptr);
    test::InFront(dlg);
    test::Type(dlg->txtGraphTitle, "Head against tail");
    dlg->cmdExit->click();  // OK
  });
  test::DoubleClickThroughWindow(w->graScattergram, QPoint(3, 3));
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(State().graphScattergram.titleText, "Head against tail");
  EXPECT_EQ(w->graScattergram->Chart().header.text, "Head against tail");
  EXPECT_NE(State().graphCloud.titleText, "Head against tail");
  // The edit redraws without collecting: the points stay.
  EXPECT_EQ(w->graScattergram->Chart().series[0].PointCount(), pairs);
}

// The right button on either chart, on a pair or not, opens the right-click menu, whose Edit
// works on the chart shown; it opens no pair's details.
TEST_F(CloudWindowTest, RightButtonOnEitherChartOpensTheMenu) {
  frmCloud* w = OpenFromVariogram(3);
  ASSERT_NE(w, nullptr);
  w->subWindow()->move(0, 0);  // the whole window in sight, its chart buttons too
  test::DialogAnswers answers;  // a pair's details would find no answer and fail
  for (bool scattergram : {false, true}) {
    SCOPED_TRACE(scattergram ? "h-scattergram" : "variance cloud");
    test::ClickThroughWindow(scattergram ? static_cast<QWidget*>(w->cmdScattergram) : w->cmdCloud);
    Chart2DWidget* chart = scattergram ? w->graScattergram : w->graCloud;
    ASSERT_TRUE(chart->isVisible());
    answers.ThenDrive([](QDialog& d) {
      auto* dlg = qobject_cast<frmGraphAnnotate*>(&d);
      ASSERT_NE(dlg, nullptr);
      test::InFront(dlg);
      test::Type(dlg->txtGraphTitle, "From the right button");
      test::ClickThroughWindow(dlg->cmdExit);
    });
    ASSERT_TRUE(test::RightClickAndChoose(chart, PixelOfPair(chart, 5), top->rightClickItem("mnuRCEditGraph")));
    Settle();
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(answers.shown().size(), scattergram ? 2u : 1u) << "only the editor opened";
    EXPECT_EQ(chart->Chart().header.text, "From the right button");
  }
  EXPECT_EQ(State().graphScattergram.titleText, "From the right button");
  EXPECT_EQ(State().graphCloud.titleText, "From the right button");
}

// The block of the pair listing in a project file: the sheet it holds (none for an empty block).
std::optional<Sheet> ListingBlockOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  AnalysisState scratch = State();
  RestoredSheets sheets;
  EXPECT_TRUE(ReadParameterBytes(bytes, scratch, sheets)) << path;
  return sheets.fixed[kBlockCloudListing];
}

// The listing is the sheet the project file stores: saved while the window is open, read back
// by Open, kept by the next save, and gone from the file once the window is closed.
TEST_F(CloudWindowTest, PairListingIsSavedWithTheProjectAndReadBack) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zq_cloud_listing_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string project = (dir / "cloud.par").string();
  frmCloud* w = OpenFromVariogram(4);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->pressList());
  const int pairs = State().cloudPairs.pairCount;
  ASSERT_GT(pairs, 1000);
  const Sheet listed = frmCloudWS::Existing()->ss->sheet();
  ASSERT_EQ(listed.LastDataRow(), pairs);

  services.dialogs.Choose(project);
  top->ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_EQ(State().parameterFilePath, project) << (services.messages.shown.empty() ? "" : services.messages.shown[0].text);
  std::optional<Sheet> block = ListingBlockOf(project);
  ASSERT_TRUE(block.has_value()) << "the listing was written as an empty block";
  EXPECT_EQ(*block, listed);

  State().parametersChanged = false;
  top->ExecuteToolCommand("ID_New");
  Settle();
  EXPECT_EQ(frmCloudWS::Existing(), nullptr);
  EXPECT_TRUE(!State().cloudListingSheet || State().cloudListingSheet->LastDataRow() == 0);

  services.dialogs.Choose(project);
  top->ExecuteToolCommand("ID_Open");
  Settle();
  ASSERT_EQ(State().parameterFilePath, project) << (services.messages.shown.empty() ? "" : services.messages.shown[0].text);
  ASSERT_NE(State().cloudListingSheet, nullptr);
  EXPECT_EQ(*State().cloudListingSheet, listed);
  top->ExecuteToolCommand("ID_Save");
  block = ListingBlockOf(project);
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(block->LastDataRow(), pairs);

  // Listed again and closed by its close box: the file keeps no listing.
  w = OpenFromVariogram(4);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->pressList());
  frmCloudWS* ws = frmCloudWS::Existing();
  ASSERT_NE(ws, nullptr);
  ws->subWindow()->close();
  Settle();
  EXPECT_EQ(frmCloudWS::Existing(), nullptr);
  top->ExecuteToolCommand("ID_Save");
  EXPECT_FALSE(ListingBlockOf(project).has_value());
  fs::remove_all(dir);
}

TEST_F(CloudWindowTest, AClassOfMorePairsThanASheetHasRowsIsNotListed) {
  frmCloud* w = OpenFromVariogram(2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->pressList());
  frmCloudWS* ws = frmCloudWS::Existing();
  ASSERT_NE(ws, nullptr);
  const Sheet listed = ws->ss->sheet();
  // A class of one pair more than a sheet has rows (as a class of some 5,800 samples
  // spread over a small area holds): the List command says so, and the listing open stays.
  CloudPairList& p = State().cloudPairs;
  const std::int64_t pairs = p.pairCount;
  p.pairCount = Sheet::kMaxRows + 1;
  services.messages.shown.clear();
  EXPECT_TRUE(w->pressList());
  p.pairCount = pairs;
  EXPECT_TRUE(services.messages.Saw(RowLimitMessage(RowLimitCommand::PairListing), "Zequira Alert"));
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(frmCloudWS::Existing(), ws);
  EXPECT_TRUE(ws->ss->sheet() == listed);
  ASSERT_TRUE(State().cloudListingSheet);
  EXPECT_TRUE(*State().cloudListingSheet == listed);
}

TEST_F(CloudWindowTest, SemivarianceResetClosesTheCloud) {
  frmCloud* w = OpenFromVariogram(3);
  ASSERT_NE(w, nullptr);
  w->pressList();
  InitializeSemivarianceParameters("LeaveTextBoxes");
  Settle();
  EXPECT_EQ(frmCloud::Existing(), nullptr);
  EXPECT_EQ(frmCloudWS::Existing(), nullptr);
  const AnalysisState& s = State();
  EXPECT_EQ(s.cloudPairs.pairCount, 0);
  EXPECT_EQ(s.cloudLagClass, 1);
  EXPECT_EQ(s.cloudDirection, -999);
  EXPECT_FALSE(s.graphCloud.initialized);
  EXPECT_FALSE(s.graphScattergram.initialized);
}

}  // namespace
}  // namespace zq
