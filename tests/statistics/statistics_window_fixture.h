// The main window with the statistics windows registered as the program registers them, and
// the Walker Lake sample built into the data arrays (V as Z, U as the covariate Z2).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/sheet.h"
#include "frequency/frmFreqWS.h"
#include "frequency/frmFreqZ.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "statistics/frmMain.h"
#include "statistics/frmRegressX.h"
#include "statistics/summary_build_qt.h"
#include "support/busy_display_qt.h"
#include "support/scripted_services.h"
#include "support/screenshot_qt.h"
#include "support/walker_sample.h"
#include "platform/dialog_runner_qt.h"

namespace zq::test {

class StatisticsWindowTest : public ServicesTest {
 protected:
  void SetUp() override {
    Hooks() = AnalysisHooks{};
    ResetToolStates();
    ClearRegisteredCommands();
    ProjectHooks() = {};
    top = std::make_unique<frmTop>();
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, top.get());
    top->setQuitOnExit(false);
    RegisterStatisticsCommands();
    RegisterFrequencyCommands();
    top->RefreshAllTools();
    top->resize(1366, 768);
    top->show();
  }
  void TearDown() override {
    SetDialogRunner({});
    CallHook(Hooks().unloadStatisticsWindows, false);
    frmMain::Unload(AnalysisVariable::Z);
    frmMain::Unload(AnalysisVariable::Z2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    busyShown.reset();
    top.reset();
    frmFreqZ::SetHistogramCopy({});
    Hooks() = AnalysisHooks{};
    ClearRegisteredCommands();
  }

  // Builds the data arrays from the sample: X, Y, V as Z and, when asked, U as Z2.
  void BuildWalker(bool covariate) {
    Sheet sheet(5, 0);
    const char* names[5] = {"ID", "X", "Y", "V", "U"};
    for (int c = 1; c <= 5; ++c) sheet.SetText(-998, c, names[c - 1]);
    int row = 0;
    for (const auto& r : WalkerRecords()) {
      ++row;
      for (int c = 0; c < 5; ++c)
        if (!(c == 4 && r[c] == -99)) sheet.SetNumber(row, c + 1, r[c]);
    }
    auto& s = State();
    s.wsXField = 2, s.wsYField = 3, s.wsZField = 4, s.wsZ2Field = covariate ? 5 : 0;
    s.wsColumnDecimals.fill(1);
    // U is measured at fewer places than V: the build asks whether to go on.
    if (covariate) services.messages.Answer(MsgAnswer::OK);
    ASSERT_TRUE(BuildDataArrays(sheet, "Walker Lake")) << services.messages.shown.size();
    services.messages.shown.clear();
  }

  // Each modal dialog is driven by `drive`, which sets its controls and closes it.
  void DriveDialogs(std::function<void(QDialog&)> drive) {
    SetDialogRunner([drive](QDialog& d) {
      drive(d);
      return d.result();
    });
  }

  std::unique_ptr<frmTop> top;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
};

}  // namespace zq::test
