// The tool icons of the button band, drawn with QPainter so that they look the same on every
// desktop and need no icon theme. Z is drawn in blue, Z2 in green, the cross variable in purple.
#include "shell/shell_icons_qt.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>
#include <functional>

namespace zq {
namespace {

// Draws the program's icons from code. Each tool has a painter function that works on a 24 by 24
// unit canvas; Render scales that canvas to a pixmap, Make collects four sizes into one icon, and
// ToolIcon looks the painter up by lower-case ID and caches the result. The small helpers (page,
// letters, badge, histogram and so on) are shared between tools, and they leave their pen, brush
// and font set on the painter, so each drawing step sets what it needs.
const QColor kZ(31, 119, 180), kZ2(44, 160, 44), kX(148, 103, 189);
const QColor kInk(60, 64, 72), kPaper(252, 252, 250), kFolder(236, 184, 62);

using Painter = std::function<void(QPainter&)>;

QPixmap Render(const Painter& paint, int size) {
  QPixmap pm(size, size);
  // A new pixmap has undefined contents, so it is cleared before anything is drawn; what the
  // painter leaves untouched stays transparent.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Maps the 24-unit canvas to the pixmap: at size 48 a unit is 2 pixels, at 16 two thirds of one.
  // Pen widths and text scale with it.
  p.scale(size / 24.0, size / 24.0);
  paint(p);
  return pm;
}

QIcon Make(const Painter& paint) {
  QIcon icon;
  // Each size is drawn afresh instead of being scaled from one bitmap, which keeps edges and
  // letters sharp.
  for (int s : {16, 24, 32, 48}) icon.addPixmap(Render(paint, s));
  return icon;
}

void Page(QPainter& p, QRectF r) {
  const qreal fold = 5;
  QPolygonF poly;
  // The outline skips the upper right corner, and the two lines below add the folded flap. For a
  // page at (5, 2.5) sized 14 by 19 the cut runs from (14, 2.5) to (19, 7.5).
  poly << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold)
       << r.bottomRight() << r.bottomLeft();
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kPaper);
  p.drawPolygon(poly);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Centres the text in r. The point size passes through the painter's scale too, so it is relative
// to the 24-unit canvas. The text colour stays behind as the current pen.
void Letters(QPainter& p, const QString& text, QRectF r, QColor c, qreal size, bool bold = true) {
  QFont f("DejaVu Sans");
  f.setPointSizeF(size);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, text);
}

void Badge(QPainter& p, const QString& text, QColor c) {
  // A small label in the lower right corner naming the variable.
  QFont f("DejaVu Sans");
  f.setPointSizeF(text.size() > 1 ? 5.2 : 6.0);
  f.setBold(true);
  p.setFont(f);
  // Both widths end at x = 23.5 (11.5 + 12 and 14 + 9.5), so one and two character labels share
  // the same right edge. The badge is opaque and has to be drawn after the picture it labels.
  const QRectF r(text.size() > 1 ? 11.5 : 14, 15, text.size() > 1 ? 12 : 9.5, 8.5);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawRoundedRect(r, 2, 2);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, text);
}

void Histogram(QPainter& p, QColor c) {
  const qreal h[] = {5, 10, 15, 11, 6};
  p.setPen(QPen(c.darker(140), 0.8));
  p.setBrush(c);
  // y grows downwards, so a bar starts at 20 - h and stands on y = 20: the middle one, 15 high,
  // runs from 5 to 20. Five widths of 3.6 end at x = 20.5, inside the axis line.
  for (int i = 0; i < 5; ++i) p.drawRect(QRectF(2.5 + i * 3.6, 20 - h[i], 3.6, h[i]));
  p.setPen(QPen(kInk, 1));
  p.drawLine(QPointF(2, 20.5), QPointF(22, 20.5));
}

// The axis colour is a parameter because the program icon draws this on a dark ground, where the
// default ink would hardly show.
void Variogram(QPainter& p, QColor c, QColor axes = kInk) {
  p.setPen(QPen(axes, 1));
  p.drawLine(QPointF(3, 3), QPointF(3, 21));
  p.drawLine(QPointF(3, 21), QPointF(22, 21));
  QPainterPath curve;
  curve.moveTo(3, 20);
  for (int i = 1; i <= 20; ++i) {
    const qreal x = 3 + i * 0.95;
    const qreal h = i / 20.0;
    // The spherical variogram model, 1.5h - 0.5h³, rising from y = 20 to its sill at y = 6.
    // Halfway, at i = 10, h is 0.5 and the model 0.6875, which gives the point (12.5, 10.375).
    curve.lineTo(x, 20 - 14 * (1.5 * h - 0.5 * h * h * h) / 1.0);
  }
  p.setPen(QPen(c, 1.6));
  // Without this a brush left by the caller, as in AppIcon, would fill the area under the curve.
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  p.setPen(Qt::NoPen);
  p.setBrush(c.darker(130));
  const QPointF dots[] = {{5.5, 15}, {8.5, 10.5}, {12, 8.5}, {15.5, 5.5}, {19, 6.5}};
  for (const auto& d : dots) p.drawEllipse(d, 1.3, 1.3);
}

void Posting(QPainter& p, QColor c) {
  p.setPen(QPen(kInk, 0.8));
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(QRectF(2.5, 2.5, 19, 19));
  const struct { qreal x, y, r; } dots[] = {{6, 7, 1.2}, {12, 5.5, 2.2}, {17.5, 8, 1.6},
                                            {8, 13, 2.6}, {15, 14, 1.3}, {11, 18.5, 1.8},
                                            {18, 18.5, 2.4}};
  p.setPen(Qt::NoPen);
  for (const auto& d : dots) {
    // Dot size stands for the value: the three dots with a radius above 2 get the full colour, the
    // other four a lighter shade.
    p.setBrush(d.r > 2 ? c : c.lighter(140));
    p.drawEllipse(QPointF(d.x, d.y), d.r, d.r);
  }
}

void Sigma(QPainter& p, QColor c) {
  p.setPen(QPen(kInk, 0.8));
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 2.5, 2.5);
  // The text box is centred on (10.5, 9.5), up and left of the frame's centre at (12, 12), which
  // leaves the lower right corner to the badge.
  Letters(p, QString(QChar(0x03A3)), QRectF(2, 1, 17, 17), c, 11);
}

void GridMap(QPainter& p, const QList<QColor>& colours) {
  // A coloured grid: the interpolation output.
  const int n = 4;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // Colours change along the diagonals, from the first at the upper left to the last at the
      // lower right. With five colours the sums i + j from 0 to 6 give the indexes 0, 0, 1, 2, 2,
      // 3, 4. The list must not be empty, or the index would be -1.
      const int k = std::min<int>(colours.size() - 1, (i + j) * colours.size() / (2 * n - 1));
      p.setPen(Qt::NoPen);
      p.setBrush(colours[k]);
      p.drawRect(QRectF(2.5 + i * 4.75, 2.5 + j * 4.75, 4.75, 4.75));
    }
  // The frame comes last and unfilled: the cells cover exactly its area (4 * 4.75 = 19) and would
  // hide half of its line if drawn later.
  p.setPen(QPen(kInk, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(2.5, 2.5, 19, 19));
}

// Maps tool IDs to their painters. Keys must be written in lower case, since ToolIcon lowers the
// ID before looking it up; a key with a capital would never be found.
QHash<QString, Painter> Painters() {
  QHash<QString, Painter> m;
  m["id_new"] = [](QPainter& p) { Page(p, QRectF(5, 2.5, 14, 19)); };
  m["id_open"] = [](QPainter& p) {
    p.setPen(QPen(kFolder.darker(150), 1));
    p.setBrush(kFolder.darker(110));
    QPolygonF back;
    back << QPointF(2.5, 6) << QPointF(8.5, 6) << QPointF(10.5, 8) << QPointF(20.5, 8)
         << QPointF(20.5, 19.5) << QPointF(2.5, 19.5);
    p.drawPolygon(back);
    p.setBrush(kFolder);
    QPolygonF front;
    // The front flap is painted over the back in a lighter shade and leaves the tab and the upper
    // edge of the back visible.
    front << QPointF(2.5, 19.5) << QPointF(5.5, 11) << QPointF(23, 11) << QPointF(20.5, 19.5);
    p.drawPolygon(front);
  };
  m["id_save"] = [](QPainter& p) {
    p.setPen(QPen(QColor(30, 60, 110), 1));
    p.setBrush(QColor(60, 110, 190));
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.setBrush(QColor(235, 240, 248));
    p.drawRect(QRectF(6.5, 3, 11, 7));
    p.setBrush(QColor(30, 60, 110));
    p.drawRect(QRectF(7, 14, 10, 7));
  };
  m["id_print"] = [](QPainter& p) {
    Page(p, QRectF(7, 2.5, 10, 8));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(150, 156, 166));
    p.drawRoundedRect(QRectF(2.5, 9, 19, 8.5), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(6.5, 15, 11, 6.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kZ2);
    p.drawEllipse(QPointF(18.5, 11.5), 1, 1);
  };
  m["id_cut"] = [](QPainter& p) {
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(QPointF(8, 2.5), QPointF(15, 15));
    p.drawLine(QPointF(16, 2.5), QPointF(9, 15));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 50, 50), 1.6));
    p.drawEllipse(QPointF(7.5, 18), 3, 3);
    p.drawEllipse(QPointF(16.5, 18), 3, 3);
  };
  m["id_copy"] = [](QPainter& p) {
    Page(p, QRectF(3, 2.5, 11.5, 14.5));
    // The second page overlaps the first and hides part of it, so the order of the two calls
    // decides which one lies on top.
    Page(p, QRectF(9.5, 7, 11.5, 14.5));
  };
  m["id_paste"] = [](QPainter& p) {
    p.setPen(QPen(QColor(120, 80, 40), 1));
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(QRectF(3, 4, 14, 17), 2, 2);
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(7, 2.5, 6, 3.5), 1, 1);
    Page(p, QRectF(10, 9, 11, 13));
  };
  m["id_sort"] = [](QPainter& p) {
    Letters(p, "A", QRectF(1, 1, 12, 11), kInk, 7.5);
    Letters(p, "Z", QRectF(1, 12, 12, 11), kInk, 7.5);
    // Letters has left its ink pen on the painter, so the arrow sets its own.
    p.setPen(QPen(kZ, 1.6));
    p.drawLine(QPointF(17.5, 3.5), QPointF(17.5, 19.5));
    p.setBrush(kZ);
    QPolygonF head;
    head << QPointF(14, 16) << QPointF(21, 16) << QPointF(17.5, 21.5);
    p.drawPolygon(head);
  };
  m["id_increasedecimals"] = [](QPainter& p) {
    Letters(p, ".0", QRectF(0, 0, 12, 11), kInk, 6.5);
    Letters(p, ".00", QRectF(4, 11, 20, 12), kZ, 6.5);
    p.setPen(QPen(kZ2, 1.6));
    p.drawLine(QPointF(17, 2.5), QPointF(17, 9.5));
    p.drawLine(QPointF(13.5, 6), QPointF(20.5, 6));
  };
  m["id_decreasedecimals"] = [](QPainter& p) {
    Letters(p, ".00", QRectF(0, 0, 16, 11), kInk, 6.5);
    Letters(p, ".0", QRectF(6, 11, 14, 12), kZ, 6.5);
    p.setPen(QPen(QColor(200, 50, 50), 1.6));
    p.drawLine(QPointF(16, 6), QPointF(22, 6));
  };
  m["id_worksheet"] = [](QPainter& p) {
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 3.5, 19, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 222, 236));
    // The header band ends at y = 7.5, where the first of the horizontal lines below is drawn.
    p.drawRect(QRectF(3, 4, 18, 3.5));
    p.setPen(QPen(kInk, 0.6));
    for (qreal y : {7.5, 11.75, 16.0}) p.drawLine(QPointF(2.5, y), QPointF(21.5, y));
    for (qreal x : {8.5, 15.0}) p.drawLine(QPointF(x, 3.5), QPointF(x, 20.5));
  };
  m["id_summarystatisticsz"] = [](QPainter& p) { Sigma(p, kZ); Badge(p, "Z", kZ); };
  m["id_summarystatisticsz2"] = [](QPainter& p) { Sigma(p, kZ2); Badge(p, "Z2", kZ2); };
  m["id_frequencyz"] = [](QPainter& p) { Histogram(p, kZ); };
  m["id_frequencyz2"] = [](QPainter& p) { Histogram(p, kZ2); Badge(p, "Z2", kZ2); };
  m["id_summarystatisticsxregression"] = [](QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(3, 3), QPointF(3, 21));
    p.drawLine(QPointF(3, 21), QPointF(22, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(kX);
    const QPointF dots[] = {{6, 17}, {8, 14}, {10, 15}, {12, 11}, {14, 12}, {16, 8}, {18, 9}, {20, 5}};
    for (const auto& d : dots) p.drawEllipse(d, 1.2, 1.2);
    p.setPen(QPen(QColor(200, 50, 50), 1.3));
    p.drawLine(QPointF(4.5, 18.5), QPointF(21.5, 4.5));
  };
  m["id_quantilesz"] = [](QPainter& p) { Posting(p, kZ); };
  m["id_quantilesz2"] = [](QPainter& p) { Posting(p, kZ2); Badge(p, "Z2", kZ2); };
  m["id_variogramz"] = [](QPainter& p) { Variogram(p, kZ); };
  m["id_variogramz2"] = [](QPainter& p) { Variogram(p, kZ2); Badge(p, "Z2", kZ2); };
  m["id_variogramx"] = [](QPainter& p) { Variogram(p, kX); Badge(p, "X", kX); };
  m["id_krig"] = [](QPainter& p) {
    GridMap(p, {QColor(0, 144, 255), QColor(0, 207, 0), QColor(255, 255, 0), QColor(255, 144, 0),
                QColor(207, 0, 0)});
    Badge(p, "K", kInk);
  };
  m["id_cokrig"] = [](QPainter& p) {
    GridMap(p, {QColor(0, 144, 255), QColor(0, 207, 0), QColor(255, 255, 0), QColor(255, 144, 0),
                QColor(207, 0, 0)});
    Badge(p, "CK", kInk);
  };
  m["id_idw"] = [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 240, 248));
    p.drawRect(QRectF(2.5, 2.5, 19, 19));
    p.setPen(QPen(kZ, 1));
    const QPointF c(12, 12);
    const QPointF pts[] = {{4.5, 5}, {19.5, 6}, {5, 19}, {18.5, 18.5}};
    // The spokes are drawn before the dots so that the dots cover their ends; the red centre comes
    // last, over the point where all four meet.
    for (const auto& q : pts) p.drawLine(c, q);
    p.setPen(Qt::NoPen);
    p.setBrush(kZ);
    for (const auto& q : pts) p.drawEllipse(q, 1.8, 1.8);
    p.setBrush(QColor(207, 0, 0));
    p.drawEllipse(c, 2.4, 2.4);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 19, 19));
  };
  m["id_simulate"] = [](QPainter& p) {
    const QColor cs[] = {QColor(0, 144, 255), QColor(0, 207, 0), QColor(255, 255, 0),
                         QColor(255, 144, 0), QColor(207, 0, 0)};
    // A fixed table, so the cells look the same at each icon size. It is indexed by row, then
    // column, and so reads as the icon looks: pattern[0][1] is 2, a yellow second cell in the top
    // row.
    const int pattern[4][4] = {{0, 2, 1, 3}, {2, 4, 2, 1}, {1, 3, 4, 2}, {0, 1, 3, 4}};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        p.setPen(Qt::NoPen);
        p.setBrush(cs[pattern[j][i]]);
        p.drawRect(QRectF(2.5 + i * 4.75, 2.5 + j * 4.75, 4.75, 4.75));
      }
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 19, 19));
    Badge(p, "S", kInk);
  };
  m["id_map"] = [](QPainter& p) {
    const QColor cs[] = {QColor(0, 144, 255), QColor(0, 207, 0), QColor(255, 255, 0),
                         QColor(255, 144, 0), QColor(207, 0, 0)};
    // Goes from the largest ellipse to the smallest, because each is filled and would hide any
    // smaller one drawn before it. The radius runs from 11 down to 3 while the colour goes from
    // blue outside to red in the centre.
    for (int k = 4; k >= 0; --k) {
      QPainterPath path;
      const qreal r = 3 + k * 2;
      path.addEllipse(QPointF(12, 12), r * 1.05, r * 0.85);
      p.setPen(QPen(kInk, 0.5));
      p.setBrush(cs[4 - k]);
      p.drawPath(path);
    }
  };
  m["id_help"] = [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kZ);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    Letters(p, "?", QRectF(2.5, 2, 19, 19), Qt::white, 11);
  };
  return m;
}

}  // namespace

QIcon ToolIcon(const QString& id) {
  // Built on the first call, not at program load. Rendering makes pixmaps, which need the running
  // GUI application, so the first call has to come after that exists.
  static const QHash<QString, Painter> painters = Painters();
  static QHash<QString, QIcon> cache;
  const QString key = id.toLower();
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  auto p = painters.constFind(key);
  QIcon icon = p == painters.constEnd() ? QIcon() : Make(*p);
  // IDs without a painter are cached too, as null icons, so later calls for them end at the first
  // lookup.
  cache.insert(key, icon);
  return icon;
}

QIcon AppIcon() {
  static const QIcon icon = Make([](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(29, 60, 90));
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    // Pale axes and a light curve, to stand out from the dark tile drawn just before.
    Variogram(p, QColor(120, 200, 255), QColor(230, 236, 242));
  });
  return icon;
}

}  // namespace zq
