// What the Data Summary windows need of the posting maps, which another module draws: the
// posting map of a variable with its small copy for the window's posting panel, and the
// posting window that the panel opens. Left empty, the posting panel stays empty.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "chart/chart2d.h"
#include "semivariance/semivariance_state.h"

namespace zq {

struct PostingPanelHooks {
  // Draws the posting map of the variable (2-D or 1-D by data2D) with the mode word, which it
  // turns into "INITIALIZE" when it had to initialise, and returns the chart for the panel.
  std::function<std::optional<chart::Chart2D>(AnalysisVariable, std::string& mode)> drawPosting;
  // Shows the posting window of the variable (2-D or 1-D by data2D).
  std::function<void(AnalysisVariable)> showPostingWindow;
};
PostingPanelHooks& PostingHooks();

// The small scatterplot of the Data Summary window of Z2: the regression chart whole (it is
// not trimmed as the other panel copies are), its axis texts and statistics line small.
chart::Chart2D RegressionPanelCopy(const chart::Chart2D& full);

}  // namespace zq
