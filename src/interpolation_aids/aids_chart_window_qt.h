// What the two chart windows of the interpolation aids (the polygon outline map and the
// cross-validation graph) share: one 2-D chart above a bottom strip with a status label, the
// graph settings editor on a double click (and, unless the window says otherwise, on Edit
// Graph), the main window's right-click menu on a right click, the status hint over the
// window, the redraw for the graph background colour, and their first size.
#pragma once

#include <QSize>
#include <string>

#include "graph_settings/graph_edit.h"
#include "shell/frmChild.h"

class QLabel;
class QStackedLayout;

namespace zq {

class Chart2DWidget;

class AidsChartWindow : public ChildWindow {
  Q_OBJECT
 public:
  QWidget* picBottom = nullptr;
  QLabel* lblStatusBar = nullptr;

  MenuContent menuContent() const override { return MenuContent::Chart2D; }
  void placeDefault() override;
  // Edit (the edit button; a double click on the chart presses it): the graph settings editor
  // over the chart's records, the chart drawn again from them ("NOINITIALIZE") after each
  // pass that changed them. The project counts as modified after every edit of these charts,
  // a cancelled one too.
  void EditChart();
  // The main window's Edit Graph: the edit button.
  bool pressEdit() override;
  // The graph background colour: the chart drawn again from its records in place.
  void RedrawGraphs() override;

 protected:
  // `hint`: the status line over the window outside the chart.
  AidsChartWindow(const QString& formName, const QString& chartName, QSize defaultSize, std::string hint);

  Chart2DWidget* Chart() const { return chart_; }
  // The area of the chart, where a window may lay other widgets over it.
  QStackedLayout* ChartStack() const { return stack_; }
  const std::string& Hint() const { return hint_; }
  // The chart's graph records.
  virtual GraphEditRecords ChartRecords() = 0;
  // Draws the chart (mode "INITIALIZE", "DATAONLY" or "NOINITIALIZE") and, with `show`,
  // shows the window in front; false when nothing was drawn.
  virtual bool DrawChart(std::string& mode, bool show) = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Chart2DWidget* chart_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QSize defaultSize_;
  std::string hint_;
};

}  // namespace zq
