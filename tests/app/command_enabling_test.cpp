// Commands and tools as the running program offers them. The commands of the general and
// pairwise relative variograms do nothing at all, no window and no message, while their tab
// is refused for the data (a negative value of the variable, or for the cross variable of
// either); other statistics open as usual. List Graph Values follows the window in front: on
// over the variogram surface, whose azimuth chart is a plain chart, and the frequency
// charts; off over the posting map. The Data Summary windows offer their tools: the window
// of Z those of a read-only sheet, the covariate's window those of a chart.
#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <set>
#include <string>

#include "anisotropy/frmAnisoMap.h"
#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "sheet_windows_qt.h"
#include "statistics/frmMain.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

struct StatisticCommand {
  const char* name;
  const char* negative;  // the variable with a value below 0
  const char* command;
  AnalysisVariable variable;
  int kind;    // the statistic's tab
  bool opens;  // whether the window comes up on that tab
};

void PrintTo(const StatisticCommand& c, std::ostream* os) { *os << c.name; }

class StatisticCommands : public AppTest, public ::testing::WithParamInterface<StatisticCommand> {
 protected:
  // Sixteen samples on a 4 x 4 grid with Z and Z2, one value of `negative` ("Z" or "Z2")
  // below 0; the file's path.
  std::string DataWithNegative(const std::string& negative) {
    std::string text = "X\tY\tZ\tZ2\n";
    for (int i = 0; i < 16; ++i) {
      const int z = 3 + (i * 7) % 11, z2 = 40 + (i * 5) % 9;
      text += std::to_string(10 * (i % 4)) + "\t" + std::to_string(10 * (i / 4)) + "\t" +
              std::to_string(i == 6 && negative == "Z" ? -z : z) + "\t" +
              std::to_string(i == 9 && negative == "Z2" ? -z2 : z2) + "\n";
    }
    return Write("negative_" + negative + ".txt", text);
  }
};

TEST_P(StatisticCommands, RefusedTabsOpenNothing) {
  const StatisticCommand& c = GetParam();
  State().wsZ2Field = 4;  // the import's column assignments: Z2 in column 4
  Import(DataWithNegative(c.negative));
  ASSERT_TRUE(State().dataBuilt);
  ASSERT_TRUE(State().covariateBuilt);
  const size_t messages = services.messages.shown.size();
  top->ExecuteToolCommand(c.command);
  Pump();
  EXPECT_EQ(services.messages.shown.size(), messages) << "the command showed a message";
  frmAutocor* w = frmAutocor::Existing(c.variable);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->isShown(), c.opens);
  if (c.opens) {
    EXPECT_EQ(w->SelectedKind(), c.kind);
    EXPECT_EQ(top->activeChild(), w);
  } else {
    EXPECT_FALSE(w->tabs()->isTabEnabled(c.kind - 1)) << "the refused tab";
    EXPECT_NE(top->activeChild(), w);
  }
}

const StatisticCommand kStatisticCommands[] = {
    {"GeneralRelativeOfNegativeZ", "Z", "ID_RelativeGeneralZ", AnalysisVariable::Z, 8, false},
    {"PairwiseRelativeOfNegativeZ", "Z", "ID_RelativePairwiseZ", AnalysisVariable::Z, 9, false},
    {"GeneralRelativeOfNegativeZ2", "Z2", "ID_RelativeGeneralZ2", AnalysisVariable::Z2, 8, false},
    {"PairwiseRelativeOfTheCrossVariableWithNegativeZ2", "Z2", "ID_RelativePairwiseX", AnalysisVariable::X, 9, false},
    {"GeneralRelativeOfZWhenOnlyZ2IsNegative", "Z2", "ID_RelativeGeneralZ", AnalysisVariable::Z, 8, true},
    {"MoransIOfNegativeZ", "Z", "ID_MoranZ", AnalysisVariable::Z, 10, true},
};

INSTANTIATE_TEST_SUITE_P(Commands, StatisticCommands, ::testing::ValuesIn(kStatisticCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, ListGraphValuesFollowsTheChartWindowInFront) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  struct Window {
    const char* name;
    std::function<ChildWindow*()> open;
    bool listValues;
  };
  const Window windows[] = {
      {"variogram surface",
       [this]() -> ChildWindow* {
         top->ExecuteToolCommand("ID_VariogramZ");
         Pump();
         frmAutocor::Existing(AnalysisVariable::Z)->cmdSurface->click();
         Pump();
         return frmAnisoMap::Existing(AnalysisVariable::Z);
       },
       true},
      {"frequency",
       [this]() -> ChildWindow* {
         top->ExecuteToolCommand("ID_FrequencyZ");
         Pump();
         return top->activeChild();
       },
       true},
      {"quantiles posting",
       [this]() -> ChildWindow* {
         top->ExecuteToolCommand("ID_QuantilesZ");
         Pump();
         return top->activeChild();
       },
       false},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    ChildWindow* window = w.open();
    ASSERT_NE(window, nullptr);
    top->ShowChild(window);
    Pump();
    ASSERT_EQ(top->activeChild(), window);
    EXPECT_EQ(top->tool("ID_ListGraphValues")->isEnabled(), w.listValues) << "toolbar and Data menu";
    QAction* item = top->rightClickItem("mnuRCListGraphValues");
    EXPECT_TRUE(item->isVisible()) << "right-click menu";
    EXPECT_EQ(item->isEnabled(), w.listValues) << "right-click menu";
  }
}

// Each Data Summary window opened from the tool band: the thirteen context tools and the
// right-click items as its kind gives them, read from the main window; Copy on the tool band
// takes the text of the offset box pressed into.
TEST_F(AppTest, DataSummaryWindowsOfferTheirTools) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string()));
  top->show();
  Pump();
  const char* contextTools[] = {"ID_ExportGraph", "ID_EditGraph",  "ID_ListGraphValues", "ID_Print", "ID_ExportWorksheet",
                                "ID_AssignColumn", "ID_DeleteColumn", "ID_InsertColumn", "ID_ImportData", "ID_Cut",
                                "ID_Copy", "ID_Paste", "ID_Delete"};
  struct Summary {
    const char* command;
    AnalysisVariable variable;
    std::set<std::string> on;
    bool chartItems;  // Edit and List values in the right-click menu
  };
  const Summary summaries[] = {
      {"ID_SummaryStatisticsZ", AnalysisVariable::Z, {"ID_Print", "ID_ExportWorksheet", "ID_Copy"}, false},
      {"ID_SummaryStatisticsZ2",
       AnalysisVariable::Z2,
       {"ID_ExportGraph", "ID_EditGraph", "ID_ListGraphValues", "ID_Print", "ID_Copy"},
       true},
  };
  for (const Summary& c : summaries) {
    SCOPED_TRACE(c.command);
    ASSERT_NO_FATAL_FAILURE(PressTool(*top, c.command));
    Pump();
    frmMain* w = frmMain::Existing(c.variable);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(top->activeChild(), w);
    for (const char* id : contextTools) EXPECT_EQ(top->tool(id)->isEnabled(), c.on.count(id) == 1) << id;
    for (const char* item : {"mnuRCEditGraph", "mnuRCListGraphValues"})
      EXPECT_EQ(top->rightClickItem(item)->isVisible(), c.chartItems) << item;
    EXPECT_EQ(top->rightClickItem("mnuRCListGraphValues")->isEnabled(), c.chartItems);
    EXPECT_FALSE(top->rightClickItem("mnuRCMakeMissing")->isVisible());
    EXPECT_TRUE(top->rightClickItem("mnuRCCopy")->isEnabled());
    for (const char* item : {"mnuRCCut", "mnuRCPaste", "mnuRCDelete"}) EXPECT_FALSE(top->rightClickItem(item)->isEnabled()) << item;

    // A press into the offset box selects its text; Copy takes it.
    ASSERT_EQ(ClickThroughWindow(w->txtZTransformOffset), w->txtZTransformOffset);
    ASSERT_TRUE(w->txtZTransformOffset->hasSelectedText());
    services.clipboard.text.clear();
    ASSERT_NO_FATAL_FAILURE(PressTool(*top, "ID_Copy"));
    EXPECT_EQ(services.clipboard.text, w->txtZTransformOffset->selectedText().toStdString());
    EXPECT_FALSE(services.clipboard.text.empty());
  }
}

}  // namespace
}  // namespace zq::test
