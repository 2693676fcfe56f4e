// Registration of the map windows with the shell.
#include "maps/map_registration_qt.h"

#include "core/analysis_state.h"
#include "interpolation/run_driver.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "maps/map_commands.h"
#include "maps/map_hooks.h"
#include "shell/commands.h"

namespace zq {

namespace {

// The map window with a map type chosen (as a click on its option), shown.
void ShowMapWindow(int mapType) {
  frmMap* w = frmMap::Instance();
  if (mapType != 0) w->optGraphType_Click(mapType);
  w->ShowWindow();
}

}  // namespace

void RegisterMapCommands() {
  InstallMapLogicHooks();
  MapWindowHooks& hooks = MapHooks();
  hooks.refreshMapWindow = [](const MapWindowDisplay& d) { frmMap::Instance()->Refresh(d); };
  hooks.mapImage = []() -> MapImageView* { return frmMapGraphKL::Instance(); };
  RunHooks().drawMap = [] {
    frmMap::Instance()->ShowWindow();
    DrawClicked();
  };

  RegisterCommand("ID_3dMap", [] { ShowMapWindow(kMap3D); });
  RegisterCommand("ID_2dMap", [] { ShowMapWindow(kMap2D); });
  RegisterCommand("ID_Map", [] { ShowMapWindow(State().mapType()); });
  RegisterCommand("ID_WindowMap", [] { ShowMapWindow(0); });
}

}  // namespace zq
