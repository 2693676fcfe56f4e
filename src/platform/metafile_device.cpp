// The recording paint engine and the EMF and WMF writers. Record layouts follow
// Microsoft's [MS-EMF] and [MS-WMF] open specifications.
#include "platform/metafile_device.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextItem>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace zq {

namespace {

// Turns QPainter calls into a list of MetaOp entries, then writes that list as EMF or WMF bytes.
// RecordingEngine keeps the pen, brush, font and transform last reported by updateState, and its
// draw methods append ops, already mapped to device pixels, to the list its MetafileDevice owns.
// Serialize passes the list to EmfWriter or WmfWriter, which walk it in order, so painting order
// and clip changes carry over. Both build on Bytes: a record's size is known only after its body
// is written, so it starts as zero and is patched.
class RecordingEngine : public QPaintEngine {
 public:
  explicit RecordingEngine(MetafileDevice* dev) : QPaintEngine(QPaintEngine::AllFeatures), dev_(dev) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& st) override {
    if (st.state() & DirtyPen) pen_ = st.pen();
    if (st.state() & DirtyBrush) brush_ = st.brush();
    if (st.state() & DirtyFont) font_ = st.font();
    // Taken before the clip is looked at, because the clip is mapped through it; the other way
    // round, a clip arriving together with a new transform would be placed by the old one.
    if (st.state() & DirtyTransform) xf_ = st.transform();
    if (st.state() & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
      bool enabled = st.isClipEnabled() && st.clipOperation() != Qt::NoClip;
      QRectF r;
      if (enabled) {
        // Any clip shape is reduced to its bounding rectangle in device pixels: a circle of radius
        // 50 around (100, 100) clips to the square from (50, 50) to (150, 150).
        if (st.state() & DirtyClipRegion) r = xf_.map(st.clipRegion()).boundingRect();
        else if (st.state() & DirtyClipPath) r = xf_.map(st.clipPath()).boundingRect();
        else r = painter() && painter()->hasClipping() ? painter()->clipBoundingRect() : QRectF();
        // clipBoundingRect() answers in logical coordinates, so it still has to be mapped; the two
        // branches that start from the state's own region or path have done that already.
        if (!(st.state() & (DirtyClipRegion | DirtyClipPath)) && !r.isNull() && painter())
          r = painter()->transform().mapRect(r);
      }
      MetaOp op{enabled && !r.isNull() ? MetaOp::Clip : MetaOp::NoClip};
      op.rect = r;
      dev_->Ops().push_back(op);
    }
  }

  void drawPath(const QPainterPath& path) override {
    // Fill and outline become separate ops. This one keeps the default pen width 0, so it paints
    // no outline, and Stroke() then adds the outline on top. Subpaths with fewer than three points
    // enclose nothing and are left out of the fill.
    if (brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0) {
      MetaOp op{MetaOp::PolyPolygon};
      // The subpaths as they are, in one record: the reader fills their union by the
      // path's rule (merging them here would cost time growing with their square).
      for (const QPolygonF& poly : path.toSubpathPolygons(xf_))
        if (poly.size() >= 3) op.polys.push_back(poly);
      op.winding = path.fillRule() == Qt::WindingFill;
      op.brushColor = brush_.color();
      if (!op.polys.empty()) dev_->Ops().push_back(std::move(op));
    }
    Stroke(path);
  }

  void drawPolygon(const QPointF* pts, int n, PolygonDrawMode mode) override {
    QPolygonF poly;
    for (int i = 0; i < n; ++i) poly << xf_.map(pts[i]);
    if (mode == PolylineMode) {
      MetaOp op{MetaOp::Polyline};
      op.polys.push_back(poly);
      if (SetPen(op)) dev_->Ops().push_back(std::move(op));
      return;
    }
    MetaOp op{MetaOp::Polygon};
    op.polys.push_back(poly);
    op.winding = mode == WindingMode;
    const bool fill = brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0;
    if (fill) op.brushColor = brush_.color();
    const bool cosmetic = SetPen(op);
    // With no pen, SetPen leaves the style at its solid default, so a polygon that is only filled
    // does not come in here.
    if (op.penStyle != Qt::SolidLine) {
      // Patterned outlines are written as polylines after the fill.
      if (fill) {
        MetaOp f = op;
        // Width 0 makes the copy a fill without outline; the patterned line follows as its own op.
        f.penWidth = 0;
        dev_->Ops().push_back(std::move(f));
      }
      op.kind = MetaOp::Polyline;
      // A polyline is not closed by the reader, so the first point is repeated: a triangle goes
      // out with four points.
      op.polys[0] << op.polys[0].front();
      op.brushColor = QColor();
      dev_->Ops().push_back(std::move(op));
      return;
    }
    if (fill || cosmetic) dev_->Ops().push_back(std::move(op));
  }

  void drawPolygon(const QPoint* pts, int n, PolygonDrawMode mode) override {
    std::vector<QPointF> f(pts, pts + n);
    drawPolygon(f.data(), n, mode);
  }

  void drawLines(const QLineF* lines, int n) override {
    for (int i = 0; i < n; ++i) {
      MetaOp op{MetaOp::Polyline};
      op.polys.push_back(QPolygonF({xf_.map(lines[i].p1()), xf_.map(lines[i].p2())}));
      if (SetPen(op)) dev_->Ops().push_back(std::move(op));
    }
  }

  void drawRects(const QRectF* rects, int n) override {
    for (int i = 0; i < n; ++i) {
      if (xf_.isRotating()) {
        // The corners are passed unmapped, since drawPolygon applies the transform. QPolygonF made
        // from a rectangle has five points, the last repeating the first; four are enough because
        // a polygon closes itself.
        drawPolygon(QPolygonF(rects[i]).constData(), 4, OddEvenMode);
        continue;
      }
      MetaOp op{MetaOp::Rect};
      op.rect = xf_.mapRect(rects[i]);
      if (brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0) op.brushColor = brush_.color();
      const bool pen = SetPen(op);
      // A patterned outline goes through drawPolygon, which splits fill and line. The op built so
      // far is dropped, otherwise the rectangle would be recorded twice.
      if (pen && op.penStyle != Qt::SolidLine) {
        QPolygonF poly(rects[i]);
        drawPolygon(poly.constData(), 4, OddEvenMode);
        continue;
      }
      if (pen || op.brushColor.isValid()) dev_->Ops().push_back(std::move(op));
    }
  }

  void drawEllipse(const QRectF& r) override {
    // An ellipse record holds just an upright box, so a turned ellipse is recorded as a flattened
    // path instead.
    if (xf_.isRotating()) {
      QPainterPath path;
      path.addEllipse(r);
      drawPath(path);
      return;
    }
    MetaOp op{MetaOp::Ellipse};
    op.rect = xf_.mapRect(r);
    if (brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0) op.brushColor = brush_.color();
    if (SetPen(op) || op.brushColor.isValid()) dev_->Ops().push_back(std::move(op));
  }

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    MetaOp op{MetaOp::Text};
    op.text = item.text();
    op.font = item.font();
    op.origin = xf_.map(p);
    // Device y grows downwards, hence the minus: rotate(30) on the painter turns clockwise on
    // screen, gives m11 0.866 and m12 0.5, and is stored as -30 degrees counter-clockwise.
    op.angle = -std::atan2(xf_.m12(), xf_.m11()) * 180 / 3.14159265358979;
    const double scale = std::hypot(xf_.m11(), xf_.m12());
    const QFontMetricsF fm(op.font);
    // pixelSize() is -1 for a font set in points, which is then converted at 96 dots per inch: 12
    // points become 16 pixels, or 32 under a scale of 2.
    op.fontPixels = (op.font.pixelSize() > 0 ? op.font.pixelSize() : op.font.pointSizeF() * 96 / 72) * scale;
    // One advance per UTF-16 unit, so the list is as long as the text. The writers store these,
    // which keeps the spacing even where the reader substitutes another font.
    for (const QChar ch : op.text) op.advances.push_back(fm.horizontalAdvance(ch) * scale);
    op.penColor = pen_.color();
    dev_->Ops().push_back(std::move(op));
  }

  // QPaintEngine declares this pure virtual, so the override must exist although it records
  // nothing.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

 private:
  // Fills in the pen; false when nothing is to be stroked.
  bool SetPen(MetaOp& op) {
    // Width 0 is what both writers read as "no outline". The style stays untouched, and callers
    // rely on that when they test for a patterned line.
    if (pen_.style() == Qt::NoPen || pen_.color().alpha() == 0) {
      op.penWidth = 0;
      return false;
    }
    const double scale = std::hypot(xf_.m11(), xf_.m12());
    op.penColor = pen_.color();
    // A cosmetic pen keeps its width under any transform, others grow with it: width 2 at scale 3
    // gives 6. The floor of 1 keeps thin lines visible and keeps a real pen apart from width 0.
    op.penWidth = std::max(1.0, (pen_.isCosmetic() ? std::max(1.0, pen_.widthF()) : pen_.widthF() * scale));
    op.penStyle = pen_.style();
    return true;
  }

  void Stroke(const QPainterPath& path) {
    MetaOp proto{MetaOp::Polyline};
    if (!SetPen(proto)) return;
    // Each subpath becomes its own polyline, so no line joins separate parts; a lone point has
    // nothing to stroke.
    for (const QPolygonF& poly : path.toSubpathPolygons(xf_)) {
      if (poly.size() < 2) continue;
      MetaOp op = proto;
      op.polys.push_back(poly);
      dev_->Ops().push_back(std::move(op));
    }
  }

  MetafileDevice* dev_;
  QPen pen_;
  QBrush brush_;
  QFont font_;
  QTransform xf_;
};

// Little-endian record writer.
class Bytes {
 public:
  void U8(uint8_t v) { b_.append(static_cast<char>(v)); }
  void U16(uint16_t v) { U8(v & 0xff), U8(v >> 8); }
  // Out-of-range values stick at the limit: 40000 is written as 32767, where a plain cast would
  // wrap to -25536 and throw the point to the other side.
  void I16(int v) { U16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767)))); }
  void U32(uint32_t v) { U16(v & 0xffff), U16(v >> 16); }
  void I32(int v) { U32(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void Pad4() {
    while (b_.size() % 4) U8(0);
  }
  void Pad2() {
    while (b_.size() % 2) U8(0);
  }
  int Size() const { return static_cast<int>(b_.size()); }
  // Overwrites bytes in place, so the four bytes at this offset must have been written before.
  void PatchU32(int at, uint32_t v) { qToLittleEndian<uint32_t>(v, b_.data() + at); }
  void PatchU16(int at, uint16_t v) { qToLittleEndian<uint16_t>(v, b_.data() + at); }
  QByteArray& Data() { return b_; }

 private:
  QByteArray b_;
};

// Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF. Alpha is dropped, so a
// half-transparent colour comes out opaque.
uint32_t ColorRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
int R(double v) { return static_cast<int>(std::lround(v)); }

// The numbers are GDI's pen styles. A custom dash pattern has no counterpart there and falls to 0,
// solid.
uint32_t PenStyleCode(Qt::PenStyle s) {
  switch (s) {
    case Qt::DashLine: return 1;
    case Qt::DotLine: return 2;
    case Qt::DashDotLine: return 3;
    case Qt::DashDotDotLine: return 4;
    case Qt::NoPen: return 5;
    default: return 0;
  }
}

QRect BoundsOf(const MetaOp& op) {
  QRectF r = op.rect;
  for (const auto& p : op.polys) r = r.isNull() ? p.boundingRect() : r.united(p.boundingRect());
  // The text box is an estimate: one font height per character across, starting one font height
  // above the baseline, with 1.3 heights in all to leave room for descenders.
  if (op.kind == MetaOp::Text) r = QRectF(op.origin - QPointF(0, op.fontPixels), QSizeF(op.fontPixels * op.text.size(), op.fontPixels * 1.3));
  // Half the pen lies outside the geometry, and one more pixel covers rounding: a pen 4 wide pads
  // by 3 on each side.
  const double pad = op.penWidth / 2 + 1;
  return r.adjusted(-pad, -pad, pad, pad).toAlignedRect();
}

// ---------------------------------------------------------------------------------------
// EMF

class EmfWriter {
 public:
  EmfWriter(int w, int h) : w_(w), h_(h) {}

  QByteArray Write(const std::vector<MetaOp>& ops) {
    Header();
    Rec(18, [&] { b_.U32(1); });                  // EMR_SETBKMODE: transparent
    Rec(22, [&] { b_.U32(24); });                 // EMR_SETTEXTALIGN: baseline, left
    Rec(17, [&] { b_.U32(1); });                  // EMR_SETMAPMODE: MM_TEXT
    Rec(33, [] {});                               // EMR_SAVEDC
    bool clipped = false;
    for (const MetaOp& op : ops) {
      switch (op.kind) {
        case MetaOp::Clip:
        case MetaOp::NoClip:
          // Intersecting can only shrink a clip, so the old one is removed by going back to the
          // state saved before it. At most one clip level is open at a time. The restore also
          // undoes fill mode and text colour, which the ops that need them set again.
          if (clipped) Rec(34, [&] { b_.I32(-1); });  // EMR_RESTOREDC
          clipped = false;
          if (op.kind == MetaOp::Clip) {
            Rec(33, [] {});
            Rec(30, [&] { RectL(op.rect.toAlignedRect()); });  // EMR_INTERSECTCLIPRECT
            clipped = true;
          }
          break;
        case MetaOp::Text: Text(op); break;
        default: Shape(op); break;
      }
    }
    if (clipped) Rec(34, [&] { b_.I32(-1); });
    // Pairs with the save made before the first op, so saves and restores balance.
    Rec(34, [&] { b_.I32(-1); });
    // EMR_EOF
    Rec(14, [&] {
      // No palette entries, their offset, and the record's size once more: type and size take 8
      // bytes and these three fields 12, hence 20.
      b_.U32(0);
      b_.U32(16);
      b_.U32(20);
    });
    // Patched last, when the end record is counted too. The offsets follow from Header(): 8 bytes
    // of type and size, 32 for the two rectangles, 8 for signature and version, so the byte count
    // lies at 48, the record count at 52 and the handles at 56. A field added ahead of them would
    // shift all three.
    b_.PatchU32(48, static_cast<uint32_t>(b_.Size()));
    b_.PatchU32(52, records_);
    b_.PatchU16(56, 4);  // handles: 3 in use at most, plus the reserved zero
    return b_.Data();
  }

 private:
  template <typename F>
  void Rec(uint32_t type, F body) {
    const int start = b_.Size();
    b_.U32(type);
    b_.U32(0);
    body();
    b_.Pad4();
    // The size covers the type and size fields and the padding, because a reader adds it to the
    // record's start to find the next one.
    b_.PatchU32(start + 4, static_cast<uint32_t>(b_.Size() - start));
    ++records_;
  }
  void RectL(const QRect& r) {
    // QRect's right and bottom are the last pixels inside: a width of 400 from 0 gives right 399.
    b_.I32(r.left());
    b_.I32(r.top());
    b_.I32(r.right());
    b_.I32(r.bottom());
  }

  void Header() {
    // Two strings, each ended by a zero, and one more zero to close the list. QStringLiteral keeps
    // the embedded zeros and size() counts them, 15 in all.
    const QString desc = QStringLiteral("Zequira\0Chart\0\0");
    // Sizes assume 96 pixels per inch: 960 pixels are 254 mm, and 25400 in the frame's hundredths
    // of a millimetre.
    const int mmW = R(w_ * 25.4 / 96), mmH = R(h_ * 25.4 / 96);
    Rec(1, [&] {
      RectL(QRect(0, 0, w_, h_));                         // bounds, device units
      b_.I32(0), b_.I32(0), b_.I32(R(w_ * 2540.0 / 96)), b_.I32(R(h_ * 2540.0 / 96));  // frame, 0.01 mm
      b_.U32(0x464D4520);                                  // " EMF"
      b_.U32(0x10000);
      b_.U32(0);                                           // bytes, patched
      b_.U32(0);                                           // records, patched
      b_.U16(0);                                           // handles, patched
      b_.U16(0);
      b_.U32(desc.size());
      b_.U32(108);                                         // description after the header
      b_.U32(0);                                           // palette entries
      b_.I32(w_), b_.I32(h_);                              // device size, pixels
      b_.I32(mmW), b_.I32(mmH);                            // device size, millimetres
      b_.U32(0), b_.U32(0), b_.U32(0);                     // no pixel format, not OpenGL
      b_.I32(mmW * 1000), b_.I32(mmH * 1000);              // micrometres
      for (QChar ch : desc) b_.U16(ch.unicode());
    });
  }

  // Pen in slot 1, brush in slot 2, font in slot 3; created, selected, used, deleted.
  void SelectPen(const MetaOp& op) {
    if (op.penWidth <= 0) {
      // The high bit marks a stock object. It takes no slot, so Release() must not delete slot 1
      // in this case and tests the same condition.
      Rec(37, [&] { b_.U32(0x80000008); });  // NULL_PEN
      return;
    }
    Rec(38, [&] {  // EMR_CREATEPEN
      b_.U32(1);
      // Plain GDI pens draw patterns only at width 1, so anything above 1.5 is written solid at
      // its real width, while a dashed pen of 1.4 is written with width 1 and keeps its dashes.
      b_.U32(op.penWidth > 1.5 ? 0 : PenStyleCode(op.penStyle));
      b_.I32(op.penWidth > 1.5 ? R(op.penWidth) : 1);
      b_.I32(0);
      b_.U32(ColorRef(op.penColor));
    });
    Rec(37, [&] { b_.U32(1); });
  }
  void SelectBrush(const MetaOp& op) {
    if (!op.brushColor.isValid()) {
      Rec(37, [&] { b_.U32(0x80000005); });  // NULL_BRUSH
      return;
    }
    Rec(39, [&] {  // EMR_CREATEBRUSHINDIRECT
      b_.U32(2);
      b_.U32(0);
      b_.U32(ColorRef(op.brushColor));
      b_.U32(0);
    });
    Rec(37, [&] { b_.U32(2); });
  }
  void Release(const MetaOp& op) {
    // Stock objects are selected first, since an object should not be deleted while it is still
    // selected. After that, slots 1 and 2 are free for the next shape.
    Rec(37, [&] { b_.U32(0x80000007); });  // BLACK_PEN
    Rec(37, [&] { b_.U32(0x80000000); });  // WHITE_BRUSH
    if (op.penWidth > 0) Rec(40, [&] { b_.U32(1); });
    if (op.brushColor.isValid()) Rec(40, [&] { b_.U32(2); });
  }

  void Points(const QPolygonF& poly) {
    for (const QPointF& p : poly) b_.I32(R(p.x())), b_.I32(R(p.y()));
  }

  void Shape(const MetaOp& op) {
    SelectPen(op);
    SelectBrush(op);
    const QRect bounds = BoundsOf(op);
    switch (op.kind) {
      case MetaOp::Polyline:
        Rec(4, [&] {  // EMR_POLYLINE
          RectL(bounds);
          b_.U32(op.polys[0].size());
          Points(op.polys[0]);
        });
        break;
      case MetaOp::Polygon:
        Rec(19, [&] { b_.U32(op.winding ? 2 : 1); });  // EMR_SETPOLYFILLMODE
        Rec(3, [&] {  // EMR_POLYGON
          RectL(bounds);
          b_.U32(op.polys[0].size());
          Points(op.polys[0]);
        });
        break;
      case MetaOp::PolyPolygon: {
        Rec(19, [&] { b_.U32(op.winding ? 2 : 1); });
        uint32_t total = 0;
        for (const auto& p : op.polys) total += p.size();
        Rec(8, [&] {  // EMR_POLYPOLYGON
          RectL(bounds);
          b_.U32(op.polys.size());
          b_.U32(total);
          // All counts come before all points: polygons of 4 and 3 points write total 7, then 4,
          // 3, then the seven points.
          for (const auto& p : op.polys) b_.U32(p.size());
          for (const auto& p : op.polys) Points(p);
        });
        break;
      }
      case MetaOp::Rect: Rec(43, [&] { RectL(op.rect.toRect()); }); break;     // EMR_RECTANGLE
      case MetaOp::Ellipse: Rec(42, [&] { RectL(op.rect.toRect()); }); break;  // EMR_ELLIPSE
      default: break;
    }
    Release(op);
  }

  void Text(const MetaOp& op) {
    Rec(82, [&] {  // EMR_EXTCREATEFONTINDIRECTW with a LOGFONTW
      b_.U32(3);
      // A negative height asks for the character height without internal leading, which matches a
      // font's pixel size; a positive one would mean the whole cell and give smaller letters.
      b_.I32(-R(op.fontPixels));
      b_.I32(0);
      // Tenths of a degree, so 30 degrees are 300. Baseline and glyphs get the same angle, which
      // makes the letters turn with the line.
      b_.I32(R(op.angle * 10));
      b_.I32(R(op.angle * 10));
      b_.I32(op.font.bold() ? 700 : 400);
      b_.U8(op.font.italic()), b_.U8(op.font.underline()), b_.U8(op.font.strikeOut());
      b_.U8(1), b_.U8(0), b_.U8(0), b_.U8(4), b_.U8(0);  // default charset, antialiased quality
      // At most 31 units, so the field of 32 always ends in a zero.
      QString face = op.font.family().left(31);
      for (int i = 0; i < 32; ++i) b_.U16(i < face.size() ? face[i].unicode() : 0);
    });
    Rec(37, [&] { b_.U32(3); });
    Rec(24, [&] { b_.U32(ColorRef(op.penColor)); });  // EMR_SETTEXTCOLOR
    const QRect bounds = BoundsOf(op);
    const int n = op.text.size();
    Rec(84, [&] {  // EMR_EXTTEXTOUTW
      RectL(bounds);
      b_.U32(1);  // GM_COMPATIBLE
      b_.F32(0), b_.F32(0);
      b_.I32(R(op.origin.x())), b_.I32(R(op.origin.y()));
      b_.U32(n);
      // Counted from the record's start: 8 bytes of type and size, 28 for bounds, mode and scales,
      // and 40 for the fields from the origin to the second offset. The advances start after the
      // text rounded up to 4 bytes: 5 characters take 10, padded to 12, so they begin at 88.
      // Pad4() below lands there too because each record starts on a multiple of 4.
      const uint32_t offString = 76;
      const uint32_t offDx = offString + ((n * 2 + 3) / 4) * 4;
      b_.U32(offString);
      b_.U32(0);  // options
      b_.I32(0), b_.I32(0), b_.I32(-1), b_.I32(-1);
      b_.U32(offDx);
      for (QChar ch : op.text) b_.U16(ch.unicode());
      b_.Pad4();
      for (int i = 0; i < n; ++i) b_.I32(R(i < static_cast<int>(op.advances.size()) ? op.advances[i] : op.fontPixels / 2));
    });
    // Lets go of the font so that slot 3 can be deleted and used again by the next text.
    Rec(37, [&] { b_.U32(0x8000000D); });  // SYSTEM_FONT
    Rec(40, [&] { b_.U32(3); });
  }

  Bytes b_;
  int w_, h_;
  uint32_t records_ = 0;
};

// ---------------------------------------------------------------------------------------
// WMF (placeable)

class WmfWriter {
 public:
  WmfWriter(int w, int h) : w_(w), h_(h) {}

  QByteArray Write(const std::vector<MetaOp>& ops) {
    // Placeable header: 96 units per inch.
    b_.U32(0x9AC6CDD7);
    b_.U16(0);
    b_.I16(0), b_.I16(0), b_.I16(w_), b_.I16(h_);
    b_.U16(96);
    b_.U32(0);
    uint16_t sum = 0;
    // The checksum is the XOR of the ten 16-bit words before it, so the 20 bytes above must be
    // complete at this point.
    for (int i = 0; i < 10; ++i) sum ^= qFromLittleEndian<uint16_t>(b_.Data().constData() + 2 * i);
    b_.U16(sum);
    // The sizes in the standard header leave out the placeable header, so they are measured from
    // here.
    start_ = b_.Size();
    // META_HEADER
    b_.U16(1), b_.U16(9), b_.U16(0x0300);
    b_.U32(0);   // size in words, patched
    b_.U16(3);   // objects: pen, brush, font
    b_.U32(0);   // largest record, patched
    b_.U16(0);
    Rec(0x020B, [&] { b_.I16(0), b_.I16(0); });     // SETWINDOWORG (y, x)
    Rec(0x020C, [&] { b_.I16(h_), b_.I16(w_); });   // SETWINDOWEXT (y, x)
    Rec(0x0102, [&] { b_.U16(1), b_.U16(0); });     // SETBKMODE transparent
    Rec(0x012E, [&] { b_.U16(24), b_.U16(0); });    // SETTEXTALIGN baseline
    Rec(0x001E, [] {});                              // SAVEDC
    bool clipped = false;
    for (const MetaOp& op : ops) {
      switch (op.kind) {
        case MetaOp::Clip:
        case MetaOp::NoClip:
          if (clipped) Rec(0x0127, [&] { b_.I16(-1); });
          clipped = false;
          if (op.kind == MetaOp::Clip) {
            Rec(0x001E, [] {});
            const QRect r = op.rect.toAlignedRect();
            // WMF records store their parameters in reverse, bottom first and left last. QRect's
            // right and bottom are inclusive and the record's are not, hence the + 1: a rectangle
            // at (10, 20), 30 wide and 40 high, is written as 60, 40, 20, 10.
            Rec(0x0416, [&] { b_.I16(r.bottom() + 1), b_.I16(r.right() + 1), b_.I16(r.top()), b_.I16(r.left()); });
            clipped = true;
          }
          break;
        case MetaOp::Text: Text(op); break;
        default: Shape(op); break;
      }
    }
    if (clipped) Rec(0x0127, [&] { b_.I16(-1); });
    Rec(0x0127, [&] { b_.I16(-1); });
    Rec(0x0000, [] {});  // EOF
    // Sizes here count 16-bit words, not bytes. The two fields lie 6 and 12 bytes into the
    // standard header, and both are final only after the end record.
    b_.PatchU32(start_ + 6, static_cast<uint32_t>((b_.Size() - start_) / 2));
    b_.PatchU32(start_ + 12, maxRecord_);
    return b_.Data();
  }

 private:
  template <typename F>
  void Rec(uint16_t fn, F body) {
    const int s = b_.Size();
    b_.U32(0);
    b_.U16(fn);
    body();
    b_.Pad2();
    // The word count includes the size and function fields: SETWINDOWORG has 4 + 2 + 4 bytes, so 5
    // words.
    const uint32_t words = static_cast<uint32_t>((b_.Size() - s) / 2);
    b_.PatchU32(s, words);
    maxRecord_ = std::max(maxRecord_, words);
  }
  // Objects always take slot 0 (pen), 1 (brush), 2 (font) and are deleted after use, so
  // the lowest free slot is predictable.
  void Shape(const MetaOp& op) {
    // Unlike in the EMF writer, a missing pen or brush is still created, with the null style (5
    // and 1). Slots 0 and 1 are therefore filled for every shape, and the selects and deletes need
    // no conditions.
    const bool pen = op.penWidth > 0, brush = op.brushColor.isValid();
    Rec(0x02FA, [&] {  // CREATEPENINDIRECT
      b_.U16(pen ? (op.penWidth > 1.5 ? 0 : PenStyleCode(op.penStyle)) : 5);
      b_.I16(pen && op.penWidth > 1.5 ? R(op.penWidth) : 0), b_.I16(0);
      b_.U32(ColorRef(pen ? op.penColor : QColor(Qt::black)));
    });
    Rec(0x02FC, [&] {  // CREATEBRUSHINDIRECT
      b_.U16(brush ? 0 : 1);
      b_.U32(ColorRef(brush ? op.brushColor : QColor(Qt::white)));
      b_.U16(0);
    });
    Rec(0x012D, [&] { b_.U16(0); });
    Rec(0x012D, [&] { b_.U16(1); });
    auto points = [&](const QPolygonF& p) {
      for (const QPointF& q : p) b_.I16(R(q.x())), b_.I16(R(q.y()));
    };
    switch (op.kind) {
      case MetaOp::Polyline:
        Rec(0x0325, [&] { b_.I16(op.polys[0].size()), points(op.polys[0]); });
        break;
      case MetaOp::Polygon:
        Rec(0x0106, [&] { b_.U16(op.winding ? 2 : 1), b_.U16(0); });
        Rec(0x0324, [&] { b_.I16(op.polys[0].size()), points(op.polys[0]); });
        break;
      case MetaOp::PolyPolygon:
        Rec(0x0106, [&] { b_.U16(op.winding ? 2 : 1), b_.U16(0); });
        // Counts are 16-bit: large sets go in several records.
        for (size_t first = 0; first < op.polys.size(); first += 8000) {
          // 20000 polygons go out as records of 8000, 8000 and 4000.
          const size_t last = std::min(op.polys.size(), first + 8000);
          Rec(0x0538, [&] {
            b_.U16(static_cast<uint16_t>(last - first));
            for (size_t i = first; i < last; ++i) b_.U16(op.polys[i].size());
            for (size_t i = first; i < last; ++i) points(op.polys[i]);
          });
        }
        break;
      case MetaOp::Rect:
      case MetaOp::Ellipse: {
        const QRect r = op.rect.toRect();
        Rec(op.kind == MetaOp::Rect ? 0x041B : 0x0418,
            [&] { b_.I16(r.bottom() + 1), b_.I16(r.right() + 1), b_.I16(r.top()), b_.I16(r.left()); });
        break;
      }
      default: break;
    }
    Rec(0x01F0, [&] { b_.U16(0); });
    Rec(0x01F0, [&] { b_.U16(1); });
  }

  void Text(const MetaOp& op) {
    QByteArray face = op.font.family().toLatin1().left(31);
    Rec(0x02FB, [&] {  // CREATEFONTINDIRECT
      b_.I16(-R(op.fontPixels)), b_.I16(0), b_.I16(R(op.angle * 10)), b_.I16(R(op.angle * 10));
      b_.I16(op.font.bold() ? 700 : 400);
      b_.U8(op.font.italic()), b_.U8(op.font.underline()), b_.U8(op.font.strikeOut());
      b_.U8(0), b_.U8(0), b_.U8(0), b_.U8(4), b_.U8(0);
      for (int i = 0; i < 32; ++i) b_.U8(i < face.size() ? static_cast<uint8_t>(face[i]) : 0);
    });
    // The font is in slot 0 here, not 2: each shape deletes its pen and brush when done, so no
    // slot is taken when a text begins.
    Rec(0x012D, [&] { b_.U16(0); });
    Rec(0x0209, [&] { b_.U32(ColorRef(op.penColor)); });  // SETTEXTCOLOR
    QByteArray text = op.text.toLatin1();
    Rec(0x0A32, [&] {  // EXTTEXTOUT
      b_.I16(R(op.origin.y())), b_.I16(R(op.origin.x()));
      b_.I16(text.size());
      // No options, so the optional rectangle is absent and the characters follow directly.
      b_.U16(0);
      for (char ch : text) b_.U8(static_cast<uint8_t>(ch));
      // The advances must start on a word boundary: 5 characters are padded to 6 bytes.
      b_.Pad2();
      for (int i = 0; i < text.size(); ++i)
        b_.I16(R(i < static_cast<int>(op.advances.size()) ? op.advances[i] : op.fontPixels / 2));
    });
    Rec(0x01F0, [&] { b_.U16(0); });
  }

  Bytes b_;
  int w_, h_;
  int start_ = 0;
  uint32_t maxRecord_ = 0;
};

}  // namespace

// Sizes below 1 are raised to 1, so neither header describes an empty picture.
MetafileDevice::MetafileDevice(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), engine_(new RecordingEngine(this)) {}

MetafileDevice::~MetafileDevice() = default;

QPaintEngine* MetafileDevice::paintEngine() const { return engine_.get(); }

int MetafileDevice::metric(PaintDeviceMetric m) const {
  switch (m) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    // The same 96 dots per inch as in the file headers, so what a painter lays out in points or
    // millimetres keeps its size in the file.
    case PdmWidthMM: return R(width_ * 25.4 / 96);
    case PdmHeightMM: return R(height_ * 25.4 / 96);
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
  }
}

// Works from the recorded list without changing it, so one drawing can be written in both formats.
QByteArray MetafileDevice::Serialize(MetafileFormat f) const {
  if (f == MetafileFormat::Emf) return EmfWriter(width_, height_).Write(ops_);
  return WmfWriter(width_, height_).Write(ops_);
}

}  // namespace zq
