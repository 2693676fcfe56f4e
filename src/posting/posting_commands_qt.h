// The posting maps in the program: their commands, the hooks they serve, and the entry
// points other windows call.
#pragma once

#include <optional>
#include <string>

#include "chart/chart2d.h"
#include "semivariance/semivariance_state.h"

namespace zq {

// ID_QuantilesZ and ID_QuantilesZ2 (the posting window of the variable, 2-D or 1-D by
// data2D), and the hooks the data build and the resets call (graph records, unloading).
void RegisterPostingCommands();

// The Data Summary window's posting panel: draws the posting chart of the variable (2-D or
// 1-D by data2D) with the mode ("INITIALIZE" while the 2-D record of the variable is not
// initialised, else "NOINITIALIZE"; it reads "INITIALIZE" afterwards when the records had
// to be initialised) and returns the small copy for the panel; nothing when there is
// nothing to post. The posting window's own redraws hand the same copy to the panel through
// PostingWindowHooks().showPanel.
std::optional<chart::Chart2D> DrawPostingPanel(AnalysisVariable variable, std::string& mode);

// Shows the posting window of the variable (2-D or 1-D by data2D), drawing it first only
// when it was never drawn.
void ShowPostingWindow(AnalysisVariable variable);

}  // namespace zq
