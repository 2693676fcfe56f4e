// The posting maps' hooks, the edit loop around the graph settings editor and the resets of
// their records.
#include "posting/posting_hooks.h"

namespace zq {

PostingHooksSet& PostingWindowHooks() {
  static PostingHooksSet hooks;
  return hooks;
}

bool EditPostingGraph(PostingChart which, const std::function<void()>& redraw) {
  auto& h = PostingWindowHooks();
  if (!h.editGraph) return false;
  AnalysisState& s = State();
  PostingRecordSet r = RecordSetOf(which, s);
  s.cancelFlag = false;
  do {
    s.graphCurrentDetails = r.details;
    s.graphCurrentLevels = r.levels;
    s.graphCurrentStyle = r.style;
    s.graphApplyAgain = false;
    h.editGraph();
    if (!s.cancelFlag) {
      r.details = s.graphCurrentDetails;
      r.levels = s.graphCurrentLevels;
      r.style = s.graphCurrentStyle;
      if (s.graphChanged && redraw) redraw();
      s.parametersChanged = true;
    }
  } while (s.graphApplyAgain);
  return true;
}

void ClearPostingGraphRecords(int variable, bool statisticsReset) {
  AnalysisState& s = State();
  const bool z2 = variable == 2;
  if (!statisticsReset) {
    (z2 ? s.graphPosting2dZ2 : s.graphPosting2dZ).initialized = false;
    (z2 ? s.graphPosting1dZ2 : s.graphPosting1dZ).initialized = false;
    return;
  }
  if (!z2) s.graphPosting2dZ.initialized = false;
  (z2 ? s.graphPosting2dZ2Levels : s.graphPosting2dZLevels).initialized = false;
}

}  // namespace zq
