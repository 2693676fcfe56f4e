// A paint device that records what QPainter draws (lines, polylines, polygons,
// rectangles, ellipses, text) and writes it as a Windows metafile: an enhanced metafile
// (EMF) or a placeable standard metafile (WMF), so charts open in other programs.
// Images are not recorded; draw vector shapes on it.
#pragma once

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygonF>
#include <QString>
#include <memory>
#include <vector>

namespace zq {

enum class MetafileFormat { Emf, Wmf };

// One drawing primitive in device pixels, with its pen, brush or font.
struct MetaOp {
  enum Kind { Polyline, Polygon, PolyPolygon, Rect, Ellipse, Text, Clip, NoClip };
  explicit MetaOp(Kind k = Polyline) : kind(k) {}
  Kind kind;
  std::vector<QPolygonF> polys;  // Polyline/Polygon: one; PolyPolygon: several
  QRectF rect;
  bool winding = false;
  // Pen (width 0: none), brush (invalid colour: none).
  QColor penColor;
  double penWidth = 0;
  Qt::PenStyle penStyle = Qt::SolidLine;
  QColor brushColor;
  // Text: baseline-left origin, angle in degrees counter-clockwise, font pixel height.
  QString text;
  QPointF origin;
  double angle = 0;
  QFont font;
  double fontPixels = 12;
  std::vector<double> advances;
};

class MetafileDevice : public QPaintDevice {
 public:
  MetafileDevice(int width, int height);
  ~MetafileDevice() override;
  QPaintEngine* paintEngine() const override;
  const std::vector<MetaOp>& Ops() const { return ops_; }
  std::vector<MetaOp>& Ops() { return ops_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The file's bytes in the format.
  QByteArray Serialize(MetafileFormat format) const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  int width_, height_;
  std::vector<MetaOp> ops_;
  std::unique_ptr<QPaintEngine> engine_;
};

}  // namespace zq
