// The chart widgets: a 2-D and a 3-D chart on screen, with batched updates, hit testing,
// pixel <-> data conversion and action maps that bind mouse messages to view actions
// (rotate, scale, move, zoom, reset).
#pragma once

#include <QRubberBand>
#include <QWidget>
#include <functional>
#include <string>
#include <optional>
#include <vector>

#include "chart/chart2d.h"
#include "chart/chart3d.h"
#include "chart/geometry.h"
#include "platform/chart_renderer.h"

namespace zq {

// Mouse messages and modifier of an action map (the window-system message numbers).
inline constexpr int kMsgMouseMove = 512, kMsgLeftDown = 513, kMsgLeftUp = 514, kMsgKeyDown = 256;
inline constexpr int kModNone = 0, kModLeftButton = 1;
inline constexpr int kKeyEscape = 27;

// View actions.
enum ChartAction {
  kActionModifyStart = 1, kActionModifyEnd = 2, kActionModifyCancel = 3,
  kActionRotate = 4, kActionScale = 5, kActionTranslate = 6,
  kActionZoomStart = 7, kActionZoomUpdate = 8, kActionZoomEnd = 9, kActionZoomCancel = 10,
  kActionReset = 11
};

struct ActionMap {
  int message = 0, modifier = 0, keyCode = 0, action = 0;
};

class ChartWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ChartWidget(QWidget* parent = nullptr);

  // While batched the widget does not repaint; ending the batch repaints once.
  void SetBatched(bool batched);
  bool IsBatched() const { return batched_; }

  virtual chart::ChartFrame& Frame() = 0;
  virtual int Dimension() const = 0;  // 2 or 3
  // Draws the chart into `target` of any painter (screen, printer, image, metafile).
  virtual chart::ChartLayout Render(QPainter& painter, const QRectF& target,
                                    const RenderOptions& options) const = 0;

  // The layout of the chart as last drawn at the widget's size (drawn now if need be).
  const chart::ChartLayout& Layout();
  int RegionAt(int px, int py);

  // Action maps.
  void AddActionMap(int message, int modifier, int keyCode, int action);
  void RemoveActionMap(int message, int modifier, int keyCode);
  const std::vector<ActionMap>& ActionMaps() const { return maps_; }
  void ClearActionMaps() { maps_.clear(); }
  // Performs a view action at a pixel, as a mapped mouse message would.
  void CallAction(int action, int px, int py);

  // Something drawn over the chart on screen only (a rubber-band line, a marker).
  using Overlay = std::function<void(QPainter&, const chart::ChartLayout&)>;
  void SetOverlay(Overlay overlay) {
    overlay_ = std::move(overlay);
    update();
  }

 signals:
  void doubleClicked();
  void mousePressed(int button, int px, int py);
  void mouseMoved(int px, int py);
  void viewChanged();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

  // View changes of the concrete chart; dx, dy in pixels since the last call.
  virtual void SaveView() = 0;     // before a drag: what Cancel and Reset return to
  virtual void RestoreView() = 0;  // cancel of a drag
  virtual void ResetView() = 0;    // the default view
  virtual void Rotate(double dx, double dy) = 0;
  virtual void Scale(double dx, double dy) = 0;
  virtual void Translate(double dx, double dy) = 0;
  virtual void ZoomTo(const QRect& pixels) = 0;
  void Changed();  // the chart changed: repaint unless batched

  bool dragging_ = false;

 private:
  bool Dispatch(int message, int modifier, int keyCode, int px, int py);
  std::vector<ActionMap> maps_;
  Overlay overlay_;
  bool batched_ = false, layoutValid_ = false, zooming_ = false;
  chart::ChartLayout layout_;
  QPoint last_, zoomStart_;
  QRubberBand* band_ = nullptr;
};

// The mouse action chosen in a surface or map window's list ("Rotate", "Scale", "Move",
// "Zoom", any case): its four action maps (left button down, drag with the left button, left
// button up, Esc during the drag) added to the chart; "Off" and any other text add none.
void SetMouseAction(ChartWidget& chart, const std::string& action);

class Chart2DWidget : public ChartWidget {
  Q_OBJECT
 public:
  explicit Chart2DWidget(QWidget* parent = nullptr) : ChartWidget(parent) {}
  chart::Chart2D& Chart() { return chart_; }
  const chart::Chart2D& Chart() const { return chart_; }
  chart::ChartFrame& Frame() override { return chart_; }
  int Dimension() const override { return 2; }
  chart::ChartLayout Render(QPainter& p, const QRectF& target, const RenderOptions& o) const override {
    return RenderChart2D(p, chart_, target, o);
  }
  // Pixel to data; returns the region code (kRegionPlotArea inside the plot).
  int CoordToDataCoord(int px, int py, double& x, double& y);
  bool DataCoordToCoord(double x, double y, int& px, int& py);
  // Nearest point of any shown series, distance in pixels in both directions.
  std::optional<chart::NearestPoint> NearestPoint(int px, int py);
  // Repaint after the chart model was changed directly.
  void Refresh() { Changed(); }
  // Puts a chart drawn anew in place of the one shown. A view made with the mouse (a zoom, a
  // scale, a move) stays: the new chart shows the same ranges, and the reset action goes to
  // the new chart's own.
  void ReplaceChart(chart::Chart2D chart);

 protected:
  void SaveView() override;
  void RestoreView() override;
  void ResetView() override;
  void Rotate(double, double) override {}
  void Scale(double dx, double dy) override;
  void Translate(double dx, double dy) override;
  void ZoomTo(const QRect& pixels) override;

 private:
  void FixRanges();
  chart::Chart2D chart_;
  std::optional<std::pair<chart::Axis, chart::Axis>> saved_, home_;
};

class Chart3DWidget : public ChartWidget {
  Q_OBJECT
 public:
  explicit Chart3DWidget(QWidget* parent = nullptr) : ChartWidget(parent) {}
  chart::Chart3D& Chart() { return chart_; }
  const chart::Chart3D& Chart() const { return chart_; }
  chart::ChartFrame& Frame() override { return chart_; }
  int Dimension() const override { return 3; }
  chart::ChartLayout Render(QPainter& p, const QRectF& target, const RenderOptions& o) const override;
  int CoordToDataCoord(int px, int py, double& x, double& y, double& z);
  // Data to pixel: the plot's X and Y on the flat map, the projection on the surface.
  bool DataCoordToCoord(double x, double y, double z, int& px, int& py);
  double SurfaceValue(double x, double y) const { return chart::SurfaceValue(chart_.grid, x, y); }
  chart::View3D& View() { return chart_.view; }
  void Refresh() { Changed(); }

 protected:
  void SaveView() override { saved_ = chart_.view; }
  void RestoreView() override;
  void ResetView() override;
  void Rotate(double dx, double dy) override;
  void Scale(double dx, double dy) override;
  void Translate(double dx, double dy) override;
  void ZoomTo(const QRect& pixels) override;

 private:
  chart::Chart3D chart_;
  chart::View3D saved_;
};

}  // namespace zq
