// Registration of the interpolation aids: the hooks through which the interpolation window
// and the engines open the secondary-data and polygon worksheets, mask a run with the
// polygons, draw the cross-validation graph and close the windows a change makes stale.
#pragma once

namespace zq {

void RegisterInterpolationAidsCommands();

}  // namespace zq
