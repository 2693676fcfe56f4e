// Draws a chart model with QPainter: on screen, on a printer, into an image, an SVG or a
// metafile. Sizes are in chart pixels at 96 per inch (fonts included), so one drawing
// looks the same on every device: callers scale the painter to place it.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

#include "chart/chart2d.h"
#include "chart/chart3d.h"
#include "chart/geometry.h"

namespace zq {

struct RenderOptions {
  bool vectorOnly = false;   // no images (metafiles): contour zones as polygons
  bool fastPreview = false;  // while the mouse drags a view: fewer cells, no smoothing
};

chart::ChartLayout RenderChart2D(QPainter& painter, const chart::Chart2D& chart, const QRectF& target,
                                 const RenderOptions& options = {});
chart::ChartLayout RenderChart3D(QPainter& painter, const chart::Chart3D& chart, const QRectF& target,
                                 const RenderOptions& options = {});

QColor ToQColor(Rgb color);
Rgb FromQColor(const QColor& color);
QFont ToQFont(const chart::Font& font);  // pixel size at 96 per inch

}  // namespace zq
