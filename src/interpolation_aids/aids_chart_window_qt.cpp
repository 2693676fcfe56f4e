// The shared part of the aids' chart windows (see aids_chart_window_qt.h).
#include "interpolation_aids/aids_chart_window_qt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/status.h"
#include "graph_settings/graph_edit_qt.h"
#include "platform/chart_widget.h"
#include "platform/qt_services.h"
#include "shell/frmTop.h"

namespace zq {

// Builds the chart above its status strip and turns mouse input into editing, the main window's
// menu and status hints. Derived windows supply the records and the drawing: EditChart and
// RedrawGraphs both end in the virtual DrawChart, which differs between them only in whether the
// window is shown. The busy state suppresses the right-click menu and the hints, but not editing.
AidsChartWindow::AidsChartWindow(const QString& formName, const QString& chartName, QSize defaultSize,
                                 std::string hint)
    : ChildWindow(formName), defaultSize_(defaultSize), hint_(std::move(hint)) {
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  resize(defaultSize);
  setMinimumSize(340, 260);
  auto* area = new QWidget(this);
  stack_ = new QStackedLayout(area);
  // StackAll keeps every layer visible, so a widget laid over the chart does not hide it as the
  // default one-at-a-time mode would.
  stack_->setStackingMode(QStackedLayout::StackAll);
  chart_ = new Chart2DWidget(area);
  chart_->setObjectName(chartName);
  chart_->setProperty("zqChart", "2d");
  chart_->setMouseTracking(true);
  stack_->addWidget(chart_);
  picBottom = new QWidget(this);
  picBottom->setObjectName("picBottom");
  lblStatusBar = new QLabel(picBottom);
  lblStatusBar->setObjectName("lblStatusBar");
  auto* strip = new QHBoxLayout(picBottom);
  strip->setContentsMargins(4, 2, 4, 2);
  strip->addWidget(lblStatusBar);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(3, 3, 3, 0);
  v->setSpacing(2);
  v->addWidget(area, 1);
  v->addWidget(picBottom);
  // A double click edits the graph; the right button brings the main window's menu.
  connect(chart_, &ChartWidget::doubleClicked, this, &AidsChartWindow::EditChart);
  connect(chart_, &ChartWidget::mousePressed, this, [this](int button, int px, int py) {
    if (button != 2 || IsBusy()) return;
    if (frmTop* top = frmTop::Instance()) top->PopupRightClickMenu(chart_->mapToGlobal(QPoint(px, py)));
  });
  installEventFilter(this);
  picBottom->installEventFilter(this);
  // Without tracking, Qt sends mouse moves only while a button is held, and the event filter would
  // show no hint on plain hovering.
  setMouseTracking(true);
  picBottom->setMouseTracking(true);
}

void AidsChartWindow::placeDefault() {
  // The subwindow takes the default size cut to the MDI area: 640 x 600 in an area of 800 x 500
  // becomes 640 x 500.
  if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea())
    sub->resize(defaultSize_.boundedTo(sub->mdiArea()->size()));
  ChildWindow::placeDefault();
}

void AidsChartWindow::EditChart() {
  State().cancelFlag = false;
  EditGraph(this, ChartRecords(), [this] {
    // DrawChart takes the mode by non-const reference, so each redraw hands it a fresh local
    // string.
    std::string mode = "NOINITIALIZE";
    DrawChart(mode, true);
  });
  State().parametersChanged = true;
}

bool AidsChartWindow::pressEdit() {
  EditChart();
  return true;
}

void AidsChartWindow::RedrawGraphs() {
  std::string mode = "NOINITIALIZE";
  DrawChart(mode, false);
}

bool AidsChartWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove && !IsBusy()) {
    // Over the window itself the hint goes to the main status line, over the strip to the strip's
    // own label.
    if (watched == this) SetStatusText(hint_);
    else if (watched == picBottom) lblStatusBar->setText(ToQt(hint_));
  }
  // The event is passed on, not consumed, so the hints leave normal handling alone.
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace zq
