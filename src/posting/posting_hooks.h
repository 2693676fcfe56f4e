// What the posting maps need of other windows, and the resets they serve: the Data
// Summary window's posting panel, the graph settings editor, and the graph records the data
// build and the statistics resets send back to their defaults.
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
  // The graph settings editor: one modal pass over graphCurrentDetails, graphCurrentStyle and
  // graphCurrentLevels. It leaves cancelFlag clear, sets graphChanged on a change and
  // graphApplyAgain for its Apply Now. Left empty, editing a posting graph does nothing.
  std::function<void()> editGraph;
};
PostingHooksSet& PostingWindowHooks();

// The Edit command of a posting window: the chart's GraphDetails, ChartStyle and
// PostingLevels go into the editor's working records, the editor runs, the records come
// back (after OK and Cancel alike: the editor's Cancel hands back what its sub-dialogs
// accepted), the chart is redrawn when graphChanged is set, the project is marked modified;
// again while the editor's Apply Now asks for it. False when no editor is installed.
bool EditPostingGraph(PostingChart which, const std::function<void()>& redraw);

// The graph records that a data build (statisticsReset false) or a statistics reset (true)
// sends back, for variable 1 (Z) or 2 (Z2): the build clears the initialised flag of the
// GraphDetails of both charts of the variable; the statistics reset that of the 2-D chart of
// Z and the initialised flag of the levels of the 2-D chart of the variable. The kind and
// number of classes stay.
void ClearPostingGraphRecords(int variable, bool statisticsReset);

}  // namespace zq
