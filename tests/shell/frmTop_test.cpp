// Window tests of the main window on the offscreen platform: start-up tools, the dispatcher,
// recent files, window positions, the Window menu and cascade, context tools, exit, the
// toolbar layout file, and the small windows (progress, file viewer, About).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/busy_input_qt.h"
#include "platform/qt_services.h"
#include "platform/worksheet_helpers.h"
#include <QScreen>
#include <QStyleOptionMenuItem>
#include "shell/commands.h"
#include "shell/dlgToolbar.h"
#include "shell/frmAbout.h"
#include "shell/frmChild.h"
#include "shell/frmProgress.h"
#include "shell/frmTop.h"
#include "shell/frmUpdateCheck.h"
#include "shell/frmVBView.h"
#include "shell/project_hooks.h"
#include "support/typing_qt.h"
#include "support/fault_injection.h"
#include "shell/startup.h"
#include "support/screenshot_qt.h"
#include "support/scripted_services.h"
#include "support/silent_server.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// A stand-in project reader that reads every file: the project is then named after it.
bool ReadSucceeds(const std::string& path) {
  State().parameterFilePath = path;
  return true;
}

// A child window for the tests: optionally holding a sheet, a chart or a line edit.
class TestWindow : public ChildWindow {
 public:
  // What a window holds decides which context tools the main window enables when the window is
  // activated.
  enum class Holds { Nothing, EditableSheet, Chart2D, LineEdit };
  TestWindow(const QString& name, const QString& caption, Holds holds = Holds::Nothing)
      : ChildWindow(name) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    switch (holds) {
      case Holds::EditableSheet: {
        auto* view = new QTableView(this);
        view->setModel(new QStandardItemModel(5, 5, view));
        layout->addWidget(view);
        break;
      }
      case Holds::Chart2D: {
        auto* chart = new QWidget(this);
        // A plain widget stands for the chart: the property is what marks it as a 2D one, so no
        // real chart has to be built.
        chart->setProperty("zqChart", "2d");
        layout->addWidget(chart);
        break;
      }
      case Holds::LineEdit:
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        break;
      case Holds::Nothing: break;
    }
    resize(300, 200);
  }
  // Prints nothing but records the output mode in force at the call, so a test can tell Print (0),
  // Export Graph (1) and Copy (2) apart and check their order.
  bool pressPrint() override {
    modes.push_back(State().graphOutput.graphOutputMode);
    return true;
  }
  // Logs name, tag and variable run together, such as "frmAutocorgraph4Z", in place of setting a
  // caption.
  void SetWindowCaption() override { captionLog().push_back(FromQt(formName() + tag() + property("zqVariable").toString())); }
  // One log serves all windows and outlives each test, so a test clears it before the calls it
  // wants to count.
  static std::vector<std::string>& captionLog() {
    static std::vector<std::string> log;
    return log;
  }
  bool pressEdit() override {
    ++edits;
    return true;
  }
  std::vector<int> modes;
  int edits = 0;
  // Stays null unless the window was made with Holds::LineEdit.
  QLineEdit* edit = nullptr;
};

// Gives each test a main window over scripted services, with its own HOME, user folder and working
// directory. Commands, tool states and hooks are global, so they are cleared both before and after
// a test; otherwise one test's registrations would enable tools in the next.
class ShellWindowTest : public test::ServicesTest {
 protected:
  // The folders, HOME and the link opener are put in place before frmTop is built, so that the
  // window finds the test's own surroundings from its constructor on.
  void SetUp() override {
    ResetToolStates();
    ClearRegisteredCommands();
    ProjectHooks() = {};
    // Process id and test name keep runs side by side out of each other's folders; a folder left
    // by an earlier run is removed first.
    dir_ = fs::temp_directory_path() /
           ("zq_shell_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The documents folder of the run is the test's own: HOME points into it.
    user_ = dir_ / "Documents" / "ZQWin";
    fs::create_directories(user_);
    if (const char* home = std::getenv("HOME")) savedHome_ = home;
    setenv("HOME", dir_.c_str(), 1);
    State().userFolder = user_.string() + "/";
    cwd_ = QDir::currentPath();
    // Links are collected in opened and reported as opened, so no browser or mail program starts.
    frmTop::SetExternalOpener([this](const QString& url) {
      opened.append(url);
      return true;
    });
    top = std::make_unique<frmTop>();
    // Tests run MenuExit to its end, and the application has to go on for the tests after it.
    top->setQuitOnExit(false);
  }
  // The window goes first, while the hooks and folders it may use still exist. The working
  // directory moves back before the folder is deleted, since Open may have made a folder inside it
  // current. The opener captures this fixture and must not outlive it.
  void TearDown() override {
    top.reset();
    QDir::setCurrent(cwd_);
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    frmTop::SetExternalOpener(nullptr);
    // An empty saved value means HOME was not set, so it is removed again and not set to an empty
    // text.
    if (savedHome_.empty()) unsetenv("HOME");
    else setenv("HOME", savedHome_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // Open and Save also depend on the project hooks, so commands alone would leave them disabled.
  // Assigning a hook notifies nobody, hence the explicit refresh at the end.
  void RegisterEveryTool() {
    for (const ToolDef& t : ToolTable()) RegisterCommand(t.id, [] {});
    ProjectHooks().readParameterFile = ReadSucceeds;
    ProjectHooks().save = [] { return true; };
    ProjectHooks().saveAs = [] { return true; };
    top->RefreshAllTools();
  }
  // Writes a separator as "|", so that one list comparison covers the entries, their order and
  // their grouping.
  QStringList MenuNames(const char* menuId) {
    QStringList names;
    for (QAction* a : top->menu(menuId)->actions())
      names << (a->isSeparator() ? QString("|") : a->objectName());
    return names;
  }
  std::unique_ptr<frmTop> top;
  fs::path dir_, user_;
  std::string savedHome_;
  QString cwd_;
  QStringList opened;
};

TEST_F(ShellWindowTest, StartUpEnablesTheToolsOfAnEmptyProject) {
  RegisterEveryTool();
  top->RunStartup();
  EXPECT_TRUE(top->isVisible());
  EXPECT_FALSE(State().initializing);
  // The number holds version and build together: 9.013 is what the About window shows as "Version
  // 9.0 (Build 13)".
  EXPECT_DOUBLE_EQ(State().programVersion, 9.013);
  EXPECT_EQ(BusyDepth(), 0);
  EXPECT_EQ(services.status.current, "");
  EXPECT_TRUE(std::find(services.status.history.begin(), services.status.history.end(),
                        "Initializing defaults; please wait....") != services.status.history.end());
  EXPECT_TRUE(!top->splash() || !top->splash()->isVisible());  // the splash window has gone

  // Collects the tools expected to be off, in lower case because the lists and the tool table need
  // not agree in letter case. The loop below checks each tool both ways, so one wrongly enabled
  // fails just like one wrongly disabled.
  QSet<QString> off;
  for (const char* id : kStartupDisabledTools) off.insert(QString(id).toLower());
  for (const char* id : kCovariateTools) off.insert(QString(id).toLower());
  // No sheet has the keyboard: the worksheet tools have nothing to act on.
  for (const char* id : {"ID_DeleteRow", "ID_InsertRow", "ID_SelectRow", "ID_SelectColumn", "ID_SelectAll", "ID_Sort",
                         "ID_DecreaseDecimals", "ID_IncreaseDecimals"})
    off.insert(QString(id).toLower());
  for (const ToolDef& t : ToolTable()) {
    QAction* a = top->tool(t.id);
    ASSERT_NE(a, nullptr) << t.id;
    EXPECT_EQ(a->isEnabled(), !off.contains(QString(t.id).toLower())) << t.id;
  }
  EXPECT_TRUE(top->tool("ID_AssignColumn")->isEnabled());
  EXPECT_TRUE(top->tool("ID_CoKrig")->isEnabled());
  EXPECT_TRUE(top->tool("ID_WindowVariogramX")->isEnabled());

  // The temporary files of the run are made in the user folder and kept for the run.
  EXPECT_EQ(fs::path(State().tempFilePath).parent_path(), user_);
  EXPECT_TRUE(fs::exists(State().tempFilePath));
  // The two names must differ, or one scratch file would overwrite the other.
  EXPECT_NE(State().tempFilePath, State().tempFilePath2);
}

// Nothing is registered here. The first group needs a command or a project hook and stays off; the
// second is served by the main window itself and works at once.
TEST_F(ShellWindowTest, ToolsOfWindowsStillToComeArePresentButDisabled) {
  top->RunStartup();
  for (const char* id : {"ID_Krig", "ID_VariogramZ", "ID_Worksheet", "ID_Open", "ID_Save"}) {
    ASSERT_NE(top->tool(id), nullptr) << id;
    EXPECT_FALSE(top->tool(id)->isEnabled()) << id;
  }
  for (const char* id : {"ID_New", "ID_Exit", "ID_About", "ID_Help", "ID_Check", "ID_Cascade"})
    EXPECT_TRUE(top->tool(id)->isEnabled()) << id;
  // A module that registers its command enables the tool.
  int runs = 0;
  RegisterCommand("ID_Krig", [&] { ++runs; });
  // There is no refresh in between: registering the command has to update the tool by itself.
  EXPECT_TRUE(top->tool("ID_Krig")->isEnabled());
  top->tool("ID_Krig")->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(ShellWindowTest, MenusHoldTheirFixedEntries) {
  EXPECT_EQ(MenuNames("ID_mnuFile"),
            (QStringList{"ID_New", "ID_Open", "|", "ID_Save", "ID_SaveFileAs", "|",
                         "ID_PrinterSetup", "ID_Print", "|", "ID_ExportGraph", "|",
                         "ID_Preferences", "|", "ID_Exit"}));
  EXPECT_EQ(MenuNames("ID_mnuHelp"), (QStringList{"ID_Help", "ID_Check", "ID_HowtoContact",
                                                   "ID_Email", "ID_GotoWWW", "|", "ID_About"}));
  EXPECT_EQ(top->tool("ID_Check")->text(), "&Check for  Zequira Update (via Internet)");
  ASSERT_NE(top->menu("ID_mnuWindowData &Summary"), nullptr);
  EXPECT_NE(top->rightClickItem("mnuRCMakeMissing"), nullptr);
  // The band shows the summary statistics of Z2 twice, over one action.
  int z2Buttons = 0;
  // Counts by the action behind each button. Both buttons share that one action, so they are
  // enabled and disabled together.
  for (QWidget* w : top->toolBar()->findChildren<QWidget*>())
    if (auto* b = qobject_cast<QToolButton*>(w); b && b->defaultAction() == top->tool("ID_SummaryStatisticsZ2"))
      ++z2Buttons;
  EXPECT_EQ(z2Buttons, 2);
}

// A letter of a menu runs (opens) its entry only when no other entry of that menu carries it;
// a letter two entries carry only moves the mark between them. Every menu of the menu bar, and
// each menu dropped from it, gives each letter to one entry, but for two pairs of fixed
// captions: "Cu&t" and "&Toolbar...." in the Edit menu, "&Sort" and "&Summary Statistics" in
// the Data menu.
TEST_F(ShellWindowTest, NoTwoEntriesOfAMenuShareALetter) {
  RegisterEveryTool();
  top->RunStartup();
  const std::set<std::string> fixedPairs = {"&Edit, Alt+T: Cu&t | &Toolbar....",
                                            "&Data, Alt+S: &Sort | &Summary Statistics"};
  // A work list: it starts with the menus of the menu bar, and the loop appends each submenu it
  // meets.
  std::vector<const QMenu*> menus;
  for (QAction* a : top->menuBar()->actions())
    if (a->menu()) menus.push_back(a->menu());
  ASSERT_EQ(menus.size(), 8u);
  // Walks by index and reads the size anew on each turn, because push_back inside the loop may
  // move the vector's storage and would invalidate iterators.
  for (size_t i = 0; i < menus.size(); ++i) {
    std::map<QKeySequence, QStringList> entries;
    for (QAction* a : menus[i]->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      if (a->menu()) menus.push_back(a->menu());
      // For "&Sort" the mnemonic is Alt+S. A caption without a marked letter gives an empty
      // sequence and cannot clash.
      if (const QKeySequence key = QKeySequence::mnemonic(a->text()); !key.isEmpty()) entries[key] << a->text();
    }
    for (const auto& [key, texts] : entries) {
      // Builds the row in the same form as fixedPairs, for example "&Data, Alt+S: &Sort | &Summary
      // Statistics". A changed caption or a third entry on the letter therefore no longer matches
      // and fails.
      const std::string row =
          menus[i]->title().toStdString() + ", " + key.toString().toStdString() + ": " + texts.join(" | ").toStdString();
      if (texts.size() > 1) {
        EXPECT_TRUE(fixedPairs.count(row)) << row;
      }
    }
  }
  // The Help menu's C and N.
  EXPECT_EQ(top->tool("ID_Check")->text(), "&Check for  Zequira Update (via Internet)");
  EXPECT_EQ(top->tool("ID_HowtoContact")->text(), "How to Co&ntact Us");
}

// What a menu draws for an entry: its label, then after a tab the key shown beside it.
class MenuLook : public QMenu {
 public:
  // initStyleOption is protected in QMenu. Naming it through the derived class is allowed, and the
  // resulting member pointer still belongs to QMenu, so it can be called on an ordinary menu
  // without a cast.
  static QString Drawn(const QMenu* menu, const QAction* entry) {
    QStyleOptionMenuItem option;
    (menu->*(&MenuLook::initStyleOption))(&option, entry);
    return option.text;
  }
};

TEST_F(ShellWindowTest, TheEditMenuShowsTheKeysTheRightClickMenuShows) {
  const QMenu* edit = top->menu("ID_mnuEdit");
  ASSERT_NE(edit, nullptr);
  struct Pair {
    const char* tool;
    const char* item;
    const char* key;
  };
  for (const Pair& p : {Pair{"ID_Cut", "mnuRCCut", "Ctrl+X"}, Pair{"ID_Copy", "mnuRCCopy", "Ctrl+C"},
                        Pair{"ID_Paste", "mnuRCPaste", "Ctrl+V"}, Pair{"ID_Delete", "mnuRCDelete", "Del"}}) {
    SCOPED_TRACE(p.tool);
    const QString inEdit = MenuLook::Drawn(edit, top->tool(p.tool));
    const QString inRightClick = MenuLook::Drawn(top->rightClickMenu(), top->rightClickItem(p.item));
    // The part after the tab is the key as the user sees it; comparing what is drawn also catches
    // a shortcut that is set but not displayed.
    EXPECT_EQ(inEdit.section('\t', 1).toStdString(), p.key);
    EXPECT_EQ(inRightClick.section('\t', 1).toStdString(), p.key);
  }
  EXPECT_EQ(MenuLook::Drawn(edit, top->tool("ID_Delete")).section('\t', 0, 0), "&Delete");
}

// Of the four calls, the two spellings of the registered id run it. The menu's id and the unknown
// one pass without a message.
TEST_F(ShellWindowTest, DispatcherIgnoresCaseMenusAndUnknownIds) {
  int runs = 0;
  RegisterCommand("ID_VariogramZ", [&] { ++runs; });
  top->ExecuteToolCommand("id_variogramz");
  top->ExecuteToolCommand("ID_VARIOGRAMZ");
  top->ExecuteToolCommand("ID_mnuData");
  top->ExecuteToolCommand("ID_NoSuchTool");
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(ShellWindowTest, DataPreconditionsSpeakBeforeTheWindowOpens) {
  int freq = 0, regress = 0;
  RegisterCommand("ID_FrequencyZ", [&] {
    ++freq;
    EXPECT_EQ(BusyDepth(), 1);  // the busy state holds while the window opens
  });
  RegisterCommand("ID_SummaryStatisticsXRegression", [&] { ++regress; });
  top->ExecuteToolCommand("ID_FrequencyZ");
  EXPECT_TRUE(services.messages.Saw("Data not yet defined; frequency distribution not available.",
                                    "Zequira Alert"));
  EXPECT_EQ(freq, 0);
  // With the primary data built, the frequency command goes through, but the regression below
  // needs the covariate as well and still refuses.
  State().dataBuilt = true;
  top->ExecuteToolCommand("ID_FrequencyZ");
  EXPECT_EQ(freq, 1);
  EXPECT_EQ(BusyDepth(), 0);
  top->ExecuteToolCommand("ID_SummaryStatisticsXRegression");
  EXPECT_TRUE(services.messages.Saw("Primary or covariate data are not yet defined; no regression to show."));
  EXPECT_EQ(regress, 0);
}

TEST_F(ShellWindowTest, RecentFilesFillTheFileMenuAndMoveToTheTop) {
  // The list is stored as a count and numbered keys, and it has to be in the settings before
  // RunStartup, which fills the menu from it.
  services.settings.Set("ZQWin", "Files", "nFileNames", "3");
  services.settings.Set("ZQWin", "Files", "FileName1", "/p/A.par");
  services.settings.Set("ZQWin", "Files", "FileName2", "/p/B.par");
  services.settings.Set("ZQWin", "Files", "FileName3", "/p/C.par");
  top->RunStartup();
  // The File menu has 14 fixed entries counting separators, so index 14 is the extra separator and
  // the files begin at 15.
  EXPECT_EQ(MenuNames("ID_mnuFile").mid(14), (QStringList{"|", "File1", "File2", "File3"}));

  // The new file takes place 1 and pushes the others down: A to 2, B to 3, C to 4.
  top->UpdateRecentFiles("/p/new.par");
  QList<QAction*> entries = top->menu("ID_mnuFile")->actions().mid(15);
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[0]->text(), "&1 /p/new.par");
  EXPECT_EQ(entries[3]->text(), "&4 /p/C.par");
  EXPECT_EQ(entries[0]->property("category").toString(), "FileList");

  // Reopening a listed file in other letter case moves it to the top.
  std::vector<std::string> reads;
  // The hook updates the list while the entry that started it is still being triggered, so the
  // menu must bear being refilled in the middle of its own action. The upper-case path must be
  // recognised as the listed /p/B.par.
  ProjectHooks().readParameterFile = [&](const std::string& path) {
    reads.push_back(path);
    ReadSucceeds(path);
    top->UpdateRecentFiles(QString::fromStdString(path).toUpper());
    return true;
  };
  top->menu("ID_mnuFile")->actions()[14 + 3]->trigger();  // "&3 /p/B.par" (separator at 14)
  ASSERT_EQ(reads, (std::vector<std::string>{"/p/B.par"}));
  entries = top->menu("ID_mnuFile")->actions().mid(15);
  // Still four entries: B was moved, not added a second time.
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[0]->text(), "&1 /P/B.PAR");
  EXPECT_EQ(entries[1]->text(), "&2 /p/new.par");
  EXPECT_EQ(State().krgOutputFile, "/p/B.krg");  // derived from the project read

  // An entry whose key has gone says so and reads nothing.
  services.settings.DeleteKey("ZQWin", "Files", "FileName4");
  // The number passed with the category picks the key, here FileName4, which has just been
  // deleted.
  top->ExecuteToolCommand("File4", "FileList", 4);
  EXPECT_TRUE(services.messages.Saw("Sorry, could not access a file path for "));
  EXPECT_EQ(reads.size(), 1u);
}

TEST_F(ShellWindowTest, StoredPositionRestoresAndMalformedOnesAreRefused) {
  top->show();
  // Positions are stored in twips, 1440 to the inch, and converted with the screen's own factor.
  // At 96 dpi that is 15 twips to a pixel, so "1200,900,6000,4000" becomes 80, 60, 400, 267.
  const double tx = frmTop::TwipsPerPixelX(), ty = frmTop::TwipsPerPixelY();
  services.settings.Set("ZQWin", "FormPosition", "frmTestWin", "1200,900,6000,4000");
  auto* w = new TestWindow("frmTestWin", "Test");
  w->ShowWindow();
  const QRect g = w->subWindow()->geometry();
  EXPECT_EQ(g.x(), std::lround(1200 / tx));
  EXPECT_EQ(g.y(), std::lround(900 / ty));
  EXPECT_EQ(g.width(), std::lround(6000 / tx));
  EXPECT_EQ(g.height(), std::lround(4000 / ty));
  EXPECT_FALSE(w->subWindow()->isMinimized() || w->subWindow()->isMaximized());

  // A stored place has four numbers, or five with the window state. Three or six are refused as a
  // whole, so no half-read position is applied.
  for (const char* bad : {"1200,900,6000", "1200,900,6000,4000,0,7"}) {
    services.settings.Set("ZQWin", "FormPosition", "frmOther", bad);
    QWidget probe;
    EXPECT_FALSE(top->RestoreFormPosition(&probe, "frmOther", "", true)) << bad;
  }
  // A fixed-size window gets only its place back.
  services.settings.Set("ZQWin", "FormPosition", "frmFixed", "1200,900,6000,4000");
  auto* fixed = new TestWindow("frmFixed", "Fixed");
  fixed->setSizable(false);
  fixed->ShowWindow();
  EXPECT_EQ(fixed->subWindow()->x(), std::lround(1200 / tx));
  // The place was taken from the setting, but the stored width of 6000 twips was not.
  EXPECT_NE(fixed->subWindow()->width(), std::lround(6000 / tx));

  // Exit saves the place under the window's name and tag.
  w->setTag("3");
  w->subWindow()->setGeometry(30, 40, 320, 240);
  w->exitWindow();
  // Name and tag join to the key "frmTestWin3", so windows of one name keep separate places. The
  // last number, 0, is the normal window state.
  EXPECT_EQ(services.settings.Get("ZQWin", "FormPosition", "frmTestWin3").value_or(""),
            std::to_string(std::lround(30 * tx)) + "," + std::to_string(std::lround(40 * ty)) + "," +
                std::to_string(std::lround(320 * tx)) + "," + std::to_string(std::lround(240 * ty)) +
                ",0");
}

TEST_F(ShellWindowTest, StoredStatesComeBackButTheMainWindowNeverStartsMinimised) {
  // The fifth number is the state: 1 is minimised and 2 maximised. The main window ignores the 1,
  // while the child window below does follow its 2.
  services.settings.Set("ZQWin", "FormPosition", "frmTop", "0,0,9000,7000,1");
  top->RunStartup();
  EXPECT_FALSE(top->windowState() & Qt::WindowMinimized);
  services.settings.Set("ZQWin", "FormPosition", "frmBig", "150,150,3000,2000,2");
  auto* w = new TestWindow("frmBig", "Big");
  w->ShowWindow();
  EXPECT_TRUE(w->subWindow()->isMaximized());
}

TEST_F(ShellWindowTest, AWindowStartsAtTheSizeItWasBuiltWith) {
  // The size leaves an area larger than the 569 by 341 window and smaller than the 3000 by 2000
  // one, so both cases occur.
  top->resize(1093, 614);
  top->show();
  auto* w = new TestWindow("frmTestWin", "Test");
  w->resize(569, 341);
  w->ShowWindow();
  EXPECT_EQ(w->size(), QSize(569, 341));
  // Centred in the area.
  const QSize area = top->mdiArea()->viewport()->size();
  // Two pixels of tolerance allow for the halving of odd sizes.
  EXPECT_NEAR(w->subWindow()->geometry().center().x(), area.width() / 2, 2);
  // One larger than the area is held to it.
  auto* big = new TestWindow("frmBig", "Big");
  big->resize(3000, 2000);
  big->ShowWindow();
  EXPECT_EQ(big->subWindow()->size(), area);
}

TEST_F(ShellWindowTest, WindowMenuListsOpenWindowsOnceAndBringsThemForward) {
  top->show();
  auto* cloud = new TestWindow("frmCloud", "Variance Cloud");
  auto* listing = new TestWindow("frmFreqWS", "Frequency Listing");
  auto* twin = new TestWindow("frmCloudWS", "variance cloud");  // same caption, other case
  auto* krig = new TestWindow("frmKrig", "Interpolation");      // opened by a fixed entry
  // Four windows give two entries: captions are compared without regard to case, so the twin adds
  // none, and frmKrig already has a fixed entry of its own.
  for (TestWindow* w : {cloud, listing, twin, krig}) w->ShowWindow();
  const int fixed = WindowMenuFixedEntries();
  EXPECT_EQ(MenuNames("ID_mnuWindow").mid(fixed),
            (QStringList{"|", "Variance Cloud", "Frequency Listing"}));
  EXPECT_EQ(top->menu("ID_mnuWindow")->actions().at(fixed + 1)->property("category").toString(),
            "WindowList");

  // Exit hides an analysis window: it leaves the list; its entry would bring it back.
  cloud->exitWindow();
  // The twin has to go as well, or its caption would keep the entry in the list.
  twin->exitWindow();
  EXPECT_EQ(MenuNames("ID_mnuWindow").mid(fixed), (QStringList{"|", "Frequency Listing"}));
  // Both windows of that caption are hidden now; the entry must bring back the first one, also
  // when asked in capitals.
  top->ExecuteToolCommand("VARIANCE CLOUD", "WindowList");
  EXPECT_TRUE(cloud->isShown());
  EXPECT_EQ(top->activeChild(), cloud);

  // Only windows of the fixed entries: no separator either.
  cloud->exitWindow();
  listing->exitWindow();
  EXPECT_EQ(MenuNames("ID_mnuWindow").size(), fixed);
}

// The order expected is A, E, B: the active window comes last and so lies on top. D was exited and
// C is minimised, and neither takes a step in the cascade.
TEST_F(ShellWindowTest, CascadePutsTheActiveWindowOnTop) {
  top->show();
  auto* a = new TestWindow("frmA", "A");
  auto* b = new TestWindow("frmB", "B");
  auto* c = new TestWindow("frmC", "C");
  auto* hidden = new TestWindow("frmD", "D");
  for (TestWindow* w : {a, b, c, hidden}) w->ShowWindow();
  hidden->exitWindow();
  c->subWindow()->showMinimized();
  auto* d2 = new TestWindow("frmE", "E");
  d2->ShowWindow();
  b->ShowWindow();  // B active
  top->ExecuteToolCommand("ID_Cascade");
  // The step is 350 twips each way, 23 pixels at 96 dpi, where 350 / 15 = 23.3.
  const int sx = std::lround(350 / frmTop::TwipsPerPixelX()), sy = std::lround(350 / frmTop::TwipsPerPixelY());
  EXPECT_EQ(a->subWindow()->pos(), QPoint(0, 0));
  EXPECT_EQ(d2->subWindow()->pos(), QPoint(sx, sy));
  EXPECT_EQ(b->subWindow()->pos(), QPoint(2 * sx, 2 * sy));
  EXPECT_TRUE(c->subWindow()->isMinimized());  // minimised windows keep their place

  // While the active window is maximised, rearranging must move nothing. A is put at (5, 5), a
  // place the cascade does not give, so any move would show.
  b->subWindow()->showMaximized();
  const QPoint before = a->subWindow()->pos();
  a->subWindow()->move(5, 5);
  top->RearrangeWindows();
  EXPECT_EQ(a->subWindow()->pos(), QPoint(5, 5));
  (void)before;
}

TEST_F(ShellWindowTest, ActivationSetsTheContextToolsAndRightClickMenu) {
  top->RunStartup();
  // A context tool also needs its command: without these two registrations, Assign Column and
  // Import Data would stay disabled even over a worksheet.
  RegisterCommand("ID_AssignColumn", [] {});
  RegisterCommand("ID_ImportData", [] {});
  auto* data = new TestWindow("frmDataWS", "Data Worksheet", TestWindow::Holds::EditableSheet);
  data->ShowWindow();
  for (const char* id : {"ID_Print", "ID_ExportWorksheet", "ID_AssignColumn", "ID_DeleteColumn",
                         "ID_InsertColumn", "ID_ImportData", "ID_Cut", "ID_Copy", "ID_Paste", "ID_Delete"})
    EXPECT_TRUE(top->tool(id)->isEnabled()) << id;
  for (const char* id : {"ID_ExportGraph", "ID_EditGraph", "ID_ListGraphValues"})
    EXPECT_FALSE(top->tool(id)->isEnabled()) << id;
  EXPECT_TRUE(top->rightClickItem("mnuRCMakeMissing")->isVisible());
  EXPECT_FALSE(top->rightClickItem("mnuRCEditGraph")->isVisible());

  auto* posting = new TestWindow("frmPosting2d", "Posting", TestWindow::Holds::Chart2D);
  posting->ShowWindow();
  EXPECT_TRUE(top->tool("ID_EditGraph")->isEnabled());
  // A 2D chart can be edited, printed and exported, but listing its values is not offered in
  // either menu.
  EXPECT_FALSE(top->tool("ID_ListGraphValues")->isEnabled());
  EXPECT_FALSE(top->tool("ID_Paste")->isEnabled());
  EXPECT_TRUE(top->rightClickItem("mnuRCEditGraph")->isVisible());
  EXPECT_FALSE(top->rightClickItem("mnuRCListGraphValues")->isEnabled());
  EXPECT_FALSE(top->rightClickItem("mnuRCMakeMissing")->isVisible());

  // Print, Export Graph and Copy press the hidden print button in modes 0, 1 and 2.
  top->ExecuteToolCommand("ID_Print");
  top->ExecuteToolCommand("ID_ExportGraph");
  top->ExecuteToolCommand("ID_Copy");
  top->ExecuteToolCommand("ID_EditGraph");
  // The recorded modes prove both the mode of each command and that each pressed the button once.
  // Edit Graph goes through pressEdit and adds no mode.
  EXPECT_EQ(posting->modes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(posting->edits, 1);

  // The worksheet routines reach the same tools.
  SetClipboardToolsEnabled(false);
  EXPECT_FALSE(top->tool("ID_Copy")->isEnabled());
  // Turning the worksheet tools on also brings back the clipboard tools that were just switched
  // off.
  SetWorksheetToolsEnabled(true, false);
  EXPECT_TRUE(top->tool("ID_Copy")->isEnabled());
  EXPECT_TRUE(top->tool("ID_InsertRow")->isEnabled());

  // A window without sheet or chart turns the context tools off but does not rebuild the
  // right-click menu, which still shows the entries of the chart before it.
  auto* plain = new TestWindow("frmKrig", "Interpolation");
  plain->ShowWindow();
  for (const char* id : kContextTools) EXPECT_FALSE(top->tool(id)->isEnabled()) << id;
  EXPECT_TRUE(top->rightClickItem("mnuRCEditGraph")->isVisible());  // left as it was
}

TEST_F(ShellWindowTest, ClipboardCommandsReachTheFocusedTextBox) {
  top->show();
  auto* w = new TestWindow("frmSomething", "Something", TestWindow::Holds::LineEdit);
  w->ShowWindow();
  // The offscreen platform has no window manager to activate the window, and without an active
  // window the clicks below would give no widget the focus.
  QApplication::setActiveWindow(top.get());
  w->edit->setText("12.5");
  ASSERT_EQ(test::ClickOn(w->edit), w->edit);
  test::SelectAllText();
  top->ExecuteToolCommand("ID_Copy");
  EXPECT_EQ(services.clipboard.text, "12.5");
  services.clipboard.text = "7";
  test::SelectAllText();
  top->ExecuteToolCommand("ID_Paste");
  EXPECT_EQ(w->edit->text(), "7");
  // Cut and Delete take the selection only: without one the text stays.
  test::SelectAllText();
  test::TypeKeys("12.5");
  // Home drops any selection and moves the caret to the start, which sets up the case of Cut and
  // Delete with nothing selected.
  ASSERT_EQ(test::PressKey(Qt::Key_Home), w->edit);
  ASSERT_FALSE(w->edit->hasSelectedText());
  top->ExecuteToolCommand("ID_Cut");
  top->ExecuteToolCommand("ID_Delete");
  EXPECT_EQ(w->edit->text(), "12.5");

  // A combo box copies its selection, or its whole text when nothing is selected.
  auto* combo = new QComboBox(w);
  combo->setEditable(true);
  combo->addItem("Spherical");
  w->layout()->addWidget(combo);
  combo->show();
  // The line edit of an editable combo box passes its focus on to the box, so the clipboard
  // commands meet the combo box as the focused widget and need a branch for it.
  ASSERT_EQ(test::ClickOn(combo->lineEdit()), combo);
  test::PressKey(Qt::Key_End);
  ASSERT_FALSE(combo->lineEdit()->hasSelectedText());
  top->ExecuteToolCommand("ID_Copy");
  EXPECT_EQ(services.clipboard.text, "Spherical");
  test::PressKey(Qt::Key_Home);
  // From the start of the text, three steps right with Shift select "Sph"; the cut then leaves
  // "erical".
  for (int i = 0; i < 3; ++i) test::PressKey(Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_EQ(combo->lineEdit()->selectedText(), "Sph");
  top->ExecuteToolCommand("ID_Cut");
  EXPECT_EQ(services.clipboard.text, "Sph");
  EXPECT_EQ(combo->currentText(), "erical");
}

// Goes through the ways out in turn: no save possible, Cancel by command and by close box, Yes
// with a failing save, and No. Answers are given ahead, before the call that asks for them.
TEST_F(ShellWindowTest, ExitWithModifiedProjectAndCancelKeepsRunning) {
  top->RunStartup();
  State().parametersChanged = true;
  // While nothing can write parameter files, the save is not offered: only the loss is confirmed.
  services.messages.Answer(MsgAnswer::Cancel);
  top->ExecuteToolCommand("ID_Exit");
  ASSERT_FALSE(services.messages.shown.empty());
  EXPECT_EQ(services.messages.shown.back().buttons, MsgButtons::OKCancel);
  EXPECT_FALSE(services.messages.Saw("Save parameter file before exit?"));
  EXPECT_FALSE(top->hasExited());

  // Once a save hook exists, the question changes from confirming the loss to offering the save.
  ProjectHooks().save = [] { return true; };
  services.messages.Answer(MsgAnswer::Cancel);
  top->ExecuteToolCommand("ID_Exit");
  EXPECT_TRUE(services.messages.Saw("Save parameter file before exit?", "Zequira Query"));
  EXPECT_FALSE(top->hasExited());
  EXPECT_TRUE(top->isVisible());
  // A cancelled exit must leave the project marked as modified, or the next exit would not ask.
  EXPECT_TRUE(State().parametersChanged);

  // The close box runs the same exit.
  services.messages.Answer(MsgAnswer::Cancel);
  top->close();
  EXPECT_TRUE(top->isVisible());
  EXPECT_FALSE(top->hasExited());

  // Yes with a save that is cancelled or fails keeps running too.
  ProjectHooks().save = [] { return false; };
  services.messages.Answer(MsgAnswer::Yes);
  EXPECT_FALSE(top->MenuExit());
  EXPECT_TRUE(top->isVisible());

  // No declines the save and exits, although the hook still reports failure: the save is not
  // tried.
  services.messages.Answer(MsgAnswer::No);
  EXPECT_TRUE(top->MenuExit());
  EXPECT_TRUE(top->hasExited());
  EXPECT_FALSE(top->isVisible());
}

// Covers the three answers: Yes with a save that fails stops New, Cancel stops Open before its
// file dialog appears, and No lets New go on.
TEST_F(ShellWindowTest, NewAndOpenGoOnOnlyAfterASaveOrADeclinedSave) {
  int resets = 0, saves = 0;
  ProjectHooks().resetProject = [&] { ++resets; };
  ProjectHooks().save = [&] {
    ++saves;
    return false;  // the user cancelled the save dialog
  };
  ProjectHooks().readParameterFile = ReadSucceeds;
  State().parametersChanged = true;
  services.messages.Answer(MsgAnswer::Yes);
  top->ExecuteToolCommand("ID_New");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(resets, 0);
  services.messages.Answer(MsgAnswer::Cancel);
  top->ExecuteToolCommand("ID_Open");
  EXPECT_TRUE(services.dialogs.requests.empty());
  services.messages.Answer(MsgAnswer::No);
  top->ExecuteToolCommand("ID_New");
  EXPECT_EQ(resets, 1);

  // Open: the chosen file's folder becomes current and the output name follows the file.
  State().parametersChanged = false;
  fs::create_directories(dir_ / "proj");
  const std::string chosen = (dir_ / "proj" / "site.par").string();
  services.dialogs.Choose(chosen);
  top->ExecuteToolCommand("ID_Open");
  ASSERT_EQ(services.dialogs.requests.size(), 1u);
  EXPECT_EQ(services.dialogs.requests[0].filter, "Zequira files (*.par)|*.par|All files (*.*)|*.*");
  EXPECT_EQ(State().parameterFilePath, chosen);
  EXPECT_EQ(State().krgOutputFile, (dir_ / "proj" / "site.krg").string());
  EXPECT_EQ(fs::path(QDir::currentPath().toStdString()), dir_ / "proj");

  // A recent-file entry asks the same question before it gives up a modified project.
  int reads = 0;
  // The increment counts the call, and its result is above 0 each time, so the hook returns what
  // ReadSucceeds returns.
  ProjectHooks().readParameterFile = [&](const std::string& p) { return ++reads > 0 && ReadSucceeds(p); };
  services.settings.Set("ZQWin", "Files", "nFileNames", "1");
  services.settings.Set("ZQWin", "Files", "FileName1", chosen);
  State().parametersChanged = true;
  // Remembers how many messages were shown before, to prove that the recent-file entry asks
  // exactly one question.
  const size_t asked = services.messages.shown.size();
  services.messages.Answer(MsgAnswer::Cancel);
  top->ExecuteToolCommand("File1", "FileList", 1);
  ASSERT_EQ(services.messages.shown.size(), asked + 1);
  EXPECT_EQ(services.messages.shown.back().text, "Save current parameters first?");
  EXPECT_EQ(reads, 0);
  services.messages.Answer(MsgAnswer::No);
  top->ExecuteToolCommand("File1", "FileList", 1);
  EXPECT_EQ(reads, 1);
}

TEST_F(ShellWindowTest, ExitRemovesOnlyRunFilesAndSavesPositionsAndLayout) {
  top->RunStartup();
  const std::string t1 = State().tempFilePath, t2 = State().tempFilePath2;
  // Puts content into the first temporary file, so its later absence cannot come from its never
  // having been written.
  std::ofstream(t1) << "scratch";
  const fs::path foreign = user_ / "old.TMP";
  // This file lies in the user folder and ends in .TMP, yet it was not registered by the run: exit
  // must go by the registered paths and not by folder or extension.
  std::ofstream(foreign) << "not ours";
  const fs::path backup = dir_ / "SemIntWs.tmp";
  std::ofstream(backup) << "backup";
  // The reverse case: outside the user folder, but registered, so it is removed.
  RegisterRunFile(backup.string());
  auto* w = new TestWindow("frmCloud", "Variance Cloud");
  w->ShowWindow();

  ASSERT_TRUE(top->MenuExit());
  EXPECT_FALSE(fs::exists(t1));
  EXPECT_FALSE(fs::exists(t2));
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_TRUE(fs::exists(foreign));
  EXPECT_TRUE(fs::exists(user_ / "ZQWin.atb"));
  EXPECT_FALSE(services.settings.Get("ZQWin", "FormPosition", "frmTop").value_or("").empty());
  EXPECT_FALSE(services.settings.Get("ZQWin", "FormPosition", "frmCloud").value_or("").empty());
}

TEST_F(ShellWindowTest, ToolbarLayoutFileKeepsHiddenButtons) {
  top->RunStartup();
  auto* dlg = new dlgToolbar(top.get());
  // Each row's data ends with a colon and the tool id, so the tool is found without relying on its
  // caption or position. Unticking it hides the button once Apply runs.
  for (int r = 0; r < dlg->lstTools->count(); ++r)
    if (dlg->lstTools->item(r)->data(Qt::UserRole).toString().endsWith(":ID_Sort"))
      dlg->lstTools->item(r)->setCheckState(Qt::Unchecked);
  dlg->Apply();
  delete dlg;
  EXPECT_FALSE(top->toolBar()->actions().contains(top->tool("ID_Sort")));
  ASSERT_TRUE(top->SaveToolbarLayout());

  // The old window is destroyed before the next is built, so the two do not exist side by side.
  top.reset();
  top = std::make_unique<frmTop>();
  top->setQuitOnExit(false);
  // The button is back until RunStartup: the constructor builds the standard band, and the stored
  // layout is applied at start-up.
  EXPECT_TRUE(top->toolBar()->actions().contains(top->tool("ID_Sort")));
  top->RunStartup();
  EXPECT_FALSE(top->toolBar()->actions().contains(top->tool("ID_Sort")));
  EXPECT_TRUE(top->toolBar()->actions().contains(top->tool("ID_Copy")));

  // A damaged layout file is passed over: the built-in band stays.
  std::ofstream(user_ / "ZQWin.atb") << "garbage";
  top.reset();
  top = std::make_unique<frmTop>();
  top->setQuitOnExit(false);
  top->RunStartup();
  EXPECT_TRUE(top->toolBar()->actions().contains(top->tool("ID_Sort")));
}

// The layout file goes through the one atomic writer: a failed write keeps the old layout.
TEST_F(ShellWindowTest, ToolbarLayoutFileSurvivesFaults) {
  test::WriterUnderTest w;
  w.fileName = "ZQWin.atb";
  w.forkable = false;  // the main window needs the application's threads
  // SaveToolbarLayout takes its folder from State(), so the helper's target is reached by pointing
  // userFolder at its parent. The file name must therefore be the same as w.fileName.
  w.write = [&](const std::string& target) {
    State().userFolder = fs::path(target).parent_path().string() + "/";
    return top->SaveToolbarLayout();
  };
  test::ExpectWriterSurvivesFaults(w);
}

TEST_F(ShellWindowTest, CommandLineProjectSetsOutputNameAndFolder) {
  // The dot in the folder name is deliberate: the .krg name must come from replacing the file's
  // extension, not from cutting the whole path at its first dot.
  fs::create_directories(dir_ / "my.data");
  const std::string project = (dir_ / "my.data" / "site.par").string();
  std::string read;
  ProjectHooks().readParameterFile = [&](const std::string& p) {
    read = p;
    return ReadSucceeds(p);
  };
  top->RunStartup(QString::fromStdString(project));
  EXPECT_EQ(read, project);
  EXPECT_EQ(State().krgOutputFile, (dir_ / "my.data" / "site.krg").string());
  EXPECT_EQ(fs::path(QDir::currentPath().toStdString()), dir_ / "my.data");
}

TEST_F(ShellWindowTest, CommandLineProjectThatCannotBeReadLeavesAnEmptyProject) {
  int resets = 0;
  ProjectHooks().resetProject = [&] { ++resets; };
  // The hook throws where others return false; start-up must turn the exception into the message.
  // A body without a return needs its bool result type written out.
  ProjectHooks().readParameterFile = [](const std::string&) -> bool {
    throw std::runtime_error("bad record");
  };
  top->RunStartup("/nowhere/site.par");
  EXPECT_TRUE(services.messages.Saw("Error reading parameter file; file not read.   ",
                                    "Zequira Initialization Alert"));
  EXPECT_EQ(resets, 2);  // the start-up's reset and the one after the failed read
  // A failed read must not move the working directory to the project's folder, and the busy state
  // must be released although the exception cut the read short.
  EXPECT_EQ(QDir::currentPath(), cwd_);
  EXPECT_EQ(BusyDepth(), 0);
}

TEST_F(ShellWindowTest, HelpAndLinksSayWhenTheyCannot) {
  top->RunStartup();
  top->ExecuteToolCommand("ID_Help");
  EXPECT_TRUE(services.messages.Saw("Sorry, the help is not installed with this copy of Zequira."));
  // Without an address the commands say which one is missing and where to set it.
  top->ExecuteToolCommand("ID_GotoWWW");
  EXPECT_TRUE(services.messages.Saw("Sorry, no web page address is set. To set one, add the setting WebPage in "
                                    "the section Update of the program's settings."));
  top->ExecuteToolCommand("ID_Email");
  EXPECT_TRUE(services.messages.Saw("Sorry, no support mail address is set. To set one, add the setting "
                                    "SupportMail in the section Update"));
  // Neither refusal may have reached the opener.
  EXPECT_TRUE(opened.isEmpty());
  // A real settings store over a file in the test's folder, used just for the text that tells the
  // user where a missing setting belongs; it gives key and section in lower case.
  QtSettingsStore ini(QString::fromStdString((dir_ / "ZQWin.ini").string()));
  EXPECT_EQ(ini.WhereToSet("ZQWin", "Update", "SupportMail"),
            "a line \"supportmail=...\" under [zqwin_update] in " + (dir_ / "ZQWin.ini").string());
  services.settings.Set("ZQWin", "Update", "WebPage", "https://zequira.example.org/");
  services.settings.Set("ZQWin", "Update", "SupportMail", "support@example.org");
  top->ExecuteToolCommand("ID_GotoWWW");
  top->ExecuteToolCommand("ID_Email");
  EXPECT_EQ(opened, (QStringList{"https://zequira.example.org/", "mailto:support@example.org"}));
  // An opener that fails, to reach the message for a browser that cannot be started.
  frmTop::SetExternalOpener([](const QString&) { return false; });
  top->ExecuteToolCommand("ID_GotoWWW");
  EXPECT_TRUE(services.messages.Saw("Sorry, cannot access browser"));
  top->ExecuteToolCommand("ID_Check");
  EXPECT_TRUE(services.messages.Saw("no update server is configured"));
}

TEST_F(ShellWindowTest, AboutShowsVersionAndBuildAndAClosingRequestPressesOK) {
  top->ExecuteToolCommand("ID_About");
  // The window is modal, but the command returns while it is open, so the test can find it by its
  // object name and press its button.
  frmAbout* about = top->findChild<frmAbout*>("frmAbout");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(about->isModal());
  EXPECT_EQ(about->lblVersionNumber->text(), "Version 9.0 (Build 13)");
  EXPECT_EQ(about->windowTitle(), "About Zequira");
  // Set beforehand to show that OK clears it.
  State().cancelFlag = true;
  about->cmdOK->click();
  EXPECT_FALSE(State().cancelFlag);
  // Deletion is put off to the event loop, which does not run here. Without this call the first
  // window would still exist, and the next findChild could return it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The window has no close box, but a window manager may ask it to close all the same (its own
  // close button, Alt+F4): the request presses OK.
  top->ExecuteToolCommand("ID_About");
  // The guarded pointer turns null when the window is deleted, which the last check relies on.
  QPointer<frmAbout> again = top->findChild<frmAbout*>("frmAbout");
  ASSERT_FALSE(again.isNull());
  bool accepted = false;
  QObject::connect(again, &QDialog::accepted, [&accepted] { accepted = true; });
  State().cancelFlag = true;
  QCloseEvent request;
  // The event goes to the native window handle and not to the dialog, which is the way a request
  // from the window manager arrives.
  QCoreApplication::sendEvent(again->windowHandle(), &request);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(State().cancelFlag);
  EXPECT_TRUE(again.isNull()) << "the window stays";
}

TEST_F(ShellWindowTest, ProgressWindowCancelsByButtonEscAndCloseBox) {
  top->show();
  frmProgress progress(top.get());
  progress.Begin("Zequira Progress", "Building data arrays....");
  EXPECT_TRUE(progress.isVisible());
  EXPECT_EQ(progress.lblProgress->text(), "Building data arrays....");
  progress.SetValue(0.5);
  // The bar counts in thousandths, so 0.5 becomes 500.
  EXPECT_EQ(progress.pbrProgress->value(), 500);
  EXPECT_FALSE(progress.CancelRequested());
  progress.cmdCancel->click();
  EXPECT_TRUE(progress.CancelRequested());

  progress.Begin("", "Calculating....");
  EXPECT_FALSE(progress.CancelRequested());  // a new operation starts uncancelled
  // The main window is in front, so Esc reaches the program outside the progress window and must
  // still cancel.
  test::InFront(top.get());
  test::PressKey(Qt::Key_Escape);  // Esc anywhere in the program
  EXPECT_TRUE(progress.CancelRequested());

  progress.Begin("", "Calculating....");
  progress.close();
  EXPECT_TRUE(progress.isVisible());  // the close box cancels; the window stays
  EXPECT_TRUE(progress.CancelRequested());
  progress.End();
  EXPECT_FALSE(progress.isVisible());

  // The busy state holds the main window's input but not the progress window's, which is
  // shown after it began: its Cancel is pressed with the mouse.
  QtStatusService qtStatus(top.get());
  Services::Install(nullptr, &qtStatus, nullptr, nullptr, nullptr, nullptr);
  SetBusy(true);
  EXPECT_TRUE(UserInputHeld());
  progress.Begin("", "x");
  EXPECT_FALSE(progress.CancelRequested());
  // A mouse event passes through the filter that holds input while busy; calling click() would go
  // round it and prove nothing.
  QTest::mouseClick(progress.cmdCancel, Qt::LeftButton);
  EXPECT_TRUE(progress.CancelRequested());
  progress.End();
  SetBusy(false);
  EXPECT_FALSE(UserInputHeld());
  Services::Install(nullptr, &services.status, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(ShellWindowTest, EscStopsABusyOperationWithoutTheProgressWindow) {
  top->show();
  // The window is created but Begin is not called, so it stays hidden; it still has to hear Esc
  // and report the cancel.
  frmProgress progress(top.get());
  State().cancelFlag = false;
  test::InFront(top.get());
  test::PressKey(Qt::Key_Escape);
  EXPECT_FALSE(progress.CancelRequested());  // nothing runs: Esc is the windows' own key
  // A model fit from a model window runs busy, without the progress window.
  SetBusy(true);
  test::PressKey(Qt::Key_Escape);
  EXPECT_TRUE(progress.CancelRequested());
  EXPECT_FALSE(progress.isVisible());
  SetBusy(false);
}

TEST_F(ShellWindowTest, MinimisingTheProgressWindowMinimisesTheMainWindow) {
  // Maximised at first, so that coming back can be told from a plain restore to the normal state.
  top->showMaximized();
  frmProgress progress(top.get());
  progress.Begin("", "Calculating....");
  progress.setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_TRUE(top->windowState() & Qt::WindowMinimized);
  progress.setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  EXPECT_EQ(top->windowState(), Qt::WindowMaximized);  // back to its state at the start
  progress.End();
}

TEST_F(ShellWindowTest, FileViewerShowsPlainTextAndReadsLargeFilesInPart) {
  top->show();
  const fs::path small = dir_ / "grid.krg";
  // The tags must appear as typed, which shows the text is not read as HTML. The content is 32 + 6
  // = 38 bytes, the figure expected in the title.
  std::ofstream(small) << "Zequira Output: <b>not bold</b>\n1 2 3\n";
  ASSERT_TRUE(frmVBView::ShowFile(QString::fromStdString(small.string())));
  frmVBView* v = frmVBView::Instance();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isShown());
  EXPECT_EQ(v->windowTitle(), "Zequira File Viewer ");
  EXPECT_EQ(v->rchText1->toPlainText(), "Zequira Output: <b>not bold</b>\n1 2 3\n");
  EXPECT_TRUE(v->lblFileTitle->text().endsWith(" (38 bytes)")) << v->lblFileTitle->text().toStdString();
  EXPECT_TRUE(v->rchText1->isReadOnly());
  EXPECT_EQ(top->activeChild(), v);
  EXPECT_TRUE(top->tool("ID_Copy")->isEnabled());  // a text window allows Copy and Print
  EXPECT_FALSE(top->tool("ID_Paste")->isEnabled());

  const fs::path big = dir_ / "big.txt";
  {
    // The inner block closes the stream, so the whole file is on disk before the viewer opens it.
    std::ofstream out(big);
    const std::string line(99, 'x');
    for (int i = 0; i < 50000; ++i) out << line << '\n';  // 5,000,000 bytes
  }
  ASSERT_TRUE(frmVBView::ShowFile(QString::fromStdString(big.string())));
  EXPECT_EQ(frmVBView::Instance(), v);  // one viewer, filled again
  const QString text = v->rchText1->toPlainText();
  // The limit is 4 MiB, 4194304 bytes; the margin up to 4300000 leaves room for the notice but not
  // for the full 5000000.
  EXPECT_LT(text.size(), 4300000);
  EXPECT_TRUE(text.contains("the viewer shows the first 4194304 of 5000000 bytes"));
  EXPECT_FALSE(frmVBView::ShowFile(QString::fromStdString((dir_ / "missing.txt").string())));

  // Esc in the viewer sets the cancel flag; Exit unloads it.
  ASSERT_EQ(test::ClickOn(v->rchText1), v->rchText1);
  test::PressKey(Qt::Key_Escape);
  EXPECT_TRUE(State().cancelFlag);
  v->cmdExit->click();
  QApplication::processEvents();
  // Exit deletes the window through the event loop; the deferred delete is sent here so that
  // Instance() can be seen to return null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frmVBView::Instance(), nullptr);
}

TEST_F(ShellWindowTest, CaptionRefreshVisitsOpenWindowsInOrderAndSkipsCovariateGraphsWithoutCovariate) {
  top->show();
  // Builds a caption from all three parts, and sets the variable as a property just when there is
  // one, as the log prints it.
  auto make = [](const char* name, const char* tag, const char* variable) {
    auto* w = new TestWindow(name, QString(name) + tag + variable);
    w->setTag(tag);
    if (*variable) w->setProperty("zqVariable", variable);
    w->ShowWindow();
    return w;
  };
  // The windows are opened in another order than the one expected below, so the log shows the
  // refresh's own order and not that of opening.
  make("frmCloud", "", "");
  make("frmAutocorWS", "6", "Z");
  make("frmAutocorgraph", "4", "Z");
  make("frmAutocorgraph", "2", "Z2");
  make("frmDataWS", "", "");  // not visited
  make("frmAutocor", "", "");
  // Opening the windows may already have logged captions; the check is about the refresh alone.
  TestWindow::captionLog().clear();
  State().covariateAssigned = false;
  top->RefreshWindowCaptions();
  EXPECT_EQ(TestWindow::captionLog(),
            (std::vector<std::string>{"frmAutocor", "frmCloud", "frmAutocorgraph4Z", "frmAutocorWS6Z"}));
  TestWindow::captionLog().clear();
  State().covariateAssigned = true;
  top->RefreshWindowCaptions();
  // With a covariate assigned, the Z2 graph is visited too, after the others.
  EXPECT_EQ(TestWindow::captionLog().back(), "frmAutocorgraph2Z2");
}

TEST_F(ShellWindowTest, MainWindowNeverShrinksBelowHalfTheScreen) {
  top->RunStartup();
  const QSize half = top->screen()->size() / 2;
  // Asks for a quarter of the screen each way, well below the limit, so the minimum size has to
  // take effect.
  top->resize(half.width() / 2, half.height() / 2);
  EXPECT_GE(top->width(), half.width());
  EXPECT_GE(top->height(), half.height());
}

TEST_F(ShellWindowTest, LastTabIsKeptPerWindowAndTabControl) {
  TestWindow w("frmAutocor", "Autocorrelation");
  auto* tabs = new QTabWidget(&w);
  tabs->setObjectName("tabAutocor");
  for (const char* key : {"variogram", "madogram", "moran"}) {
    auto* page = new QWidget;
    page->setObjectName(key);
    tabs->addTab(page, key);
  }
  // Nothing is stored yet, so there is no tab to restore and the call says so.
  EXPECT_FALSE(w.restoreLastTab(tabs));
  tabs->setCurrentIndex(2);
  w.saveLastTab(tabs);
  // The page's object name is stored and not its index, under window and tab control, so a changed
  // tab order does not bring up the wrong page.
  EXPECT_EQ(services.settings.Get("ZQWin", "LastTabSelected", "frmAutocor.tabAutocor").value_or(""), "moran");
  // Moves away from the saved tab, so that the restore has something to change.
  tabs->setCurrentIndex(0);
  EXPECT_TRUE(w.restoreLastTab(tabs));
  EXPECT_EQ(tabs->currentIndex(), 2);
}

TEST_F(ShellWindowTest, UpdateCheckWindowCancelStopsTheWait) {
  // A server that accepts but never answers; Cancel in the window ends the check silently.
  const test::SilentServer server;
  services.settings.Set("ZQWin", "Update", "UpdateServer", server.Address());
  bool sawWindow = false;
  // ExecuteToolCommand below does not return until the check ends, so the window is examined and
  // cancelled from a timer that fires during that wait. It has to be started first.
  QTimer::singleShot(300, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* u = qobject_cast<frmUpdateCheck*>(w)) {
        sawWindow = u->isVisible() && u->lblMessage->text().startsWith("Contacting 127.0.0.1 for update status");
        // A fixed single border: the user cannot make the window wider or taller, and its
        // message reads whole.
        EXPECT_EQ(u->minimumSize(), u->maximumSize());
        EXPECT_EQ(u->size(), u->minimumSize());
        EXPECT_FALSE(u->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // For a wrapped label, heightForWidth is the height its text needs at this width; a
        // smaller label would cut the message off.
        EXPECT_GE(u->lblMessage->height(), u->lblMessage->heightForWidth(u->lblMessage->width()));
        test::ClickThroughWindow(u->cmdCancel);
      }
  });
  const auto start = std::chrono::steady_clock::now();
  top->ExecuteToolCommand("ID_Check");
  // A generous bound that shows Cancel ended the wait, since this server sends no answer that
  // could.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(sawWindow);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_TRUE(State().cancelFlag);
  // The window must be gone, not just hidden.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmUpdateCheck*>(w), nullptr);
}

TEST_F(ShellWindowTest, MainWindowPictureIsKeptAsArtefact) {
  // A few window modules' commands registered, as the program will have them.
  for (const char* id : {"ID_Worksheet", "ID_SummaryStatisticsZ", "ID_VariogramZ", "ID_Krig", "ID_IDW",
                         "ID_Simulate", "ID_3dMap", "ID_Preferences"})
    RegisterCommand(id, [] {});
  ProjectHooks().readParameterFile = ReadSucceeds;
  ProjectHooks().save = [] { return true; };
  top->RunStartup();
  top->resize(1100, 640);
  auto* w = new TestWindow("frmCloud", "Variance Cloud", TestWindow::Holds::EditableSheet);
  w->ShowWindow();
  QApplication::processEvents();
  const QString out = test::SaveScreenshot(top.get(), "shell_main_window");
  ASSERT_FALSE(out.isEmpty());
  // The size shows that a picture was written; what it looks like is left to whoever opens it.
  EXPECT_GT(QFile(out).size(), 1000);
}

}  // namespace
}  // namespace zq
