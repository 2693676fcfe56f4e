// Drawing of the 2-D chart: frame, titles, legend, axes, bars, lines, symbols, markers
// and labels.
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/chart_paint_qt.h"
#include "platform/chart_renderer.h"

namespace zq {

using namespace chart;
using namespace chartpaint;

namespace {

// Entries follow the order of the series. For a bar chart each one also gets a box filled with the
// chart's single bar colour, since bars are not coloured by series. An empty result makes
// RenderChart2D reserve no legend space unless the legend has a title.
std::vector<LegendEntry> SeriesEntries(const Chart2D& c) {
  std::vector<LegendEntry> e;
  for (const auto& s : c.series) {
    if (!s.shown || Blank(s.name)) continue;
    LegendEntry le;
    le.text = Q(s.name);
    le.symbol = s.symbol;
    le.line = s.line;
    if (c.chartType == kBar) {
      le.box = true;
      le.fill = ToQColor(c.barColor);
    }
    e.push_back(le);
  }
  return e;
}

// Settles the axis ranges in steps: data bounds (0 to 1 when there are none), then the axis
// settings, then widening for bars, and last a guard against an empty span.
void Resolve(const Chart2D& c, double& xLo, double& xHi, double& yLo, double& yHi) {
  double x0, x1, y0, y1;
  if (!c.DataBounds(x0, x1, y0, y1)) x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  AxisRange rx = ResolveAxisRange(c.xAxis, x0, x1);
  AxisRange ry = ResolveAxisRange(c.yAxis, y0, y1);
  if (c.chartType == kBar && c.xAxis.minIsDefault && c.xAxis.maxIsDefault && !c.xAxis.logScale) {
    // Room for the half bars at both ends.
    double minGap = x1 - x0;
    // The smallest non-zero step between neighbouring x values, taken over the series together,
    // sets the padding. With x = 1, 2, 4 the gap starts at 3 and drops to 1, so the range becomes
    // 0.5 to 4.5. A single x leaves the gap at 0 and adds no padding.
    for (const auto& s : c.series)
      for (size_t i = 1; i < s.x.size(); ++i)
        if (s.x[i] != s.x[i - 1]) minGap = std::min(minGap, std::fabs(s.x[i] - s.x[i - 1]));
    if (minGap > 0) rx = {x0 - minGap / 2, x1 + minGap / 2};
  }
  xLo = rx.lo, xHi = rx.hi, yLo = ry.lo, yHi = ry.hi;
  // Equal ends would leave no span to scale by. Only equality is tested, so a range that runs
  // downwards stays as it is.
  if (xHi == xLo) xHi = xLo + 1;
  if (yHi == yLo) yHi = yLo + 1;
}

void DrawBars(QPainter& p, const Chart2D& c, const ChartLayout& L) {
  // Zero has no place on a log axis, so bars there start at yLo. Otherwise they start at zero or
  // at the range end nearest to it: a range of 5 to 20 gives 5. The min and max order the bounds
  // for std::clamp when the axis runs downwards.
  const double base = c.yAxis.logScale ? L.yLo : std::clamp(0.0, std::min(L.yLo, L.yHi), std::max(L.yLo, L.yHi));
  for (const auto& s : c.series) {
    if (!s.shown) continue;
    const size_t n = std::min(s.x.size(), s.y.size());
    double gap = 0;
    // Spacing is measured in pixels so that bars also fit on a log x axis, where equal data steps
    // differ in width. Centres at 100, 140 and 200 give a gap of 40, and a width fraction of 0.5
    // makes bars 20 wide. Repeated x values are ignored.
    for (size_t i = 1; i < n; ++i) {
      const double d = std::fabs(L.XToPixel(s.x[i]) - L.XToPixel(s.x[i - 1]));
      if (d > 0) gap = gap == 0 ? d : std::min(gap, d);
    }
    if (gap == 0) gap = L.plot.w / 10;
    const double w = gap * c.barWidthFraction;
    QBrush brush(ToQColor(c.barColor), BrushStyleOf(c.barFillPattern));
    for (size_t i = 0; i < n; ++i) {
      if (c.IsHole(s.x[i]) || c.IsHole(s.y[i])) continue;
      const double xc = L.XToPixel(s.x[i]);
      const double y0 = L.YToPixel(base), y1 = L.YToPixel(s.y[i]);
      if (!std::isfinite(xc) || !std::isfinite(y1)) continue;
      // Ordering the two y pixels keeps the rectangle upright for values below the base as well.
      QRectF r(QPointF(xc - w / 2, std::min(y0, y1)), QPointF(xc + w / 2, std::max(y0, y1)));
      // A hatched brush leaves its gaps unpainted; the white underlay keeps the grid lines from
      // showing through.
      if (c.barFillPattern != kFillSolid && c.barFillPattern != kFillNone) p.fillRect(r, Qt::white);
      p.setBrush(brush);
      p.setPen(c.barOutline.pattern == kLineNone ? QPen(Qt::NoPen) : PenOf(c.barOutline));
      p.drawRect(r);
    }
  }
}

// Beyond this many points a series' symbols are drawn once per pixel.
constexpr size_t kManyPoints = 20000;

// Called once for lines and once for symbols, so that each pass has its own clip and no series'
// line covers another's symbols.
void DrawSeries(QPainter& p, const Chart2D& c, const ChartLayout& L, bool lines, bool symbols) {
  for (const auto& s : c.series) {
    if (!s.shown) continue;
    const size_t n = std::min(s.x.size(), s.y.size());
    // Gives false for holes, for values with no finite position and for positions too far out to
    // draw. Callers use q only when it returns true.
    auto pixel = [&](size_t i, QPointF& q) {
      if (c.IsHole(s.x[i]) || c.IsHole(s.y[i])) return false;
      q = QPointF(L.XToPixel(s.x[i]), L.YToPixel(s.y[i]));
      return std::isfinite(q.x()) && std::isfinite(q.y()) && std::fabs(q.x()) < 1e7 && std::fabs(q.y()) < 1e7;
    };
    if (lines && s.line.pattern != kLineNone && c.chartType != kBar) {
      QPainterPath path;
      bool open = false;
      QPointF q;
      for (size_t i = 0; i < n; ++i) {
        if (!pixel(i, q)) {
          open = false;  // a hole breaks the line
          continue;
        }
        if (open) path.lineTo(q);
        else path.moveTo(q);
        open = true;
      }
      p.setPen(PenOf(s.line));
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
    }
    if (symbols && s.symbol.shape > kSymbolNone) {
      QPointF q;
      if (n <= kManyPoints) {
        for (size_t i = 0; i < n; ++i)
          if (pixel(i, q)) DrawSymbol(p, q, s.symbol);
        continue;
      }
      // A series of many points (a variance cloud of millions of pairs): a symbol is drawn
      // once per whole pixel of the plot, since a second one there would cover it.
      const QRect box = QRectF(L.plot.x - 8, L.plot.y - 8, L.plot.w + 16, L.plot.h + 16).toAlignedRect();
      // One flag per whole pixel, made afresh for each series so that a later series can still
      // draw over an earlier one. Both edges of the box count, hence the extra row and column:
      // with a box width of 100, cx = 3 and cy = 2 give cell 2 * 101 + 3 = 205.
      std::vector<bool> drawn(static_cast<size_t>(std::max(1, box.width() + 1)) * std::max(1, box.height() + 1));
      for (size_t i = 0; i < n; ++i) {
        if (!pixel(i, q)) continue;
        const long cx = std::lround(q.x()) - box.left(), cy = std::lround(q.y()) - box.top();
        // Points outside the box have no flag; they go on to DrawSymbol and are left to the clip.
        if (cx >= 0 && cy >= 0 && cx <= box.width() && cy <= box.height()) {
          const size_t cell = static_cast<size_t>(cy) * (box.width() + 1) + static_cast<size_t>(cx);
          if (drawn[cell]) continue;
          drawn[cell] = true;
        }
        DrawSymbol(p, q, s.symbol);
      }
    }
  }
}

}  // namespace

// Frame, titles and legend each take their share of the area before the plot is sized. The ranges,
// log flags and plot rectangle in L must be set before any series is drawn, because the pixel
// conversions go through L.
ChartLayout RenderChart2D(QPainter& p, const Chart2D& c, const QRectF& target, const RenderOptions&) {
  ChartLayout L;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  L.chart = {target.x(), target.y(), target.width(), target.height()};
  QRectF area = DrawFrame(p, c, target);
  DrawTitles(p, c, area, L);

  const auto entries = SeriesEntries(c);
  QRectF legendRect;
  if (c.legend.shown && (!entries.empty() || !Blank(c.legend.title))) {
    QSizeF ls = LegendSize(c.legend, entries);
    legendRect = QRectF(area.right() - 8 - ls.width(), area.center().y() - ls.height() / 2, ls.width(), ls.height());
    area.setRight(legendRect.left() - 8);
    L.legend = {legendRect.x(), legendRect.y(), legendRect.width(), legendRect.height()};
    L.hasLegend = true;
  }

  Resolve(c, L.xLo, L.xHi, L.yLo, L.yHi);
  L.xLog = c.xAxis.logScale;
  L.yLog = c.yAxis.logScale;
  FlatAxes axes{&c.xAxis, &c.yAxis, L.xLo, L.xHi, L.yLo, L.yHi, c.axisLinesAllSides};
  QRectF plot;
  // Margins set by hand count from the whole target, so titles and legend do not move the plot.
  if (!c.marginsAreDefault) {
    plot = QRectF(target.left() + c.marginLeft, target.top() + c.marginTop,
                  target.width() - c.marginLeft - c.marginRight, target.height() - c.marginTop - c.marginBottom);
  } else {
    // The room for the axes depends on the plot size, which depends on that room, so a rough guess
    // is refined in a second pass.
    QMarginsF room = AxisRoom(axes, area.adjusted(60, 10, -10, -40));
    plot = area.marginsRemoved(room).adjusted(2, 0, 0, 0);
    room = AxisRoom(axes, plot);  // again with the final size
    plot = area.marginsRemoved(room).adjusted(2, 0, 0, 0);
  }
  if (plot.width() < 10) plot.setWidth(10);
  if (plot.height() < 10) plot.setHeight(10);
  L.plot = {plot.x(), plot.y(), plot.width(), plot.height()};

  if (c.plotBackground != kTransparent) p.fillRect(plot, ToQColor(c.plotBackground));
  DrawGrid(p, axes, plot);
  // This inner save lets the clip be dropped before the axes and labels, which may lie outside the
  // plot.
  p.save();
  // Bars stop at the plot's sides: a histogram's first class is centred on an axis minimum
  // of 0 and its left half hung past the Y axis.
  p.setClipRect(plot.adjusted(-1, -6, 1, 6));
  if (c.chartType == kBar) DrawBars(p, c, L);
  p.setClipRect(plot.adjusted(-1, -1, 1, 1));
  // Markers go over the bars but under the series; yMarker is a horizontal line and xMarker a
  // vertical one.
  for (const MarkerLine* m : {&c.yMarker, &c.xMarker}) {
    if (!m->shown || m->line.pattern == kLineNone) continue;
    p.setPen(PenOf(m->line));
    if (m == &c.yMarker) {
      const double y = L.YToPixel(m->value);
      if (std::isfinite(y)) p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    } else {
      const double x = L.XToPixel(m->value);
      if (std::isfinite(x)) p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
  }
  DrawSeries(p, c, L, true, false);
  // Symbols may reach a little over the plot's edge, as points on the axes do.
  p.setClipRect(plot.adjusted(-8, -8, 8, 8));
  DrawSeries(p, c, L, false, true);
  p.restore();
  DrawAxes(p, axes, plot);
  if (L.hasLegend) DrawLegend(p, c.legend, entries, legendRect);
  DrawLabels(p, c.labels, [&](const ChartLabel& l) { return QPointF(L.XToPixel(l.x), L.YToPixel(l.y)); });
  p.restore();
  return L;
}

}  // namespace zq
