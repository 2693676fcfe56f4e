// The transect window "Transect Image": the 1-D transect of a one-dimensional map input (the
// Z estimates, the error band and the posted samples along X) in one 2-D chart, with the
// mouse's move, scale and zoom, the default view, the read-out of the coordinates under the
// mouse, the right-click menu, editing through the graph settings editor and chart output.
#pragma once

#include <QPointer>

#include "maps/transect_draw.h"
#include "shell/frmChild.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace zq {

class Chart2DWidget;

class frmTransect : public ChildWindow, public TransectView {
  Q_OBJECT
 public:
  frmTransect();
  ~frmTransect() override;
  static frmTransect* Instance();  // created, hidden, when first needed
  static frmTransect* Existing();

  // TransectView
  void SetWindowCaption() override;
  void SetHelpContext(int id) override;
  chart::Chart2D& Chart() override;
  void SetBatched(bool batched) override;
  bool IsShown() const override { return isShown(); }
  void ShowAndRaise() override { ShowWindow(); }
  void PressExit() override { cmdExit_Click(); }

  // ChildWindow
  MenuContent menuContent() const override { return MenuContent::Chart2D; }
  bool pressPrint() override;
  bool pressEdit() override;
  void RedrawGraphs() override;  // the shown transect, "NOINITIALIZE" (the graph background colour)
  void onActivated() override;
  void placeDefault() override;

  // Removes every action map of the chart.
  void ClearEvents();
  // A mouse-action option clicked: 0 Off, 1 Move, 2 Scale, 3 Zoom.
  void OptionMouseAction_Click(int option);
  void cmdReset_Click();
  void cmdExit_Click();
  // The read-out of the coordinates at a pixel of the chart.
  void MouseMoved(int px, int py);

  Chart2DWidget* graMap = nullptr;
  QWidget* pnlBack = nullptr;
  QRadioButton* OptionNoAction = nullptr;
  QRadioButton* OptionMove = nullptr;
  QRadioButton* OptionScale = nullptr;
  QRadioButton* OptionZoom = nullptr;
  QPushButton* cmdReset = nullptr;
  QLabel* lblMouseLocationX = nullptr;
  QLabel* lblMouseLocationZ = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
};

}  // namespace zq
