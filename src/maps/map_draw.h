// Drawing the loaded 2-D map input into the map image window: the chart of the chosen
// variate, built from the map state, shown alone.
#pragma once

namespace zq {

// Draws the map (the map image window is loaded when it is not yet). Nothing is drawn while
// no input is loaded or no variate is chosen; a posting that cannot be had, an error map of
// an input without error values, a refused grid or a cancelled posting close the window.
void MapDrawKL();

namespace map_messages {
inline constexpr const char* kNoErrorValues =
    "Sorry; Z Estimation Variance is not available in this parameter file; try re-loading map input file.";
}

}  // namespace zq
