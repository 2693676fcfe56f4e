// The autocorrelation window of Z inside the main window, reached through the program's
// own registration, with the Walker Lake sample built and the targets of later windows
// (variance cloud, model windows, surface, interval worksheet) recorded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/commands.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "chart/chart2d.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "support/busy_display_qt.h"
#include "support/dialog_answers_qt.h"
#include "support/scripted_services.h"
#include "support/screenshot_qt.h"
#include "support/walker_sample.h"
#include "variogram_graphs/autocor_hooks.h"
#include "worksheet/frmDataWS.h"
#include "worksheet/frmDuplicateQuery.h"

namespace zq::test {

// Linear interpolation of a drawn series (a model curve) at x.
inline double CurveAt(const chart::Series& s, double x) {
  for (int i = 1; i < s.PointCount(); ++i)
    if (s.x[i] >= x) {
      const double f = (x - s.x[i - 1]) / (s.x[i] - s.x[i - 1]);
      return s.y[i - 1] + f * (s.y[i] - s.y[i - 1]);
    }
  return s.y.back();
}

class AutocorWindowTest : public ServicesTest {
 protected:
  void SetUp() override {
    Hooks() = AnalysisHooks{};
    SemivarianceHooks() = SemivarianceWindowHooks{};
    AutocorTargets() = AutocorTargetHooks{};
    ResetToolStates();
    ClearRegisteredCommands();
    ProjectHooks() = {};
    top = std::make_unique<frmTop>();
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, top.get());
    top->setQuitOnExit(false);
    RegisterAppCommands();
    top->RefreshAllTools();
    top->resize(1366, 768);
    top->show();
    registeredTargets = AutocorTargets();
    AutocorTargetHooks& t = AutocorTargets();
    t.openCloud = [this](AnalysisVariable v, int lagClass, int direction) {
      clouds.emplace_back(v, lagClass, direction);
    };
    t.openModelWindow = [this](AnalysisVariable, bool aniso) { models.push_back(aniso); };
    t.openSurface = [this](AnalysisVariable) { ++surfaces; };
    t.openIntervalSheet = [this](AnalysisVariable) { ++intervalSheets; };
    State().parametersChanged = false;
  }
  void TearDown() override {
    for (ChildWindow* w : top->loadedWindows()) w->exitWindow();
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
  }

  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // The Walker Lake sample (columns X, Y, V, U, ID): ID, X, Y, V as sample ID, X, Y, Z, built
  // into the data arrays. With `twoD` false only X is assigned: one-dimensional data.
  void LoadWalker(bool twoD = true) {
    auto& p = State().preferences;
    p.wsDefaultSIDField = 5;
    p.wsDefaultXField = 1;
    p.wsDefaultYField = twoD ? 2 : 0;
    p.wsDefaultZField = 3;
    p.wsDefaultRebuildOnImport = true;
    // On X alone samples share positions: the build asks once and averages them. (Answers of
    // its own only then, so that a test's answers to later dialogs stay installed.)
    std::optional<DialogAnswers> answers;
    if (!twoD)
      answers.emplace().ThenDrive([](QDialog& d) {
        auto* q = qobject_cast<frmDuplicateQuery*>(&d);
        ASSERT_NE(q, nullptr);
        q->optAction[3]->setChecked(true);
        q->chkContinueDuplicateAction->setChecked(true);
        q->cmdOK->click();
      });
    frmDataWS* ws = frmDataWS::Instance();
    ASSERT_TRUE(ws->LoadTextFile(std::string(ZQ_SOURCE_DIR) + "/examples/walker.txt"));
    ASSERT_TRUE(State().dataBuilt);
    ASSERT_FALSE(State().wsRebuildNeeded);
  }

  // Walker Lake's samples where U was measured (275): V as Z and U as the covariate Z2.
  void LoadWalkerCovariate() {
    // One file per test program: ctest runs the tests of this program side by side.
    const std::string path = ::testing::TempDir() + "walker_vu_" + std::to_string(::getpid()) + ".txt";
    WriteWalkerWithCovariate(path);
    auto& p = State().preferences;
    p.wsDefaultSIDField = 5;
    p.wsDefaultXField = 1;
    p.wsDefaultYField = 2;
    p.wsDefaultZField = 3;
    p.wsDefaultZ2Field = 4;
    p.wsDefaultRebuildOnImport = true;
    ASSERT_TRUE(frmDataWS::Instance()->LoadTextFile(path));
    ASSERT_TRUE(State().covariateBuilt);
    ASSERT_EQ(State().dataXZ2.size(), 275u);
    top->RefreshAllTools();
  }

  // The window of Z opened by its tool, as the user opens it.
  frmAutocor* OpenWindow(const char* tool = "ID_VariogramZ") {
    top->ExecuteToolCommand(tool);
    Settle();
    frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z);
    EXPECT_NE(w, nullptr);
    return w;
  }

  std::unique_ptr<frmTop> top;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
  // The targets as the program's registration installed them (the tests record instead).
  AutocorTargetHooks registeredTargets;
  std::vector<std::tuple<AnalysisVariable, int, int>> clouds;
  std::vector<bool> models;
  int surfaces = 0, intervalSheets = 0;
};

}  // namespace zq::test
