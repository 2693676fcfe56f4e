// What the posting maps need of other windows, and the resets they serve: the Data
// Summary window's posting panel and the graph records the data build and the statistics
// resets send back to their defaults.
#pragma once

#include <functional>

#include "chart/chart2d.h"
#include "posting/posting_chart.h"

namespace zq {

struct PostingHooksSet {
  // Shows the small copy of a freshly drawn posting chart in the Data Summary window of its
  // variable (2-D copies at equal X and Y scales). Left empty, nothing is shown.
  std::function<void(AnalysisVariable, const chart::Chart2D& panel, bool twoD)> showPanel;
  // After a posting window hid itself: bring the Data Summary window of Z to the front when it
  // is shown.
  std::function<void()> raiseDataSummary;
};
PostingHooksSet& PostingWindowHooks();

// The graph records that a data build (statisticsReset false) or a statistics reset (true)
// sends back, for variable 1 (Z) or 2 (Z2): the build clears the initialised flag of the
// GraphDetails of both charts of the variable; the statistics reset that of the 2-D chart of
// Z and the initialised flag of the levels of the 2-D chart of the variable. The kind and
// number of classes stay.
void ClearPostingGraphRecords(int variable, bool statisticsReset);

}  // namespace zq
