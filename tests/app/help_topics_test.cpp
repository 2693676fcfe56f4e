// Each window opened by its command carries the help topic of its kind, and F1 (which a
// window's Help button sends) opens the help from the focused control outwards.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QPushButton>

#include "app_fixture.h"
#include "support/typing_qt.h"
#include "autocorrelation/frmAutocor.h"
#include "frequency/frmFreqZ.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "platform/window_helpers.h"
#include "posting/frmPosting.h"
#include "statistics/frmMain.h"
#include "support/walker_session_qt.h"
#include "worksheet/frmDataImportAppend.h"

namespace zq::test {
namespace {

TEST_F(AppTest, WindowsOpenedByTheirCommandsCarryTheirHelpTopics) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  struct Case {
    const char* command;
    std::function<QWidget*()> window;
    int topic;
  };
  const Case cases[] = {
      {"ID_WindowDataWorksheet", [] { return frmDataWS::Existing(); }, 28},
      {"ID_SummaryStatisticsZ", [] { return frmMain::Existing(AnalysisVariable::Z); }, 93},
      {"ID_FrequencyZ", [] { return frmFreqZ::Existing(AnalysisVariable::Z); }, 51},
      {"ID_QuantilesZ", [] { return frmPosting::Existing(PostingChart::Posting2dZ); }, 48},
      {"ID_VariogramZ", [] { return frmAutocor::Existing(AnalysisVariable::Z); }, 184},
      {"ID_Krig", [] { return frmKrig::Existing(); }, 104},
      {"ID_2dMap", [] { return frmMap::Existing(); }, 118},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    top->ExecuteToolCommand(c.command);
    QWidget* w = c.window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(HelpContext(w), c.topic);
  }
  // The frequency window's topic follows its plot type; the interpolation window's method
  // tabs carry their own, which a control on a tab finds first.
  frmFreqZ* freq = frmFreqZ::Existing(AnalysisVariable::Z);
  freq->boxFreqPlotType->setCurrentIndex(2);
  emit freq->boxFreqPlotType->activated(2);
  EXPECT_EQ(HelpContext(freq), 55);
  EXPECT_EQ(HelpContextAt(frmKrig::Existing()->cmdCalculate), 104);
  EXPECT_EQ(HelpContextAt(frmKrig::Existing()->tabInterpolationType->currentWidget()), 105);
  EXPECT_EQ(HelpContextAt(top->toolBar()), 9);
}

TEST_F(AppTest, F1AndAHelpButtonOpenTheHelp) {
  State().helpFilePath = (dir_ / "ZQWinHelp.chm").string();
  std::ofstream(State().helpFilePath) << "help";
  QStringList opened;
  frmTop::SetExternalOpener([&opened](const QString& url) {
    opened << url;
    return true;
  });
  top->show();
  ws()->ShowWindow();
  ASSERT_EQ(ClickOn(ws()->txtHeader), ws()->txtHeader);
  PressKey(Qt::Key_F1);
  frmDataImportAppend dialog;
  dialog.cmdHelp->click();
  frmTop::SetExternalOpener(nullptr);
  const QString help = QString::fromStdString(State().helpFilePath);
  EXPECT_EQ(opened, QStringList({help, help}));
  // Without a help file the user is told so.
  std::filesystem::remove(State().helpFilePath);
  dialog.cmdHelp->click();
  EXPECT_TRUE(services.messages.Saw("the help is not installed"));
}

}  // namespace
}  // namespace zq::test
