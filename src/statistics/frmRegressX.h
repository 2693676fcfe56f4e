// The regression graph window: the co-located samples of Z against Z2 with the least-squares
// line of Z on Z2 and its statistics line; points are identified under the pointer.
#pragma once

#include <QPointer>
#include <string>

#include "frequency/result_sheet_window_qt.h"
#include "frequency/window_slot_qt.h"
#include "platform/chart_widget.h"
#include "shell/frmChild.h"
#include "statistics/regression_chart.h"

class QLabel;

namespace zq {

class frmRegressX : public ChildWindow {
  Q_OBJECT
 public:
  static frmRegressX* Get();       // created, hidden, when needed
  static frmRegressX* Existing();  // never creates it
  static void Unload();

  // Draws the scatterplot with the mode ("INITIALIZE", "DATAONLY", "NOINITIALIZE") and copies
  // it into the small chart of the Data Summary window of Z2.
  RegressionDrawing xRegressDraw(const std::string& mode);

  void SetWindowCaption() override;
  void onActivated() override { SetWindowCaption(); }
  void placeDefault() override { PlaceChildWindow(this, {640, 520}); }
  MenuContent menuContent() const override { return MenuContent::Chart2D; }
  bool pressPrint() override;  // cmdPrint
  bool pressEdit() override;   // cmdAnnotate
  void RedrawGraphs() override;  // "NOINITIALIZE" (the graph background colour)
  bool pressList() override;   // cmdList
  // Identifies the sample under a pixel of the chart (the status strip's text).
  void IdentifyPoint(int px, int py);

  Chart2DWidget* graRegress = nullptr;
  QLabel* lblNoPointsToGraph = nullptr;
  QLabel* lblStatusBar = nullptr;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  frmRegressX();
};

// The regression values worksheet: the pairs behind the regression.
class frmRegressWSX : public ResultSheetWindow {
  Q_OBJECT
 public:
  static frmRegressWSX* Get();
  static frmRegressWSX* Existing();
  static void Unload();
  // Lists the pairs (the List command of the regression graph window).
  void Fill();
  void SetWindowCaption() override;
  void onActivated() override { SetWindowCaption(); }

 private:
  frmRegressWSX();
};

}  // namespace zq
