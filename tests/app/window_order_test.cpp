// The order of the windows while the program is busy: a command that rebuilds the data (and
// asks its question on the way) leaves the windows stacked as the user left them, with the
// program's own busy display (the windows' input held) and progress window.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "support/column_assign_qt.h"
#include "autocorrelation/frmAutocor.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "shell/frmProgress.h"
#include "support/modal_messages_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class WindowOrderTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    status_ = std::make_unique<QtStatusService>(top.get());
    progress_ = std::make_unique<frmProgress>(top.get());
    Services::Install(nullptr, status_.get(), progress_.get(), nullptr, nullptr, nullptr);
    top->show();
    QApplication::setActiveWindow(top.get());
    Pump();
  }
  void TearDown() override {
    // The program ends as the user ends it, without saving: its windows go before the main
    // window. (Destroyed with the main window, they upset Qt's accessibility cache under X11.)
    if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);
    top->MenuExit();
    top.reset();
    Services::Install(nullptr, &services.status, &services.progress, nullptr, nullptr, nullptr);
    progress_.reset();
    status_.reset();
    AppTest::TearDown();
  }

  // The windows shown, the bottom one first.
  std::vector<std::string> Stack() const {
    std::vector<std::string> out;
    for (QMdiSubWindow* sw : top->mdiArea()->subWindowList(QMdiArea::StackingOrder))
      if (sw->isVisible()) out.push_back(sw->widget()->objectName().toStdString());
    return out;
  }

  std::unique_ptr<QtStatusService> status_;
  std::unique_ptr<frmProgress> progress_;
};

// Windows open behind the data worksheet, the autocorrelation window among them with its
// variograms calculated; the user assigns U (column 4) as Z2 from its assignment row, and the
// rebuild that follows cautions that Z2 has fewer values than Z. While the caution is up, and
// after it, the windows are stacked as the user left them, the worksheet in front.
TEST_F(WindowOrderTest, WindowsKeepTheirOrderWhileTheDataAreRebuilt) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  State().wsRebuildOnReassign = true;
  for (const char* command : {"ID_VariogramZ", "ID_SummaryStatisticsZ", "ID_FrequencyZ", "ID_Krig"}) {
    top->ExecuteToolCommand(command);
    Pump();
  }
  frmAutocor* autocor = frmAutocor::Existing(AnalysisVariable::Z);
  ASSERT_TRUE(autocor && autocor->isShown());
  autocor->ShowWindow();
  frmDataWS* data = ws();
  data->ShowWindow();
  QApplication::setActiveWindow(top.get());
  Pump();
  ASSERT_EQ(top->activeChild(), data);
  const std::vector<std::string> before = Stack();
  ASSERT_GE(before.size(), 5u);
  ASSERT_EQ(before.end()[-2], "frmAutocor");
  ASSERT_EQ(before.back(), "frmDataWS");

  ModalMessages messages(services.messages, top.get());
  std::vector<std::string> whileCaution;
  messages.whileUp = [&](std::string_view text) {
    if (text.find("Caution") != std::string_view::npos) whileCaution = Stack();
  };
  messages.Answer(MsgAnswer::OK);
  ASSERT_NO_FATAL_FAILURE(AssignOnItsRow(data->ssData, 4, DataRole::Z2));
  Pump();
  QApplication::setActiveWindow(top.get());
  Pump();
  ASSERT_TRUE(messages.Saw("Caution: There are fewer covariate (Z2) values"));
  EXPECT_EQ(State().wsZ2Field, 4);
  EXPECT_TRUE(State().covariateBuilt);
  // The windows that stay open keep their order (the new data close the frequency window).
  auto kept = [&](const std::vector<std::string>& stack) {
    std::vector<std::string> out;
    for (const std::string& name : before)
      if (std::find(stack.begin(), stack.end(), name) != stack.end()) out.push_back(name);
    return out;
  };
  EXPECT_EQ(whileCaution, kept(whileCaution)) << "while the caution was up";
  EXPECT_EQ(Stack(), kept(Stack())) << "after the rebuild";
  EXPECT_GE(Stack().size(), 4u);
  EXPECT_EQ(top->activeChild(), data);
}

}  // namespace
}  // namespace zq::test
