// The sheet commands on the read-only listings, as a user gives them: a press in a cell of the
// listing, then the main window's tool band or its menus pressed with the mouse. Each listing
// of the program (frequency values, regression values, the cloud's pairs, the variogram
// values, the cross-validation values) sorts on the column pressed, shows one decimal more or
// fewer in it, selects the column of the active cell and every cell of the sheet; without a
// selected column, Sort and the decimals leave the sheet as it was and say why.
#include <QAction>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cloud/frmCloud.h"
#include "cloud/frmCloudWS.h"
#include "frequency/frmFreqWS.h"
#include "interpolation_aids/frmXValidWS.h"
#include "platform/worksheet_helpers.h"
#include "sheet_windows_qt.h"
#include "statistics/frmRegressX.h"
#include "variogram_window/frmAutocorWS.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

// A listing and how a user opens it on the built sample: its graph's window, then List Graph
// Values from the Data menu.
struct Listing {
  const char* name;
  std::function<void(frmTop&)> openGraph;
  std::function<ChildWindow*()> window;
};

void PrintTo(const Listing& l, std::ostream* os) { *os << l.name; }

void ListFromTheDataMenu(frmTop& top) { FromMenu(top, "ID_mnuData", {top.tool("ID_ListGraphValues")}); }

void ExpandFirstVariogram(frmTop& top) {
  top.ExecuteToolCommand("ID_VariogramZ");
  SettleWindows();
  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
  ASSERT_NE(a, nullptr);
  ClickOn(a->IsoExpandButton(1));
  ASSERT_NE(frmAutocorgraph::Existing(AnalysisVariable::Z, 1), nullptr);
}

const Listing kListings[] = {
    {"FrequencyValues", [](frmTop& top) { top.ExecuteToolCommand("ID_FrequencyZ"); },
     [] { return static_cast<ChildWindow*>(frmFreqWS::Existing(AnalysisVariable::Z)); }},
    {"RegressionValues", [](frmTop& top) { top.ExecuteToolCommand("ID_SummaryStatisticsXRegression"); },
     [] { return static_cast<ChildWindow*>(frmRegressWSX::Existing()); }},
    {"CloudPairs",
     [](frmTop& top) {
       ASSERT_NO_FATAL_FAILURE(ExpandFirstVariogram(top));
       ClickOn(frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud);
       ASSERT_NE(frmCloud::Existing(), nullptr);
     },
     [] { return static_cast<ChildWindow*>(frmCloudWS::Existing()); }},
    {"VariogramValues", [](frmTop& top) { ExpandFirstVariogram(top); },
     [] { return static_cast<ChildWindow*>(frmAutocorWS::Existing(AnalysisVariable::Z, 1)); }},
    {"CrossValidationValues",
     [](frmTop& top) {
       top.ExecuteToolCommand("ID_Krig");
       SettleWindows();
       ASSERT_NE(frmKrig::Existing(), nullptr);
       ClickOn(frmKrig::Existing()->cmdValidate);
       SettleWindows();
       ASSERT_GT(State().xvalCount, 0);
     },
     [] { return static_cast<ChildWindow*>(frmXValidWS::Existing()); }},
};

// The first row of a column that holds a number; 0 without one.
int FirstNumberRow(const Sheet& s, int col) {
  for (int r = 1; r <= s.LastDataRow(); ++r)
    if (s.IsNumberCell(r, col)) return r;
  return 0;
}

bool Ascending(const Sheet& s, int col) {
  for (int r = 2; r <= s.LastDataRow(); ++r)
    if (s.Value(r, col) < s.Value(r - 1, col)) return false;
  return true;
}

bool Descending(const Sheet& s, int col) {
  for (int r = 2; r <= s.LastDataRow(); ++r)
    if (s.Value(r, col) > s.Value(r - 1, col)) return false;
  return true;
}

// The column the commands are given on: one of numbers shown with decimals, not yet in
// ascending order where the listing has such a column.
int ColumnToWorkOn(const Sheet& s) {
  int withDecimals = 0;
  for (int c = 1; c <= s.LastDataColumn(); ++c) {
    const int r = FirstNumberRow(s, c);
    if (r == 0 || s.Decimals(r, c) < 1) continue;
    if (!Ascending(s, c)) return c;
    if (!withDecimals) withDecimals = c;
  }
  return withDecimals;
}

// The rows of a sheet as the texts they show, in their order.
std::vector<std::vector<std::string>> Rows(const Sheet& s) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= s.LastDataRow(); ++r) {
    std::vector<std::string> row;
    for (int c = 1; c <= s.LastDataColumn(); ++c) row.push_back(s.Text(r, c));
    rows.push_back(row);
  }
  return rows;
}

class ResultSheetCommands : public SheetWindowsTest, public ::testing::WithParamInterface<Listing> {
 protected:
  // A press in row 2 of the column, then more where the press did not leave the column
  // selected as wanted (a press on a selected column clears it, as does one after a sort
  // marked it; a press inside a selection the sheet's view keeps to its release).
  void PressColumn(Worksheet* ss, int col, bool selected) {
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(PressCell(ss, 2, col), ss) << "the press left the keyboard elsewhere";
      if (ss->IsBlockSelected() == selected) return;
    }
    FAIL() << "three presses did not leave column " << col << (selected ? " selected" : " unselected");
  }
  size_t Messages() const { return services.messages.shown.size(); }
};

TEST_P(ResultSheetCommands, ActOnTheSheetPressedOrSayWhy) {
  const Listing& listing = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string()));  // with U as Z2
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  ASSERT_NO_FATAL_FAILURE(listing.openGraph(*top));
  SettleWindows();
  ASSERT_NO_FATAL_FAILURE(ListFromTheDataMenu(*top));
  ChildWindow* window = listing.window();
  ASSERT_TRUE(window && window->isShown()) << "the listing did not open";
  ASSERT_EQ(top->activeChild(), window);
  Worksheet* ss = window->activeWorksheet();
  ASSERT_NE(ss, nullptr);
  ASSERT_TRUE(ss->IsReadOnly());
  const Sheet& s = ss->sheet();
  ASSERT_GE(s.LastDataRow(), 3);
  ASSERT_GE(s.LastDataColumn(), 2);
  const int col = ColumnToWorkOn(s);
  ASSERT_GT(col, 0) << "no column of numbers with decimals";
  ASSERT_FALSE(Ascending(s, col) && Descending(s, col)) << "a column of one value";
  const int numberRow = FirstNumberRow(s, col);

  struct Command {
    const char* name;
    bool columnSelected;  // before the command
    std::function<void()> press;
    // What the command made of the sheet; none: the sheet as it was, and the selection message.
    std::function<void(const Sheet& before, const std::string& why)> check;
  };
  const auto sortTool = [&] { PressTool(*top, "ID_Sort"); };
  const auto increaseTool = [&] { PressTool(*top, "ID_IncreaseDecimals"); };
  const auto decreaseFromMenu = [&] {
    FromMenu(*top, "ID_mnuData",
             {top->menu("ID_mnuDataChangeDecimals")->menuAction(), top->tool("ID_DecreaseDecimals")});
  };
  const auto decimalsBy = [&](int change) {
    return [&, change](const Sheet& before, const std::string& why) {
      EXPECT_EQ(s.Decimals(numberRow, col), before.Decimals(numberRow, col) + change) << why;
      for (int c = 1; c <= s.LastDataColumn(); ++c) {
        if (c == col) continue;
        if (const int r = FirstNumberRow(s, c)) {
          EXPECT_EQ(s.Decimals(r, c), before.Decimals(r, c)) << why << ", column " << c;
        }
      }
    };
  };
  const auto refused = [&](const Sheet& before, const std::string& why) {
    EXPECT_TRUE(s == before) << why << ": the sheet changed";
    ASSERT_FALSE(services.messages.shown.empty()) << why << ": no message";
    EXPECT_EQ(services.messages.shown.back().text, kSelectColumnsMessage) << why;
  };
  // The first sort of a sheet is ascending, the next descending, and so on.
  const auto sorted = [&](bool ascending) {
    return [&, ascending](const Sheet& before, const std::string& why) {
      EXPECT_TRUE(ascending ? Ascending(s, col) : Descending(s, col)) << why;
      auto rows = Rows(s), rowsBefore = Rows(before);
      std::sort(rows.begin(), rows.end());
      std::sort(rowsBefore.begin(), rowsBefore.end());
      EXPECT_EQ(rows, rowsBefore) << why << ": the rows are not the same rows";
    };
  };
  const Command commands[] = {
      {"Sort", true, sortTool, sorted(true)},
      {"Sort", true, sortTool, sorted(false)},
      {"Sort", false, sortTool, {}},
      {"Increase Decimals", true, increaseTool, decimalsBy(1)},
      {"Increase Decimals", false, increaseTool, {}},
      {"Decrease Decimals", true, decreaseFromMenu, decimalsBy(-1)},
      {"Decrease Decimals", false, decreaseFromMenu, {}},
      {"Select Column", false,
       [&] { FromMenu(*top, "ID_mnuEdit", {top->menu("ID_mnuDataSelect")->menuAction(), top->tool("ID_SelectColumn")}); },
       [&](const Sheet&, const std::string& why) {
         const SheetRange b = ss->SelectedBlock();
         EXPECT_TRUE(ss->IsBlockSelected()) << why;
         EXPECT_EQ(b.col1, col) << why;
         EXPECT_EQ(b.col2, col) << why;
         EXPECT_EQ(b.row1, 1) << why;
         EXPECT_EQ(b.row2, s.RowCount()) << why;
       }},
      {"Select All", true,
       [&] { FromMenu(*top, "ID_mnuEdit", {top->menu("ID_mnuDataSelect")->menuAction(), top->tool("ID_SelectAll")}); },
       [&](const Sheet&, const std::string& why) {
         const SheetRange b = ss->SelectedBlock();
         EXPECT_EQ(b.row1, 1) << why;
         EXPECT_EQ(b.col1, 1) << why;
         EXPECT_EQ(b.row2, s.RowCount()) << why;
         EXPECT_EQ(b.col2, s.ColumnCount()) << why;
       }},
  };
  for (const Command& c : commands) {
    const std::string why = std::string(c.name) + (c.columnSelected ? " with column " : " without a selection, active column ") +
                            std::to_string(col) + " of " + listing.name;
    ASSERT_NO_FATAL_FAILURE(PressColumn(ss, col, c.columnSelected)) << why;
    ASSERT_TRUE(ToolEnabled(c.columnSelected ? "ID_Sort" : "ID_SelectAll")) << why << ": the sheet offers no tools";
    const Sheet before = s;
    const size_t messages = Messages();
    ASSERT_NO_FATAL_FAILURE(c.press()) << why;
    SettleWindows();
    if (c.check) {
      c.check(before, why);
      EXPECT_EQ(Messages(), messages) << why << ": " << (Messages() ? services.messages.shown.back().text : "");
    } else {
      refused(before, why);
      EXPECT_EQ(Messages(), messages + 1) << why;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Listings, ResultSheetCommands, ::testing::ValuesIn(kListings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::test
