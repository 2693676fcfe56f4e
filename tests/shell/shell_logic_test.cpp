// Shell logic without windows: version numbers, output names, stored window positions, the
// recent-file list, the tool table and tool states, and the files deleted at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/analysis_state.h"
#include "core/run_files.h"
#include "shell/commands.h"
#include "shell/form_position.h"
#include "shell/layout_rules.h"
#include "shell/recent_files.h"
#include "shell/startup.h"
#include "shell/version.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::ServicesTest;

// The minor number counts tenths and the revision thousandths: 9, 1, 5 gives 9 + 0.1 + 0.005 =
// 9.105, and 9, 0, 11 gives 9.011. A revision of 100 would therefore equal a step of the minor
// number.
TEST(ShellVersion, NumberAndLabels) {
  EXPECT_DOUBLE_EQ(ProgramVersionNumber(9, 0, 11), 9.011);
  EXPECT_DOUBLE_EQ(ProgramVersionNumber(9, 1, 5), 9.105);
  // Without arguments the function uses the program's own 9, 0 and 13. This value, the label and
  // the text below must change together when the version does.
  EXPECT_DOUBLE_EQ(ProgramVersionNumber(), 9.013);
  EXPECT_EQ(AboutVersionLabel(), "Version 9.0 (Build 13)");
  EXPECT_EQ(VersionText(), "9.0.13");
}

// The project's name replaces the output name when the output's file part is untitled.krg, in
// whatever case and folder: /x/UNTITLED.KRG still counts as untitled. The project's file name is
// cut at its first dot, so /data/site.v2.par gives /data/site.krg. An empty project leaves the
// output alone.
TEST(ShellStartup, OutputNameRule) {
  struct Case {
    const char* project;
    const char* output;
    const char* expected;
  } cases[] = {
      {"/data/site.par", "Untitled.krg", "/data/site.krg"},
      {"/my.data/site.par", "untitled.krg", "/my.data/site.krg"},  // a dot in a folder is not cut
      {"C:\\My.Data\\site.par", "Untitled.krg", "C:\\My.Data\\site.krg"},
      {"/data/noext", "Untitled.krg", "/data/noext.krg"},
      {"/data/site.v2.par", "/x/UNTITLED.KRG", "/data/site.krg"},
      {"/data/site.par", "/out/chosen.krg", "/out/chosen.krg"},  // a chosen name is kept
      {"", "Untitled.krg", "Untitled.krg"},
  };
  for (const auto& c : cases) EXPECT_EQ(DeriveOutputName(c.project, c.output), c.expected) << c.project;
}

// An output name follows the project to its new place when its folder and its stem both match the
// old project. The stem must match whole, so walkers.krg does not belong to walker.par, and
// neither does /c/walker.krg, which lies in another folder. The new stem is cut the same way as
// the old one matched: at the first dot for site.krg, at the last for site.v2.krg.
TEST(ShellStartup, OutputNameAfterSaveAs) {
  struct Case {
    const char* from;
    const char* to;
    const char* output;
    const char* expected;
  } cases[] = {
      {"/a/walker.par", "/b/walker.par", "/a/walker.krg", "/b/walker.krg"},
      {"/a/walker.par", "/b/site.par", "/a/walker.grd", "/b/site.grd"},  // the format's extension stays
      {"/a/my.data/site.par", "/b/x.y/new.par", "/a/my.data/site.krg", "/b/x.y/new.krg"},
      // Named after the project's first dot (opened or saved) or its last (imported).
      {"/a/site.v2.par", "/b/new.v3.par", "/a/site.krg", "/b/new.krg"},
      {"/a/site.v2.par", "/b/new.v3.par", "/a/site.v2.krg", "/b/new.v3.krg"},
      {"/a/walker", "/b/walker.par", "/a/walker.krg", "/b/walker.krg"},
      // Names not made from the project stay.
      {"/a/walker.par", "/b/walker.par", "/a/grid.krg", "/a/grid.krg"},
      {"/a/walker.par", "/b/walker.par", "/c/walker.krg", "/c/walker.krg"},
      {"/a/walker.par", "/b/walker.par", "/a/walkers.krg", "/a/walkers.krg"},
      {"", "/b/walker.par", "/a/walker.krg", "/a/walker.krg"},
      {"/a/walker.par", "/b/walker.par", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OutputNameAfterSaveAs(c.from, c.to, c.output), c.expected) << c.from << " " << c.output;
}

// The stored text holds left, top, width and height, with the window state as an optional fifth
// field that reads 0 when absent. The screen size is passed in, so the limits below do not depend
// on the machine running the test.
TEST(ShellFormPosition, ParsesThreeOrFourCommasOnly) {
  const int sw = 19200, sh = 14400;
  auto p = ParseFormPosition("1200,900,6000,4000", sw, sh);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->left, 1200);
  EXPECT_EQ(p->top, 900);
  EXPECT_EQ(p->width, 6000);
  EXPECT_EQ(p->height, 4000);
  EXPECT_EQ(p->state, 0);
  p = ParseFormPosition("10,20,300,400,2", sw, sh);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->state, 2);

  // These have no, two, five and one comma. The first three fields of a text being valid does not
  // rescue it, since the comma count is checked for the whole text.
  for (const char* refused : {"", "1200,900,6000", "1,2,3,4,0,5", "a,b"})
    EXPECT_FALSE(ParseFormPosition(refused, sw, sh)) << refused;
  // Beyond the screen is refused; on the edge, negative or too large to fit is accepted.
  EXPECT_FALSE(ParseFormPosition("19201,0,100,100", sw, sh));
  // Left and top are compared with the screen one by one, and the edge value itself passes: 14401
  // is refused against 14400, while 14400 is accepted. Width and height take no part in this
  // check.
  EXPECT_FALSE(ParseFormPosition("0,14401,100,100", sw, sh));
  EXPECT_TRUE(ParseFormPosition("19200,14400,100,100", sw, sh));
  EXPECT_TRUE(ParseFormPosition("-500,-20,30000,30000", sw, sh));
  // A field that is not a 16-bit number reads as 0.
  p = ParseFormPosition("x,40000,1.5,200", sw, sh);
  // The replacement by 0 comes before the screen check. 40000 is past the 16-bit maximum of 32767
  // and becomes 0; compared as 40000 with the height of 14400 it would have refused the whole
  // text. 1.5 reads as 0 too, not as 1.
  ASSERT_TRUE(p);
  EXPECT_EQ(p->left, 0);
  EXPECT_EQ(p->top, 0);
  EXPECT_EQ(p->width, 0);
  EXPECT_EQ(p->height, 200);
}

// The two kinds of entry build their keys differently: a form position joins window and tab names
// directly, a last tab puts a dot between them. Changing either form would orphan entries that
// users already have stored.
TEST_F(ServicesTest, FormPositionAndLastTabLiveInTheirSections) {
  SaveFormPositionText("frmAutocorWS", "tdirection", {1, 2, 3, 4, 1});
  EXPECT_EQ(services.settings.Get("ZQWin", "FormPosition", "frmAutocorWStdirection").value_or(""),
            "1,2,3,4,1");
  EXPECT_EQ(LoadFormPositionText("FRMAUTOCORWS", "TDIRECTION"), "1,2,3,4,1");
  SaveLastTab("frmAutocor", "tabAutocor", "madogram");
  EXPECT_EQ(services.settings.Get("ZQWin", "LastTabSelected", "frmAutocor.tabAutocor").value_or(""),
            "madogram");
  EXPECT_EQ(GetLastTab("frmAutocor", "tabAutocor"), "madogram");
  // The window name must match whole, so frmAutocor2 does not pick up the entry of frmAutocor. A
  // missing entry reads as an empty string.
  EXPECT_EQ(GetLastTab("frmAutocor2", "tabAutocor"), "");
}

class RecentFilesTest : public ServicesTest {
 protected:
  // Keys count from 1 while the vector counts from 0. Entries left over from a longer earlier list
  // are not removed, so nFileNames alone decides how many are read.
  void Store(const std::vector<std::string>& files) {
    for (size_t i = 0; i < files.size(); ++i)
      services.settings.Set("ZQWin", "Files", "FileName" + std::to_string(i + 1), files[i]);
    services.settings.Set("ZQWin", "Files", "nFileNames", std::to_string(files.size()));
  }
  using List = std::vector<std::string>;
};

TEST_F(RecentFilesTest, NewFileGoesFirstAndAReopenedOneMovesUpWhateverItsCase) {
  Store({"/p/A.par", "/p/B.par", "/p/C.par"});
  EXPECT_EQ(UpdateRecentFilesList("/p/New.par"), (List{"/p/New.par", "/p/A.par", "/p/B.par", "/p/C.par"}));
  EXPECT_EQ(services.settings.Get("ZQWin", "Files", "nFileNames").value_or(""), "4");
  // The old spelling /p/B.par is dropped and the new one takes the front, so the count stays at
  // four. The order of the remaining names does not change.
  EXPECT_EQ(UpdateRecentFilesList("/P/b.PAR"), (List{"/P/b.PAR", "/p/New.par", "/p/A.par", "/p/C.par"}));
  // Reading again shows that the update wrote the list back to the settings and did not merely
  // return it.
  EXPECT_EQ(ReadRecentFiles(), (List{"/P/b.PAR", "/p/New.par", "/p/A.par", "/p/C.par"}));
}

TEST_F(RecentFilesTest, KeepsNineDropsTheOldestAndMergesDuplicates) {
  List nine;
  for (int i = 1; i <= 9; ++i) nine.push_back("/f" + std::to_string(i));
  Store(nine);
  // Ten names compete for nine places: /f10 goes first, /f1 to /f8 move down one, and /f9 falls
  // off the end.
  List got = UpdateRecentFilesList("/f10");
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got.front(), "/f10");
  EXPECT_EQ(got.back(), "/f8");

  // Storing four names sets the count to 4, so the higher-numbered keys left from the nine above
  // are ignored.
  Store({"/x", "/y", "/X", "/z"});
  EXPECT_EQ(UpdateRecentFilesList(""), (List{"/x", "/y", "/X", "/z"}));  // empty: unchanged
  // Adding a name also merges old duplicates that differ in case, keeping the earlier one: /X goes
  // and /x stays, so five candidates become four.
  EXPECT_EQ(UpdateRecentFilesList("/w"), (List{"/w", "/x", "/y", "/z"}));
}

TEST_F(RecentFilesTest, BadCountsReadSafely) {
  // A count that is not a number is taken as zero, so the list is empty and no file key matters.
  services.settings.Set("ZQWin", "Files", "nFileNames", "lots");
  EXPECT_TRUE(ReadRecentFiles().empty());
  services.settings.Set("ZQWin", "Files", "nFileNames", "25");
  EXPECT_EQ(ReadRecentFiles().size(), 9u);  // never more than nine, missing keys read ""
}

// Ties the tables together: a menu entry is a separator, the id of another menu, or a tool id. An
// id added to a menu or to the toolbar without its table row fails here, and the message names it.
TEST(ShellTools, EveryMenuAndBandEntryIsAKnownTool) {
  for (const auto& m : AllMenus()) {
    for (const char* e : m.entries) {
      if (std::string(e) != kSeparator) {
        EXPECT_TRUE(IsMenuId(e) ? FindMenu(e) != nullptr : FindTool(e) != nullptr) << e;
      }
    }
  }
  // The toolbar has no submenus, so here a menu id would be an error rather than a second valid
  // case.
  for (const char* e : ToolbarBand())
    if (std::string(e) != kSeparator) {
      EXPECT_NE(FindTool(e), nullptr) << e;
    }
  for (const char* e : kCovariateTools) EXPECT_NE(FindTool(e), nullptr) << e;
  for (const char* e : kContextTools) EXPECT_NE(FindTool(e), nullptr) << e;
  // kFileMenuFixedEntries is kept by hand beside the table, so adding or removing a File menu
  // entry means changing both.
  EXPECT_EQ(FindMenu("ID_mnuFile")->entries.size(), static_cast<size_t>(kFileMenuFixedEntries));
  EXPECT_NE(FindTool("id_KRIG"), nullptr);
  EXPECT_TRUE(IsMenuId("Id_MnuData"));
  // The autocorrelation family: 29 statistic commands.
  int stats = 0;
  // The comparison yields a bool, which adds 1 for a matching row and 0 otherwise.
  for (const auto& t : ToolTable()) stats += std::string(t.category) == "Autocorrelation";
  EXPECT_EQ(stats, 29);
}

class ToolStateTest : public ServicesTest {
 protected:
  // Tool states outlive a single test, so they are reset both before and after. Otherwise tools
  // disabled in one test would still be disabled in the next.
  void SetUp() override { ResetToolStates(); }
  void TearDown() override { ResetToolStates(); }
};

TEST_F(ToolStateTest, StartUpStatesAndCovariateSweep) {
  SetStartupToolStates();
  // Start-up turns off two separate lists. The ids named further down belong to neither and must
  // stay enabled, which catches a list that has grown too far.
  for (const char* id : kStartupDisabledTools) EXPECT_FALSE(ToolEnabled(id)) << id;
  for (const char* id : kCovariateTools) EXPECT_FALSE(ToolEnabled(id)) << id;
  for (const char* id : {"ID_AssignColumn", "ID_VariogramZ", "ID_CoKrig", "ID_WindowVariogramZ2",
                         "ID_WindowVariogramX", "ID_Krig", "ID_New", "ID_Sort"})
    EXPECT_TRUE(ToolEnabled(id)) << id;
  EnableCovariateTools(true);
  for (const char* id : kCovariateTools) EXPECT_TRUE(ToolEnabled(id)) << id;
}

TEST_F(ToolStateTest, ContextToolsFollowTheDecidingControl) {
  // Packs the states into one digit per tool, in the order of kContextTools. Reordering that array
  // changes the meaning of the expected strings below.
  auto states = [] {
    std::string s;
    for (const char* id : kContextTools) s += ToolEnabled(id) ? '1' : '0';
    return s;
  };
  // Order: ExportGraph EditGraph ListValues Print ExportWS Assign DelCol InsCol Import Cut Copy Paste Delete
  SetContextTools(MenuContent::EditableSheet, "frmDataWS");
  EXPECT_EQ(states(), "0001111111111");
  SetContextTools(MenuContent::EditableSheet, "frmPolygonWS");
  // Compared with frmDataWS, the same content kind loses Assign, DelCol and InsCol: the window
  // name can narrow what the content allows.
  EXPECT_EQ(states(), "0001100011111");
  SetContextTools(MenuContent::ReadOnlySheet, "frmFreqWS");
  EXPECT_EQ(states(), "0001100000100");
  SetContextTools(MenuContent::Chart2D, "frmFreqZ");
  EXPECT_EQ(states(), "1111000000100");
  RightClickStates rc = SetContextTools(MenuContent::Chart2D, "frmPosting2d2");
  // The third digit turns to 0 because this window offers no list of values. The right-click menu
  // still shows that item, but greyed: visible is On while enabled is Off.
  EXPECT_EQ(states(), "1101000000100");
  EXPECT_EQ(rc.listValuesVisible, ItemState::On);
  EXPECT_EQ(rc.listValuesEnabled, ItemState::Off);
  SetContextTools(MenuContent::Chart3D, "frmMapGraphKL");
  EXPECT_EQ(states(), "1101000000100");
  rc = SetContextTools(MenuContent::Chart2D, "FRMAUTOCOR2");
  // Here the window name outweighs the content kind: a 2D chart would enable five tools, yet this
  // window gets none, even with its name in capitals.
  EXPECT_EQ(states(), "0000000000000");
  EXPECT_EQ(rc.cutEnabled, ItemState::Keep);  // the right-click menu is left as it was
  SetContextTools(MenuContent::Text, "frmVBView");
  EXPECT_EQ(states(), "0001100000100");
  rc = SetContextTools(MenuContent::None, "frmKrig");
  EXPECT_EQ(states(), "0000000000000");
  EXPECT_EQ(rc.makeMissingVisible, ItemState::Keep);
}

TEST_F(ServicesTest, RegistryIsCaseInsensitive) {
  int runs = 0;
  // The handler captures the local counter by reference, so it must be unregistered before this
  // test returns.
  RegisterCommand("ID_Krig", [&] { ++runs; });
  EXPECT_TRUE(HasRegisteredCommand("id_krig"));
  EXPECT_TRUE(RunRegisteredCommand("ID_KRIG"));
  EXPECT_EQ(runs, 1);
  UnregisterCommand("Id_Krig");
  // Running a command that has no handler reports false instead of failing, so the caller can tell
  // that nothing ran.
  EXPECT_FALSE(RunRegisteredCommand("ID_Krig"));
}

TEST_F(ServicesTest, ExitDeletesOnlyTheFilesThisRunCreated) {
  const fs::path dir = fs::temp_directory_path() / ("zq_runfiles_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of its statement, so the file is complete on disk
  // before its path is returned.
  auto touch = [&](const char* name) {
    std::ofstream(dir / name) << "x";
    return (dir / name).string();
  };
  State().tempFilePath = (dir / "run1.tmp").string();
  ASSERT_TRUE(CreateOwnedRunFile(State().tempFilePath));
  State().tempFilePath2 = (dir / "run2.tmp").string();
  ASSERT_TRUE(CreateOwnedRunFile(State().tempFilePath2));
  // Someone else's file now stands at the second name: it is not the run's to delete.
  fs::remove(State().tempFilePath2);
  // The path is the same but the file is new, so a matching name does not prove ownership.
  touch("run2.tmp");
  const std::string backup = touch("SemIntWs.tmp");
  const std::string foreign = touch("old.TMP");
  const std::string other = touch("notes.txt");
  RegisterRunFile(backup);
  // Registering a file twice must not list it twice among the deleted ones.
  RegisterRunFile(backup);
  const std::string replaced = touch("PolyWS.tmp");
  RegisterRunFile(replaced);
  fs::remove(replaced);
  touch("PolyWS.tmp");
  const auto deleted = DeleteRunFiles();
  // The order is part of the check: the run's temporary file comes first, then the registered
  // backup. The two replaced files are absent although their paths were known to the run.
  EXPECT_EQ(deleted, (std::vector<std::string>{State().tempFilePath, backup}));
  EXPECT_FALSE(fs::exists(State().tempFilePath));
  EXPECT_TRUE(fs::exists(State().tempFilePath2));
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_TRUE(fs::exists(foreign));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(replaced));
  // The list is emptied even of entries whose files were left in place, so a second call would not
  // try them again.
  EXPECT_TRUE(RunFiles().empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The third number of a WindowBox is the window state, 0 for normal and 2 for maximised. A normal
// 3000 by 2000 window grows to 5000 by 3400, and the chart is then laid out from the grown size:
// 5000 - 225 = 4775 wide and 2200 high.
TEST(ShellLayoutRules, WindowsGrowToTheirMinimumOnlyInTheNormalState) {
  WindowBox small{3000, 2000, 0};
  GraphLayout g = LayoutGraphWindow(small, 400, 300);
  EXPECT_EQ(g.window.width, 5000);
  EXPECT_EQ(g.window.height, 3400);
  EXPECT_EQ(g.chart, (TwipRect{50, 50, 4775, 3400 - 300 - 400 - 500}));
  WindowBox maximised{3000, 2000, 2};
  EXPECT_EQ(LayoutGraphWindow(maximised, 400, 300).window.width, 3000);

  // The panel sits at the lower right, at left 6800 and top 4700. The chart starts at 50 and is
  // 4600 high, so it ends at 4650, leaving 50 twips above the panel.
  const CloudLayout c = LayoutCloudWindow({9000, 7000, 0}, 2000, 1500, 400, 300);
  EXPECT_EQ(c.panel, (TwipRect{9000 - 2000 - 200, 7000 - 300 - 1500 - 400 - 100, 2000, 1500}));
  EXPECT_EQ(c.chart, (TwipRect{50, 50, 8775, 7000 - 1500 - 400 - 500}));
}

TEST(ShellLayoutRules, PanelsAreCentredInTheRoomLeftForThem) {
  // A window 700 twips wider than its command panel puts the panel at left 300.
  const AutocorGraphLayout a = LayoutAutocorGraphWindow({6700, 9000, 0}, 100, 6000, 800, 400);
  // The tab is 6700 - 100 = 6600 wide, and half of the 600 left beside the 6000-wide panel is 300.
  EXPECT_EQ(a.panelLeft, 300);
  EXPECT_EQ(a.tabWidth, 6600);
  EXPECT_EQ(a.tabHeight, 9000 - 800 - 400 - 600);
  // With a tab height of 7200 this is 7375. The panel's top follows the tab's height, so the tab
  // must be sized first.
  EXPECT_EQ(a.panelTop, 100 + a.tabHeight + 75);
  EXPECT_EQ(a.chart, (TwipRect{75, 125, 6400, a.tabHeight - 600}));
  // A map window 9000 wide with a side panel 1400 wide.
  const SidePanelLayout s = LayoutSidePanelWindow(9000, 6000, 1400);
  // 9000 less the panel's 1400 and 500 of margins. The panel then ends at 7350 + 1400 = 8750, 250
  // short of the window's edge.
  EXPECT_EQ(s.chart.width, 7100);
  EXPECT_EQ(s.panelLeft, 7350);
  EXPECT_EQ(s.panelTop, 150);
}

// The free width is the sheet less the reserved width and the sum of the columns. In the first
// case 5000 - 200 - 3400 = 1400, shared by four columns, adds 350 to each; in the second 2000 -
// 3400 = -1400 takes 350 from each.
TEST(ShellLayoutRules, WorksheetColumnsShareTheFreeWidth) {
  // Row header visible: the free width goes to columns 0..3 alike.
  EXPECT_EQ(ShareWorksheetColumns(5000, {400, 1000, 1000, 1000}, 200),
            (std::vector<int>{750, 1350, 1350, 1350}));
  // Columns wider than the sheet: each narrows by the same whole number of twips (toward zero).
  EXPECT_EQ(ShareWorksheetColumns(2000, {400, 1000, 1000, 1000}, 0),
            (std::vector<int>{50, 650, 650, 650}));
  // Row header hidden: it keeps width 0.
  EXPECT_EQ(ShareWorksheetColumns(4000, {0, 1000, 1000}, 0), (std::vector<int>{0, 2000, 2000}));
  // 1001 free twips over two columns give 500 each; the odd twip stays unused.
  EXPECT_EQ(ShareWorksheetColumns(3001, {0, 1000, 1000}, 0), (std::vector<int>{0, 1500, 1500}));
}

}  // namespace
}  // namespace zq
