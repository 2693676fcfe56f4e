// The map image window "Map Image": the 2-D contour map or 3-D surface of the loaded grid in
// one of three charts (the estimates, their error, the posting plane), with the mouse's
// rotate, move, scale and zoom, the default view, the read-out of the coordinates under the
// mouse, the right-click menu, editing through the graph settings editor and chart output.
#pragma once

#include <QPointer>

#include "maps/map_hooks.h"
#include "shell/frmChild.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace zq {

class Chart3DWidget;

class frmMapGraphKL : public ChildWindow, public MapImageView {
  Q_OBJECT
 public:
  frmMapGraphKL();
  ~frmMapGraphKL() override;
  static frmMapGraphKL* Instance();  // created, hidden, when first needed
  static frmMapGraphKL* Existing();

  // MapImageView
  void SetWindowCaption() override;
  void SetHelpContext(int id) override;
  void SetMouseActions(const std::vector<std::string>& entries) override;
  chart::Chart3D& Chart(int index) override;
  void SetBatched(int index, bool batched) override;
  void ShowOnlyChart(int index) override;
  bool IsShown() const override { return isShown(); }
  void ShowAndRaise() override { ShowWindow(); }
  void PressExit() override;

  // ChildWindow
  MenuContent menuContent() const override { return MenuContent::Chart3D; }
  bool pressPrint() override;
  bool pressEdit() override;
  void RedrawGraphs() override;  // the shown map, "NOINITIALIZE" (the graph background colour)
  void onActivated() override;
  void placeDefault() override;

  // The chart the map state's variate switches choose (null when none is set).
  Chart3DWidget* CurrentChart() const;
  // Removes every action map of the current chart.
  void ClearEvents();
  void boxMouseAction_Click();
  void cmdReset_Click();
  // The read-out of the coordinates at a pixel of chart `index`.
  void MouseMoved(int index, int px, int py);

  Chart3DWidget* gramap[4] = {};  // 1 Z, 2 error, 3 posting plane
  QWidget* pnlBack = nullptr;
  QComboBox* boxMouseAction = nullptr;
  QPushButton* cmdReset = nullptr;
  QLabel* lblMouseLocationX = nullptr;
  QLabel* lblMouseLocationY = nullptr;
  QLabel* lblMouseLocationZ = nullptr;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  QStackedLayout* stack_ = nullptr;
};

}  // namespace zq
