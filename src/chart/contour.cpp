// Filled contour bands and contour lines on the triangles of each grid cell.
#include "chart/contour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "chart/cell_triangles.h"

namespace zq::chart {

namespace {

// Cuts the linear surface over each grid cell's triangles into filled pieces between levels, and
// traces the lines where that surface crosses one level. ContourBands and TriangleZonePieces work
// the same way: they find the lowest and highest zone a triangle reaches, then clip a copy of it
// with ClipByLevel at the zone's lower level and at its upper one. ContourLines clips nothing; it
// collects a segment from each crossed triangle and joins segments by keys of the edges they
// cross. Levels must be in ascending order, because zones are found by binary search.
struct PV {
  double x, y, v;
};

// Keeps the part of a convex polygon where sign * (v - level) >= 0 (Sutherland-Hodgman in
// value space: v is linear over the polygon, so the cut is a straight line).
void ClipByLevel(const std::vector<PV>& in, double level, double sign, std::vector<PV>& out) {
  out.clear();
  const size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    const PV& a = in[i];
    const PV& b = in[(i + 1) % n];
    const double da = sign * (a.v - level), db = sign * (b.v - level);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) {
      // The ends lie on different sides, so a.v and b.v differ and the division is defined. With
      // level 10 and values 8 and 12, t is 0.5. The new vertex stores the level itself rather than
      // an interpolated value, so a second cut compares an exact number.
      const double t = (level - a.v) / (b.v - a.v);
      out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), level});
    }
  }
}

// The absolute value makes the winding irrelevant, and repeated vertices add nothing to the sum.
double Area(const std::vector<PV>& p) {
  double s = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const PV& a = p[i];
    const PV& b = p[(i + 1) % n];
    s += a.x * b.y - b.x * a.y;
  }
  return std::fabs(s) / 2;
}

}  // namespace

double PolygonArea(const Polygon2& p) {
  double s = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Point2& a = p[i];
    const Point2& b = p[(i + 1) % n];
    s += a.x * b.y - b.x * a.y;
  }
  return std::fabs(s) / 2;
}

std::vector<std::vector<Polygon2>> ContourBands(const ElevationGrid& g,
                                                const std::vector<double>& levels) {
  const int zones = static_cast<int>(levels.size()) + 1;
  std::vector<std::vector<Polygon2>> bands(zones);
  // Without a single cell the result still has one empty entry per zone, so a caller can index it
  // by zone.
  if (g.rowCount < 2 || g.columnCount < 2) return bands;
  const double cellArea = std::fabs(g.rowDelta * g.columnDelta);
  std::vector<PV> poly, tmp, piece;
  TriVertex tri[4][3];
  for (int c = 0; c + 1 < g.columnCount; ++c) {
    int runZone = -1;  // cells wholly in one zone along a row join into one rectangle
    for (int r = 0; r + 1 < g.rowCount; ++r) {
      const int nt = CellTriangles(g, r, c, tri);
      if (nt == 4) {
        // A cell wholly inside one zone is one square piece.
        const double a = tri[0][0].v, b = tri[1][0].v, d = tri[2][0].v, e = tri[3][0].v;
        const double lo = std::min({a, b, d, e}), hi = std::max({a, b, d, e});
        // The index counts the levels strictly below the minimum: with levels 10 and 20, a minimum
        // of 12 gives zone 1.
        const int zl = static_cast<int>(std::lower_bound(levels.begin(), levels.end(), lo) - levels.begin());
        const int zh = ZoneOfValue(levels, hi);
        if (zl == zh) {
          if (runZone == zl) {
            // The last piece of this zone is the previous cell's rectangle, because a split cell,
            // a cell with holes or a change of zone would have changed runZone.
            Polygon2& run = bands[zl].back();
            // Corners 1 and 2 form the far side in x, so moving them stretches the rectangle over
            // this cell. Three equal cells thus give one polygon of four points.
            run[1].x = run[2].x = tri[1][0].x;
          } else {
            bands[zl].push_back({{tri[0][0].x, tri[0][0].y}, {tri[1][0].x, tri[1][0].y},
                                 {tri[2][0].x, tri[2][0].y}, {tri[3][0].x, tri[3][0].y}});
            runZone = zl;
          }
          continue;
        }
      }
      // A cell that reaches this line breaks the run; otherwise a later cell could stretch one of
      // the triangle pieces pushed below.
      runZone = -1;
      for (int t = 0; t < nt; ++t) {
        double vmin = std::min({tri[t][0].v, tri[t][1].v, tri[t][2].v});
        double vmax = std::max({tri[t][0].v, tri[t][1].v, tri[t][2].v});
        const int z0 = static_cast<int>(std::lower_bound(levels.begin(), levels.end(), vmin) - levels.begin());
        const int z1 = ZoneOfValue(levels, vmax);
        poly.assign({{tri[t][0].x, tri[t][0].y, tri[t][0].v},
                     {tri[t][1].x, tri[t][1].y, tri[t][1].v},
                     {tri[t][2].x, tri[t][2].y, tri[t][2].v}});
        if (z0 == z1) {
          // The whole triangle in one zone.
          Polygon2 out{{poly[0].x, poly[0].y}, {poly[1].x, poly[1].y}, {poly[2].x, poly[2].y}};
          bands[z0].push_back(std::move(out));
          continue;
        }
        // Each zone starts again from the whole triangle. With levels 10 and 20 and values from 5
        // to 25, zone 0 is cut only at 10, zone 1 at 10 and 20, and zone 2 only at 20.
        for (int zone = z0; zone <= z1 && zone < zones; ++zone) {
          piece = poly;
          if (zone > 0) {
            ClipByLevel(piece, levels[zone - 1], +1, tmp);
            piece.swap(tmp);
          }
          if (zone < zones - 1 && piece.size() >= 3) {
            ClipByLevel(piece, levels[zone], -1, tmp);
            piece.swap(tmp);
          }
          // Drops slivers left where a zone touches just a corner or an edge. The limit scales
          // with the cell, so it works for grids of any unit.
          if (piece.size() < 3 || Area(piece) <= cellArea * 1e-12) continue;
          Polygon2 out;
          out.reserve(piece.size());
          for (const PV& p : piece) out.push_back({p.x, p.y});
          bands[zone].push_back(std::move(out));
        }
      }
    }
  }
  return bands;
}

std::vector<Polyline2> ContourLines(const ElevationGrid& g, double level) {
  struct Seg {
    Point2 a, b;
    uint64_t ka, kb;
  };
  std::vector<Seg> segs;
  if (g.rowCount < 2 || g.columnCount < 2) return {};
  // Ordering the two node ids first gives an edge the same key from both triangles that share it,
  // whichever way each one walks it.
  auto edgeKey = [](uint64_t p, uint64_t q) {
    if (p > q) std::swap(p, q);
    return p * 0x9E3779B97F4A7C15ull ^ (q + 0x632BE59BD9B4E019ull + (p << 6) + (p >> 2));
  };
  TriVertex tri[4][3];
  for (int c = 0; c + 1 < g.columnCount; ++c)
    for (int r = 0; r + 1 < g.rowCount; ++r) {
      {
        // Most cells lie wholly on one side of the level.
        const double a = g.At(r, c), b = g.At(r + 1, c), d = g.At(r, c + 1), e = g.At(r + 1, c + 1);
        const bool above = a >= level;
        // Holes go the long way, since CellTriangles decides what remains of such a cell. The mean
        // is tested too because it is the value at the cell's centre, and rounding may put it
        // across the level although the corners agree.
        if (!g.IsHole(a) && !g.IsHole(b) && !g.IsHole(d) && !g.IsHole(e) && (b >= level) == above &&
            (d >= level) == above && (e >= level) == above && ((a + b + d + e) / 4 >= level) == above)
          continue;
      }
      const int nt = CellTriangles(g, r, c, tri);
      for (int t = 0; t < nt; ++t) {
        Point2 pts[2];
        uint64_t keys[2];
        int found = 0;
        // Going round three corners, the side changes either twice or not at all, so a triangle
        // gives one segment or none.
        for (int e = 0; e < 3 && found < 2; ++e) {
          const TriVertex& a = tri[t][e];
          const TriVertex& b = tri[t][(e + 1) % 3];
          // A node on the level counts as above it, so every crossing is found once.
          const bool aa = a.v >= level, ba = b.v >= level;
          if (aa == ba) continue;
          const double s = (level - a.v) / (b.v - a.v);
          pts[found] = {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
          // Segments are matched by key and not by position: two triangles may walk a shared edge
          // in opposite directions and get coordinates that differ in the last digits.
          keys[found] = edgeKey(a.id, b.id);
          ++found;
        }
        if (found == 2) segs.push_back({pts[0], pts[1], keys[0], keys[1]});
      }
    }
  // Join segments that share an edge crossing into polylines.
  std::unordered_map<uint64_t, std::pair<int, int>> at;
  at.reserve(segs.size() * 2);
  for (int i = 0; i < static_cast<int>(segs.size()); ++i)
    for (uint64_t k : {segs[i].ka, segs[i].kb}) {
      // The first segment on an edge takes the first slot and the second one the other. A slot
      // left at -1 marks an edge crossed by one triangle only, where the line ends.
      auto [it, fresh] = at.try_emplace(k, i, -1);
      if (!fresh) it->second.second = i;
    }
  std::vector<char> used(segs.size(), 0);
  // Gives the segment across the edge, or -1 at the end of a line or when that segment is already
  // taken. The test of used also stops the walk round a closed line.
  auto other = [&](uint64_t key, int self) {
    auto it = at.find(key);
    if (it == at.end()) return -1;
    int o = it->second.first == self ? it->second.second : it->second.first;
    return (o >= 0 && !used[o]) ? o : -1;
  };
  std::vector<Polyline2> lines;
  for (int s0 = 0; s0 < static_cast<int>(segs.size()); ++s0) {
    if (used[s0]) continue;
    used[s0] = 1;
    std::vector<Point2> fwd{segs[s0].a, segs[s0].b};
    // Extend from the b end, then from the a end.
    for (int pass = 0; pass < 2; ++pass) {
      // On a closed line the first pass goes all the way round and ends on the edge where it
      // began, so the second pass finds nothing to add.
      uint64_t key = pass == 0 ? segs[s0].kb : segs[s0].ka;
      int cur = s0;
      std::vector<Point2> ext;
      for (;;) {
        int n = other(key, cur);
        if (n < 0) break;
        used[n] = 1;
        // Neighbouring segments may be stored in either direction, so the end that does not carry
        // the current key is the new point, and its key leads on.
        if (segs[n].ka == key) ext.push_back(segs[n].b), key = segs[n].kb;
        else ext.push_back(segs[n].a), key = segs[n].ka;
        cur = n;
      }
      if (pass == 0) fwd.insert(fwd.end(), ext.begin(), ext.end());
      else fwd.insert(fwd.begin(), ext.rbegin(), ext.rend());
    }
    lines.push_back(std::move(fwd));
  }
  return lines;
}

}  // namespace zq::chart

namespace zq::chart {

// Gives the pieces of one triangle with their values, in ascending zone order, and returns how
// many were written. The array needs room for at least one piece, as the single-zone case writes
// without looking at maxPieces. Zones beyond maxPieces are left out from the top.
int TriangleZonePieces(const TriVertex (&t)[3], const std::vector<double>& levels, ZonePiece* out,
                       int maxPieces) {
  const double vmin = std::min({t[0].v, t[1].v, t[2].v});
  const double vmax = std::max({t[0].v, t[1].v, t[2].v});
  const int z0 = static_cast<int>(std::lower_bound(levels.begin(), levels.end(), vmin) - levels.begin());
  const int z1 = ZoneOfValue(levels, vmax);
  const int zones = static_cast<int>(levels.size()) + 1;
  int n = 0;
  if (z0 == z1) {
    ZonePiece& p = out[n++];
    p.zone = z0;
    p.count = 3;
    for (int k = 0; k < 3; ++k) p.x[k] = t[k].x, p.y[k] = t[k].y, p.v[k] = t[k].v;
    return n;
  }
  // The scratch vectors keep their capacity between calls, which saves allocations, and each
  // thread has its own set.
  thread_local std::vector<PV> poly, tmp, piece;
  poly.assign({{t[0].x, t[0].y, t[0].v}, {t[1].x, t[1].y, t[1].v}, {t[2].x, t[2].y, t[2].v}});
  for (int zone = z0; zone <= z1 && zone < zones && n < maxPieces; ++zone) {
    piece = poly;
    if (zone > 0) {
      ClipByLevel(piece, levels[zone - 1], +1, tmp);
      piece.swap(tmp);
    }
    if (zone < zones - 1 && piece.size() >= 3) {
      ClipByLevel(piece, levels[zone], -1, tmp);
      piece.swap(tmp);
    }
    // One cut adds at most one vertex to a convex polygon, so a triangle cut twice has no more
    // than five.
    if (piece.size() < 3 || piece.size() > 7) continue;
    ZonePiece& p = out[n++];
    p.zone = zone;
    p.count = static_cast<int>(piece.size());
    for (int k = 0; k < p.count; ++k) p.x[k] = piece[k].x, p.y[k] = piece[k].y, p.v[k] = piece[k].v;
  }
  return n;
}

}  // namespace zq::chart
