// frmPolygonMap: the polygon outline map. It draws the include (blue) and exclude (red)
// outlines of the polygon worksheet over the interpolation grid, at equal X and Y scales, so
// the user sees before a run which nodes the mask will keep. Every opening draws it afresh
// from the sheet and fresh graph records; a sheet or grid it cannot draw is reported and the
// window closes. Exit and the close box unload it.
#pragma once

#include <string>

#include "shell/frmChild.h"

class QLabel;
class QWidget;

namespace zq {

class Chart2DWidget;

class frmPolygonMap : public ChildWindow {
  Q_OBJECT
 public:
  static frmPolygonMap* Existing();
  // The worksheet's Map button: unloads an open map, opens a new one and draws it
  // ("INITIALIZE"); null when the drawing was refused (the window is gone again).
  static frmPolygonMap* View();
  static void Unload();

  frmPolygonMap();
  ~frmPolygonMap() override;

  // Draws the outlines (mode "INITIALIZE" or "NOINITIALIZE", as the graph records say) and
  // shows the window; false after the refusal message, the window then unloaded.
  bool PolygonViewMap(std::string& mode);

  Chart2DWidget* graPolygonMap = nullptr;
  QWidget* picBottom = nullptr;
  QLabel* lblStatusBar = nullptr;

  void cmdExit_Click();

  MenuContent menuContent() const override { return MenuContent::Chart2D; }
  bool pressPrint() override;
  void placeDefault() override;
  bool pressEdit() override;  // the graph settings editor (cmdAnnotate)
  void SetWindowCaption() override;
  void closeBoxPressed() override { cmdExit_Click(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EqualizeScale();
};

}  // namespace zq
