// Chart widgets: painting, batching, action maps and the view actions.
#include "platform/chart_widget.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zq {

// Turns mouse and Escape messages into changes of a 2-D or 3-D chart's view and repaints the
// result. An event goes through Dispatch, which looks up the action maps, to CallAction, which
// drives the virtual view methods of the concrete chart and then calls Changed. All pixel and data
// conversions read one cached layout, refreshed by each paint or drawn off screen on demand. A
// modify drag must begin with the start action: it saves the view and sets the flag without which
// rotate, scale and translate do nothing.
ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // With this attribute Qt does not erase the background, so paintEvent has to fill the whole
  // widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(640, 480);
}

// Calls are not counted: a single false ends the batch, however many times true was set.
void ChartWidget::SetBatched(bool b) {
  batched_ = b;
  if (!b) Changed();
}

void ChartWidget::Changed() {
  layoutValid_ = false;
  if (!batched_) update();
}

// The reference points at the cached member, so its contents change with the next render. It works
// during a batch too, when paintEvent returns early and would not refresh the cache.
const chart::ChartLayout& ChartWidget::Layout() {
  if (!layoutValid_) {
    // Lay the chart out at the widget's size without showing it.
    QImage scratch(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    // The image is at least 1 by 1 because a painter cannot begin on a null image. The preview
    // option keeps this throwaway drawing cheap.
    QPainter p(&scratch);
    layout_ = Render(p, QRectF(0, 0, width(), height()), RenderOptions{false, true});
    layoutValid_ = true;
  }
  return layout_;
}

int ChartWidget::RegionAt(int px, int py) { return Layout().RegionAt(px, py); }

void ChartWidget::paintEvent(QPaintEvent*) {
  if (batched_) return;
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // Keeping the layout of this very drawing makes later hit tests agree with what is on screen.
  // During a drag the preview option applies.
  layout_ = Render(p, QRectF(0, 0, width(), height()), RenderOptions{false, dragging_});
  layoutValid_ = true;
  if (overlay_) overlay_(p, layout_);
}

// Qt schedules the repaint after a resize, so dropping the cached layout is enough here.
void ChartWidget::resizeEvent(QResizeEvent*) { layoutValid_ = false; }

void ChartWidget::AddActionMap(int message, int modifier, int keyCode, int action) {
  // Removing first keeps one action per message, modifier and key, so a later mapping replaces an
  // earlier one.
  RemoveActionMap(message, modifier, keyCode);
  maps_.push_back({message, modifier, keyCode, action});
}

void ChartWidget::RemoveActionMap(int message, int modifier, int keyCode) {
  maps_.erase(std::remove_if(maps_.begin(), maps_.end(),
                             [&](const ActionMap& m) {
                               return m.message == message && m.modifier == modifier && m.keyCode == keyCode;
                             }),
              maps_.end());
}

bool ChartWidget::Dispatch(int message, int modifier, int keyCode, int px, int py) {
  for (const auto& m : maps_)
    if (m.message == message && m.modifier == modifier && m.keyCode == keyCode) {
      // Return straight after the call: a slot connected to viewChanged may edit the maps, which
      // would invalidate this loop.
      CallAction(m.action, px, py);
      return true;
    }
  return false;
}

void ChartWidget::CallAction(int action, int px, int py) {
  const QPoint at(px, py);
  switch (action) {
    case kActionModifyStart:
      // The view is saved before the first move changes it, so that cancel has something to return
      // to.
      SaveView();
      dragging_ = true;
      last_ = at;
      break;
    case kActionRotate:
    case kActionScale:
    case kActionTranslate: {
      if (!dragging_) break;
      const QPoint d = at - last_;
      // Moving the anchor each time makes every step relative to the previous one; the view
      // methods accumulate these small deltas.
      last_ = at;
      if (action == kActionRotate) Rotate(d.x(), d.y());
      else if (action == kActionScale) Scale(d.x(), d.y());
      else Translate(d.x(), d.y());
      Changed();
      emit viewChanged();
      break;
    }
    case kActionModifyEnd:
      // The flag is cleared before Changed so that the repaint is drawn in full quality, not as a
      // preview.
      dragging_ = false;
      Changed();
      break;
    case kActionModifyCancel:
      // Without a running drag nothing is restored, since the saved view may belong to an earlier
      // drag.
      if (dragging_) RestoreView();
      dragging_ = false;
      Changed();
      emit viewChanged();
      break;
    case kActionZoomStart:
      zoomStart_ = at;
      // The band is created on first use and owned by this widget as its Qt parent.
      if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
      band_->setGeometry(QRect(at, QSize()));
      band_->show();
      zooming_ = true;
      break;
    case kActionZoomUpdate:
      if (zooming_) band_->setGeometry(QRect(zoomStart_, at).normalized());
      break;
    case kActionZoomEnd:
      if (zooming_) {
        zooming_ = false;
        band_->hide();
        const QRect r = QRect(zoomStart_, at).normalized();
        // A plain click gives a 1 by 1 rectangle and must not zoom. Both sides need at least 4
        // pixels, which also keeps ZoomTo from dividing by zero.
        if (r.width() > 3 && r.height() > 3) {
          SaveView();
          ZoomTo(r);
          Changed();
          emit viewChanged();
        }
      }
      break;
    case kActionZoomCancel:
      zooming_ = false;
      if (band_) band_->hide();
      break;
    case kActionReset:
      dragging_ = false;
      zooming_ = false;
      if (band_) band_->hide();
      ResetView();
      Changed();
      emit viewChanged();
      break;
    default: break;
  }
}

void ChartWidget::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  emit mousePressed(e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4, p.x(), p.y());
  if (e->button() == Qt::LeftButton) Dispatch(kMsgLeftDown, kModNone, 0, p.x(), p.y());
}

void ChartWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The mapped action runs before mouseMoved is emitted, so listeners that convert the pixel see
  // the view already moved.
  if (e->buttons() & Qt::LeftButton) Dispatch(kMsgMouseMove, kModLeftButton, 0, p.x(), p.y());
  emit mouseMoved(p.x(), p.y());
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) Dispatch(kMsgLeftUp, kModNone, 0, p.x(), p.y());
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

void ChartWidget::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    const QPoint p = mapFromGlobal(QCursor::pos());
    // An Escape that no map takes goes on to the base class, so a parent window can still handle
    // it.
    if (Dispatch(kMsgKeyDown, kModLeftButton, kKeyEscape, p.x(), p.y())) return;
  }
  QWidget::keyPressEvent(e);
}

// ---- 2-D ----

int Chart2DWidget::CoordToDataCoord(int px, int py, double& x, double& y) {
  const auto& L = Layout();
  x = L.PixelToX(px);
  y = L.PixelToY(py);
  return L.RegionAt(px, py);
}

bool Chart2DWidget::DataCoordToCoord(double x, double y, int& px, int& py) {
  const auto& L = Layout();
  const double fx = L.XToPixel(x), fy = L.YToPixel(y);
  // Rounding a NaN or an infinity to an integer has no defined result, so such points return false
  // and leave px and py untouched.
  if (!std::isfinite(fx) || !std::isfinite(fy)) return false;
  px = static_cast<int>(std::lround(fx));
  py = static_cast<int>(std::lround(fy));
  return true;
}

std::optional<chart::NearestPoint> Chart2DWidget::NearestPoint(int px, int py) {
  return chart::FindNearestPoint(chart_, Layout(), px, py);
}

void Chart2DWidget::ReplaceChart(chart::Chart2D chart) {
  // home_ is set only while a mouse-made view is in force. It takes the new chart's own axes
  // before they are overwritten; only the limits and their default flags carry over. Zoomed to
  // 2..4, a new chart with 0..50 still shows 2..4, and reset gives 0..50.
  if (home_) {
    home_ = std::make_pair(chart.xAxis, chart.yAxis);
    for (auto [to, from] : {std::pair{&chart.xAxis, &chart_.xAxis}, std::pair{&chart.yAxis, &chart_.yAxis}}) {
      to->min = from->min, to->max = from->max;
      to->minIsDefault = from->minIsDefault, to->maxIsDefault = from->maxIsDefault;
    }
  }
  chart_ = std::move(chart);
  Changed();
}

void Chart2DWidget::FixRanges() {
  // Pin the ranges in force so that moves and zooms start from what is shown.
  const auto& L = Layout();
  chart_.xAxis.min = L.xLo, chart_.xAxis.max = L.xHi;
  chart_.yAxis.min = L.yLo, chart_.yAxis.max = L.yHi;
  chart_.xAxis.minIsDefault = chart_.xAxis.maxIsDefault = false;
  chart_.yAxis.minIsDefault = chart_.yAxis.maxIsDefault = false;
}

void Chart2DWidget::SaveView() {
  // home_ keeps the axes from before the first view change, while saved_ is renewed with every
  // one. Both are copied before FixRanges, so restoring them also brings back automatic limits.
  if (!home_) home_ = std::make_pair(chart_.xAxis, chart_.yAxis);
  saved_ = std::make_pair(chart_.xAxis, chart_.yAxis);
  FixRanges();
}

void Chart2DWidget::RestoreView() {
  if (saved_) chart_.xAxis = saved_->first, chart_.yAxis = saved_->second;
}

void Chart2DWidget::ResetView() {
  if (home_) chart_.xAxis = home_->first, chart_.yAxis = home_->second;
  home_.reset();
  saved_.reset();
}

void Chart2DWidget::Translate(double dx, double dy) {
  const auto& L = Layout();
  auto shift = [](chart::Axis& a, double frac) {
    if (a.logScale && a.min > 0 && a.max > 0) {
      const double k = std::pow(a.max / a.min, frac);
      a.min *= k, a.max *= k;
    } else {
      const double d = (a.max - a.min) * frac;
      a.min += d, a.max += d;
    }
  };
  shift(chart_.xAxis, -dx / std::max(1.0, L.plot.w));
  shift(chart_.yAxis, dy / std::max(1.0, L.plot.h));
}

// Widens or narrows both ranges about their middle by k, which is 2 for about 139 pixels down. A
// logarithmic axis uses the geometric middle: with k = 2, 1..100 has c = 10 and h = 100 and
// becomes 0.1..1000.
void Chart2DWidget::Scale(double, double dy) {
  const double k = std::exp(dy / 200.0);  // dragging down shows more
  for (chart::Axis* a : {&chart_.xAxis, &chart_.yAxis}) {
    if (a->logScale && a->min > 0 && a->max > 0) {
      const double c = std::sqrt(a->min * a->max), h = std::pow(a->max / a->min, k / 2);
      a->min = c / h, a->max = c * h;
    } else {
      const double c = (a->min + a->max) / 2, h = (a->max - a->min) / 2 * k;
      a->min = c - h, a->max = c + h;
    }
  }
}

void Chart2DWidget::ZoomTo(const QRect& r) {
  const auto L = Layout();
  chart_.xAxis.min = L.PixelToX(r.left());
  chart_.xAxis.max = L.PixelToX(r.right());
  // The bottom edge has the larger pixel y but the smaller data value, so it gives the minimum.
  chart_.yAxis.min = L.PixelToY(r.bottom());
  chart_.yAxis.max = L.PixelToY(r.top());
}

// ---- 3-D ----

chart::ChartLayout Chart3DWidget::Render(QPainter& p, const QRectF& target, const RenderOptions& o) const {
  return RenderChart3D(p, chart_, target, o);
}

int Chart3DWidget::CoordToDataCoord(int px, int py, double& x, double& y, double& z) {
  const auto& L = Layout();
  const int region = L.RegionAt(px, py);
  auto hit = chart::PixelToData3D(chart_, L, px, py);
  if (!hit) {
    x = y = z = 0;
    // A pixel in the plot rectangle that misses the chart's data is reported as chart area, so the
    // plot area code always comes with valid coordinates.
    return region == chart::kRegionPlotArea ? chart::kRegionChartArea : region;
  }
  x = hit->x, y = hit->y, z = hit->z;
  return chart::kRegionPlotArea;
}

bool Chart3DWidget::DataCoordToCoord(double x, double y, double z, int& px, int& py) {
  const auto& L = Layout();
  double fx, fy;
  if (chart_.viewMode == chart::kViewContour2D) {
    fx = L.XToPixel(x), fy = L.YToPixel(y);
  } else {
    chart::Projector3D pr(chart_, L.plot);
    auto s = pr.Project(x, y, z);
    fx = s.x, fy = s.y;
  }
  if (!std::isfinite(fx) || !std::isfinite(fy)) return false;
  px = static_cast<int>(std::lround(fx));
  py = static_cast<int>(std::lround(fy));
  return true;
}

void Chart3DWidget::RestoreView() { chart_.view = saved_; }

void Chart3DWidget::ResetView() { chart_.view = chart::View3D{}; }

void Chart3DWidget::Rotate(double dx, double dy) {
  if (chart_.viewMode != chart::kViewSurface) return;
  // Half a degree per pixel; fmod wraps full turns and keeps the sign. From 350, 40 pixels to the
  // left give 370, stored as 10.
  chart_.view.rotation = std::fmod(chart_.view.rotation - dx * 0.5, 360.0);
  chart_.view.elevation = std::clamp(chart_.view.elevation + dy * 0.5, -90.0, 90.0);
}

void Chart3DWidget::Scale(double, double dy) {
  // The exponential makes steps multiply, so many small moves equal one long one until a limit is
  // reached. Dragging up enlarges.
  chart_.view.scale = std::clamp(chart_.view.scale * std::exp(-dy / 200.0), 0.1, 20.0);
}

void Chart3DWidget::Translate(double dx, double dy) {
  const auto& L = Layout();
  // Shifts are stored as fractions of the plot size: 50 pixels on a plot 500 wide add 0.1.
  chart_.view.shiftX += dx / std::max(1.0, L.plot.w);
  chart_.view.shiftY += dy / std::max(1.0, L.plot.h);
}

void Chart3DWidget::ZoomTo(const QRect& r) {
  const auto& L = Layout();
  // The smaller ratio lets the whole rectangle fit: 100 by 100 in a 400 by 300 plot gives 3, not
  // 4.
  const double k = std::min(L.plot.w / r.width(), L.plot.h / r.height());
  // Bring the rectangle's centre to the plot's centre, then enlarge.
  const double cx = L.plot.x + L.plot.w / 2, cy = L.plot.y + L.plot.h / 2;
  // The shift is multiplied by k as well, because enlarging about the plot's centre moves an
  // off-centre point outwards by the same factor.
  chart_.view.shiftX = (chart_.view.shiftX + (cx - r.center().x()) / L.plot.w) * k;
  chart_.view.shiftY = (chart_.view.shiftY + (cy - r.center().y()) / L.plot.h) * k;
  chart_.view.scale = std::clamp(chart_.view.scale * k, 0.1, 50.0);
}

void SetMouseAction(ChartWidget& chart, const std::string& action) {
  struct ActionRow {
    const char* text;
    int down, drag, up, escape;
  };
  static constexpr ActionRow kRows[] = {
      {"Rotate", kActionModifyStart, kActionRotate, kActionModifyEnd, kActionModifyCancel},
      {"Scale", kActionModifyStart, kActionScale, kActionModifyEnd, kActionModifyCancel},
      {"Move", kActionModifyStart, kActionTranslate, kActionModifyEnd, kActionModifyCancel},
      {"Zoom", kActionZoomStart, kActionZoomUpdate, kActionZoomEnd, kActionZoomCancel},
  };
  const QString text = QString::fromStdString(action);
  // All rows bind the same four triggers, so a new choice replaces the previous one. A text
  // without a row leaves existing maps as they are.
  for (const ActionRow& row : kRows) {
    if (text.compare(row.text, Qt::CaseInsensitive) != 0) continue;
    chart.AddActionMap(kMsgLeftDown, kModNone, 0, row.down);
    chart.AddActionMap(kMsgMouseMove, kModLeftButton, 0, row.drag);
    chart.AddActionMap(kMsgLeftUp, kModNone, 0, row.up);
    chart.AddActionMap(kMsgKeyDown, kModLeftButton, kKeyEscape, row.escape);
  }
}

}  // namespace zq
