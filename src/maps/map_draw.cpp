// MapDrawKL: caption, help topic and mouse actions of the map image window, the posting
// check, the choice of chart and its build from the map state.
#include "maps/map_draw.h"

#include "core/analysis_state.h"
#include "core/services.h"
#include "core/status.h"
#include "maps/map_chart.h"
#include "maps/map_hooks.h"
#include "maps/map_posting.h"

namespace zq {

void MapDrawKL() {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  MapImageView* view = MapHooks().mapImage ? MapHooks().mapImage() : nullptr;
  if (!view) return;
  SetBusy(true);
  view->SetWindowCaption();
  if (const int help = MapImageHelpContext(c)) view->SetHelpContext(help);
  view->SetMouseActions(MapMouseActions(c.projection));

  if (c.initialised && (c.showZ || c.showError || c.showPosting)) {
    bool drawn = false;
    if (c.showPosting && s.mapPostingCount == 0) LoadPostingFile(true);
    if (!c.showPosting || s.mapPostingCount > 0) {
      const int which = MapChartOf(c);
      c.postingOnly = which == kMapChartPosting;
      if (which == kMapChartError && !(s.mapGridInfo.fileValidN > 0)) {
        MsgBox(map_messages::kNoErrorValues, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
      } else {
        view->SetBatched(which, true);
        view->ShowOnlyChart(which);
        drawn = BuildMapChart(view->Chart(which), which) == MapChartBuild::Done;
        view->SetBatched(which, false);
        if (drawn) view->ShowAndRaise();
      }
    }
    if (!drawn && view->IsShown()) view->PressExit();
  }
  SetStatusText("");
  SetBusy(false);
}

}  // namespace zq
