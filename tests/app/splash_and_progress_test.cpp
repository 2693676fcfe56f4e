// The splash window of the start-up and the progress window of a long operation as the
// program shows them: the splash window in the middle of the screen, not of the main window;
// the progress window's Cancel with its tooltip only while the ToolTips preference is on.
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "app_fixture.h"
#include "platform/qt_services.h"
#include "shell/frmProgress.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

// The status line of the run, which also notes where the splash window stands while the
// start-up says that it sets the defaults.
class SplashWatch : public ScriptedStatus {
 public:
  void SetStatusText(std::string_view text) override {
    ScriptedStatus::SetStatusText(text);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmSplash" && w->isVisible()) splash = w->frameGeometry();
  }
  QRect splash;
};

class StartUpWindowsTest : public AppTest {
 protected:
  void TearDown() override {
    top.reset();
    Services::Install(nullptr, &services.status, &services.progress, nullptr, nullptr, nullptr);
    progress_.reset();
    AppTest::TearDown();
  }
  std::unique_ptr<frmProgress> progress_;
};

TEST_F(StartUpWindowsTest, TheSplashWindowStandsInTheMiddleOfTheScreen) {
  SplashWatch watch;
  Services::Install(nullptr, &watch, nullptr, nullptr, nullptr, nullptr);
  RestartWith();
  ASSERT_TRUE(watch.splash.isValid()) << "no splash window while the defaults were set";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The main window stands elsewhere: its middle is not the screen's.
  ASSERT_GT((top->frameGeometry().center() - screen.center()).manhattanLength(), 20);
  EXPECT_LE(std::abs(watch.splash.center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(watch.splash.center().y() - screen.center().y()), 1);
}

TEST_F(StartUpWindowsTest, ProgressCancelHasItsTooltipOnlyWithTheToolTipsPreference) {
  progress_ = std::make_unique<frmProgress>(top.get());
  Services::Install(nullptr, nullptr, progress_.get(), nullptr, nullptr, nullptr);
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  for (const bool tips : {false, true, false}) {
    SCOPED_TRACE(tips ? "ToolTips on" : "ToolTips off");
    State().preferences.ToolTips = tips;
    ws()->cmdRecalc_Click();  // the data build shows the progress window
    ASSERT_TRUE(State().dataBuilt);
    EXPECT_EQ(progress_->cmdCancel->toolTip().toStdString(), tips ? " Cancel operation" : "");
  }
}

}  // namespace
}  // namespace zq::test
