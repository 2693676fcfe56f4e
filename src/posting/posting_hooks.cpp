// The posting maps' hooks and the resets of their records.
#include "posting/posting_hooks.h"

namespace zq {

PostingHooksSet& PostingWindowHooks() {
  static PostingHooksSet hooks;
  return hooks;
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
