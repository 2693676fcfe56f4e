// Frame, text, symbols, flat axes and legends of the chart renderers.
#include "platform/chart_paint_qt.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace zq {

// Draws the parts that chart renderers share: frames and borders, text, symbols, flat axes with
// their grid, and legends for series and contour levels. Small converters turn the chart records
// into Qt colours, fonts, pens and brushes, and the drawing routines build on them. Measuring and
// drawing come in pairs: AxisRoom, LegendSize and ZoneLegendSize work out the space that DrawAxes,
// DrawLegend and DrawZoneLegend fill, using the same pixel distances, so a change on one side
// needs its match on the other. DrawTitles shrinks the area it is given and records where header
// and footer landed.
QColor ToQColor(Rgb c) {
  // Transparency is a special value, so it is tested before the number is split into red, green
  // and blue, which would make it an ordinary opaque colour.
  if (c == chart::kTransparent) return QColor(Qt::transparent);
  return QColor(chart::RedOf(c), chart::GreenOf(c), chart::BlueOf(c));
}

// Alpha is dropped: Qt::transparent comes back as plain 0, 0, 0.
Rgb FromQColor(const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); }

QFont ToQFont(const chart::Font& f) {
  QFont q(QString::fromStdString(f.name));
  // Points become pixels at a fixed 96 per inch, so 9 pt gives 12 and 10 pt gives 13. A pixel size
  // keeps text in proportion to the chart on a printer, where a point size would follow the device
  // resolution and then be scaled again by the painter. The floor of 1 is needed because Qt
  // accepts only positive pixel sizes.
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 96.0 / 72.0))));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeout);
  q.setStyleStrategy(QFont::PreferAntialias);
  q.setHintingPreference(QFont::PreferNoHinting);
  return q;
}

namespace chartpaint {

using namespace chart;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// An empty string counts as blank too, since the search then also finds nothing.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

Qt::PenStyle PenStyleOf(int pattern) {
  switch (pattern) {
    case kLineNone: return Qt::NoPen;
    case kLineLongDash: return Qt::DashLine;
    case kLineDotted: return Qt::DotLine;
    case kLineShortDash: return Qt::DashLine;
    case kLineLongShortLongDash: return Qt::DashDotDotLine;
    case kLineDashDot: return Qt::DashDotLine;
    default: return Qt::SolidLine;
  }
}

QPen PenOf(const LineStyle& l) {
  // Qt draws a pen of width 0 as one device pixel at any scale, so the floor of 0.5 keeps thin
  // lines scaling with the chart.
  QPen pen(ToQColor(l.color), std::max(0.5, l.width), PenStyleOf(l.pattern), Qt::FlatCap, Qt::RoundJoin);
  if (l.pattern == kLineDotted) pen.setCapStyle(Qt::RoundCap);
  return pen;
}

Qt::BrushStyle BrushStyleOf(int f) {
  switch (f) {
    case kFillNone: return Qt::NoBrush;
    // Qt's dense patterns get sparser as their number rises, hence 25 maps to Dense6 and 75 to
    // Dense2.
    case kFill25: return Qt::Dense6Pattern;
    case kFill50: return Qt::Dense4Pattern;
    case kFill75: return Qt::Dense2Pattern;
    case kFillHorizontalStripe: case kFillHorizontal: return Qt::HorPattern;
    case kFillVerticalStripe: case kFillVertical: return Qt::VerPattern;
    case kFillRightDiagonal: case kFillForwardDiagonal: return Qt::FDiagPattern;
    case kFillLeftDiagonal: case kFillBackwardDiagonal: return Qt::BDiagPattern;
    case kFillHatchedDiagonal: case kFillCrossDiagonal: return Qt::DiagCrossPattern;
    case kFillCrossHatched: case kFillCross: return Qt::CrossPattern;
    default: return Qt::SolidPattern;
  }
}

void DrawBorder(QPainter& p, const Border& b, const QRectF& r0) {
  if (b.type == kBorderNone) return;
  const double w = std::max(1, b.width);
  const QColor light(255, 255, 255), mid(160, 160, 160), dark(90, 90, 90);
  // A stroke is centred on its line, so moving in by half the width keeps it inside r0: a width of
  // 4 moves each edge in by 2.
  QRectF r = r0.adjusted(w / 2, w / 2, -w / 2, -w / 2);
  p.save();
  p.setBrush(Qt::NoBrush);
  // Draws the left and top edges in one colour, then the right and bottom edges in the other. The
  // second pair is painted later and so covers the two corners they share.
  auto bevel = [&](const QRectF& rr, QColor tl, QColor br) {
    p.setPen(QPen(tl, w, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(rr.bottomLeft(), rr.topLeft());
    p.drawLine(rr.topLeft(), rr.topRight());
    p.setPen(QPen(br, w, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(rr.topRight(), rr.bottomRight());
    p.drawLine(rr.bottomRight(), rr.bottomLeft());
  };
  switch (b.type) {
    case kBorder3DOut: case kBorderFrameOut: bevel(r, light, dark); break;
    case kBorder3DIn: case kBorderFrameIn: bevel(r, dark, light); break;
    case kBorderShadow:
      // The two translucent strips reach outside r0: with a width of 2, the lower one is 4 high
      // and ends 3 below it. They are painted before the outline, which stays unbroken on top.
      p.fillRect(QRectF(r.left() + 3 * w, r.bottom(), r.width(), 2 * w), QColor(0, 0, 0, 90));
      p.fillRect(QRectF(r.right(), r.top() + 3 * w, 2 * w, r.height()), QColor(0, 0, 0, 90));
      p.setPen(QPen(Qt::black, w));
      p.drawRect(r);
      break;
    case kBorderEtchedIn:
      bevel(r, mid, light);
      // The second bevel lies one width further in with its colours swapped, so light and mid
      // lines run side by side like a groove.
      bevel(r.adjusted(w, w, -w, -w), light, mid);
      break;
    case kBorderEtchedOut:
      bevel(r, light, mid);
      bevel(r.adjusted(w, w, -w, -w), mid, light);
      break;
    case kBorderBeveled:
      bevel(r, light, dark);
      // Moving in by two widths leaves a gap one width wide between the outer and the inner bevel.
      bevel(r.adjusted(2 * w, 2 * w, -2 * w, -2 * w), dark, light);
      break;
    default:
      p.setPen(QPen(Qt::black, w));
      p.drawRect(r);
  }
  p.restore();
}

QRectF DrawFrame(QPainter& p, const ChartFrame& f, const QRectF& r) {
  if (f.background != kTransparent) p.fillRect(r, ToQColor(f.background));
  // Each side gives up twice the border width, so a width of 2 leaves an inner area 4 smaller on
  // every side. Without a border the inner area is all of r.
  const double bw = f.border.type == kBorderNone ? 0 : std::max(1, f.border.width) * 2;
  QRectF inner = r.adjusted(bw, bw, -bw, -bw);
  if (f.chartAreaBackground != kTransparent && f.chartAreaBackground != f.background)
    p.fillRect(inner, ToQColor(f.chartAreaBackground));
  // The border comes last so that neither fill covers it.
  DrawBorder(p, f.border, r);
  return inner;
}

QSizeF TextSize(const QFont& font, const QString& text) {
  QFontMetricsF fm(font);
  const QStringList lines = text.split('\n');
  double w = 0;
  // A carriage return is taken out before measuring, so "a\r\nb" counts as two lines as wide as
  // their letters. Empty lines still add height, and an empty text is one line high.
  for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(QString(l).remove('\r')));
  return {w, fm.height() * lines.size()};
}

void DrawText(QPainter& p, const QRectF& r, int align, const QString& text) {
  QString t = text;
  t.remove('\r');
  // Clipping is off, so a text that comes out slightly larger than its measured rectangle is not
  // cut at the edge.
  p.drawText(r, align | Qt::TextDontClip, t);
}

void DrawTitles(QPainter& p, const ChartFrame& f, QRectF& area, ChartLayout& layout) {
  const double pad = 6;
  // Places one title at the top or bottom of the area and cuts the space it used off that side. A
  // blank or hidden title changes neither area nor layout. The painter keeps the title's font and
  // pen afterwards.
  auto block = [&](const TextBlock& b, bool top) {
    if (!b.shown || Blank(b.text)) return;
    const QFont font = ToQFont(b.font);
    const QString text = Q(b.text);
    const QSizeF sz = TextSize(font, text);
    QRectF r;
    const double y = top ? area.top() + pad : area.bottom() - pad - sz.height();
    // An explicit left position wins over the adjustment; only a default one is placed left, right
    // or centred.
    if (!b.leftIsDefault) r = QRectF(area.left() + b.left, y, sz.width(), sz.height());
    else if (b.adjust == 1) r = QRectF(area.left() + pad, y, sz.width(), sz.height());
    else if (b.adjust == 2) r = QRectF(area.right() - pad - sz.width(), y, sz.width(), sz.height());
    else r = QRectF(area.center().x() - sz.width() / 2, y, sz.width(), sz.height());
    if (b.background != kTransparent) p.fillRect(r.adjusted(-3, -1, 3, 1), ToQColor(b.background));
    DrawBorder(p, b.border, r.adjusted(-4, -2, 4, 2));
    p.setFont(font);
    p.setPen(ToQColor(b.font.color));
    const int align = (b.adjust == 1 || !b.leftIsDefault) ? Qt::AlignLeft : b.adjust == 2 ? Qt::AlignRight : Qt::AlignHCenter;
    DrawText(p, r, align | Qt::AlignTop, text);
    if (top) {
      layout.header = {r.x(), r.y(), r.width(), r.height()};
      layout.hasHeader = true;
      // With an area top of 10 and a text 20 high, the text runs from 16 to 36 and the area then
      // starts at 39.
      area.setTop(r.bottom() + pad / 2);
    } else {
      layout.footer = {r.x(), r.y(), r.width(), r.height()};
      layout.hasFooter = true;
      area.setBottom(r.top() - pad / 2);
    }
  };
  block(f.header, true);
  block(f.footer, false);
}

// The pen and brush set here stay on the painter, so a caller that draws something else next must
// set its own.
void DrawSymbol(QPainter& p, const QPointF& c, const SymbolStyle& s) {
  // This range test depends on the numeric order of the symbol constants: a shape after
  // kSymbolOpenInvertedTriangle would be skipped until the limit is moved.
  if (s.shape <= kSymbolNone || s.shape > kSymbolOpenInvertedTriangle || s.size <= 0) return;
  const double r = s.size / 2.0;
  const QColor col = ToQColor(s.color);
  const bool filled = s.shape == kSymbolFilledCircle || s.shape == kSymbolFilledSquare ||
                      s.shape == kSymbolFilledTriangle || s.shape == kSymbolFilledDiamond ||
                      s.shape == kSymbolFilledInvertedTriangle;
  // Outlines thicken with the symbol, 2 pixels at size 18, but never fall below 1, which holds up
  // to size 9.
  p.setPen(QPen(col, std::max(1.0, s.size / 9.0), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(filled ? QBrush(col) : QBrush(Qt::NoBrush));
  const double x = c.x(), y = c.y();
  auto poly = [&](std::initializer_list<QPointF> pts) { p.drawPolygon(QPolygonF(QVector<QPointF>(pts))); };
  switch (s.shape) {
    case kSymbolFilledCircle: case kSymbolOpenCircle: p.drawEllipse(c, r, r); break;
    // A half side of 0.85 r gives the square an area of 2.89 r squared, close to the circle's
    // 3.14, so both look equally large.
    case kSymbolFilledSquare: case kSymbolOpenSquare: p.drawRect(QRectF(x - r * 0.85, y - r * 0.85, 1.7 * r, 1.7 * r)); break;
    case kSymbolFilledTriangle: case kSymbolOpenTriangle:
      // The factors 0.87 and 0.5 approximate the cosine and sine of 30 degrees, which puts all
      // three corners on the circle of radius r.
      poly({{x, y - r}, {x + r * 0.87, y + r * 0.5}, {x - r * 0.87, y + r * 0.5}});
      break;
    case kSymbolFilledInvertedTriangle: case kSymbolOpenInvertedTriangle:
      poly({{x, y + r}, {x + r * 0.87, y - r * 0.5}, {x - r * 0.87, y - r * 0.5}});
      break;
    case kSymbolFilledDiamond: case kSymbolOpenDiamond: poly({{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}); break;
    case kSymbolVerticalLine: p.drawLine(QPointF(x, y - r), QPointF(x, y + r)); break;
    case kSymbolHorizontalLine: p.drawLine(QPointF(x - r, y), QPointF(x + r, y)); break;
    case kSymbolCross:
      p.drawLine(QPointF(x, y - r), QPointF(x, y + r));
      p.drawLine(QPointF(x - r, y), QPointF(x + r, y));
      break;
    case kSymbolDiagonalCross:
      p.drawLine(QPointF(x - r * 0.75, y - r * 0.75), QPointF(x + r * 0.75, y + r * 0.75));
      p.drawLine(QPointF(x - r * 0.75, y + r * 0.75), QPointF(x + r * 0.75, y - r * 0.75));
      break;
    case kSymbolStar:
      // Three full diameters at 90, 150 and 210 degrees make the six arms. The sine is subtracted
      // because y grows downwards.
      for (int k = 0; k < 3; ++k) {
        const double a = k * 3.14159265358979 / 3 + 3.14159265358979 / 2;
        p.drawLine(QPointF(x + r * std::cos(a), y - r * std::sin(a)), QPointF(x - r * std::cos(a), y + r * std::sin(a)));
      }
      break;
    default: break;
  }
}

namespace {

// AxisRoom reserves space with these lengths and DrawAxes draws with them, so both follow a change
// made here.
const double kTick = 5, kMinorTick = 3, kGap = 4;

// The two lists run in parallel: labelShown[i] belongs to ticks[i].
struct PlacedTicks {
  std::vector<Tick> ticks;
  std::vector<bool> labelShown;
};

// Ticks of an axis of `length` pixels whose labels do not overlap: automatic labels get
// fewer steps until they fit; value labels that would overlap a shown one are left out.
PlacedTicks PlaceTicks(const Axis& a, double lo, double hi, double length, bool horizontal) {
  const QFontMetricsF fm(ToQFont(a.annotationFont));
  auto extent = [&](const Tick& t) {
    return horizontal ? fm.horizontalAdvance(Q(t.text)) : fm.height();
  };
  PlacedTicks out;
  const double gap = horizontal ? 10 : fm.height() * 0.5;
  auto pos = [&](double v) { return AxisFraction(a, lo, hi, v) * length; };
  if (a.annotation != kAnnotateValueLabels) {
    // With labels 40 wide and a gap of 10, centres must be 50 apart, so steps of 30 pixels fail
    // and steps of 50 pass. If even the last try with 2 overlaps, its ticks are used all the same.
    for (int maxMajor = horizontal ? 10 : 12; maxMajor >= 2; --maxMajor) {
      out.ticks = AxisTicks(a, lo, hi, maxMajor);
      // The far negative start lets the first label pass the test wherever it lies.
      double prevEnd = -1e300;
      bool fits = true;
      for (const auto& t : out.ticks) {
        if (!t.major) continue;
        const double c = pos(t.value), e = extent(t);
        // Each label is compared only with the one before it, so the scan expects ticks in rising
        // pixel position.
        if (c - e / 2 < prevEnd + gap) fits = false;
        prevEnd = c + e / 2;
      }
      if (fits) break;
    }
    out.labelShown.assign(out.ticks.size(), true);
    return out;
  }
  out.ticks = AxisTicks(a, lo, hi);
  out.labelShown.assign(out.ticks.size(), false);
  double prevEnd = -1e300;
  for (size_t i = 0; i < out.ticks.size(); ++i) {
    const Tick& t = out.ticks[i];
    if (!t.major) continue;
    const double c = pos(t.value), e = extent(t);
    if (c - e / 2 >= prevEnd + gap) {
      out.labelShown[i] = true;
      // Only a shown label moves the limit. With labels 40 wide and a gap of 10, centres at 0, 30
      // and 60 show the first and third: the second would start at 10, before the limit of 30, but
      // the third starts at 40.
      prevEnd = c + e / 2;
    }
  }
  return out;
}

double MaxLabelWidth(const Axis& a, const PlacedTicks& t) {
  const QFontMetricsF fm(ToQFont(a.annotationFont));
  double w = 0;
  // The same condition decides in DrawAxes which labels are drawn, so the reserved width covers
  // just those.
  for (size_t i = 0; i < t.ticks.size(); ++i)
    if (t.labelShown[i] && t.ticks[i].major) w = std::max(w, fm.horizontalAdvance(Q(t.ticks[i].text)));
  return w;
}

}  // namespace

// Returns the margins to take off g for ticks, labels and titles. Ticks are placed along the full
// width and height of g, because the size of the plot depends on this result.
QMarginsF AxisRoom(const FlatAxes& ax, const QRectF& g) {
  const QFontMetricsF fx(ToQFont(ax.x->annotationFont)), fy(ToQFont(ax.y->annotationFont));
  // These are the margins when an axis is hidden; a shown axis replaces left or bottom and can
  // only enlarge top or right.
  double left = 8, bottom = 6, right = 10, top = 8;
  if (ax.y->shown) {
    PlacedTicks yt = PlaceTicks(*ax.y, ax.yLo, ax.yHi, g.height(), false);
    // Labels 30 wide without a title need 5 + 4 + 30 + 6 = 45 pixels.
    left = kTick + kGap + MaxLabelWidth(*ax.y, yt) + 6;
    if (!Blank(ax.y->title)) left += TextSize(ToQFont(ax.y->titleFont), Q(ax.y->title)).height() + kGap + 2;
    // A label at the upper end of the Y axis is centred on its tick, so half its height stands
    // above the plot.
    top = std::max(top, fy.height() / 2 + 2);
  }
  if (ax.x->shown) {
    PlacedTicks xt = PlaceTicks(*ax.x, ax.xLo, ax.xHi, g.width(), true);
    bottom = kTick + kGap + fx.height() + 4;
    if (!Blank(ax.x->title)) bottom += TextSize(ToQFont(ax.x->titleFont), Q(ax.x->title)).height() + kGap;
    // Room for half of the last labelled value (blank ticks of value labels may follow it).
    for (auto t = xt.ticks.rbegin(); t != xt.ticks.rend(); ++t)
      if (!Blank(t->text)) {
        right = std::max(right, fx.horizontalAdvance(Q(t->text)) / 2 + 4);
        break;
      }
  }
  return QMarginsF(left, top, right, bottom);
}

void DrawGrid(QPainter& p, const FlatAxes& ax, const QRectF& plot) {
  p.save();
  // The clip keeps thick grid lines at the edges, and ticks outside the range, from painting
  // beyond the plot.
  p.setClipRect(plot);
  if (ax.x->majorGrid) {
    p.setPen(PenOf(ax.x->gridLine));
    for (const auto& t : AxisTicks(*ax.x, ax.xLo, ax.xHi))
      if (t.major) {
        const double x = plot.left() + AxisFraction(*ax.x, ax.xLo, ax.xHi, t.value) * plot.width();
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      }
  }
  if (ax.y->majorGrid) {
    p.setPen(PenOf(ax.y->gridLine));
    for (const auto& t : AxisTicks(*ax.y, ax.yLo, ax.yHi))
      if (t.major) {
        // Values grow upwards while pixels grow downwards: on a plot from 100 to 300, a fraction
        // of 0.25 gives y 250.
        const double y = plot.bottom() - AxisFraction(*ax.y, ax.yLo, ax.yHi, t.value) * plot.height();
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
      }
  }
  p.restore();
}

void DrawAxes(QPainter& p, const FlatAxes& ax, const QRectF& plot) {
  p.save();
  p.setBrush(Qt::NoBrush);
  // X axis.
  if (ax.x->shown) {
    const Axis& a = *ax.x;
    PlacedTicks t = PlaceTicks(a, ax.xLo, ax.xHi, plot.width(), true);
    QPen pen = PenOf(a.line);
    // Square caps extend each axis line by half its width, which fills the corner where two lines
    // meet.
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (ax.allSides) p.drawLine(plot.topLeft(), plot.topRight());
    const QFont font = ToQFont(a.annotationFont);
    const QFontMetricsF fm(font);
    p.setFont(font);
    for (size_t i = 0; i < t.ticks.size(); ++i) {
      const double x = plot.left() + AxisFraction(a, ax.xLo, ax.xHi, t.ticks[i].value) * plot.width();
      const double len = t.ticks[i].major ? kTick : kMinorTick;
      // Drawing a label replaces the pen with the text colour, so the line pen is set again for
      // each tick.
      p.setPen(pen);
      p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + len));
      // Ticks on the lower edge point out of the plot; their copies on the upper edge point into
      // it, where no room is reserved outside.
      if (ax.allSides) p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.top() + len));
      if (t.ticks[i].major && t.labelShown[i]) {
        p.setPen(ToQColor(a.annotationFont.color));
        const QString s = Q(t.ticks[i].text);
        const double w = fm.horizontalAdvance(s);
        // This form of drawText takes the baseline, so the ascent is added to the place where the
        // top of the text should be.
        p.drawText(QPointF(x - w / 2, plot.bottom() + kTick + kGap + fm.ascent()), s);
      }
    }
    if (!Blank(a.title)) {
      const QFont tf = ToQFont(a.titleFont);
      p.setFont(tf);
      p.setPen(ToQColor(a.titleFont.color));
      const QSizeF sz = TextSize(tf, Q(a.title));
      // One annotation line is always allowed for, even if no label was drawn, which matches the
      // bottom margin from AxisRoom.
      const double y = plot.bottom() + kTick + kGap + fm.height() + kGap;
      DrawText(p, QRectF(plot.center().x() - sz.width() / 2, y, sz.width(), sz.height()), Qt::AlignHCenter | Qt::AlignTop, Q(a.title));
    }
  }
  // Y axis.
  if (ax.y->shown) {
    const Axis& a = *ax.y;
    PlacedTicks t = PlaceTicks(a, ax.yLo, ax.yHi, plot.height(), false);
    QPen pen = PenOf(a.line);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    if (ax.allSides) p.drawLine(plot.bottomRight(), plot.topRight());
    const QFont font = ToQFont(a.annotationFont);
    const QFontMetricsF fm(font);
    p.setFont(font);
    double widest = 0;
    for (size_t i = 0; i < t.ticks.size(); ++i) {
      const double y = plot.bottom() - AxisFraction(a, ax.yLo, ax.yHi, t.ticks[i].value) * plot.height();
      const double len = t.ticks[i].major ? kTick : kMinorTick;
      p.setPen(pen);
      p.drawLine(QPointF(plot.left() - len, y), QPointF(plot.left(), y));
      if (ax.allSides) p.drawLine(QPointF(plot.right() - len, y), QPointF(plot.right(), y));
      if (t.ticks[i].major && t.labelShown[i]) {
        p.setPen(ToQColor(a.annotationFont.color));
        const QString s = Q(t.ticks[i].text);
        const double w = fm.horizontalAdvance(s);
        // The title's distance from the plot depends on the widest label drawn, so the title has
        // to follow this loop.
        widest = std::max(widest, w);
        p.drawText(QPointF(plot.left() - kTick - kGap - w, y - fm.height() / 2 + fm.ascent()), s);
      }
    }
    if (!Blank(a.title)) {
      const QFont tf = ToQFont(a.titleFont);
      p.setFont(tf);
      p.setPen(ToQColor(a.titleFont.color));
      const QSizeF sz = TextSize(tf, Q(a.title));
      // With a widest label of 30, the near edge of the title lies 5 + 4 + 30 + 4 + 2 = 45 pixels
      // left of the plot.
      const double x = plot.left() - kTick - kGap - widest - kGap - 2;
      p.save();
      p.translate(x, plot.center().y());
      // After the quarter turn the text reads upwards, and negative local y points left on the
      // page; the rectangle from -height to 0 therefore lies wholly left of x.
      p.rotate(-90);
      DrawText(p, QRectF(-sz.width() / 2, -sz.height(), sz.width(), sz.height()), Qt::AlignHCenter | Qt::AlignBottom, Q(a.title));
      p.restore();
    }
  }
  p.restore();
}

QSizeF LegendSize(const Legend& legend, const std::vector<LegendEntry>& entries) {
  const QFont font = ToQFont(legend.font);
  const QFontMetricsF fm(font);
  double w = 0;
  for (const auto& e : entries) w = std::max(w, fm.horizontalAdvance(e.text));
  double h = entries.size() * fm.height() * 1.3;
  double titleW = 0;
  if (!Blank(legend.title)) {
    QSizeF t = TextSize(font, Q(legend.title));
    titleW = t.width();
    h += t.height() + 4;
  }
  // Each row needs 34 pixels for its sample besides the text, and the sides take 16: a text 50
  // wide gives 100. Three rows of a font 10 high give 39 + 12 = 51 in height.
  return {std::max(titleW, w + 34) + 16, h + 12};
}

void DrawLegend(QPainter& p, const Legend& legend, const std::vector<LegendEntry>& entries, const QRectF& r) {
  p.save();
  if (legend.background != kTransparent) p.fillRect(r, ToQColor(legend.background));
  DrawBorder(p, legend.border, r);
  const QFont font = ToQFont(legend.font);
  const QFontMetricsF fm(font);
  p.setFont(font);
  double y = r.top() + 6;
  if (!Blank(legend.title)) {
    QSizeF t = TextSize(font, Q(legend.title));
    p.setPen(ToQColor(legend.font.color));
    DrawText(p, QRectF(r.left() + 8, y, r.width() - 16, t.height()), Qt::AlignHCenter | Qt::AlignTop, Q(legend.title));
    y += t.height() + 4;
  }
  // The row height must equal the one in LegendSize, or the rows would no longer fill the
  // rectangle measured for them.
  const double rowH = fm.height() * 1.3;
  for (const auto& e : entries) {
    const double cy = y + rowH / 2;
    const double x0 = r.left() + 8;
    // An entry is either a filled box or a line sample with its symbol on the middle, 13 being
    // half of the 26 pixel line.
    if (e.box) {
      p.setPen(QPen(QColor(60, 60, 60), 0.8));
      p.setBrush(e.fill);
      p.drawRect(QRectF(x0 + 4, cy - fm.height() * 0.4, 18, fm.height() * 0.8));
    } else {
      if (e.line.pattern != kLineNone) {
        p.setPen(PenOf(e.line));
        p.drawLine(QPointF(x0, cy), QPointF(x0 + 26, cy));
      }
      DrawSymbol(p, QPointF(x0 + 13, cy), e.symbol);
    }
    p.setPen(ToQColor(legend.font.color));
    p.drawText(QPointF(x0 + 34, cy - fm.height() / 2 + fm.ascent()), e.text);
    y += rowH;
  }
  p.restore();
}

namespace {
// Legend texts of a contour chart, one per level (the legend's own labels when it has
// them, aligned to the levels from the top; else the levels in the Z number format).
std::vector<QString> LevelLabels(const Chart3D& c) {
  const auto& lv = c.contour.levels;
  std::vector<QString> out(lv.size());
  if (!c.legend.labels.empty()) {
    // Surplus labels are dropped from the front: 5 labels for 3 levels use labels 2, 3 and 4. With
    // fewer labels than levels, the last texts stay empty.
    const size_t skip = c.legend.labels.size() > lv.size() ? c.legend.labels.size() - lv.size() : 0;
    for (size_t k = 0; k < lv.size() && k + skip < c.legend.labels.size(); ++k) out[k] = Q(c.legend.labels[k + skip]);
    return out;
  }
  // The average distance between levels goes to the number formatting; a single level takes 1,
  // which also avoids dividing by zero.
  const double step = lv.size() > 1 ? (lv.back() - lv.front()) / (lv.size() - 1) : 1;
  for (size_t k = 0; k < lv.size(); ++k) out[k] = Q(AutoLabelText(c.zAxis, lv[k], step));
  return out;
}

std::vector<LegendEntry> SteppedEntries(const Chart3D& c) {
  std::vector<LegendEntry> e;
  const auto labels = LevelLabels(c);
  // Counting down puts the highest level in the first row. The index is signed because the loop
  // ends by passing below 0.
  for (int k = static_cast<int>(labels.size()) - 1; k >= 0; --k) {
    // A level with a blank label gets no row, so LegendSize reserves no space for it either.
    if (labels[k].trimmed().isEmpty()) continue;
    LegendEntry le;
    le.text = labels[k];
    // Level k takes style k + 1, capped at the last one: for k = 2, four styles give style 3 and
    // three styles give style 2. Without styles the index stays unused.
    const size_t zone = std::min<size_t>(k + 1, c.contour.styles.empty() ? 0 : c.contour.styles.size() - 1);
    if (c.contour.isZoned && !c.contour.styles.empty()) {
      le.box = true;
      le.fill = ToQColor(c.contour.styles[zone].fillColor);
    } else if (!c.contour.styles.empty()) {
      le.line = c.contour.styles[zone].line;
      // A contour line that is not drawn still gets a solid sample, so that its row shows a
      // colour.
      if (le.line.pattern == kLineNone) le.line.pattern = kLineSolid;
    }
    e.push_back(le);
  }
  return e;
}
}  // namespace

QSizeF ZoneLegendSize(const Chart3D& c) {
  // The same condition, negated, opens DrawZoneLegend; the two must agree, or a legend would be
  // drawn in a rectangle measured for the other kind.
  if (c.legend.type == kLegendContinuous && c.contour.isZoned && c.contour.levels.size() >= 2) {
    const QFont font = ToQFont(c.legend.font);
    const QFontMetricsF fm(font);
    double w = 0;
    for (const auto& s : LevelLabels(c)) w = std::max(w, fm.horizontalAdvance(s));
    double tw = Blank(c.legend.title) ? 0 : TextSize(font, Q(c.legend.title)).width();
    const double h = Blank(c.legend.title) ? 0 : TextSize(font, Q(c.legend.title)).height() + 6;
    // The width counts the 18 pixel bar, the 6 pixel gap and the widest label. The bar's share of
    // the height is fixed at 240, however many levels there are.
    return {std::max(tw, 18 + 6 + w) + 20, h + 240};
  }
  return LegendSize(c.legend, SteppedEntries(c));
}

void DrawZoneLegend(QPainter& p, const Chart3D& c, const QRectF& r) {
  if (!(c.legend.type == kLegendContinuous && c.contour.isZoned && c.contour.levels.size() >= 2)) {
    DrawLegend(p, c.legend, SteppedEntries(c), r);
    return;
  }
  p.save();
  if (c.legend.background != kTransparent) p.fillRect(r, ToQColor(c.legend.background));
  DrawBorder(p, c.legend.border, r);
  const QFont font = ToQFont(c.legend.font);
  const QFontMetricsF fm(font);
  p.setFont(font);
  double y = r.top() + 8;
  if (!Blank(c.legend.title)) {
    QSizeF t = TextSize(font, Q(c.legend.title));
    p.setPen(ToQColor(c.legend.font.color));
    DrawText(p, QRectF(r.left() + 6, y, r.width() - 12, t.height()), Qt::AlignHCenter | Qt::AlignTop, Q(c.legend.title));
    y += t.height() + 6;
  }
  // Half a text height is left above the bar because the top label is centred on its upper end.
  // With y 50, text 12 high and a legend bottom of 290, the bar runs from 56 to 276.
  const QRectF bar(r.left() + 10, y + fm.height() / 2, 18, r.bottom() - y - fm.height() - 8);
  const auto& lv = c.contour.levels;
  const double lo = lv.front(), hi = lv.back();
  // About one strip per pixel gives a smooth run of colour, and at least two are drawn in a very
  // low bar.
  const int steps = std::max(2, static_cast<int>(bar.height()));
  for (int i = 0; i < steps; ++i) {
    // The colour is taken at the middle of each strip: from 0 to 100 in 200 steps, the first strip
    // uses 0.25.
    const double v = lo + (hi - lo) * (i + 0.5) / steps;
    const double y0 = bar.bottom() - bar.height() * (i + 1) / steps;
    // Each strip reaches 0.6 pixels into the one painted before it, which hides hairline seams
    // between them.
    p.fillRect(QRectF(bar.left(), y0, bar.width(), bar.height() / steps + 0.6), ToQColor(c.contour.ColorAt(v)));
  }
  p.setPen(QPen(QColor(60, 60, 60), 0.8));
  p.setBrush(Qt::NoBrush);
  // The outline follows the strips so that their overlap does not cover it.
  p.drawRect(bar);
  const auto labels = LevelLabels(c);
  // This huge value means that no label has been drawn yet, which the test against 1e299
  // recognises.
  double lastY = 1e300;
  for (int k = static_cast<int>(lv.size()) - 1; k >= 0; --k) {
    const double ly = bar.bottom() - (lv[k] - lo) / (hi - lo) * bar.height();
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    p.drawLine(QPointF(bar.right(), ly), QPointF(bar.right() + 3, ly));
    if (labels[k].trimmed().isEmpty()) continue;
    // Labels are placed from the top down, and one closer than a text height to the last drawn is
    // left out. Its tick mark has already been drawn, so each level remains marked.
    if (lastY < 1e299 && std::fabs(lastY - ly) < fm.height()) continue;
    p.setPen(ToQColor(c.legend.font.color));
    p.drawText(QPointF(bar.right() + 6, ly - fm.height() / 2 + fm.ascent()), labels[k]);
    lastY = ly;
  }
  p.restore();
}

void DrawLabelAt(QPainter& p, const ChartLabel& l, QPointF at) {
  const QFont font = ToQFont(l.font);
  const QString text = Q(l.text);
  const QSizeF sz = TextSize(font, text);
  // Starts centred on the point; an anchor then replaces only the directions it names, so a label
  // above stays centred sideways.
  double x = at.x() - sz.width() / 2, y = at.y() - sz.height() / 2;
  const double off = l.offset;
  switch (l.anchor) {
    // For a point at y 100, an offset of 10 and a text 12 high, the text runs from 78 to 90.
    case kAnchorAbove: y = at.y() - off - sz.height(); break;
    case kAnchorBelow: y = at.y() + off; break;
    case kAnchorLeft: x = at.x() - off - sz.width(); break;
    case kAnchorRight: x = at.x() + off; break;
    case kAnchorAboveRight: x = at.x() + off; y = at.y() - off - sz.height(); break;
    case kAnchorAboveLeft: x = at.x() - off - sz.width(); y = at.y() - off - sz.height(); break;
    default: break;
  }
  const QRectF r(x, y, sz.width(), sz.height());
  if (l.background != kTransparent) p.fillRect(r.adjusted(-3, -1, 3, 1), ToQColor(l.background));
  DrawBorder(p, l.border, r.adjusted(-4, -2, 4, 2));
  // Font and pen stay on the painter after the call, so later drawing has to set its own.
  p.setFont(font);
  p.setPen(ToQColor(l.font.color));
  DrawText(p, r, Qt::AlignCenter, text);
}

}  // namespace chartpaint
}  // namespace zq
