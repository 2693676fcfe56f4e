// frmPolygonMap: the polygon outline map. It draws the include (blue) and exclude (red)
// outlines of the polygon worksheet over the interpolation grid, at equal X and Y scales, so
// the user sees before a run which nodes the mask will keep. Every opening draws it afresh
// from the sheet and fresh graph records; a sheet or grid it cannot draw is reported and the
// window closes. Exit and the close box unload it.
#pragma once

#include <string>

#include "interpolation_aids/aids_chart_window_qt.h"

namespace zq {

class frmPolygonMap : public AidsChartWindow {
  Q_OBJECT
 public:
  static frmPolygonMap* Existing();
  // The worksheet's Map button: unloads an open map, opens a new one and draws it
  // ("INITIALIZE"); null when the drawing was refused (the window is gone again).
  static frmPolygonMap* View();
  static void Unload();

  frmPolygonMap();
  ~frmPolygonMap() override;

  // Draws the outlines (mode "INITIALIZE" or "NOINITIALIZE", as the graph records say) and,
  // with `show`, shows the window in front; false after the refusal message, the window then
  // unloaded.
  bool PolygonViewMap(std::string& mode, bool show = true);

  Chart2DWidget* graPolygonMap = nullptr;

  void cmdExit_Click();

  bool pressPrint() override;
  // The map's edit button is its own (a double click on the map presses it): the main
  // window's Edit Graph does not reach it.
  bool pressEdit() override { return false; }
  void SetWindowCaption() override;
  void closeBoxPressed() override { cmdExit_Click(); }

 protected:
  GraphEditRecords ChartRecords() override;
  bool DrawChart(std::string& mode, bool show) override { return PolygonViewMap(mode, show); }
  void resizeEvent(QResizeEvent* event) override;

 private:
  void EqualizeScale();
};

}  // namespace zq
