// A project opened over windows loaded before it shows its own state in every window: each
// window a command of the main window opens, opened and closed before File > Open of the
// sample project, shows when opened again exactly what it shows when the program starts with
// that project; after File > New, what it shows at a start without a project. Only looking
// leaves the project unchanged: opening a window, closing it and reading the project never
// mark it modified, so nothing asks "Save current parameters first?".
//
// What the windows show is compared whole (window_snapshot_qt.h), leaving out only what the
// user cannot see, the controls on pages not shown; a chart is compared by its title and, per
// series, the number and the sums of its points. The folder of the default output name, which
// a start without a project takes from the current folder, is the same in every run because
// the project lies in the current folder.
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "anisotropy/frmAnisoMap.h"
#include "app_fixture.h"
#include "support/typing_qt.h"
#include "autocorrelation/frmAutocor.h"
#include "cloud/frmCloud.h"
#include "shell/frmChild.h"
#include "statistics/frmMain.h"
#include "support/walker_session_qt.h"
#include "support/window_commands_qt.h"
#include "support/window_snapshot_qt.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::string NameOf(const ChildWindow& w) {
  return w.formName().toStdString() + (w.tag().isEmpty() ? "" : "/" + w.tag().toStdString());
}

class ReopenedProjectTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The sample project in the test's folder, which is the current folder of every run: the
    // folder of the default output name is then the same with and without the project.
    project_ = (dir_ / "walker.par").string();
    std::filesystem::copy_file(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par", project_);
  }

  // Runs a command of the main window and returns the windows it showed (those shown after it
  // that were not before, and the window it left in front) with what each shows.
  std::map<std::string, WindowSnapshot> Open(const QString& command) {
    std::set<ChildWindow*> shownBefore;
    for (ChildWindow* w : top->loadedWindows())
      if (w->isShown()) shownBefore.insert(w);
    FromEventLoop([&] { top->ExecuteToolCommand(command); });
    Pump();
    std::map<std::string, WindowSnapshot> out;
    for (ChildWindow* w : top->loadedWindows())
      if (w->isShown() && (!shownBefore.count(w) || w == top->activeChild())) out[NameOf(*w)] = SnapshotOf(*w);
    opened_.clear();
    for (ChildWindow* w : top->loadedWindows())
      if (out.count(NameOf(*w))) opened_.push_back(w);
    return out;
  }

  // The windows the last command showed, closed by their close boxes.
  void CloseOpened() {
    for (const QPointer<ChildWindow>& w : opened_)
      if (w && w->isShown()) FromEventLoop([&] { w->subWindow()->close(); });
    Pump();
  }

  void OpenProject() {
    services.dialogs.Choose(project_);
    FromEventLoop([this] { top->ExecuteToolCommand("ID_Open"); });
    Pump();
  }

  static void ExpectSameWindows(const std::map<std::string, WindowSnapshot>& fresh,
                                const std::map<std::string, WindowSnapshot>& again) {
    std::string names, namesAgain;
    for (const auto& [name, snapshot] : fresh) names += name + " ";
    for (const auto& [name, snapshot] : again) namesAgain += name + " ";
    EXPECT_EQ(namesAgain, names) << "the windows shown";
    for (const auto& [name, snapshot] : fresh) {
      auto it = again.find(name);
      if (it == again.end()) continue;
      const std::string differences = SnapshotDifferences(snapshot, it->second);
      EXPECT_TRUE(differences.empty()) << name << " differs from a fresh start (fresh -> again):\n" << differences;
    }
  }

  // Only what changes the project marks it modified: of the commands, a map command that
  // selects another map type than the project's; looking at a window, closing it or reading
  // the project never do.
  void ExpectModifiedOnlyByTheMapType(int typeBefore, const char* when) {
    EXPECT_EQ(State().parametersChanged, State().mapType() != typeBefore) << when;
    if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);  // the question to save first
  }

  void EveryWindowOfTheProjectOpenedOverIt();

  std::string project_;
  std::vector<QPointer<ChildWindow>> opened_;
};

// Each table row is one command. The fresh start is the run after the other one, so that it
// finds the settings store (the tab last selected, a window's place) as the user's session
// left it.
void ReopenedProjectTest::EveryWindowOfTheProjectOpenedOverIt() {
  RestartWith(project_);
  ASSERT_EQ(State().parameterFilePath, project_);
  const int projectType = State().mapType();
  const std::vector<QString> commands = WindowCommands(*top);
  ASSERT_FALSE(commands.empty());
  std::string opened;  // what each command showed, for the log
  for (const QString& command : commands) {
    SCOPED_TRACE(command.toStdString());
    // A start with the project: the window opened and closed, the same project opened over
    // it, the window opened again.
    RestartWith(project_);
    EXPECT_FALSE(State().parametersChanged) << "after the read at start-up";
    Open(command);
    ExpectModifiedOnlyByTheMapType(projectType, "after opening the window");
    CloseOpened();
    ExpectModifiedOnlyByTheMapType(projectType, "after closing the window");
    OpenProject();
    ASSERT_EQ(State().parameterFilePath, project_);
    EXPECT_FALSE(State().parametersChanged) << "after the project read";
    const auto again = Open(command);
    ExpectModifiedOnlyByTheMapType(projectType, "after opening the window again");
    services.messages.answers.clear();

    // A fresh start with the project, and the window opened.
    RestartWith(project_);
    const auto fresh = Open(command);
    ExpectModifiedOnlyByTheMapType(projectType, "after opening the window at a fresh start");
    services.messages.answers.clear();
    ExpectSameWindows(fresh, again);
    for (const auto& [name, snapshot] : fresh) opened += command.toStdString() + ">" + name + " ";
  }
  std::fprintf(stderr, "windows: %s\n", opened.c_str());
}

TEST_F(ReopenedProjectTest, EveryWindowShowsTheProjectOpenedOverItAsAFreshStartDoes) {
  ASSERT_NO_FATAL_FAILURE(EveryWindowOfTheProjectOpenedOverIt());
}

// The same with a project of the sample's U as the covariate: the covariate's windows and the
// regression are there to open.
TEST_F(ReopenedProjectTest, EveryWindowShowsTheCovariateProjectOpenedOverItAsAFreshStartDoes) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string()));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  project_ = (dir_ / "walker_vu.par").string();
  services.dialogs.Choose(project_);
  FromEventLoop([this] { top->ExecuteToolCommand("ID_SaveFileAs"); });
  ASSERT_TRUE(std::filesystem::exists(project_));
  ASSERT_NO_FATAL_FAILURE(EveryWindowOfTheProjectOpenedOverIt());
}

// A start without a project: the worksheet holds no data, so Open reads the project over the
// windows loaded without resetting first, and their refresh after the read shows it.
TEST_F(ReopenedProjectTest, EveryWindowShowsTheProjectOpenedOverAStartWithoutOne) {
  RestartWith(project_);
  const std::vector<QString> commands = WindowCommands(*top);
  for (const QString& command : commands) {
    SCOPED_TRACE(command.toStdString());
    RestartWith();
    const bool enabled = ToolEnabled(command.toStdString()) && top->IsCommandAvailable(command);
    if (!enabled) continue;
    const int typeBefore = State().mapType();
    Open(command);
    CloseOpened();
    ExpectModifiedOnlyByTheMapType(typeBefore, "after opening and closing the window");
    OpenProject();
    ASSERT_EQ(State().parameterFilePath, project_);
    EXPECT_FALSE(State().parametersChanged) << "after the project read";
    const int projectType = State().mapType();
    const auto again = Open(command);
    ExpectModifiedOnlyByTheMapType(projectType, "after opening the window again");
    services.messages.answers.clear();

    RestartWith(project_);
    const auto fresh = Open(command);
    services.messages.answers.clear();
    ExpectSameWindows(fresh, again);
  }
}

TEST_F(ReopenedProjectTest, EveryWindowShowsAFreshStartAfterNew) {
  RestartWith();
  const int newType = State().mapType();
  RestartWith(project_);
  const int projectType = State().mapType();
  const std::vector<QString> commands = WindowCommands(*top);
  ASSERT_FALSE(commands.empty());
  for (const QString& command : commands) {
    SCOPED_TRACE(command.toStdString());
    // A start with the project: the window opened and closed, File > New, the window opened
    // again when its command is there to click.
    RestartWith(project_);
    Open(command);
    CloseOpened();
    ExpectModifiedOnlyByTheMapType(projectType, "after opening and closing the window");
    FromEventLoop([this] { top->ExecuteToolCommand("ID_New"); });
    Pump();
    ASSERT_TRUE(State().parameterFilePath.empty());
    EXPECT_FALSE(State().parametersChanged) << "after New";
    const bool enabledAfterNew = ToolEnabled(command.toStdString()) && top->IsCommandAvailable(command);
    const auto again = enabledAfterNew ? Open(command) : std::map<std::string, WindowSnapshot>{};
    ExpectModifiedOnlyByTheMapType(newType, "after opening the window");
    services.messages.answers.clear();

    // A fresh start without a project.
    RestartWith();
    const bool enabled = ToolEnabled(command.toStdString()) && top->IsCommandAvailable(command);
    EXPECT_EQ(enabledAfterNew, enabled) << "the command";
    if (!enabled) continue;
    const auto fresh = Open(command);
    ExpectModifiedOnlyByTheMapType(newType, "after opening the window at a fresh start");
    services.messages.answers.clear();
    ExpectSameWindows(fresh, again);
  }
}

// The close box of the data worksheet brings the Data Summary of Z forward; after New it does
// so over the empty worksheet, and New or Open next ask nothing: nothing was typed.
TEST_F(ReopenedProjectTest, ClosingTheEmptyWorksheetAfterNewLeavesNothingToSave) {
  struct Next {
    const char* command;
    const char* question;
  };
  for (const Next next : {Next{"ID_New", "Save parameter file?"}, Next{"ID_Open", "Save current parameters first?"}}) {
    SCOPED_TRACE(next.command);
    RestartWith(project_);
    for (const char* when : {"with the project", "after New"}) {
      SCOPED_TRACE(when);
      if (std::string(when) == "after New") FromEventLoop([this] { top->ExecuteToolCommand("ID_New"); });
      Pump();
      ASSERT_TRUE(ws()->isShown());
      FromEventLoop([this] { ws()->subWindow()->close(); });
      Pump();
      ASSERT_NE(top->activeChild(), nullptr);
      EXPECT_EQ(top->activeChild(), frmMain::Existing(AnalysisVariable::Z)) << "the Data Summary comes forward";
      EXPECT_FALSE(State().parametersChanged);
    }
    services.messages.shown.clear();
    if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);
    if (std::string(next.command) == "ID_Open") services.dialogs.Choose(project_);
    FromEventLoop([this, next] { top->ExecuteToolCommand(next.command); });
    Pump();
    EXPECT_FALSE(services.messages.Saw(next.question));
    services.messages.answers.clear();
  }
}

// The windows the autocorrelation window opens fill their boxes from the project: that is no
// change of it. Typing into the box is.
TEST_F(ReopenedProjectTest, TheSurfaceAndTheCloudFilledFromTheProjectLeaveItUnchanged) {
  struct Case {
    const char* window;
    std::function<void(frmAutocor&)> open;
    std::function<QLineEdit*()> box;
  };
  const Case cases[] = {
      {"the surface", [](frmAutocor& a) { a.cmdSurface->click(); },
       [] { return frmAnisoMap::Existing(AnalysisVariable::Z)->txtAzimuth; }},
      {"the variance cloud",
       [](frmAutocor& a) {
         a.IsoExpandButton(1)->click();
         frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud->click();
       },
       [] { return frmCloud::Existing()->txtCloudLag; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    RestartWith(project_);
    FromEventLoop([this] { top->ExecuteToolCommand("ID_VariogramZ"); });
    frmAutocor* autocor = frmAutocor::Existing(AnalysisVariable::Z);
    ASSERT_NE(autocor, nullptr);
    FromEventLoop([&] { c.open(*autocor); });
    Pump();
    QLineEdit* box = c.box();
    ASSERT_TRUE(box && box->isVisible());
    ASSERT_FALSE(box->text().isEmpty()) << "filled from the project";
    EXPECT_FALSE(State().parametersChanged);
    ASSERT_EQ(ClickOn(box), box);
    PressKey(Qt::Key_End);
    EXPECT_EQ(TypeKeys("1"), box);
    EXPECT_TRUE(State().parametersChanged) << "typed";
    PressKey(Qt::Key_Escape);
  }
}

}  // namespace
}  // namespace zq::test
