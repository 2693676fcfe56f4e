// Elevation grid hand-over, surface values, zone colours and the 3-D chart's ranges.
#include "chart/chart3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/cell_triangles.h"

namespace zq::chart {

// Loads the elevation grid and answers what drawing needs from it: surface values, zone colours
// and axis ranges. SurfaceValue finds the cell under a point, gets its triangles from
// CellTriangles and interpolates on the one that holds the point. ColorAt picks a zone through
// ZoneOf, then takes its colour or blends two. FlatMapWindow starts from Ranges and applies the
// view's zoom and shift. Holes are skipped in the value range, and points without a surface return
// holeValue.
bool ElevationGrid::CopyZArrayIn(const std::vector<double>& values) {
  if (rowCount <= 0 || columnCount <= 0) return false;
  if (values.size() != static_cast<size_t>(rowCount) * columnCount) return false;
  z = values;
  return true;
}

bool ElevationGrid::ValueRange(double& lo, double& hi) const {
  lo = std::numeric_limits<double>::infinity();
  hi = -lo;
  for (double v : z)
    if (!IsHole(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  return lo <= hi;
}

namespace {
// Linear interpolation on triangle t at (x, y); false when (x, y) lies outside it.
bool InTriangle(const TriVertex (&t)[3], double x, double y, double& v) {
  const double x0 = t[0].x, y0 = t[0].y;
  // Twice the signed area of the triangle; zero means its corners lie on one line. a and b are the
  // weights of corners 1 and 2, corner 0 having the rest.
  const double d = (t[1].x - x0) * (t[2].y - y0) - (t[2].x - x0) * (t[1].y - y0);
  if (d == 0) return false;
  const double a = ((x - x0) * (t[2].y - y0) - (t[2].x - x0) * (y - y0)) / d;
  const double b = ((t[1].x - x0) * (y - y0) - (x - x0) * (t[1].y - y0)) / d;
  const double eps = 1e-9;
  // The slack keeps a point on an edge shared by two triangles from being rejected by both.
  if (a < -eps || b < -eps || a + b > 1 + eps) return false;
  v = t[0].v + a * (t[1].v - t[0].v) + b * (t[2].v - t[0].v);
  return true;
}
}  // namespace

double SurfaceValue(const ElevationGrid& g, double x, double y) {
  if (g.rowCount < 2 || g.columnCount < 2) {
    // A single node has no cell, so its value stands for every point.
    if (g.rowCount == 1 && g.columnCount == 1) return g.z.empty() ? g.holeValue : g.z[0];
    return g.holeValue;
  }
  const double fu = (x - g.rowOrigin) / g.rowDelta, fv = (y - g.columnOrigin) / g.columnDelta;
  const double eps = 1e-9;
  if (fu < -eps || fv < -eps || fu > g.rowCount - 1 + eps || fv > g.columnCount - 1 + eps)
    return g.holeValue;
  // The far edge belongs to the last cell: with 5 rows, fu = 4 gives r = 3. The clamp also takes
  // in points just outside that the slack let through.
  const int r = std::clamp(static_cast<int>(std::floor(fu)), 0, g.rowCount - 2);
  const int c = std::clamp(static_cast<int>(std::floor(fv)), 0, g.columnCount - 2);
  TriVertex tri[4][3];
  const int n = CellTriangles(g, r, c, tri);
  double v;
  for (int i = 0; i < n; ++i)
    if (InTriangle(tri[i], x, y, v)) return v;
  return g.holeValue;
}

int ZoneOfValue(const std::vector<double>& levels, double v) {
  // With levels 10, 20, 30: 5 is in zone 0, 20 in zone 2, 30 also in zone 2, and 31 in zone 3.
  if (!levels.empty() && v == levels.back()) return static_cast<int>(levels.size()) - 1;
  return static_cast<int>(std::upper_bound(levels.begin(), levels.end(), v) - levels.begin());
}

int Contour::ZoneOf(double v) const { return ZoneOfValue(levels, v); }

Rgb Contour::ColorAt(double v) const {
  if (styles.empty()) return kWhite;
  // With fewer styles than zones, the last style serves the zones left over.
  const int zone = std::min(ZoneOf(v), static_cast<int>(styles.size()) - 1);
  if (zoneMethod != 0 || levels.size() < 2) return styles[zone].fillColor;
  // Smooth: each band's colour sits at the band's middle value; values between two
  // middles blend linearly, values beyond the outer middles keep the outer bands' colours.
  const size_t bands = std::min(levels.size() - 1, styles.size() - 1);
  auto middle = [this](size_t k) { return (levels[k - 1] + levels[k]) / 2; };
  if (bands == 0 || v <= middle(1)) return styles[1].fillColor;
  if (v >= middle(bands)) return styles[bands].fillColor;
  size_t k = 1;
  while (k + 1 < bands && v >= middle(k + 1)) ++k;
  // Levels 0, 10, 20 have middles 5 and 15; value 8 gives t = 0.3, so 30% of the way from style 1
  // to style 2.
  const double t = (v - middle(k)) / (middle(k + 1) - middle(k));
  const Rgb a = styles[k].fillColor, b = styles[k + 1].fillColor;
  auto mix = [t](int p, int q) { return static_cast<int>(std::lround(p + t * (q - p))); };
  return MakeRgb(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

void Chart3D::Ranges(double& x0, double& x1, double& y0, double& y1, double& z0, double& z1) const {
  x0 = xAxis.minIsDefault ? grid.rowOrigin : xAxis.min;
  x1 = xAxis.maxIsDefault ? grid.XMax() : xAxis.max;
  y0 = yAxis.minIsDefault ? grid.columnOrigin : yAxis.min;
  y1 = yAxis.maxIsDefault ? grid.YMax() : yAxis.max;
  double lo = 0, hi = 1;
  // ValueRange leaves infinities behind when it fails, so the defaults must be set again.
  if (!grid.ValueRange(lo, hi)) lo = 0, hi = 1;
  z0 = zAxis.minIsDefault ? lo : zAxis.min;
  z1 = zAxis.maxIsDefault ? hi : zAxis.max;
  // A grid of one row ends where it starts; a unit of width keeps later divisions by the range
  // from hitting zero.
  if (x1 == x0) x1 = x0 + 1;
  if (y1 == y0) y1 = y0 + 1;
  if (z1 == z0) z1 = z0 + 1;
}

FlatWindow FlatMapWindow(const Chart3D& c) {
  FlatWindow w;
  double z0, z1;
  c.Ranges(w.x0, w.x1, w.y0, w.y1, z0, z1);
  w.xAxis = c.xAxis;
  w.yAxis = c.yAxis;
  const View3D& v = c.view;
  if (v.scale == 1 && v.shiftX == 0 && v.shiftY == 0) return w;
  // The lower limit on the scale keeps zero or negative values out of the division.
  const double s = std::max(0.01, v.scale), wx = (w.x1 - w.x0) / s, wy = (w.y1 - w.y0) / s;
  // Shifts count in visible widths. Range 0 to 100, scale 2, shiftX 0.1: wx 50, centre 45, window
  // 20 to 70. shiftY has the opposite sign.
  const double cx = (w.x0 + w.x1) / 2 - v.shiftX * wx, cy = (w.y0 + w.y1) / 2 + v.shiftY * wy;
  w.x0 = cx - wx / 2, w.x1 = cx + wx / 2, w.y0 = cy - wy / 2, w.y1 = cy + wy / 2;
  // Changes only the copies in w; the chart's own axes keep their labels.
  for (Axis* a : {&w.xAxis, &w.yAxis}) {
    a->annotation = kAnnotateValues;
    a->minorTicks = -1;
  }
  return w;
}

}  // namespace zq::chart
