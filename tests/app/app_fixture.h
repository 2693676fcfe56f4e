// The program as it runs: the main window, every module's registration (RegisterAppCommands)
// and the start-up, over scripted services (the busy state holding the windows' input as the
// program's own status service does) and a documents folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/commands.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "interpolation/engine_hooks.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "support/busy_display_qt.h"
#include "support/dialog_answers_qt.h"
#include "support/screenshot_qt.h"
#include "support/scripted_services.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {

class AppTest : public ServicesTest {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zq_app_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Documents" / "ZQWin");
    if (const char* home = std::getenv("HOME")) savedHome_ = home;
    setenv("HOME", dir_.c_str(), 1);
    cwd_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir_.string()));
    ClearModuleState();
    top = std::make_unique<frmTop>();
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, top.get());
    top->setQuitOnExit(false);
    top->resize(1100, 760);
    RegisterAppCommands();
    top->RunStartup();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  void TearDown() override {
    busyShown.reset();
    top.reset();
    ClearModuleState();
    QDir::setCurrent(cwd_);
    if (savedHome_.empty()) unsetenv("HOME");
    else setenv("HOME", savedHome_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  static void ClearModuleState() {
    ResetToolStates();
    ClearRegisteredCommands();
    ProjectHooks() = {};
    Hooks() = AnalysisHooks{};
    SemivarianceHooks() = {};
    EngineHooks() = InterpolationHooks{};
    frmDataWS::ImportHandler() = {};
  }

  // Exit and a new run of the program, with `project` on its command line (none: a start
  // without a project); the settings store is what the run before left in it.
  void RestartWith(const std::string& project = {}) {
    busyShown.reset();
    top.reset();
    ClearModuleState();
    ResetAnalysisState();
    top = std::make_unique<frmTop>();
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, top.get());
    top->setQuitOnExit(false);
    top->resize(1100, 760);
    RegisterAppCommands();
    top->RunStartup(QString::fromStdString(project));
    // The program's event loop starts: what the start-up unloaded goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // Runs `action` from the event loop, as a click or a menu command runs in the program: a
  // window it unloads goes when the loop takes over again, not while the action runs, and is
  // gone when this returns.
  static void FromEventLoop(const std::function<void()>& action) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      action();
      loop.quit();
    });
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The sample project copied into the test's folder (so that nothing beside it is found)
  // and opened by File > Open; returns its path there.
  std::string OpenSampleProject() {
    const std::string project = (dir_ / "walker.par").string();
    std::filesystem::copy_file(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par", project);
    services.dialogs.Choose(project);
    top->ExecuteToolCommand("ID_Open");
    return project;
  }

  frmDataWS* ws() { return frmDataWS::Existing(); }
  // The window a command shows (the active child window afterwards).
  QWidget* ShownByCommand(const char* id) {
    top->ExecuteToolCommand(id);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QMdiSubWindow* sub = top->findChild<QMdiArea*>()->activeSubWindow();
    EXPECT_NE(sub, nullptr) << id;
    return sub ? sub->widget() : nullptr;
  }
  // A file in the test's folder.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Imports a text file as a user does: the worksheet's Import file button, the file dialog,
  // OK in the import window; `more` drives the dialog that follows it (the build's questions).
  void Import(const std::string& path, std::function<void(QDialog&)> more = {}) {
    services.dialogs.Choose(path, 3);
    DialogAnswers answers;
    answers.ThenDrive([](QDialog& d) {
      auto* w = qobject_cast<frmDataImport*>(&d);
      ASSERT_NE(w, nullptr) << d.objectName().toStdString();
      w->cmdOK->click();
    });
    if (more) answers.ThenDrive(more);
    ws()->cmdSelectFile->click();
  }

  std::unique_ptr<frmTop> top;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
  std::filesystem::path dir_;
  std::string savedHome_;
  QString cwd_;
};

// The sample project opened by File > Open, its data built, and the main window in front.
class SampleProjectTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    OpenSampleProject();
    ASSERT_TRUE(State().dataBuilt);
    top->show();
    top->activateWindow();
    QApplication::setActiveWindow(top.get());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
};

// The samples where U was measured imported into a new project, with U as the covariate and
// the data built, and the main window in front.
class CovariateSampleTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    top->show();
    top->resize(1100, 760);
    InFront(top.get());
    ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string()));
    top->RefreshAllTools();
    InFront(top.get());
  }
};

}  // namespace zq::test
