// frmXValid: the cross-validation graph "Cross Validation Analysis": estimated against actual
// values of the last cross-validation or jackknife run, with the 1:1 line, the regression
// line and the regression footnote. Moving the mouse onto a point names its record and
// values. List opens the values worksheet (frmXValidWS). Exit (and the close box) release the
// results and hide the window; a change of the interpolation settings does the same.
#pragma once

#include <string>

#include "interpolation_aids/aids_chart_window_qt.h"

class QLabel;

namespace zq {

class frmXValid : public AidsChartWindow {
  Q_OBJECT
 public:
  static frmXValid* Existing();
  // The window, created (loaded hidden) when it does not exist.
  static frmXValid* Instance();
  static void Unload();
  // After Validate: the graph of a run that finished is brought to the front ("(No points to
  // graph)" when the run estimated none); a refused or cancelled run shows nothing.
  static void ShowAfterValidation();

  frmXValid();
  ~frmXValid() override;

  Chart2DWidget* graXValid = nullptr;
  QLabel* lblNoPointsToGraph = nullptr;

  void cmdExit_Click();
  void cmdList_Click();
  // Point identification at a pixel of the chart.
  void ChartMouseMoved(int px, int py);
  // Draws the results into the chart (see DrawCrossValidationGraph) and, with `show`, shows
  // the window in front; false for a simulation run, which draws nothing.
  bool DrawChart(std::string& mode, bool show) override;

  bool pressPrint() override;
  bool pressList() override { cmdList_Click(); return true; }
  void closeBoxPressed() override { cmdExit_Click(); }

 protected:
  GraphEditRecords ChartRecords() override;
};

// DrawCrossValidationGraph: draws the validation results into the cross-validation window
// (created when needed) and shows it. Mode "INITIALIZE", "DATAONLY" or "NOINITIALIZE" (see
// BuildCrossValidationChart); a simulation run draws nothing.
void DrawCrossValidationGraph(std::string& mode);

}  // namespace zq
