// The status line over the program's own status and busy services: a status text is on the
// screen as soon as it is set, before any event runs.
#include <QImage>
#include <QScreen>
#include <QStatusBar>

#include "app_fixture.h"
#include "core/status.h"
#include "platform/qt_services.h"

namespace zq::test {
namespace {

// The program's own status and busy services: the busy state disables the main window, and
// the status text goes to its status bar, as for the user.
class ProgramServicesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    status_ = std::make_unique<QtStatusService>(top.get());
    Services::Install(nullptr, status_.get(), nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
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

}  // namespace
}  // namespace zq::test
