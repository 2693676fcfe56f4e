// Bringing the graph settings and flags of a project file just read up to date with the
// running program (UpgradeOldParameterSettings): the button-face colours of the machine
// that saved the file, and the settings that older versions kept otherwise.
#pragma once

#include "core/analysis_state.h"

namespace zq {

// Works on the state read from the file (fileVersion, storedButtonFaceColor, the graph
// records, chart styles and lag settings), with the running buttonFaceColor and the graph
// background preference of `s`. By version:
//   up to 7: the saved button-face colour is derived (light grey before 5.0108, else the
//            legend interior colour of the isotropic variogram chart of Z);
//   always:  colours equal to the saved button-face colour become the running one;
//   before 9: colours equal to the running button-face colour become the graph background;
//   up to 7: the axis values fonts of 59 charts become copies of the X-axis titles font;
//   before 7: the semivariance results count as not calculated, the fractal charts of Z get
//            the footnote "model", the chart styles of seven statistics of Z are reset.
// The loaded graph windows are redrawn by the caller.
void UpgradeOldParameterSettings(AnalysisState& s);

}  // namespace zq
