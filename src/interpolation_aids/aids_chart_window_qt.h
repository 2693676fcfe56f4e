// What the two chart windows of the interpolation aids (the polygon outline map and the
// cross-validation graph) share: one 2-D chart above a bottom strip with a status label, the
// graph settings editor on a double click, the main window's right-click menu on a right
// click, the status hint over the window, and their first size.
#pragma once

#include <QSize>
#include <string>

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

 protected:
  // `hint`: the status line over the window outside the chart.
  AidsChartWindow(const QString& formName, const QString& chartName, QSize defaultSize, std::string hint);

  Chart2DWidget* Chart() const { return chart_; }
  // The area of the chart, where a window may lay other widgets over it.
  QStackedLayout* ChartStack() const { return stack_; }
  const std::string& Hint() const { return hint_; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Chart2DWidget* chart_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QSize defaultSize_;
  std::string hint_;
};

}  // namespace zq
