// The variance cloud in the program: the autocorrelation windows' cloud targets and the
// semivariance resets the cloud serves.
#pragma once

#include "semivariance/semivariance_state.h"

namespace zq {

// Installs the openers of the cloud window (a click on a class point of a variogram chart,
// the Cloud and Scatter buttons of the expanded window) and the resets' hooks: the cloud
// selection and pair list back to "no pairs", the cloud records' initialised flags, and the
// closing of the cloud window and its listing.
void RegisterCloudCommands();

// Opens the cloud window on a class and direction of a variable, in the chart mode it showed
// last (or in `scattergram` when given), shown and in front.
void OpenCloudWindow(AnalysisVariable v, int lagClass, int direction);
void OpenCloudWindowMode(AnalysisVariable v, int direction, bool scattergram);

// The selection and pair list after a semivariance reset.
void ResetCloudState();

}  // namespace zq
