// The program's one analysis state.
#include "core/analysis_state.h"

namespace zq {

AnalysisState& State() {
  static AnalysisState state;
  return state;
}

void ResetAnalysisState() { State() = AnalysisState{}; }

}  // namespace zq
