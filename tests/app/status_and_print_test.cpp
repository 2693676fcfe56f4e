// The status line and chart printing over the program's own status and busy services: a
// status text is on the screen as soon as it is set, before any event runs; a printed chart's
// job carries the caption of the chart's own window, the window is off the screen while the
// print dialog is up, and it comes back in its place, in its state, in front and active.
#include <QComboBox>
#include <QEnterEvent>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "support/typing_qt.h"
#include "core/status.h"
#include "frequency/frmFreqZ.h"
#include "platform/chart_output.h"
#include "platform/busy_input_qt.h"
#include "platform/qt_services.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

// The document title of a PDF file as its information dictionary holds it: a literal string
// with backslash escapes, in UTF-16 (big-endian, after the byte order mark FE FF) or in
// single bytes (PDF 1.7, 7.9.2.2 and 14.3.3).
std::string PdfTitle(const std::string& pdf) {
  const size_t at = pdf.find("/Title (");
  if (at == std::string::npos) return "(no title)";
  std::string raw;
  for (size_t i = at + 8; i < pdf.size(); ++i) {
    const char c = pdf[i];
    if (c == '\\' && i + 1 < pdf.size()) {
      raw += pdf[++i];
    } else if (c == ')') {
      break;
    } else {
      raw += c;
    }
  }
  if (raw.size() < 2 || static_cast<unsigned char>(raw[0]) != 0xFE || static_cast<unsigned char>(raw[1]) != 0xFF)
    return raw;
  std::u16string units;
  for (size_t i = 2; i + 1 < raw.size(); i += 2)
    units += static_cast<char16_t>((static_cast<unsigned char>(raw[i]) << 8) | static_cast<unsigned char>(raw[i + 1]));
  return QString::fromStdU16String(units).toStdString();
}

// The program's own status and busy services: the busy state holds the windows' input, and
// the status text goes to its status bar, as for the user.
class ProgramServicesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    status_ = std::make_unique<QtStatusService>(top.get());
    Services::Install(nullptr, status_.get(), nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    SetPrintDialogHook(PrintDialogHook{});
    top.reset();
    Services::Install(nullptr, &services.status, nullptr, nullptr, nullptr, nullptr);
    status_.reset();
    AppTest::TearDown();
  }
  std::unique_ptr<QtStatusService> status_;
};

// What the screen holds of a widget of the main window: the main window's stored picture,
// which only painting changes (a fresh rendering of the widget would show its state of the
// moment whether it was painted or not).
QImage OnScreen(QWidget& main, QWidget& part) {
  const QPoint at = part.mapTo(&main, QPoint(0, 0));
  return main.screen()->grabWindow(main.winId(), at.x(), at.y(), part.width(), part.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QImage Rendered(QWidget& part) { return part.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST_F(ProgramServicesTest, AStatusTextIsOnTheScreenBeforeAnyEventRuns) {
  top->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  QStatusBar& bar = *top->statusBar();
  ASSERT_TRUE(bar.isVisible());
  ASSERT_EQ(OnScreen(*top, bar), Rendered(bar)) << "the status bar is painted at the start";
  // A long step brackets itself with a text and the busy state, and runs no events until it
  // ends: every text must be on the screen the moment it is set.
  struct Step {
    const char* what;
    std::function<void()> run;
  } steps[] = {
      {"the text of a step", [] { SetStatusText("Initializing kriging parameters; please wait...."); }},
      {"a text set while busy",
       [] {
         SetBusy(true);
         SetStatusText("Building data arrays....");
       }},
      {"the text cleared at the end",
       [] {
         SetBusy(false);
         SetStatusText("");
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const QImage before = OnScreen(*top, bar);
    step.run();
    const QImage now = OnScreen(*top, bar);
    EXPECT_NE(now, before) << "the status line was not painted";
    EXPECT_EQ(now, Rendered(bar));
  }
  EXPECT_EQ(bar.currentMessage(), "");
}

TEST_F(ProgramServicesTest, TheJobIsNamedAfterTheChartWindowWhichIsHiddenWhileTheDialogIsUp) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  State().preferences.ZNameInWindowsCaption = true;
  top->ExecuteToolCommand("ID_FrequencyZ");
  QApplication::processEvents();
  frmFreqZ* w = frmFreqZ::Existing(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->windowTitle().toStdString(), "Frequency Distribution (V)");
  QMdiSubWindow* sub = w->subWindow();
  ASSERT_NE(sub, nullptr);
  // Another window stands behind it, so that the area has one to bring forward.
  top->ExecuteToolCommand("ID_Worksheet");
  QApplication::processEvents();

  struct Case {
    const char* state;
    Qt::WindowStates windowState;
  } cases[] = {{"normal", Qt::WindowNoState}, {"maximised", Qt::WindowMaximized}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    w->ShowWindow();
    sub->setWindowState(c.windowState);
    if (c.windowState == Qt::WindowNoState) sub->setGeometry(40, 30, 620, 470);
    QApplication::processEvents();
    ASSERT_EQ(top->activeChild(), w);
    // The user left the keyboard in the plot type list.
    QApplication::setActiveWindow(top.get());
    ASSERT_EQ(TabTo(w->boxFreqPlotType), w->boxFreqPlotType);  // a click would open the list
    const QRect place = sub->geometry();
    const Qt::WindowStates stateBefore = sub->windowState();

    const std::string pdf = (dir_ / (std::string(c.state) + ".pdf")).string();
    bool shownDuringDialog = true, inputHeldDuringDialog = false;
    SetPrintDialogHook([&](QPrinter& printer) {
      shownDuringDialog = sub->isVisible() || w->isVisible();
      inputHeldDuringDialog = UserInputHeld();
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      return true;
    });
    State().graphOutput.graphOutputMode = 0;
    top->ExecuteToolCommand("ID_Print");
    QApplication::processEvents();

    EXPECT_FALSE(shownDuringDialog) << "the chart window stays on screen behind the print dialog";
    EXPECT_TRUE(inputHeldDuringDialog) << "the program is busy while the dialog is up";
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(bytes.starts_with("%PDF")) << "nothing printed";
    EXPECT_EQ(PdfTitle(bytes), "Frequency Distribution (V)");
    // Back as it was: shown, in its place and state, in front and the active window.
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(sub->geometry(), place);
    EXPECT_EQ(sub->windowState() & ~Qt::WindowActive, stateBefore & ~Qt::WindowActive);
    EXPECT_TRUE(top->isEnabled());
    EXPECT_EQ(top->activeChild(), w);
    EXPECT_EQ(top->mdiArea()->activeSubWindow(), sub);
    EXPECT_EQ(top->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), sub);
    EXPECT_EQ(QApplication::focusWidget(), w->boxFreqPlotType) << "the keyboard is not back where it was";
    sub->showNormal();
  }
}

// While a step runs, the pointer coming into the main window over a tool button (from the
// progress window, say) neither lights the button up nor puts its hint over the step's status
// text; once the step has ended, the hint shows again.
TEST_F(ProgramServicesTest, NoHintReplacesTheTextOfARunningStep) {
  top->show();
  InFront(top.get());
  QWidget* save = nullptr;
  for (QWidget* w : top->findChildren<QWidget*>())
    if (w->isVisible() && w->inherits("QToolButton") && w->statusTip() == "Save parameter file") save = w;
  ASSERT_NE(save, nullptr) << "the Save tool on the toolbar";
  const QPoint at = save->mapTo(top.get(), save->rect().center());
  auto pointerComesIn = [&] {
    QEnterEvent enter(at, at, top->mapToGlobal(at));
    QApplication::instance()->notify(top->windowHandle(), &enter);
    QApplication::processEvents();
  };
  auto pointerGoesOut = [&] {
    QEvent leave(QEvent::Leave);
    QApplication::instance()->notify(top->windowHandle(), &leave);
    QApplication::processEvents();
  };
  SetStatusText("Simulating....");
  SetBusy(true);
  pointerComesIn();
  EXPECT_EQ(top->statusBar()->currentMessage(), "Simulating....");
  EXPECT_FALSE(save->underMouse()) << "the tool under the pointer lights up";
  pointerGoesOut();
  EXPECT_EQ(top->statusBar()->currentMessage(), "Simulating....");
  SetBusy(false);
  SetStatusText("");
  pointerComesIn();
  EXPECT_EQ(top->statusBar()->currentMessage(), "Save parameter file");
  EXPECT_TRUE(save->underMouse());
}

// A pointer that comes to rest on a tool while a step runs (it came over from the progress
// window, say) finds the tool lit up and its hint on the status line once the step has ended,
// without moving again; the tool it was on before the step lights up no more.
TEST_F(ProgramServicesTest, AToolThePointerCameToRestOnDuringAStepLightsUpWhenItEnds) {
  top->show();
  InFront(top.get());
  auto tool = [this](const char* hint) -> QWidget* {
    for (QWidget* w : top->findChildren<QWidget*>())
      if (w->isVisible() && w->inherits("QToolButton") && w->statusTip() == hint) return w;
    return nullptr;
  };
  QWidget* open = tool("Open existing parameter file");
  QWidget* save = tool("Save parameter file");
  ASSERT_TRUE(open && save) << "the Open and Save tools on the toolbar";
  // The pointer's crossings as the window system reports them to the main window.
  auto pointerComesInOver = [this](QWidget* w) {
    const QPoint at = w->mapTo(top.get(), w->rect().center());
    QEnterEvent enter(at, at, top->mapToGlobal(at));
    QApplication::instance()->notify(top->windowHandle(), &enter);
    QApplication::processEvents();
  };
  auto pointerGoesOut = [this] {
    QEvent leave(QEvent::Leave);
    QApplication::instance()->notify(top->windowHandle(), &leave);
    QApplication::processEvents();
  };
  pointerComesInOver(open);
  ASSERT_TRUE(open->underMouse());

  SetStatusText("Simulating....");
  SetBusy(true);
  pointerGoesOut();
  pointerComesInOver(save);
  EXPECT_FALSE(save->underMouse()) << "the tool under the pointer lights up while the step runs";
  SetBusy(false);
  SetStatusText("");
  LetEventsRun();
  EXPECT_TRUE(save->underMouse()) << "the tool the pointer rests on is not lit";
  EXPECT_FALSE(open->underMouse()) << "the tool the pointer left is still lit";
  EXPECT_EQ(top->statusBar()->currentMessage(), "Save parameter file");
  // Its tip comes up after the usual wait, as for a pointer that has just stopped there.
  ASSERT_FALSE(save->toolTip().isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == save->toolTip(); }, 5000))
      << "no tip over the tool the pointer rests on";
  QToolTip::hideText();

  // A step while the pointer goes out of the windows: after it, nothing is lit.
  SetBusy(true);
  pointerGoesOut();
  SetBusy(false);
  LetEventsRun();
  EXPECT_FALSE(save->underMouse()) << "the tool the pointer left during the step is still lit";
}

}  // namespace
}  // namespace zq::test
