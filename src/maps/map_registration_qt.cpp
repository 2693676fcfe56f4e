// Registration of the map windows with the shell.
#include "maps/map_registration_qt.h"

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "graph_settings/graph_edit.h"
#include "interpolation/run_driver.h"
#include "maps/frmMap.h"
#include "maps/frmMapContours.h"
#include "maps/frmMapGraphKL.h"
#include "maps/frmTransect.h"
#include "maps/map_commands.h"
#include "maps/map_hooks.h"
#include "shell/commands.h"

namespace zq {

namespace {

// The map window with a map type selected (0: as it is), shown.
void ShowMapWindow(int mapType) {
  frmMap* w = frmMap::Instance();
  if (mapType != 0) w->SelectGraphType(mapType);
  w->ShowWindow();
}

}  // namespace

void RegisterMapCommands() {
  InstallMapLogicHooks();
  MapWindowHooks& hooks = MapHooks();
  hooks.refreshMapWindow = [](const MapWindowDisplay& d) { frmMap::Instance()->Refresh(d); };
  hooks.refreshMapFileControls = [](int entry, bool view) { frmMap::Instance()->ShowFileControls(entry, view); };
  hooks.mapImage = []() -> MapImageView* { return frmMapGraphKL::Instance(); };
  hooks.transectShown = [] {
    frmTransect* w = frmTransect::Existing();
    return w && w->isShown();
  };
  hooks.drawTransect = [](const std::string& mode) { TransectDrawKL(*frmTransect::Instance(), mode); };
  hooks.closeTransect = [] {
    if (frmTransect* w = frmTransect::Existing()) w->cmdExit_Click();
  };
  hooks.showContourLevelsDialog = [] { return frmMapContours::Run(); };
  // Another back-transformation chosen: the map's estimates were back-transformed the old
  // way, so its image and transect windows close by their Exit.
  AppendHook(Hooks().closeBackTransformWindows, [] {
    if (frmMapGraphKL* w = frmMapGraphKL::Existing(); w && w->isLoaded()) w->PressExit();
    if (frmTransect* w = frmTransect::Existing(); w && w->isLoaded()) w->cmdExit_Click();
  });
  // The graph settings editor's Define Levels button opens the same dialog over its working
  // records; a cancelled dialog leaves the cancel flag for the editor to put them back.
  GraphEditorHooks().defineContours = [] {
    if (!frmMapContours::Run()) State().cancelFlag = true;
  };
  RunHooks().drawMap = [] {
    frmMap::Instance()->ShowWindow();
    DrawClicked();
  };

  RegisterCommand("ID_3dMap", [] { ShowMapWindow(kMap3D); });
  RegisterCommand("ID_2dMap", [] { ShowMapWindow(kMap2D); });
  RegisterCommand("ID_1dTransect", [] { ShowMapWindow(kMapTransect); });
  RegisterCommand("ID_Map", [] {
    const int type = State().mapType();
    ShowMapWindow(type >= kMapTransect && type <= kMap3D ? type : kMap3D);
  });
  RegisterCommand("ID_WindowMap", [] { ShowMapWindow(0); });
}

}  // namespace zq
