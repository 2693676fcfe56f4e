// The posting windows as the program runs them: opened from the toolbar on the Walker Lake
// sample, the levels panel, the Define Posting Intervals dialog, picking a sample, the
// graph settings editor's loop, and pictures of the windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

#include "app/commands.h"
#include "core/analysis_hooks.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "support/busy_display_qt.h"
#include "support/typing_qt.h"
#include "posting/frmPosting.h"
#include "posting/frmPostingIntervals.h"
#include "posting/frmPostingSampleDetails.h"
#include "posting/posting_commands_qt.h"
#include "posting/posting_hooks.h"
#include "posting_fixture.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "support/panel_captions_qt.h"
#include "support/pointer_qt.h"
#include "support/dialog_answers_qt.h"
#include "support/screenshot_qt.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

constexpr PostingChart kAll[4] = {PostingChart::Posting2dZ, PostingChart::Posting1dZ,
                                  PostingChart::Posting2dZ2, PostingChart::Posting1dZ2};

class PostingWindowTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    Hooks() = AnalysisHooks{};
    PostingWindowHooks() = {};
    top = std::make_unique<frmTop>();
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, top.get());
    top->setQuitOnExit(false);
    RegisterAppCommands();
    top->RefreshAllTools();
    top->resize(1366, 740);
    top->show();
    QApplication::setActiveWindow(top.get());
  }
  void TearDown() override {
    for (PostingChart w : kAll) frmPosting::Unload(w);
    busyShown.reset();
    top.reset();
    ClearRegisteredCommands();
    ResetToolStates();
    Hooks() = AnalysisHooks{};
    PostingWindowHooks() = {};
  }

  frmPosting* Open(AnalysisVariable v = AnalysisVariable::Z) {
    top->ExecuteToolCommand(v == AnalysisVariable::Z ? "ID_QuantilesZ" : "ID_QuantilesZ2");
    frmPosting* w = frmPosting::Existing(PostingChartFor(v, State().data2D));
    EXPECT_NE(w, nullptr);
    if (w) {
      w->subWindow()->resize(720, 560);
      QApplication::processEvents();
    }
    return w;
  }

  // A double click on the map's corner, away from every sample.
  static void DoubleClick(frmPosting* w) { test::DoubleClickThroughWindow(w->graPosting, QPoint(3, 3)); }

  // A pixel whose nearest sample is point `point` of series `series`, `distance` whole
  // pixels away.
  static std::optional<QPoint> PixelAt(frmPosting* w, int series, int point, int distance) {
    const auto& L = w->graPosting->Layout();
    const auto& s = w->graPosting->Chart().series[series - 1];
    const double x = L.XToPixel(s.x[point - 1]), y = L.YToPixel(s.y[point - 1]);
    for (int dy = -distance - 1; dy <= distance + 1; ++dy)
      for (int dx = -distance - 1; dx <= distance + 1; ++dx) {
        const QPoint p(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy);
        const auto near = w->graPosting->NearestPoint(p.x(), p.y());
        if (near && near->series == series && near->point == point && near->DistanceInPixels() == distance)
          return p;
      }
    return std::nullopt;
  }

  static int PointCount(const chart::Chart2D& c) {
    int n = 0;
    for (const auto& s : c.series) n += s.PointCount();
    return n;
  }

  std::unique_ptr<frmTop> top;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
};

TEST_F(PostingWindowTest, WalkerLakeQuartilesFromTheToolbar) {
  ASSERT_TRUE(test::BuildWalker());
  frmPosting* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->windowTitle(), "Coordinate Posting (V)");
  const auto& c = w->graPosting->Chart();
  ASSERT_EQ(c.series.size(), 4u);
  EXPECT_EQ(PointCount(c), 470);
  EXPECT_EQ(c.legend.title, "V: Quartiles");
  EXPECT_EQ(w->txtNumberOfBreaks->text(), "4");
  EXPECT_TRUE(w->optTypeOfBreak[0]->isChecked());

  // The quartile breaks are the V values at sorted positions 117, 234 and 351 (470 \ 4 =
  // 117), read from the file itself.
  std::vector<double> v;
  {
    std::ifstream in(test::WalkerPath());
    std::string line;
    std::getline(in, line);
    double id, x, y, value, u;
    while (in >> x >> y >> value >> u >> id) v.push_back(value);
  }
  ASSERT_EQ(v.size(), 470u);
  std::sort(v.begin(), v.end());
  const PostingLevels& lv = State().graphPosting2dZLevels;
  EXPECT_EQ(lv.breakValues[0], v[117]);
  EXPECT_EQ(lv.breakValues[1], v[234]);
  EXPECT_EQ(lv.breakValues[2], v[351]);
  EXPECT_EQ(lv.breakValues[3], v.back());
  // Every sample is in the class of its value.
  for (int k = 0; k < 4; ++k)
    for (long rec : State().postingClassRecordsZ[k]) {
      const double z = State().dataZ[rec - 1];
      EXPECT_LE(z, lv.breakValues[k]);
      if (k > 0) {
        EXPECT_GT(z, lv.breakValues[k - 1]);
      }
    }

  // Equal scales: one metre of X is as long on screen as one metre of Y.
  const auto& L = w->graPosting->Layout();
  EXPECT_NEAR(L.plot.w / (L.xHi - L.xLo), L.plot.h / (L.yHi - L.yLo), 0.02 * L.plot.w / (L.xHi - L.xLo));
  test::SaveScreenshot(w->subWindow(), "posting2d_walker");

  // Opening again does not draw again: a changed record shows only after a redraw.
  State().graphPosting2dZ.titleText = "changed";
  top->ExecuteToolCommand("ID_QuantilesZ");
  EXPECT_EQ(w->graPosting->Chart().header.text, "Walker Lake");
}

TEST_F(PostingWindowTest, TheMapFillsItsChartAtEverySize) {
  // At the size the window opens with and after a resize the map takes a good part of the
  // chart's height or width, at equal scales (it opened as a thumbnail beside its legend).
  ASSERT_TRUE(test::BuildWalker());
  top->ExecuteToolCommand("ID_QuantilesZ");
  QApplication::processEvents();
  frmPosting* w = frmPosting::Existing(PostingChart::Posting2dZ);
  ASSERT_NE(w, nullptr);
  for (QSize size : {QSize(), QSize(900, 640), QSize(640, 480)}) {
    if (size.isValid()) w->subWindow()->resize(size);
    QApplication::processEvents();
    const auto& L = w->graPosting->Layout();
    EXPECT_GT(std::max(L.plot.w / L.chart.w, L.plot.h / L.chart.h), 0.4)
        << w->width() << " x " << w->height() << ": plot " << L.plot.w << " x " << L.plot.h << " in " << L.chart.w
        << " x " << L.chart.h;
    EXPECT_NEAR(L.plot.w / (L.xHi - L.xLo), L.plot.h / (L.yHi - L.yLo), 0.02 * L.plot.w / (L.xHi - L.xLo));
  }
  test::SaveScreenshot(w->subWindow(), "posting2d_opening_size");
}

TEST_F(PostingWindowTest, PickWithinThreePixelsOpensSampleDetails) {
  ASSERT_TRUE(test::BuildWalker());
  frmPosting* w = Open();
  ASSERT_NE(w, nullptr);
  // The first sample of the top class, and pixels 3 and 4 pixels from it.
  const auto& lists = State().postingClassRecordsZ;
  const int series = 4, point = 1;
  const long record = lists[series - 1][point - 1];
  const auto at3 = PixelAt(w, series, point, 3);
  const auto at4 = PixelAt(w, series, point, 4);
  ASSERT_TRUE(at3 && at4);

  test::DialogAnswers answers;  // a dialog at 4 pixels would find no answer and fail
  test::ClickThroughWindow(w->graPosting, *at4);
  EXPECT_EQ(answers.shown().size(), 0u);

  std::vector<QString> lines;
  size_t seriesWhileOpen = 0;
  answers.ThenDrive([&](QDialog& d) {
    auto& details = static_cast<frmPostingSampleDetails&>(d);
    for (QLabel* l : details.lblSample)
      if (!l->isHidden()) lines.push_back(l->text());
    seriesWhileOpen = w->graPosting->Chart().series.size();
    const auto& cross = w->graPosting->Chart().series.back();
    EXPECT_EQ(cross.symbol.shape, chart::kSymbolCross);
    EXPECT_EQ(cross.symbol.size, 18);  // 2.5 x 7
    EXPECT_EQ(cross.symbol.color, MakeRgb(255, 0, 0));
    test::SaveScreenshot(&d, "sample_details");
    test::InFront(&d);
    test::ClickThroughWindow(details.cmdOK);
  });
  test::ClickThroughWindow(w->graPosting, *at3);
  ASSERT_EQ(answers.remaining(), 0);
  EXPECT_EQ(State().clickedPointWindow, "frmPosting2d");
  EXPECT_EQ(State().clickedPointIndex, record);
  EXPECT_EQ(seriesWhileOpen, 5u);
  EXPECT_EQ(w->graPosting->Chart().series.size(), 4u);  // the cross is gone
  const auto& s = State();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], QString("Record Number %1").arg(s.dataRecordRow[record - 1]));
  EXPECT_EQ(lines[1], QString::fromStdString("Sample ID: " + s.dataSampleId[record - 1]));
  EXPECT_TRUE(lines[4].startsWith("Z (V): "));
  EXPECT_EQ(lines[4].mid(7).toDouble(), s.dataZ[record - 1]);

  // Hovering names the worksheet row (the pointer comes onto the sample from beside it).
  test::MoveThroughWindow(w->graPosting, *at4);
  test::MoveThroughWindow(w->graPosting, *at3);
  EXPECT_EQ(services.status.current, "Record " + std::to_string(s.dataRecordRow[record - 1]) + "; click for details");
  // With "Zoom" chosen a press near a sample still picks it and starts no zoom.
  test::ChooseInList(w->boxMouseAction, 2);
  ASSERT_EQ(w->graPosting->ActionMaps().size(), 4u);
  auto pressOK = [](QDialog& d) {
    test::InFront(&d);
    test::ClickThroughWindow(static_cast<frmPostingSampleDetails&>(d).cmdOK);
  };
  answers.ThenDrive(pressOK);
  test::ClickThroughWindow(w->graPosting, *at3);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(w->graPosting->ActionMaps().size(), 4u);  // the bindings are back
  test::ChooseInList(w->boxMouseAction, 0);
  EXPECT_TRUE(w->graPosting->ActionMaps().empty());

  // The middle button picks a sample as the left one does.
  State().clickedPointIndex = 0;
  answers.ThenDrive(pressOK);
  test::ClickThroughWindow(w->graPosting, *at3, Qt::MiddleButton);
  EXPECT_EQ(answers.remaining(), 0) << "the middle button opened no details";
  EXPECT_EQ(State().clickedPointIndex, record);
  // The right button, even on a sample, opens the right-click menu and picks nothing.
  State().clickedPointIndex = 0;
  test::ClickThroughWindow(w->graPosting, *at3, Qt::RightButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "the right button opened no menu";
  EXPECT_TRUE(menu->actions().contains(top->rightClickItem("mnuRCEditGraph")));
  menu->close();
  EXPECT_EQ(answers.shown().size(), 3u) << "no details on the right button";
  EXPECT_EQ(State().clickedPointIndex, 0);
}

// The Sample Details window is as wide as its widest line with room for OK beside it, OK
// stands level with the last line, and the title fits.
TEST_F(PostingWindowTest, SampleDetailsStandsItsOKBesideTheLastLine) {
  auto& s = State();
  struct Case {
    const char* what;
    std::function<void()> data;
    PostingChart window;
    size_t lines;
  } cases[] = {
      {"one-dimensional, record, X and Z", [] { test::PutSamples(test::OneToTen(), false); },
       PostingChart::Posting1dZ, 3},
      {"covariate with sample IDs, both transformed",
       [&s] {
         std::vector<test::Sample> v = test::OneToTen();
         for (auto& p : v) p.z2 = p.z * 10;
         test::PutSamples(v, true, true);
         s.wsSIDField = 1;
         s.transformTypeZ = 1;
         s.transformTypeZ2 = 2;
       },
       PostingChart::Posting2dZ2, 8},
  };
  s.captionHeight = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.data();
    s.clickedPointWindow = FormNameOf(c.window);
    s.clickedPointIndex = 2;
    frmPostingSampleDetails d(top.get());
    d.show();
    QApplication::processEvents();
    auto tw = [&d](int twips) { return TwipsToPixels(&d, twips); };
    std::vector<QLabel*> shown;
    for (QLabel* l : d.lblSample)
      if (!l->isHidden()) shown.push_back(l);
    ASSERT_EQ(shown.size(), c.lines);
    int widest = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i]->x(), tw(240)) << i;
      EXPECT_EQ(shown[i]->y(), tw(120 + 240 * static_cast<int>(i))) << i;
      EXPECT_GE(shown[i]->width(), shown[i]->fontMetrics().horizontalAdvance(shown[i]->text())) << "cut: " << i;
      widest = std::max(widest, shown[i]->width());
    }
    const QLabel* last = shown.back();
    EXPECT_EQ(d.cmdOK->y(), last->y()) << "OK is not level with the last line";
    EXPECT_EQ(d.width() - d.cmdOK->geometry().right() - 1, tw(250));
    // Between the widest line and OK: 800 twips less the 250 of OK's margin.
    EXPECT_NEAR(d.cmdOK->x() - (tw(240) + widest), tw(800) - tw(250), 1);
    // The form's height counts the title bar.
    EXPECT_NEAR(d.height(), last->y() + tw(720) - tw(s.captionHeight), 1);
    EXPECT_GE(d.cmdOK->geometry().bottom(), last->geometry().bottom());
    EXPECT_LT(d.cmdOK->geometry().bottom(), d.height());
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    EXPECT_GT(d.width(), QFontMetrics(title).horizontalAdvance(d.windowTitle()) + 60) << "the title does not fit";
    test::SaveScreenshot(&d, QString("sample_details_%1_lines").arg(c.lines));
    test::ClickThroughWindow(d.cmdOK);
    EXPECT_FALSE(d.isVisible());
  }
}

// The map zoomed with the mouse keeps its zoom while the levels change and the chart is
// drawn anew; only Reset shows the whole map again.
TEST_F(PostingWindowTest, AZoomStaysWhenTheLevelsChangeAndOnlyResetUndoesIt) {
  ASSERT_TRUE(test::BuildWalker());
  frmPosting* w = Open();
  ASSERT_NE(w, nullptr);
  Chart2DWidget* chart = w->graPosting;
  struct Range {
    double xLo, xHi, yLo, yHi;
  };
  auto shown = [chart] {
    const auto& L = chart->Layout();
    return Range{L.xLo, L.xHi, L.yLo, L.yHi};
  };
  const Range whole = shown();
  test::ChooseInList(w->boxMouseAction, 2);  // "Zoom"
  // A rectangle from a pixel of the plot away from every sample (a press near one picks it).
  const auto& L = chart->Layout();
  std::optional<QPoint> from;
  for (int y = static_cast<int>(L.plot.y) + 20; !from && y < L.plot.y + L.plot.h / 3; ++y)
    for (int x = static_cast<int>(L.plot.x) + 20; !from && x < L.plot.x + L.plot.w / 3; ++x)
      if (const auto near = chart->NearestPoint(x, y); near && near->DistanceInPixels() > 6) from = QPoint(x, y);
  ASSERT_TRUE(from);
  const QPoint to = *from + QPoint(static_cast<int>(L.plot.w / 2), static_cast<int>(L.plot.h / 2));
  test::DragThroughWindow(chart, *from, to);
  const Range zoomed = shown();
  ASSERT_LT(zoomed.xHi - zoomed.xLo, 0.75 * (whole.xHi - whole.xLo)) << "the map was not zoomed";
  ASSERT_LT(zoomed.yHi - zoomed.yLo, 0.75 * (whole.yHi - whole.yLo));

  struct Redraw {
    const char* what;
    std::function<void()> run;
    size_t classes;
  } redraws[] = {
      {"one level more", [w] { w->updUp->click(); }, 5u},
      {"even intervals", [w] { w->optTypeOfBreak[1]->click(); }, 5u},
  };
  for (const Redraw& r : redraws) {
    SCOPED_TRACE(r.what);
    r.run();
    QApplication::processEvents();
    ASSERT_EQ(chart->Chart().series.size(), r.classes) << "the chart was not drawn anew";
    const Range now = shown();
    EXPECT_DOUBLE_EQ(now.xLo, zoomed.xLo);
    EXPECT_DOUBLE_EQ(now.xHi, zoomed.xHi);
    EXPECT_DOUBLE_EQ(now.yLo, zoomed.yLo);
    EXPECT_DOUBLE_EQ(now.yHi, zoomed.yHi);
  }
  test::SaveScreenshot(w->subWindow(), "posting2d_zoom_kept");
  w->cmdReset->click();
  QApplication::processEvents();
  const Range reset = shown();
  EXPECT_DOUBLE_EQ(reset.xLo, whole.xLo);
  EXPECT_DOUBLE_EQ(reset.xHi, whole.xHi);
  EXPECT_DOUBLE_EQ(reset.yLo, whole.yLo);
  EXPECT_DOUBLE_EQ(reset.yHi, whole.yHi);
  EXPECT_EQ(w->boxMouseAction->currentText(), "Zoom");
  EXPECT_EQ(chart->Chart().series.size(), 5u);
}

TEST_F(PostingWindowTest, LevelsPanelRecomputesOnlyChangedNumbers) {
  ASSERT_TRUE(test::BuildWalker());
  frmPosting* w = Open();
  ASSERT_NE(w, nullptr);
  const PostingLevels& lv = State().graphPosting2dZLevels;
  test::Type(w->txtNumberOfBreaks, "6");
  EXPECT_EQ(lv.numberOfBreaks, 6);
  EXPECT_EQ(w->graPosting->Chart().series.size(), 6u);
  EXPECT_EQ(w->graPosting->Chart().legend.title, "V: Sextiles");
  for (const char* dropped : {"11", "0", "-", ".5"}) {
    test::Type(w->txtNumberOfBreaks, dropped);
    EXPECT_EQ(lv.numberOfBreaks, 6) << dropped;
    EXPECT_EQ(w->txtNumberOfBreaks->text(), "6") << dropped;
  }
  EXPECT_TRUE(services.messages.shown.empty());  // dropped without a word

  w->updDown->click();
  EXPECT_EQ(lv.numberOfBreaks, 5);
  w->txtNumberOfBreaks->setText("10");
  w->updUp->click();  // nothing past 10
  EXPECT_EQ(lv.numberOfBreaks, 5);

  // Custom breaks survive a number left unedited, and are replaced by even intervals when the
  // kind or the number changes.
  w->optTypeOfBreak[1]->click();
  EXPECT_EQ(lv.breakType, kBreakIntervals);
  EXPECT_EQ(w->graPosting->Chart().legend.title, "V: Upper Thresholds");
  State().graphPosting2dZLevels.breakValues[0] = 1.0;
  w->txtNumberOfBreaks->setText("5");
  test::Type(w->txtNumberOfBreaks, "5");  // the same number: nothing recomputed
  EXPECT_EQ(lv.breakValues[0], 1.0);
  EXPECT_EQ(State().graphPosting1dZLevels.numberOfBreaks, 0);  // other charts untouched
}

// The spin arrows step the number the box shows, typed or not yet accepted, by one within 1
// to 10; an empty box reads 0, so its up arrow gives 1 and its down arrow does nothing. An
// arrow that does nothing neither redraws nor marks the project.
TEST_F(PostingWindowTest, LevelSpinStepsTheNumberInTheBox) {
  ASSERT_TRUE(test::BuildWalker());
  frmPosting* w = Open();
  ASSERT_NE(w, nullptr);
  const PostingLevels& lv = State().graphPosting2dZLevels;
  struct Case {
    const char* typed;
    bool up;
    const char* shown;
    int levels;  // 4 when the arrow did nothing
    bool marked;
  };
  const Case cases[] = {{"", true, "1", 1, true},    {"", false, "", 4, false},  {"1", false, "1", 4, false},
                        {"10", true, "10", 4, false}, {"7", true, "8", 8, true},  {"7", false, "6", 6, true},
                        {"2", false, "1", 1, true},   {"9", true, "10", 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.up ? " up" : " down"));
    test::Type(w->txtNumberOfBreaks, "4");  // and left by Tab
    ASSERT_EQ(lv.numberOfBreaks, 4);
    ASSERT_EQ(test::ClickOn(w->txtNumberOfBreaks), w->txtNumberOfBreaks);
    test::PressKey(Qt::Key_End);
    test::PressKey(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    ASSERT_EQ(test::TypeKeys(c.typed), w->txtNumberOfBreaks);
    ASSERT_EQ(w->txtNumberOfBreaks->text(), c.typed);
    State().parametersChanged = false;
    const std::size_t classes = w->graPosting->Chart().series.size();
    // The arrow pressed with the mouse: the keyboard stays in the box.
    EXPECT_EQ(test::ClickOn(c.up ? w->updUp : w->updDown), w->txtNumberOfBreaks);
    EXPECT_EQ(w->txtNumberOfBreaks->text(), c.shown);
    EXPECT_EQ(lv.numberOfBreaks, c.levels);
    EXPECT_EQ(State().parametersChanged, c.marked);
    EXPECT_EQ(w->graPosting->Chart().series.size(), c.marked ? static_cast<std::size_t>(c.levels) : classes);
  }
}

TEST_F(PostingWindowTest, DefinedBreaksRedrawTheWindowAndTheDataSummaryPanel) {
  std::vector<std::string> panelNames;
  int panels = 0;
  PostingWindowHooks().showPanel = [&](AnalysisVariable v, const chart::Chart2D& c, bool twoD) {
    EXPECT_EQ(v, AnalysisVariable::Z);
    EXPECT_TRUE(twoD);
    ++panels;
    panelNames.clear();
    for (const auto& s : c.series) panelNames.push_back(s.name);
  };
  // The data build draws the posting map for the Data Summary window; opening the posting
  // window then shows that drawing without drawing it again.
  ASSERT_TRUE(test::BuildWalker());
  frmPosting* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(panels, 1);
  const PostingLevels& lv = State().graphPosting2dZLevels;
  const double third = lv.breakValues[2];

  test::DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto& f = static_cast<frmPostingIntervals&>(d);
    EXPECT_EQ(f.Rows(), 4);
    EXPECT_TRUE(f.txtValue[4]->isHidden());
    EXPECT_EQ(f.boxSymbol[0]->currentText(), "Open square");
    test::InFront(&f);
    // A second break above the third is refused with the message of its row.
    test::Type(f.txtValue[1], QString::number(third + 1));
    EXPECT_TRUE(services.messages.Saw(
        "Value for break point 2 out of range; must be less than break point 3 value", "Input Alert"));
    EXPECT_EQ(State().graphCurrentLevels.breakType, kBreakQuantiles);
    // An accepted one makes the breaks custom and names the class by the value.
    test::Type(f.txtValue[1], "300");
    EXPECT_EQ(State().graphCurrentLevels.breakValues[1], 300);
    EXPECT_EQ(f.txtName[1]->text(), "300.0");
    EXPECT_EQ(State().graphCurrentLevels.breakType, kBreakCustom);
    test::Type(f.txtSize[0], "500");
    EXPECT_EQ(State().graphCurrentDetails.symbolSize[1], 108);
    f.boxSymbol[0]->setCurrentIndex(1);
    f.boxSymbol_Click(1, 1);
    test::Type(f.txtLegendTitle, "Lead classes");
    test::SaveScreenshot(&f, "posting_intervals");
    f.cmdExit->click();
  });
  w->cmdDefine->click();
  ASSERT_EQ(answers.remaining(), 0);
  EXPECT_EQ(lv.breakType, kBreakCustom);
  EXPECT_TRUE(w->optTypeOfBreak[2]->isChecked());
  EXPECT_EQ(lv.breakValues[1], 300);
  const auto& c = w->graPosting->Chart();
  EXPECT_EQ(c.series[1].name, "300.0");
  EXPECT_EQ(c.series[0].symbol.shape, chart::kSymbolFilledCircle);
  EXPECT_EQ(c.series[0].symbol.size, 108);
  EXPECT_EQ(c.legend.title, "Lead classes");
  EXPECT_EQ(panels, 2);
  std::vector<std::string> names;
  for (const auto& s : c.series) names.push_back(s.name);
  EXPECT_EQ(panelNames, names);  // the Data Summary panel shows the same classes
  for (long rec : State().postingClassRecordsZ[1]) EXPECT_LE(State().dataZ[rec - 1], 300);

  // Cancel keeps the records as they were.
  const PostingLevels before = lv;
  answers.ThenDrive([&](QDialog& d) {
    auto& f = static_cast<frmPostingIntervals&>(d);
    test::InFront(&f);
    test::Type(f.txtValue[2], QString::number(third));
    f.cmdCancel->click();
  });
  w->cmdDefine->click();
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(lv, before);
  EXPECT_EQ(panels, 2);
}

TEST_F(PostingWindowTest, EditRunsTheGraphSettingsEditorUntilApplyNowStops) {
  ASSERT_TRUE(test::BuildWalker());
  frmPosting* w = Open();
  ASSERT_NE(w, nullptr);
  auto& s = State();
  const PostingLevels levels = s.graphPosting2dZLevels;
  State().parametersChanged = false;
  test::DialogAnswers answers;
  auto pass = [&](const char* title, bool apply) {
    return [&, title, apply](QDialog& d) {
      auto& dlg = static_cast<frmGraphAnnotate&>(d);
      test::InFront(&dlg);
      EXPECT_TRUE(dlg.fraPostingSymbols->isEnabled());
      EXPECT_FALSE(dlg.fraSymbols->isVisibleTo(dlg.fraSymbols->parentWidget()));
      test::Type(dlg.txtGraphTitle, title);
      (apply ? dlg.cmdApplyNow : dlg.cmdExit)->click();
    };
  };
  answers.ThenDrive(pass("Pass 1", true)).ThenDrive(pass("Pass 2", false));
  DoubleClick(w);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(w->graPosting->Chart().header.text, "Pass 2");
  EXPECT_TRUE(s.parametersChanged);

  // Its Posting Symbols button runs the posting intervals dialog; a class name confirmed
  // there stays when the editor is then cancelled, and the map shows it.
  answers
      .ThenDrive([&](QDialog& d) {
        auto& dlg = static_cast<frmGraphAnnotate&>(d);
        test::InFront(&dlg);
        dlg.cmdDefinePostingSymbols->click();
        EXPECT_EQ(s.graphCurrentLevels.breakLabels[0], "Lowest");
        dlg.cmdCancel->click();
      })
      .ThenDrive([&](QDialog& d) {
        auto& f = static_cast<frmPostingIntervals&>(d);
        test::InFront(&f);
        test::Type(f.txtName[0], "Lowest");
        f.cmdExit->click();
      });
  DoubleClick(w);
  EXPECT_EQ(answers.remaining(), 0);
  PostingLevels named = levels;
  named.breakLabels[0] = "Lowest";
  EXPECT_EQ(s.graphPosting2dZLevels, named);
  EXPECT_EQ(w->graPosting->Chart().series[0].name, "Lowest");
  EXPECT_EQ(w->graPosting->Chart().header.text, "Pass 2");
}

// The legend title of a posting map is the posting intervals dialog's: OK in the graph
// settings editor, whose Legend box still shows the title it opened with, leaves it as that
// dialog set it.
TEST_F(PostingWindowTest, GraphSettingsOkKeepsTheLegendTitleOfThePostingIntervals) {
  ASSERT_TRUE(test::BuildWalker());
  frmPosting* w = Open();
  ASSERT_NE(w, nullptr);
  const GraphDetails& records = State().graphPosting2dZ;
  ASSERT_EQ(records.legendText, "V: Quartiles");
  auto typeLegend = [](frmGraphAnnotate& dlg, const QString& text) {
    test::ClickOn(dlg.txtLegend);  // on its tab
    ASSERT_TRUE(dlg.txtLegend->isVisible());
    test::Type(dlg.txtLegend, text);
  };
  test::DialogAnswers answers;
  answers
      .ThenDrive([&](QDialog& d) {
        auto& dlg = static_cast<frmGraphAnnotate&>(d);
        test::InFront(&dlg);
        EXPECT_EQ(dlg.txtLegend->text(), "V: Quartiles");
        typeLegend(dlg, "Typed in the editor");
        dlg.cmdDefinePostingSymbols->click();
        EXPECT_EQ(State().graphCurrentDetails.legendText, "Lead classes");
        dlg.cmdExit->click();
      })
      .ThenDrive([&](QDialog& d) {
        auto& f = static_cast<frmPostingIntervals&>(d);
        test::InFront(&f);
        test::Type(f.txtLegendTitle, "Lead classes");
        f.cmdExit->click();
      });
  DoubleClick(w);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(records.legendText, "Lead classes");
  EXPECT_EQ(w->graPosting->Chart().legend.title, "Lead classes");

  // Without the intervals dialog the title stays too; the editor's other edits are stored.
  answers.ThenDrive([&](QDialog& d) {
    auto& dlg = static_cast<frmGraphAnnotate&>(d);
    test::InFront(&dlg);
    typeLegend(dlg, "Typed again");
    test::Type(dlg.txtGraphTitle, "Walker Lake V");
    dlg.cmdExit->click();
  });
  DoubleClick(w);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(records.legendText, "Lead classes");
  EXPECT_EQ(w->graPosting->Chart().legend.title, "Lead classes");
  EXPECT_EQ(w->graPosting->Chart().header.text, "Walker Lake V");
}

TEST_F(PostingWindowTest, OneDimensionalPostingOfTheCovariate) {
  auto& s = State();
  s.wsYField = 0;
  test::PutSamples({}, false);
  // Walker Lake along X alone, U as the covariate.
  {
    std::ifstream in(test::WalkerPath());
    std::string line;
    std::getline(in, line);
    std::vector<test::Sample> samples;
    double id, x, y, v, u;
    while (in >> x >> y >> v >> u >> id)
      if (y == 8 || y == 9 || y == 11) samples.push_back({x, 0, v, u == -99 ? missingMarker : u});
    s.wsZName = "V";
    s.wsZ2Name = "U";
    s.wsXName = "X";
    s.wsDataTitle = "Walker Lake, southern row";
    test::PutSamples(samples, false, true);
  }
  frmPosting* w = Open(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->formName(), "frmPosting1d");
  EXPECT_EQ(w->windowTitle(), "Coordinate Posting - Primary Variate (V)");
  w->subWindow()->resize(1000, 440);
  QApplication::processEvents();
  test::SaveScreenshot(w->subWindow(), "posting1d_walker");
  EXPECT_EQ(PointCount(w->graPosting->Chart()), static_cast<int>(s.dataZ.size()));

  frmPosting* w2 = Open(AnalysisVariable::Z2);
  ASSERT_NE(w2, nullptr);
  EXPECT_EQ(w2->windowTitle(), "Coordinate Posting - Covariate (U)");
  EXPECT_EQ(PointCount(w2->graPosting->Chart()), s.coLocated.Columns());
  EXPECT_EQ(w2->graPosting->Chart().yAxis.title, "U");
  // The window's own background names what the mouse does on this map; the levels panel
  // speaks only where none of its controls lies, and a control without a hint (the mouse
  // action list) leaves the line as it was.
  services.status.current = "before";
  test::Hover(w2, test::BackgroundPoint(w2));
  EXPECT_EQ(services.status.current, "Right-click to edit, list, print, etc. or use mouse to identify location");
  test::Hover(w2->txtNumberOfBreaks);
  EXPECT_EQ(services.status.current, "Set the number of break levels (symbols) to be used");
  test::Hover(w2->boxMouseAction);
  EXPECT_EQ(services.status.current, "Set the number of break levels (symbols) to be used");
  test::Hover(w2->pnlLevels, test::BackgroundPoint(w2->pnlLevels));
  EXPECT_EQ(services.status.current, "Define posting levels and symbol formats");
  test::Hover(w, test::BackgroundPoint(w));
  EXPECT_EQ(services.status.current, "Right-click to edit, list, print, etc. or use mouse to identify points");
  // Its levels are its own.
  w2->updDown->click();
  EXPECT_EQ(s.graphPosting1dZ2Levels.numberOfBreaks, 3);
  EXPECT_EQ(s.graphPosting1dZLevels.numberOfBreaks, 4);

  // The statistics reset unloads the windows.
  CallHook(Hooks().unloadStatisticsWindows, false);
  QApplication::processEvents();
  EXPECT_EQ(frmPosting::Existing(PostingChart::Posting1dZ), nullptr);
  EXPECT_EQ(frmPosting::Existing(PostingChart::Posting1dZ2), nullptr);
}

TEST_F(PostingWindowTest, PanelCaptionsAreUnderlinedInTheWindowsFont) {
  // The two-dimensional windows are drawn in a bold font, the one-dimensional ones in a plain
  // one; the captions of the levels and mouse-action panels follow, underlined in both.
  ASSERT_TRUE(test::BuildWalker());
  frmPosting* twoD = Open();
  ASSERT_NE(twoD, nullptr);
  EXPECT_TRUE(twoD->font().bold());
  test::ExpectUnderlinedCaptions(twoD, {{"pnlLevels", "Label14", "Levels"}, {"pnlMouseAction", "Label1", "Mouse Action"}});
  // The pointer over the caption is on the levels panel: its hint shows.
  const auto* levels = twoD->pnlLevels->findChild<QLabel*>("Label14");
  ASSERT_NE(levels, nullptr);
  services.status.current = "before";
  test::Hover(twoD->pnlLevels, levels->mapTo(twoD->pnlLevels, levels->rect().center()));
  EXPECT_EQ(services.status.current, "Define posting levels and symbol formats");

  std::vector<test::Sample> line;
  for (int i = 0; i < 12; ++i) line.push_back({10.0 * i, 0, 1.0 + (i * 7) % 5});
  test::PutSamples(line, false);
  frmPosting* oneD = Open();
  ASSERT_NE(oneD, nullptr);
  EXPECT_EQ(oneD->formName(), "frmPosting1d");
  EXPECT_FALSE(oneD->font().bold());
  test::ExpectUnderlinedCaptions(oneD, {{"pnlLevels", "Label14", "Levels"}, {"pnlMouseAction", "Label1", "Mouse Action"}});
}

TEST_F(PostingWindowTest, DataSummaryPanelEntryPoint) {
  ASSERT_TRUE(test::BuildWalker());
  std::string mode = "INITIALIZE";
  const auto panel = DrawPostingPanel(AnalysisVariable::Z, mode);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->series.size(), 4u);
  EXPECT_FALSE(panel->legend.shown);
  EXPECT_EQ(panel->series[0].symbol.size, 5);
  // The window exists, hidden, with the full chart.
  frmPosting* w = frmPosting::Existing(PostingChart::Posting2dZ);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(w->graPosting->Chart().legend.shown);
  mode = "INITIALIZE";
  EXPECT_FALSE(DrawPostingPanel(AnalysisVariable::Z2, mode));  // no covariate
}

}  // namespace
}  // namespace zq
