// Pixel <-> data mapping, hit testing, equal-scale margins and the 3-D projection.
#include "chart/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "chart/cell_triangles.h"

namespace zq::chart {

namespace {
// Converts between data and pixels for the 2-D plot, answers which region or data point lies at a
// pixel, and projects the 3-D cube to the screen. The four ChartLayout mappings rest on Frac and
// Unfrac, which turn a value into its fraction of the axis range and back, linearly or by
// logarithms. Projector3D computes its rotation, eye distance and fit once in the constructor; its
// projections then run through Normalise, Raw and the final scaling. PixelToData3D reverses this
// by projecting the surface triangles and searching for the nearest one under the pixel.
double Frac(double v, double lo, double hi, bool log) {
  if (log) {
    if (v <= 0 || lo <= 0 || hi <= 0) return std::numeric_limits<double>::quiet_NaN();
    return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
  }
  return (v - lo) / (hi - lo);
}
// On a log axis from 1 to 1000 a fraction of one third gives 10. With a limit at or below zero the
// log form is undefined and the linear one is used, whereas Frac returns NaN there.
double Unfrac(double f, double lo, double hi, bool log) {
  if (log && lo > 0 && hi > 0) return std::pow(10.0, std::log10(lo) + f * (std::log10(hi) - std::log10(lo)));
  return lo + f * (hi - lo);
}
}  // namespace

double ChartLayout::XToPixel(double x) const { return plot.x + Frac(x, xLo, xHi, xLog) * plot.w; }
// Pixel rows grow downwards while data values grow upwards, so y is measured from the bottom edge;
// PixelToY does the same.
double ChartLayout::YToPixel(double y) const { return plot.Bottom() - Frac(y, yLo, yHi, yLog) * plot.h; }
double ChartLayout::PixelToX(double px) const { return Unfrac((px - plot.x) / plot.w, xLo, xHi, xLog); }
double ChartLayout::PixelToY(double py) const { return Unfrac((plot.Bottom() - py) / plot.h, yLo, yHi, yLog); }

int ChartLayout::RegionAt(double px, double py) const {
  // The first match wins, so the inner rectangles must be tested before the chart that surrounds
  // them. The width test is needed because Contains includes the edges, and an empty plot
  // rectangle would still claim its own corner.
  if (plot.w > 0 && plot.Contains(px, py)) return kRegionPlotArea;
  if (hasLegend && legend.Contains(px, py)) return kRegionLegend;
  if (hasHeader && header.Contains(px, py)) return kRegionHeader;
  if (hasFooter && footer.Contains(px, py)) return kRegionFooter;
  if (chart.Contains(px, py)) return kRegionChartArea;
  return kRegionNone;
}

// Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int NearestPoint::DistanceInPixels() const { return static_cast<int>(std::nearbyint(distance)); }

std::optional<NearestPoint> FindNearestPoint(const Chart2D& chart, const ChartLayout& layout,
                                             double px, double py) {
  std::optional<NearestPoint> best;
  for (size_t s = 0; s < chart.series.size(); ++s) {
    const Series& se = chart.series[s];
    if (!se.shown) continue;
    // Vectors of unequal length are read only as far as both have values.
    const size_t n = std::min(se.x.size(), se.y.size());
    for (size_t i = 0; i < n; ++i) {
      if (chart.IsHole(se.x[i]) || chart.IsHole(se.y[i])) continue;
      const double qx = layout.XToPixel(se.x[i]), qy = layout.YToPixel(se.y[i]);
      // A value at or below zero on a log axis maps to NaN. If such a distance became the first
      // best, no later comparison with it would be true and it would never be replaced.
      if (!std::isfinite(qx) || !std::isfinite(qy)) continue;
      const double d = std::hypot(qx - px, qy - py);
      // The strict comparison leaves a tie with the earlier series and point.
      if (!best || d < best->distance)
        best = NearestPoint{static_cast<int>(s) + 1, static_cast<int>(i) + 1, d};
    }
  }
  return best;
}

// Example: 600 by 400 with margins left 60, top 40, right 40, bottom 60 leaves a plot of 500 by
// 300. For ranges 100 and 50 the height is halved to 150 and the width shrinks to 300, which is 2
// to 1. The 200 freed pixels add 66 on the left and 134 on the right; top and bottom become 115
// and 135.
Margins EqualizeMargins(int W, int H, Margins m, double xRange, double yRange) {
  // Written as a negated test so that a NaN range also leaves the margins alone.
  if (!(xRange > 0) || !(yRange > 0)) return m;
  auto nearest = [](double v) { return static_cast<int>(std::nearbyint(v)); };
  const int pw = W - m.left - m.right, ph = H - m.top - m.bottom, b0 = m.bottom;
  if (pw <= 0 || ph <= 0) return m;
  double hf = 1, wf = 1;
  if (xRange > yRange) hf = yRange / xRange;
  else wf = xRange / yRange;
  int h = nearest(ph * hf), w = nearest(pw * wf);
  // Shrinks the longer plot side to the shorter one, so that both factors apply to the same
  // square.
  if (pw > ph) w = nearest(static_cast<double>(w) * ph / pw);
  else h = nearest(static_cast<double>(h) * pw / ph);
  // Only the width freed by the narrower plot moves: a third of it to the left, the rest to
  // the right, so what the automatic right margin held (a legend) keeps its room.
  const int freed = W - m.left - w - m.right;
  m.left += freed / 3;
  m.right += freed - freed / 3;
  m.bottom = H - m.top - h;
  // The integer division leaves an odd pixel at the bottom, and the plot height stays exactly h.
  const int extra = (m.bottom - b0) / 2;
  m.top += extra;
  m.bottom -= extra;
  return m;
}

Projector3D::Projector3D(const Chart3D& c, const RectD& plot) {
  c.Ranges(x0_, x1_, y0_, y1_, z0_, z1_);
  double sx = std::max(1e-6, c.xscale), sy = std::max(1e-6, c.yscale), sz = std::max(1e-6, c.zscale);
  const double m = std::max({sx, sy, sz});
  // The longest axis gets proportion 1; the lower bound on the scales keeps these divisions away
  // from zero.
  sx_ = sx / m, sy_ = sy / m, sz_ = sz / m;
  const double pi = 3.14159265358979323846;
  const double rot = c.view.rotation * pi / 180, ele = std::clamp(c.view.elevation, -90.0, 90.0) * pi / 180;
  cr_ = std::cos(rot), sr_ = std::sin(rot), ce_ = std::cos(ele), se_ = std::sin(ele);
  // The eye distance is counted in cube diagonals and is at least half of one, so the eye never
  // comes inside the sphere around the cube.
  eye_ = std::max(0.5, c.view.perspective) * std::sqrt(sx_ * sx_ + sy_ * sy_ + sz_ * sz_);
  // Fit the cube into the plot rectangle by extents that do not change as it turns about
  // the vertical axis, so that it keeps its size and place while the mouse rotates it.
  const double diag = std::sqrt(sx_ * sx_ + sy_ * sy_);
  const double radius = 0.5 * std::sqrt(diag * diag + sz_ * sz_);
  // With a perspective of 2 the eye is 2 diagonals away and the radius is 0.5, so the near side
  // appears 2 / 1.5, or about 1.33 times larger.
  const double grow = eye_ / std::max(1e-9, eye_ - radius);  // the near side's perspective
  const double w = diag * grow, h = (diag * std::fabs(se_) + sz_ * std::fabs(ce_)) * grow;
  scale_ = std::min(plot.w / std::max(1e-9, w), plot.h / std::max(1e-9, h)) * std::max(0.05, c.view.scale);
  cx_ = plot.x + plot.w / 2 + c.view.shiftX * plot.w;
  cy_ = plot.y + plot.h / 2 + c.view.shiftY * plot.h;
}

// Turns the point about the vertical axis, tilts it, then scales it by its distance from the eye.
// At depth 0, through the cube's centre, the factor is 1; nearer points have negative depth and
// grow.
Projector3D::Screen Projector3D::Raw(double nx, double ny, double nz) const {
  const double xr = nx * cr_ - ny * sr_;
  const double yr = nx * sr_ + ny * cr_;
  const double up = yr * se_ + nz * ce_;
  const double depth = yr * ce_ - nz * se_;
  const double f = eye_ / (eye_ + depth);
  return {xr * f, up * f, depth};
}

// The middle of a range maps to 0 and its ends to plus and minus half the axis proportion. Each
// range must have a width other than zero.
std::array<double, 3> Projector3D::Normalise(double x, double y, double z) const {
  return {((x - x0_) / (x1_ - x0_) - 0.5) * sx_, ((y - y0_) / (y1_ - y0_) - 0.5) * sy_,
          ((z - z0_) / (z1_ - z0_) - 0.5) * sz_};
}

Projector3D::Screen Projector3D::ProjectNormalised(double nx, double ny, double nz) const {
  Screen s = Raw(nx, ny, nz);
  return {cx_ + s.x * scale_, cy_ - s.y * scale_, s.depth};
}

Projector3D::Screen Projector3D::Project(double x, double y, double z) const {
  auto n = Normalise(x, y, z);
  return ProjectNormalised(n[0], n[1], n[2]);
}

std::array<double, 2> Projector3D::EyeGround() const {
  // The eye is where the perspective divides by zero: depth -eye_ straight in front of the
  // screen centre; turned back into cube coordinates.
  return {-eye_ * ce_ * sr_, -eye_ * ce_ * cr_};
}

// The squared distance orders points just as the distance would, without a root. The scaling must
// match Normalise, since the eye's point is in cube coordinates.
double Projector3D::GroundDistance2(double x, double y) const {
  const auto e = EyeGround();
  const double dx = ((x - x0_) / (x1_ - x0_) - 0.5) * sx_ - e[0];
  const double dy = ((y - y0_) / (y1_ - y0_) - 0.5) * sy_ - e[1];
  return dx * dx + dy * dy;
}

// The result runs from 0.4 to 1, and the sign of the normal matters: a surface facing away gets
// 0.6 of the light. A zero normal has no direction and counts as fully lit.
double Projector3D::Shade(double nx, double ny, double nz) const {
  // Light from over the viewer's left shoulder, fixed to the view.
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (len == 0) return 1;
  // Light direction in cube coordinates: rotate the view-space light back.
  const double lx_v = -0.4, ly_v = -0.5, lz_v = 0.77;  // right, depth(toward viewer negative), up
  // view -> cube: inverse of the rotation and tilt used in Raw
  const double yr = ly_v * ce_ + lz_v * se_;
  const double nzc = -ly_v * se_ + lz_v * ce_;
  const double xc = lx_v * cr_ + yr * sr_;
  const double yc = -lx_v * sr_ + yr * cr_;
  double d = (nx * xc + ny * yc + nz * nzc) / len;
  if (d < 0) d = -d * 0.6;  // underside: dimmer
  // The light vector is slightly longer than 1, hence the cap.
  return 0.4 + 0.6 * std::min(1.0, d);
}

std::optional<DataPoint3> PixelToData3D(const Chart3D& c, const ChartLayout& layout, double px,
                                        double py) {
  const ElevationGrid& g = c.grid;
  if (c.viewMode == kViewContour2D) {
    if (!layout.plot.Contains(px, py)) return std::nullopt;
    DataPoint3 p{layout.PixelToX(px), layout.PixelToY(py), 0};
    p.z = SurfaceValue(g, p.x, p.y);
    return p;
  }
  if (g.rowCount < 2 || g.columnCount < 2) return std::nullopt;
  Projector3D proj(c, layout.plot);
  std::optional<DataPoint3> best;
  double bestDepth = 1e300;
  TriVertex tri[4][3];
  for (int cc = 0; cc + 1 < g.columnCount; ++cc)
    for (int r = 0; r + 1 < g.rowCount; ++r) {
      const int nt = CellTriangles(g, r, cc, tri);
      for (int t = 0; t < nt; ++t) {
        Projector3D::Screen s[3];
        for (int k = 0; k < 3; ++k) s[k] = proj.Project(tri[t][k].x, tri[t][k].y, tri[t][k].v);
        const double d = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        // A triangle seen edge-on covers no area on the screen and has no weights.
        if (d == 0) continue;
        // The weights a and b express the pixel as corner 0 plus a times the side to corner 1 plus
        // b times the side to corner 2. It is inside when neither is negative and their sum is at
        // most 1.
        const double a = ((px - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (py - s[0].y)) / d;
        const double b = ((s[1].x - s[0].x) * (py - s[0].y) - (px - s[0].x) * (s[1].y - s[0].y)) / d;
        if (a < 0 || b < 0 || a + b > 1) continue;
        const double depth = s[0].depth + a * (s[1].depth - s[0].depth) + b * (s[2].depth - s[0].depth);
        // Keeps the surface nearest to the eye where folds overlap on the screen.
        if (depth >= bestDepth) continue;
        bestDepth = depth;
        auto lerp = [&](double p0, double p1, double p2) { return p0 + a * (p1 - p0) + b * (p2 - p0); };
        best = DataPoint3{lerp(tri[t][0].x, tri[t][1].x, tri[t][2].x), lerp(tri[t][0].y, tri[t][1].y, tri[t][2].y),
                          lerp(tri[t][0].v, tri[t][1].v, tri[t][2].v)};
      }
    }
  return best;
}

}  // namespace zq::chart
