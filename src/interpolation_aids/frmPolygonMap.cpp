// The polygon outline map window (see frmPolygonMap.h).
#include "interpolation_aids/frmPolygonMap.h"

#include <QPointer>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/services.h"
#include "core/status.h"
#include "interpolation_aids/aids_windows_qt.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/polygon_map.h"
#include "platform/chart_output.h"
#include "platform/chart_widget.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Keeps at most one current outline map and drives it from creation to closing. View discards the
// previous map, loads a new window and has PolygonViewMap build the chart from the shared outline
// sheet; a failed build closes the window again. Later resizes only equalise the scale of the
// chart already built. The QPointer becomes null by itself when the window is destroyed, so
// Existing never returns a dangling pointer.
QPointer<frmPolygonMap> g_map;

}  // namespace

frmPolygonMap* frmPolygonMap::Existing() { return g_map.data(); }

frmPolygonMap* frmPolygonMap::View() {
  Unload();
  g_map = new frmPolygonMap;
  frmPolygonMap* w = g_map.data();
  if (frmTop* top = frmTop::Instance()) top->LoadChild(w);
  std::string mode = "INITIALIZE";
  // A failed build has already gone through cmdExit_Click, so w must not be used after it.
  if (!w->PolygonViewMap(mode)) return nullptr;
  return w;
}

void frmPolygonMap::Unload() {
  frmPolygonMap* w = g_map.data();
  // Cleared before the unloading, so code running during the close finds no current map.
  g_map = nullptr;
  UnloadChildWindow(w);
}

frmPolygonMap::frmPolygonMap()
    : AidsChartWindow("frmPolygonMap", "graPolygonMap", QSize(640, 600),
                      "Right-click to edit, list, print, copy, or export") {
  setWindowTitle("Polygon Outline Map");
  setExitBehaviour(ExitBehaviour::Unload);
  SetHelpContext(this, 115);
  graPolygonMap = Chart();
  SetWindowCaption();
}

frmPolygonMap::~frmPolygonMap() {
  // The comparison keeps a window destroyed late from clearing the pointer to its successor.
  if (g_map == this) g_map = nullptr;
}

bool frmPolygonMap::PolygonViewMap(std::string& mode, bool show) {
  AnalysisState& s = State();
  SetBusy(true);
  SetStatusText("Building polygon map....");
  graPolygonMap->SetBatched(true);
  const PolygonMapOutcome out =
      BuildPolygonMap(mode, s.polygonOutlineSheet.get(), s, graPolygonMap->Chart());
  graPolygonMap->SetBatched(false);
  SetStatusText("");
  SetBusy(false);
  // A warning does not stop the map: it can come with a drawn chart or precede the failure
  // message. The busy state is ended first, so neither box opens under it.
  if (!out.warning.empty()) MsgBox(out.warning, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
  if (!out.drawn) {
    MsgBox(out.message, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    cmdExit_Click();
    return false;
  }
  if (show) ShowWindow();
  EqualizeScale();
  return true;
}

void frmPolygonMap::EqualizeScale() {
  // A resize can arrive before the first build, when there is no series to scale.
  if (graPolygonMap->Chart().series.empty() || isMinimized()) return;
  // Hidden while the scale is adjusted, so intermediate states are not painted.
  graPolygonMap->hide();
  EqualizeMapScale(*graPolygonMap);
  graPolygonMap->show();
}

void frmPolygonMap::cmdExit_Click() {
  State().cancelFlag = false;
  if (g_map == this) g_map = nullptr;
  UnloadChildWindow(this);
  frmPolygonWS* ws = frmPolygonWS::Existing();
  // Closing returns to the polygon worksheet if it is shown, otherwise to the interpolation
  // window.
  if (ws && ws->isShown()) ws->ShowWindow();
  else BringKrigingWindowToFront();
}

bool frmPolygonMap::pressPrint() {
  State().cancelFlag = false;
  std::string name = StripExtension(State().parameterFilePath) + "PolygonMap";
  OutputChart(2, *graPolygonMap, *this, State().graphPolygonMapStyle, name);
  return true;
}

GraphEditRecords frmPolygonMap::ChartRecords() { return {State().graphPolygonMap, State().graphPolygonMapStyle}; }

void frmPolygonMap::SetWindowCaption() { SetAnalysisWindowCaption(this, "Polygon Outline Map", "Z"); }

void frmPolygonMap::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  // A new window shape changes the plot's proportions, so the scale is equalised again after each
  // resize.
  EqualizeScale();
}

}  // namespace zq
