// Drawing pieces shared by the 2-D and 3-D chart renderers: frame, text, symbols, axes
// of a flat plot, legends.
#pragma once

#include <QPainter>
#include <QString>
#include <vector>

#include "chart/axis.h"
#include "chart/chart_types.h"
#include "chart/chart3d.h"
#include "chart/geometry.h"
#include "platform/chart_renderer.h"

namespace zq::chartpaint {

QString Q(const std::string& s);
bool Blank(const std::string& s);
Qt::PenStyle PenStyleOf(int pattern);
QPen PenOf(const chart::LineStyle& line);
Qt::BrushStyle BrushStyleOf(int fillPattern);

// Draws the chart's background and border; returns the area inside the border.
QRectF DrawFrame(QPainter& p, const chart::ChartFrame& frame, const QRectF& r);
void DrawBorder(QPainter& p, const chart::Border& border, const QRectF& r);

// Places and draws the header (top) and footer (bottom); shrinks `area` by them.
void DrawTitles(QPainter& p, const chart::ChartFrame& frame, QRectF& area, chart::ChartLayout& layout);

// Text of several lines drawn at a rectangle with a Qt alignment.
QSizeF TextSize(const QFont& font, const QString& text);
void DrawText(QPainter& p, const QRectF& r, int align, const QString& text);

void DrawSymbol(QPainter& p, const QPointF& at, const chart::SymbolStyle& s);

// The axes of a flat plot (2-D chart or contour map): ticks, labels that do not overlap,
// titles, axis lines (a box when allSides), optional grid lines.
struct FlatAxes {
  const chart::Axis* x;
  const chart::Axis* y;
  double xLo, xHi, yLo, yHi;
  bool allSides;
};
// Room the axes need around the plot: left, bottom, right, top.
QMarginsF AxisRoom(const FlatAxes& axes, const QRectF& plotGuess);
void DrawGrid(QPainter& p, const FlatAxes& axes, const QRectF& plot);
void DrawAxes(QPainter& p, const FlatAxes& axes, const QRectF& plot);

// Legend entries of a 2-D chart (series with a name) or of a contour chart (zones).
struct LegendEntry {
  QString text;
  chart::SymbolStyle symbol;
  chart::LineStyle line{chart::kLineNone, 1, 0};
  bool box = false;  // a filled zone box
  QColor fill;
};
QSizeF LegendSize(const chart::Legend& legend, const std::vector<LegendEntry>& entries);
void DrawLegend(QPainter& p, const chart::Legend& legend, const std::vector<LegendEntry>& entries,
                const QRectF& r);
// The zone legend of a contour chart: stepped entries or a continuous colour bar.
QSizeF ZoneLegendSize(const chart::Chart3D& chart);
void DrawZoneLegend(QPainter& p, const chart::Chart3D& chart, const QRectF& r);

// Chart labels attached to pixels (or, through `toPixel`, to data positions).
template <typename F>
void DrawLabels(QPainter& p, const std::vector<chart::ChartLabel>& labels, F toPixel);
void DrawLabelAt(QPainter& p, const chart::ChartLabel& label, QPointF at);

template <typename F>
void DrawLabels(QPainter& p, const std::vector<chart::ChartLabel>& labels, F toPixel) {
  for (const auto& l : labels) {
    if (!l.shown || l.text.empty()) continue;
    QPointF at = l.attach == chart::kAttachPixel ? QPointF(l.x, l.y) : toPixel(l);
    if (!std::isfinite(at.x()) || !std::isfinite(at.y())) continue;
    DrawLabelAt(p, l, at);
  }
}

}  // namespace zq::chartpaint
