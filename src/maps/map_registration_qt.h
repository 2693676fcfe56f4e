// The map module's commands and hooks, registered with the shell at start-up.
#pragma once

namespace zq {

// ID_3dMap, ID_2dMap, ID_Map and ID_WindowMap; the map logic's hooks (resets, the run's
// hand-over) and the windows' (the map window's display, the map image window, the run's
// auto-draw).
void RegisterMapCommands();

}  // namespace zq
