// The interpolation aids as the program runs them: the main window with the program's own
// command registration, the Walker Lake sample built into the data arrays, the semivariance
// of Z with its fitted model, and the interpolation window opened by its command (and from
// it the cross-validation graph or the polygon worksheet).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "app/commands.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/polygon_mask.h"
#include "interpolation/run_driver.h"
#include "interpolation/simulation.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmXValid.h"
#include "interpolation_window/frmKrig.h"
#include "platform/Worksheet.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "support/busy_display_qt.h"
#include "support/dialog_answers_qt.h"
#include "support/scripted_services.h"
#include "support/walker_session_qt.h"
#include "support/screenshot_qt.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {

// Types `text` into a cell as the worksheet commits an edit.
inline void Enter(Worksheet* ws, int row, int col, const QString& text) {
  ws->sheetModel()->setData(ws->sheetModel()->index(row - 1, col - 1), text, Qt::EditRole);
  QApplication::processEvents();
}

class AidsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zq_aids_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    Hooks() = AnalysisHooks{};
    top = std::make_unique<frmTop>();
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, top.get());
    top->setQuitOnExit(false);
    RegisterAppCommands();
    top->RefreshAllTools();
    top->resize(1366, 740);
    top->show();
  }
  void TearDown() override {
    busyShown.reset();
    top.reset();
    delete frmKrig::Existing();
    delete frmDataWS::Existing();
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    Hooks() = AnalysisHooks{};
    EngineHooks() = InterpolationHooks{};
    RunHooks() = RunDriverHooks{};
    MaskHooks() = PolygonMaskHooks{};
    SimHooks() = SimulationHooks{};
    SemivarianceHooks() = SemivarianceWindowHooks{};
    std::filesystem::remove_all(dir);
  }

  // Walker Lake (X, Y, V and ID) built, with the semivariance of Z and its model; the
  // interpolation window opened by its command, writing native grids into the test's folder.
  // `driftField`: the data worksheet column assigned as the drift of the samples (0 none).
  frmKrig* OpenKrigingWindowOnWalkerLake(int driftField = 0) {
    test::ImportAndBuildWalker(*top, false, driftField);
    if (::testing::Test::HasFatalFailure()) return nullptr;
    test::CalculateWalkerSemivariance();
    if (::testing::Test::HasFatalFailure()) return nullptr;
    top->ExecuteToolCommand("ID_Krig");
    frmKrig* w = frmKrig::Existing();
    EXPECT_NE(w, nullptr);
    if (w) State().krgOutputFile = (dir / "walker.krg").string();
    return w;
  }

  // Walker Lake cross-validated through the interpolation window's Validate: the graph
  // (null when something failed).
  frmXValid* ValidateWalkerLake() {
    frmKrig* w = OpenKrigingWindowOnWalkerLake();
    if (w) w->cmdValidate->click();
    return w ? frmXValid::Existing() : nullptr;
  }

  // Walker Lake in the interpolation window with the polygon mask on, and the polygon
  // worksheet opened by its Define button (null when something failed).
  frmPolygonWS* OpenPolygonWorksheet() {
    frmKrig* w = OpenKrigingWindowOnWalkerLake();
    if (!w) return nullptr;
    w->chkPolygon->click();
    w->cmdDefinePolygon->click();
    return frmPolygonWS::Existing();
  }

  std::string LastMessage() const {
    return services.messages.shown.empty() ? std::string() : services.messages.shown.back().text;
  }

  TestServices services;
  std::unique_ptr<frmTop> top;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
  std::filesystem::path dir;
};

}  // namespace zq::test
