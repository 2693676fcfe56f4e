// Drawing of the 3-D chart: the flat contour map (zones as an image or as polygons,
// contour lines, axes, legend) and the surface in 3-D projection (back planes, floor and
// ceiling projections, pedestal, shaded zoned cells in depth order with their contour
// segments and mesh, axes on the front edges, posted labels).
#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "chart/cell_triangles.h"
#include "chart/contour.h"
#include "platform/chart_paint_qt.h"
#include "platform/chart_renderer.h"

namespace zq {

using namespace chart;
using namespace chartpaint;

namespace {

QColor Scaled(QColor c, double f) {
  return QColor::fromRgbF(std::clamp(c.redF() * f, 0.0, 1.0), std::clamp(c.greenF() * f, 0.0, 1.0),
                          std::clamp(c.blueF() * f, 0.0, 1.0), c.alphaF());
}

QColor ZoneColor(const Chart3D& c, double v) {
  if (!c.contour.isZoned || c.contour.styles.empty()) return QColor(176, 196, 222);
  return ToQColor(c.contour.ColorAt(v));
}

QPen LevelPen(const Chart3D& c, size_t k) {
  if (c.contour.styles.size() > k + 1) {
    LineStyle l = c.contour.styles[k + 1].line;
    if (l.pattern == kLineNone) l.pattern = kLineSolid;
    QPen pen = PenOf(l);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
  }
  return QPen(Qt::black, 1);
}

// A grid thinned to at most `maxNodes` along each side (for dragging views).
ElevationGrid Thinned(const ElevationGrid& g, int maxNodes) {
  if (g.rowCount <= maxNodes && g.columnCount <= maxNodes) return g;
  const int sr = (g.rowCount + maxNodes - 1) / maxNodes, sc = (g.columnCount + maxNodes - 1) / maxNodes;
  ElevationGrid t;
  t.holeValue = g.holeValue;
  t.rowOrigin = g.rowOrigin;
  t.columnOrigin = g.columnOrigin;
  t.rowDelta = g.rowDelta * sr;
  t.columnDelta = g.columnDelta * sc;
  t.Resize((g.rowCount - 1) / sr + 1, (g.columnCount - 1) / sc + 1);
  for (int c = 0; c < t.columnCount; ++c)
    for (int r = 0; r < t.rowCount; ++r) t.At(r, c) = g.At(r * sr, c * sc);
  return t;
}

// The nodes of the grid inside the axis ranges: a surface drawn past its cube (an axis set
// narrower than the grid) covered the axis labels. Whole nodes, so the surface's edge lies
// within one cell of the cube's; the grid as it is when too little of it is inside.
ElevationGrid CroppedToRanges(const ElevationGrid& g, double x0, double x1, double y0, double y1) {
  const double tx = 1e-9 * std::max(1.0, std::fabs(x1 - x0)), ty = 1e-9 * std::max(1.0, std::fabs(y1 - y0));
  auto inside = [](double v, double a, double b, double tol) { return v >= std::min(a, b) - tol && v <= std::max(a, b) + tol; };
  int r0 = g.rowCount, r1 = -1, c0 = g.columnCount, c1 = -1;
  for (int r = 0; r < g.rowCount; ++r)
    if (inside(g.X(r), x0, x1, tx)) r0 = std::min(r0, r), r1 = std::max(r1, r);
  for (int c = 0; c < g.columnCount; ++c)
    if (inside(g.Y(c), y0, y1, ty)) c0 = std::min(c0, c), c1 = std::max(c1, c);
  if (r1 - r0 < 1 || c1 - c0 < 1 || (r0 == 0 && c0 == 0 && r1 == g.rowCount - 1 && c1 == g.columnCount - 1)) return g;
  ElevationGrid t;
  t.holeValue = g.holeValue;
  t.rowOrigin = g.X(r0);
  t.columnOrigin = g.Y(c0);
  t.rowDelta = g.rowDelta;
  t.columnDelta = g.columnDelta;
  t.Resize(r1 - r0 + 1, c1 - c0 + 1);
  for (int c = 0; c < t.columnCount; ++c)
    for (int r = 0; r < t.rowCount; ++r) t.At(r, c) = g.At(r0 + r, c0 + c);
  return t;
}

void DrawContourFillImage(QPainter& p, const Chart3D& c, const QRectF& plot, double x0, double x1,
                          double y0, double y1) {
  const QTransform dt = p.deviceTransform();
  const double sx = std::hypot(dt.m11(), dt.m12()), sy = std::hypot(dt.m21(), dt.m22());
  const int w = std::clamp(static_cast<int>(std::ceil(plot.width() * sx)), 1, 4000);
  const int h = std::clamp(static_cast<int>(std::ceil(plot.height() * sy)), 1, 4000);
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  const ElevationGrid& g = c.grid;
  for (int j = 0; j < h; ++j) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(j));
    const double y = y1 - (j + 0.5) / h * (y1 - y0);
    for (int i = 0; i < w; ++i) {
      const double x = x0 + (i + 0.5) / w * (x1 - x0);
      const double v = SurfaceValue(g, x, y);
      if (g.IsHole(v)) continue;
      const Rgb col = c.contour.ColorAt(v);
      line[i] = qRgb(RedOf(col), GreenOf(col), BlueOf(col));
    }
  }
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(plot, img);
  p.restore();
}

void DrawContourFillPolygons(QPainter& p, const Chart3D& c) {
  // One path per zone: its pieces all turn the same way, so a winding fill draws their
  // union without inner edges that other programs' smoothing would show as seams.
  auto bands = ContourBands(c.grid, c.contour.levels);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  for (size_t z = 0; z < bands.size(); ++z) {
    if (bands[z].empty()) continue;
    const size_t zi = std::min(z, c.contour.styles.size() - 1);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const auto& piece : bands[z]) {
      QPolygonF poly;
      poly.reserve(static_cast<int>(piece.size()) + 1);
      for (const auto& q : piece) poly << QPointF(q.x, q.y);
      poly << poly.front();
      path.addPolygon(poly);
    }
    p.setBrush(ToQColor(c.contour.styles[zi].fillColor));
    p.drawPath(path);
  }
  p.restore();
}

ChartLayout RenderContourMap(QPainter& p, const Chart3D& c, QRectF area, ChartLayout L,
                             const RenderOptions& opt) {
  const FlatWindow window = FlatMapWindow(c);
  const double x0 = window.x0, x1 = window.x1, y0 = window.y0, y1 = window.y1;
  L.xLo = x0, L.xHi = x1, L.yLo = y0, L.yHi = y1;
  Axis ax = window.xAxis, ay = window.yAxis;
  ax.majorGrid = c.xAxis.gridOnXY;
  ay.majorGrid = c.yAxis.gridOnXY;
  FlatAxes axes{&ax, &ay, x0, x1, y0, y1, true};
  QRectF plot = area.marginsRemoved(AxisRoom(axes, area.adjusted(60, 10, -10, -40)));
  plot = area.marginsRemoved(AxisRoom(axes, plot));
  // Equal proportions: width : height = xscale : yscale (the X and Y extents).
  const double want = c.yscale > 0 ? c.xscale / c.yscale : 1;
  if (want > 0 && plot.height() > 0) {
    if (plot.width() / plot.height() > want) {
      const double w = plot.height() * want;
      plot = QRectF(plot.center().x() - w / 2, plot.top(), w, plot.height());
    } else {
      const double h = plot.width() / want;
      plot = QRectF(plot.left(), plot.center().y() - h / 2, plot.width(), h);
    }
  }
  L.plot = {plot.x(), plot.y(), plot.width(), plot.height()};
  if (c.plotBackground != kTransparent) p.fillRect(plot, ToQColor(c.plotBackground));
  p.save();
  p.setClipRect(plot);
  if (c.contour.isZoned && !c.contour.styles.empty() && c.grid.rowCount >= 2 && c.grid.columnCount >= 2) {
    if (opt.vectorOnly) {
      p.save();
      QTransform t;
      t.translate(plot.left(), plot.bottom());
      t.scale(plot.width() / (x1 - x0), -plot.height() / (y1 - y0));
      t.translate(-x0, -y0);
      p.setTransform(t, true);
      DrawContourFillPolygons(p, c);
      p.restore();
    } else {
      DrawContourFillImage(p, c, plot, x0, x1, y0, y1);
    }
  }
  if (c.contour.isContoured) {
    for (size_t k = 0; k < c.contour.levels.size(); ++k) {
      p.setPen(LevelPen(c, k));
      for (const auto& line : ContourLines(c.grid, c.contour.levels[k])) {
        QPolygonF poly;
        for (const auto& q : line) poly << QPointF(L.XToPixel(q.x), L.YToPixel(q.y));
        p.drawPolyline(poly);
      }
    }
  }
  p.restore();
  DrawGrid(p, axes, plot);
  DrawAxes(p, axes, plot);
  // Labels outside a zoomed or moved window stay off the axes.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  DrawLabels(p, c.labels, [&](const ChartLabel& l) {
    if (l.x < x0 || l.x > x1 || l.y < y0 || l.y > y1) return QPointF(nan, nan);
    return QPointF(L.XToPixel(l.x), L.YToPixel(l.y));
  });
  return L;
}

struct Face {
  QPolygonF poly;
  double depth;
};

// One axis of the surface view drawn along a cube edge from a to b (data coordinates),
// labels pushed away from the cube's centre on screen.
void DrawCubeAxis(QPainter& p, const Projector3D& pr, const Axis& axis, double lo, double hi,
                  std::array<double, 3> a, std::array<double, 3> b, int along, QPointF centre) {
  if (!axis.shown) return;
  auto at = [&](double v) {
    std::array<double, 3> q = a;
    q[along] = v;
    auto s = pr.Project(q[0], q[1], q[2]);
    return QPointF(s.x, s.y);
  };
  const QPointF pa = at(lo), pb = at(hi);
  QPen pen = PenOf(axis.line);
  p.setPen(pen);
  p.drawLine(pa, pb);
  const QPointF mid = (pa + pb) / 2;
  QPointF out = mid - centre;
  // Perpendicular to the edge, on the side away from the centre.
  QPointF dir = pb - pa;
  const double len = std::hypot(dir.x(), dir.y());
  QPointF nrm = len > 0 ? QPointF(-dir.y() / len, dir.x() / len) : QPointF(0, 1);
  if (nrm.x() * out.x() + nrm.y() * out.y() < 0) nrm = -nrm;
  const QFont font = ToQFont(axis.annotationFont);
  const QFontMetricsF fm(font);
  p.setFont(font);
  auto ticks = AxisTicks(axis, std::min(lo, hi), std::max(lo, hi), std::max(2, static_cast<int>(len / 70)));
  QRectF last;
  double extent = 0;
  for (const auto& t : ticks) {
    const QPointF q = at(t.value);
    p.setPen(pen);
    p.drawLine(q, q + nrm * (t.major ? 5 : 3));
    if (!t.major) continue;
    const QString s = Q(t.text);
    const QSizeF sz(fm.horizontalAdvance(s), fm.height());
    const QPointF c = q + nrm * (8 + 0.5 * (std::fabs(nrm.x()) * sz.width() + std::fabs(nrm.y()) * sz.height()));
    const QRectF r(c.x() - sz.width() / 2, c.y() - sz.height() / 2, sz.width(), sz.height());
    if (!last.isNull() && r.adjusted(-3, -1, 3, 1).intersects(last)) continue;
    p.setPen(ToQColor(axis.annotationFont.color));
    p.drawText(r, Qt::AlignCenter, s);
    last = r;
    extent = std::max(extent, 8 + std::fabs(nrm.x()) * sz.width() + std::fabs(nrm.y()) * sz.height());
  }
  if (!Blank(axis.title)) {
    const QFont tf = ToQFont(axis.titleFont);
    const QSizeF sz = TextSize(tf, Q(axis.title));
    const QPointF c = mid + nrm * (extent + 6 + 0.5 * (std::fabs(nrm.x()) * sz.width() + std::fabs(nrm.y()) * sz.height()));
    p.setFont(tf);
    p.setPen(ToQColor(axis.titleFont.color));
    DrawText(p, QRectF(c.x() - sz.width() / 2, c.y() - sz.height() / 2, sz.width(), sz.height()), Qt::AlignCenter, Q(axis.title));
  }
}

// Width the Z axis takes left of the cube: it stands on the cube's leftmost vertical edge
// with its labels and title to the left of it (DrawCubeAxis).
double ZAxisRoom(const Chart3D& c) {
  const Axis& a = c.zAxis;
  if (!a.shown) return 0;
  double x0, x1, y0, y1, z0, z1;
  c.Ranges(x0, x1, y0, y1, z0, z1);
  const QFontMetricsF fm(ToQFont(a.annotationFont));
  double labels = 0;
  for (const auto& t : AxisTicks(a, std::min(z0, z1), std::max(z0, z1)))
    if (t.major) labels = std::max(labels, fm.horizontalAdvance(Q(t.text)));
  const double title = Blank(a.title) ? 0 : 6 + TextSize(ToQFont(a.titleFont), Q(a.title)).width();
  return 8 + labels + title + 4;
}

ChartLayout RenderSurface(QPainter& p, const Chart3D& c, QRectF area, ChartLayout L, const RenderOptions& opt) {
  // The plot leaves room on the left for the Z axis's labels and title: a long title ("Z
  // Variate" of a Surfer grid) ran past the chart's edge in a narrow window.
  const double left = std::min(std::max(area.width() * 0.1 + 30, ZAxisRoom(c)), area.width() * 0.45);
  const QRectF plot = area.adjusted(left, area.height() * 0.06 + 10, -area.width() * 0.06 - 10, -area.height() * 0.1 - 30);
  L.plot = {plot.x(), plot.y(), plot.width(), plot.height()};
  const Projector3D pr(c, L.plot);
  const double x0 = pr.X0(), x1 = pr.X1(), y0 = pr.Y0(), y1 = pr.Y1(), z0 = pr.Z0(), z1 = pr.Z1();
  L.xLo = x0, L.xHi = x1, L.yLo = y0, L.yHi = y1;
  auto P = [&](double x, double y, double z) {
    auto s = pr.Project(x, y, z);
    return QPointF(s.x, s.y);
  };
  auto depthOf = [&](double x, double y, double z) { return pr.Project(x, y, z).depth; };
  const bool farX1 = depthOf(x1, (y0 + y1) / 2, z0) > depthOf(x0, (y0 + y1) / 2, z0);
  const bool farY1 = depthOf((x0 + x1) / 2, y1, z0) > depthOf((x0 + x1) / 2, y0, z0);
  const double fx = farX1 ? x1 : x0, nx = farX1 ? x0 : x1;
  const double fy = farY1 ? y1 : y0, ny = farY1 ? y0 : y1;
  const bool fromAbove = c.view.elevation >= 0;
  const double floorZ = fromAbove ? z0 : z1;

  // Back planes: the floor and the two far walls.
  const QColor planeFill = c.plotBackground == kTransparent ? QColor(Qt::transparent) : ToQColor(c.plotBackground);
  const QPen planePen(QColor(150, 150, 150), 0.8);
  p.setPen(planePen);
  p.setBrush(planeFill);
  p.drawPolygon(QPolygonF({P(x0, y0, floorZ), P(x1, y0, floorZ), P(x1, y1, floorZ), P(x0, y1, floorZ)}));
  p.drawPolygon(QPolygonF({P(fx, y0, z0), P(fx, y1, z0), P(fx, y1, z1), P(fx, y0, z1)}));
  p.drawPolygon(QPolygonF({P(x0, fy, z0), P(x1, fy, z0), P(x1, fy, z1), P(x0, fy, z1)}));
  // Grid lines on the planes.
  QPen gridPen(QColor(175, 175, 175), 0.7, Qt::DotLine);
  p.setPen(gridPen);
  auto majors = [](const Axis& a, double lo, double hi) {
    std::vector<double> v;
    for (const auto& t : AxisTicks(a, lo, hi, 6))
      if (t.major) v.push_back(t.value);
    return v;
  };
  for (double x : majors(c.xAxis, x0, x1)) {
    if (c.xAxis.gridOnXY) p.drawLine(P(x, y0, floorZ), P(x, y1, floorZ));
    if (c.xAxis.gridOnXZ) p.drawLine(P(x, fy, z0), P(x, fy, z1));
  }
  for (double y : majors(c.yAxis, y0, y1)) {
    if (c.yAxis.gridOnXY) p.drawLine(P(x0, y, floorZ), P(x1, y, floorZ));
    if (c.yAxis.gridOnYZ) p.drawLine(P(fx, y, z0), P(fx, y, z1));
  }
  for (double z : majors(c.zAxis, z0, z1)) {
    if (c.zAxis.gridOnXZ) p.drawLine(P(x0, fy, z), P(x1, fy, z));
    if (c.zAxis.gridOnYZ) p.drawLine(P(fx, y0, z), P(fx, y1, z));
  }

  const ElevationGrid g = CroppedToRanges(opt.fastPreview ? Thinned(c.grid, 90) : c.grid, x0, x1, y0, y1);
  const auto& levels = c.contour.levels;
  auto clampZ = [&](double v) { return std::clamp(v, std::min(z0, z1), std::max(z0, z1)); };

  // Floor projection (zones and lines flat on the floor).
  auto drawFlat = [&](const Projection& pj, double zPlane, double alpha) {
    if (!pj.isZoned && !pj.isContoured) return;
    if (g.rowCount < 2 || g.columnCount < 2) return;
    p.save();
    p.setOpacity(alpha);
    if (pj.isZoned && !c.contour.styles.empty()) {
      p.setRenderHint(QPainter::Antialiasing, false);
      auto bands = ContourBands(g, levels);
      for (size_t z = 0; z < bands.size(); ++z) {
        const QColor col = ToQColor(c.contour.styles[std::min(z, c.contour.styles.size() - 1)].fillColor);
        p.setBrush(col);
        p.setPen(QPen(col, 0));
        for (const auto& piece : bands[z]) {
          QPolygonF poly;
          for (const auto& q : piece) poly << P(q.x, q.y, zPlane);
          p.drawPolygon(poly);
        }
      }
      p.setRenderHint(QPainter::Antialiasing, !opt.fastPreview);
    }
    if (pj.isContoured)
      for (size_t k = 0; k < levels.size(); ++k) {
        p.setPen(LevelPen(c, k));
        for (const auto& line : ContourLines(g, levels[k])) {
          QPolygonF poly;
          for (const auto& q : line) poly << P(q.x, q.y, zPlane);
          p.drawPolyline(poly);
        }
      }
    p.restore();
  };
  drawFlat(c.floor, floorZ, 1.0);

  // Pedestal walls along the grid's edges, far ones first.
  if (c.isSolid && g.rowCount >= 2 && g.columnCount >= 2) {
    std::vector<Face> walls;
    auto wall = [&](bool alongX, int fixed) {
      Face f;
      const int n = alongX ? g.rowCount : g.columnCount;
      double dsum = 0;
      for (int i = 0; i < n; ++i) {
        const int r = alongX ? i : fixed, cc = alongX ? fixed : i;
        const double v = g.At(r, cc);
        f.poly << P(g.X(r), g.Y(cc), clampZ(g.IsHole(v) ? z0 : v));
      }
      for (int i = n - 1; i >= 0; --i) {
        const int r = alongX ? i : fixed, cc = alongX ? fixed : i;
        f.poly << P(g.X(r), g.Y(cc), z0);
        dsum += depthOf(g.X(r), g.Y(cc), z0);
      }
      f.depth = dsum / n;
      walls.push_back(f);
    };
    wall(true, 0);
    wall(true, g.columnCount - 1);
    wall(false, 0);
    wall(false, g.rowCount - 1);
    std::sort(walls.begin(), walls.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
    p.setPen(QPen(QColor(90, 90, 90), 0.8));
    p.setBrush(QColor(185, 185, 185));
    for (const auto& w : walls) p.drawPolygon(w.poly);
  }

  // Surface cells, far to near by their distance from the eye over the XY plane: a cell can
  // only hide cells further from the eye's ground point, whatever the heights, so steep
  // grids draw without order faults (sorting by 3-D depth lets a high cell at the back jump
  // ahead of a lower one in front of it).
  const int cellsR = g.rowCount - 1, cellsC = g.columnCount - 1;
  if (cellsR >= 1 && cellsC >= 1) {
    std::vector<std::pair<float, int>> order;
    order.reserve(static_cast<size_t>(cellsR) * cellsC);
    for (int cc = 0; cc < cellsC; ++cc)
      for (int r = 0; r < cellsR; ++r) {
        int n = 0;
        for (int k = 0; k < 4; ++k) n += !g.IsHole(g.At(r + (k & 1), cc + (k >> 1)));
        if (n < 3) continue;
        order.push_back({static_cast<float>(pr.GroundDistance2(g.X(r) + g.rowDelta / 2, g.Y(cc) + g.columnDelta / 2)),
                         r + cc * cellsR});
      }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const int autoStep = std::max(1, (std::max(cellsR, cellsC) + 29) / 30);
    const int rowStep = c.rowMeshFilter > 0 ? c.rowMeshFilter : autoStep;
    const int colStep = c.columnMeshFilter > 0 ? c.columnMeshFilter : autoStep;
    const QPen meshPen = [&] {
      QPen m = PenOf(c.mesh);
      m.setWidthF(std::min(m.widthF(), opt.fastPreview ? 1.0 : 0.6));
      return m;
    }();
    const bool contourOnSurface = c.contour.isContoured && !levels.empty();
    TriVertex tri[4][3];
    ZonePiece pieces[16];
    // Cells of a few pixels tile without visible steps: drawing them aliased is much
    // quicker and leaves no hairline seams.
    const bool dense = plot.width() * plot.height() / std::max(1.0, static_cast<double>(order.size())) < 30;
    if (dense) p.setRenderHint(QPainter::Antialiasing, false);
    const bool aa = p.testRenderHint(QPainter::Antialiasing);
    for (const auto& [depth, idx] : order) {
      const int r = idx % cellsR, cc = idx / cellsR;
      const int nt = CellTriangles(g, r, cc, tri);
      if (nt == 0) continue;
      // Shade by the cell's normal in cube units.
      double shade = 1;
      if (c.isShaded) {
        auto a = pr.Normalise(tri[0][0].x, tri[0][0].y, tri[0][0].v);
        auto b = pr.Normalise(tri[0][1].x, tri[0][1].y, tri[0][1].v);
        auto d = pr.Normalise(tri[0][2].x, tri[0][2].y, tri[0][2].v);
        if (nt == 4) d = pr.Normalise(tri[2][0].x, tri[2][0].y, tri[2][0].v);  // opposite corner
        const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
        const double vx = d[0] - a[0], vy = d[1] - a[1], vz = d[2] - a[2];
        shade = pr.Shade(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
      }
      double vmin = 1e300, vmax = -1e300;
      for (int t = 0; t < nt; ++t)
        for (int k = 0; k < 3; ++k) vmin = std::min(vmin, tri[t][k].v), vmax = std::max(vmax, tri[t][k].v);
      const bool oneZone = !c.contour.isZoned || c.contour.zoneMethod == 0 || c.contour.ZoneOf(vmin) == c.contour.ZoneOf(vmax);
      auto fill = [&](const QPolygonF& poly, QColor col) {
        col = Scaled(col, shade);
        p.setBrush(col);
        // An outline in the fill colour closes the hairline gaps between smoothed cells.
        p.setPen(aa ? QPen(col, 0.7) : QPen(Qt::NoPen));
        p.drawPolygon(poly);
      };
      // The cell's triangles far to near, for cells that fold over themselves on screen.
      int triOrder[4] = {0, 1, 2, 3};
      if (nt == 4) {
        double dist[4];
        for (int t = 0; t < 4; ++t)
          dist[t] = pr.GroundDistance2((tri[t][0].x + tri[t][1].x + tri[t][2].x) / 3, (tri[t][0].y + tri[t][1].y + tri[t][2].y) / 3);
        std::sort(triOrder, triOrder + 4, [&dist](int a, int b) { return dist[a] > dist[b]; });
      }
      auto triangle = [&](int t) {
        QPolygonF poly;
        for (int k = 0; k < 3; ++k) poly << P(tri[t][k].x, tri[t][k].y, clampZ(tri[t][k].v));
        return poly;
      };
      if (oneZone) {
        const QColor col = ZoneColor(c, (vmin + vmax) / 2);
        QPolygonF quad;
        if (nt == 4) {
          for (int k = 0; k < 4; ++k) quad << P(tri[k][0].x, tri[k][0].y, clampZ(tri[k][0].v));
          // One quadrilateral when it is convex on screen and holds the projected centre;
          // otherwise the cell folds over itself and its triangles go far to near.
          const QPointF m = P(tri[0][2].x, tri[0][2].y, clampZ(tri[0][2].v));
          int sign = 0;
          bool simple = true;
          for (int k = 0; k < 4 && simple; ++k) {
            const QPointF a = quad[k], b = quad[(k + 1) % 4];
            const double edge = (b.x() - a.x()) * (quad[(k + 2) % 4].y() - b.y()) - (b.y() - a.y()) * (quad[(k + 2) % 4].x() - b.x());
            const double side = (b.x() - a.x()) * (m.y() - a.y()) - (b.y() - a.y()) * (m.x() - a.x());
            const int e = edge > 0 ? 1 : (edge < 0 ? -1 : 0);
            if (e == 0 || (sign != 0 && e != sign) || side * e <= 0) simple = false;
            sign = e;
          }
          if (simple) fill(quad, col);
          else
            for (int t : triOrder) fill(triangle(t), col);
        } else {
          fill(triangle(0), col);
        }
      } else {
        for (int t : triOrder) {
          if (t >= nt) continue;
          const int np = TriangleZonePieces(tri[t], levels, pieces, 16);
          for (int i = 0; i < np; ++i) {
            QPolygonF poly;
            for (int k = 0; k < pieces[i].count; ++k) poly << P(pieces[i].x[k], pieces[i].y[k], clampZ(pieces[i].v[k]));
            const size_t zone = std::min<size_t>(pieces[i].zone, c.contour.styles.size() - 1);
            fill(poly, ToQColor(c.contour.styles[zone].fillColor));
          }
        }
      }
      if (contourOnSurface) {
        for (size_t k = 0; k < levels.size(); ++k) {
          const double L0 = levels[k];
          if (L0 < vmin || L0 > vmax) continue;
          p.setPen(LevelPen(c, k));
          for (int t = 0; t < nt; ++t) {
            QPointF pts[2];
            int found = 0;
            for (int e = 0; e < 3 && found < 2; ++e) {
              const TriVertex& a = tri[t][e];
              const TriVertex& b = tri[t][(e + 1) % 3];
              if ((a.v >= L0) == (b.v >= L0)) continue;
              const double s = (L0 - a.v) / (b.v - a.v);
              pts[found++] = P(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), clampZ(L0));
            }
            if (found == 2) p.drawLine(pts[0], pts[1]);
          }
        }
      }
      if (c.isMeshed) {
        if (dense && !opt.fastPreview) p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(meshPen);
        auto edge = [&](int ra, int ca, int rb, int cb) {
          const double va = g.At(ra, ca), vb = g.At(rb, cb);
          if (g.IsHole(va) || g.IsHole(vb)) return;
          p.drawLine(P(g.X(ra), g.Y(ca), clampZ(va)), P(g.X(rb), g.Y(cb), clampZ(vb)));
        };
        if (c.rowMeshShowing) {
          if (r % rowStep == 0) edge(r, cc, r, cc + 1);
          if (r + 1 == cellsR || (r + 1) % rowStep == 0) edge(r + 1, cc, r + 1, cc + 1);
        }
        if (c.columnMeshShowing) {
          if (cc % colStep == 0) edge(r, cc, r + 1, cc);
          if (cc + 1 == cellsC || (cc + 1) % colStep == 0) edge(r, cc + 1, r + 1, cc + 1);
        }
        if (dense) p.setRenderHint(QPainter::Antialiasing, false);
      }
    }
  }
  p.setRenderHint(QPainter::Antialiasing, !opt.fastPreview);
  drawFlat(c.ceiling, fromAbove ? z1 : z0, 0.45);

  // Axes along the near bottom edges and the left vertical edge.
  const auto ctr = pr.Project((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
  const QPointF centre(ctr.x, ctr.y);
  DrawCubeAxis(p, pr, c.xAxis, x0, x1, {x0, ny, floorZ}, {x1, ny, floorZ}, 0, centre);
  DrawCubeAxis(p, pr, c.yAxis, y0, y1, {nx, y0, floorZ}, {nx, y1, floorZ}, 1, centre);
  // The Z axis on the vertical edge that lies furthest left on screen, over its whole
  // height: an edge leftmost only at its foot leaves another edge (and the surface along it)
  // over the labels higher up.
  double bestX = 1e300, zx = x0, zy = y0;
  for (double xx : {x0, x1})
    for (double yy : {y0, y1}) {
      const double sx = std::min(P(xx, yy, z0).x(), P(xx, yy, z1).x());
      if (sx < bestX) bestX = sx, zx = xx, zy = yy;
    }
  DrawCubeAxis(p, pr, c.zAxis, z0, z1, {zx, zy, z0}, {zx, zy, z1}, 2, centre);

  DrawLabels(p, c.labels, [&](const ChartLabel& l) { return P(l.x, l.y, l.z); });
  return L;
}

}  // namespace

ChartLayout RenderChart3D(QPainter& p, const Chart3D& c, const QRectF& target, const RenderOptions& opt) {
  ChartLayout L;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, !opt.fastPreview);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  L.chart = {target.x(), target.y(), target.width(), target.height()};
  QRectF area = DrawFrame(p, c, target);
  DrawTitles(p, c, area, L);
  QRectF legendRect;
  const bool legend = c.legend.shown && !c.contour.levels.empty();
  if (legend) {
    QSizeF ls = ZoneLegendSize(c);
    ls.setHeight(std::min(ls.height(), area.height() - 16));
    legendRect = QRectF(area.right() - 8 - ls.width(), area.center().y() - ls.height() / 2, ls.width(), ls.height());
    area.setRight(legendRect.left() - 8);
    L.legend = {legendRect.x(), legendRect.y(), legendRect.width(), legendRect.height()};
    L.hasLegend = true;
  }
  if (c.viewMode == kViewContour2D) L = RenderContourMap(p, c, area, L, opt);
  else L = RenderSurface(p, c, area, L, opt);
  if (legend) DrawZoneLegend(p, c, legendRect);
  p.restore();
  return L;
}

}  // namespace zq
