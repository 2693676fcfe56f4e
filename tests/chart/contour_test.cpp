// Contour bands and lines against hand-computed polygons and areas; surface values.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "chart/cell_triangles.h"
#include "chart/contour.h"

namespace zq::chart {
namespace {

double BandArea(const std::vector<Polygon2>& pieces) {
  double a = 0;
  for (const auto& p : pieces) a += PolygonArea(p);
  return a;
}

// 3 x 3 nodes at spacing 1 with z = x, and the node (2, 2) missing.
ElevationGrid RampWithHole() {
  ElevationGrid g;
  g.Resize(3, 3);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) g.At(r, c) = r;
  g.At(2, 2) = g.holeValue;
  return g;
}

bool SamePolygon(Polygon2 a, Polygon2 b) {
  if (a.size() != b.size()) return false;
  auto less = [](Point2 p, Point2 q) { return p.x < q.x - 1e-12 || (std::abs(p.x - q.x) <= 1e-12 && p.y < q.y); };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i].x - b[i].x) > 1e-12 || std::abs(a[i].y - b[i].y) > 1e-12) return false;
  return true;
}

TEST(ContourTest, BandsOfGridWithMissingNode) {
  auto bands = ContourBands(RampWithHole(), {0.5, 1.5});
  ASSERT_EQ(bands.size(), 3u);
  // Three full cells (each half in two bands) and, in the cell with the hole, the
  // triangle (1,1) (2,1) (1,2) of area 0.5 whose part with x >= 1.5 is 0.125.
  EXPECT_NEAR(BandArea(bands[0]), 1.0, 1e-12);
  EXPECT_NEAR(BandArea(bands[1]), 1.875, 1e-12);
  EXPECT_NEAR(BandArea(bands[2]), 0.625, 1e-12);
  const Polygon2 corner{{1.5, 1}, {2, 1}, {1.5, 1.5}};
  EXPECT_EQ(std::count_if(bands[2].begin(), bands[2].end(),
                          [&](const Polygon2& p) { return SamePolygon(p, corner); }),
            1);
  // Nothing lies beyond the diagonal (2,1)-(1,2) of the cell with the hole.
  for (const auto& band : bands)
    for (const auto& p : band)
      for (const auto& q : p) EXPECT_LE(q.x + q.y, 3 + 1e-12);
}

TEST(ContourTest, TwoMissingNodesBlankTheCell) {
  ElevationGrid g;
  g.Resize(2, 2, 1);
  g.At(0, 0) = g.holeValue;
  g.At(1, 1) = g.holeValue;
  auto bands = ContourBands(g, {0.5});
  EXPECT_TRUE(bands[0].empty());
  EXPECT_TRUE(bands[1].empty());
  EXPECT_TRUE(ContourLines(g, 0.5).empty());
}

// A saddle: high corners (0,0) and (1,1), low corners (1,0) and (0,1). The cell mean 0.5
// is above the level 0.4, so the high corners join and each low corner is cut off alone.
TEST(ContourTest, SaddleResolvedByCellMean) {
  ElevationGrid g;
  g.Resize(2, 2);
  g.At(0, 0) = 1, g.At(1, 0) = 0, g.At(1, 1) = 1, g.At(0, 1) = 0;
  auto bands = ContourBands(g, {0.4});
  // Below 0.4 near (1,0): 0.08 in each of its two triangles; the same near (0,1).
  EXPECT_NEAR(BandArea(bands[0]), 0.32, 1e-12);
  EXPECT_NEAR(BandArea(bands[1]), 0.68, 1e-12);
  auto lines = ContourLines(g, 0.4);
  ASSERT_EQ(lines.size(), 2u);
  bool found = false;
  for (auto& l : lines) {
    ASSERT_EQ(l.size(), 3u);
    if (l.front().x > l.back().x) std::reverse(l.begin(), l.end());
    if (std::abs(l[0].x - 0.6) < 1e-12 && std::abs(l[0].y) < 1e-12) {
      found = true;
      EXPECT_NEAR(l[1].x, 0.6, 1e-12);
      EXPECT_NEAR(l[1].y, 0.4, 1e-12);
      EXPECT_NEAR(l[2].x, 1.0, 1e-12);
      EXPECT_NEAR(l[2].y, 0.4, 1e-12);
    }
  }
  EXPECT_TRUE(found);
  // Above the mean the low corners join instead: lines at 0.6 cut off the high corners.
  EXPECT_EQ(ContourLines(g, 0.6).size(), 2u);
}

TEST(ContourTest, LinesJoinAcrossCellsAndClose) {
  // A cone: the level 1 circles the peak as one closed line.
  ElevationGrid g;
  g.Resize(9, 9);
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) g.At(r, c) = 4 - std::hypot(r - 4.0, c - 4.0);
  auto lines = ContourLines(g, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].front().x, lines[0].back().x, 1e-12);
  EXPECT_NEAR(lines[0].front().y, lines[0].back().y, 1e-12);
  // Bands tile the grid exactly.
  auto bands = ContourBands(g, {0, 1, 2, 3});
  double total = 0;
  for (auto& b : bands) total += BandArea(b);
  EXPECT_NEAR(total, 64, 1e-9);
}

TEST(ContourTest, SurfaceValueFollowsTheTriangles) {
  ElevationGrid g = RampWithHole();
  EXPECT_NEAR(SurfaceValue(g, 1.3, 0.7), 1.3, 1e-12);
  EXPECT_NEAR(SurfaceValue(g, 2.0, 0.0), 2.0, 1e-12);   // the far corner is inside
  EXPECT_NEAR(SurfaceValue(g, 1.4, 1.4), 1.4, 1e-12);   // the kept triangle
  EXPECT_EQ(SurfaceValue(g, 1.8, 1.8), g.holeValue);    // beyond the diagonal: a hole
  EXPECT_EQ(SurfaceValue(g, -0.1, 1), g.holeValue);     // outside the grid
  // The saddle's centre carries the cell mean.
  ElevationGrid s;
  s.Resize(2, 2);
  s.At(0, 0) = 1, s.At(1, 0) = 0, s.At(1, 1) = 3, s.At(0, 1) = 0;
  EXPECT_NEAR(SurfaceValue(s, 0.5, 0.5), 1.0, 1e-12);
}

TEST(ContourTest, CopyZArrayInChecksTheSize) {
  ElevationGrid g;
  g.rowCount = 2;
  g.columnCount = 3;
  EXPECT_FALSE(g.CopyZArrayIn({1, 2, 3}));
  EXPECT_TRUE(g.CopyZArrayIn({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(g.At(1, 2), 6);  // X fastest
  g.rowCount = 0;
  EXPECT_FALSE(g.CopyZArrayIn({}));
}

TEST(ContourTest, ZoneColoursSteppedAndSmooth) {
  Contour c;
  c.levels = {0, 10, 20};
  c.styles.resize(4);
  c.styles[0].fillColor = MakeRgb(9, 9, 9);
  c.styles[1].fillColor = MakeRgb(0, 0, 0);
  c.styles[2].fillColor = MakeRgb(200, 100, 0);
  c.styles[3].fillColor = MakeRgb(1, 1, 1);
  EXPECT_EQ(c.ZoneOf(-1), 0);
  EXPECT_EQ(c.ZoneOf(0), 1);
  EXPECT_EQ(c.ZoneOf(10), 2);  // an inner level opens the band above it
  EXPECT_EQ(c.ZoneOf(20), 2);  // the top level closes the top band
  EXPECT_EQ(c.ZoneOf(25), 3);
  EXPECT_EQ(c.ColorAt(12), MakeRgb(200, 100, 0));
  EXPECT_EQ(c.ColorAt(20), MakeRgb(200, 100, 0));
  c.zoneMethod = 0;
  EXPECT_EQ(c.ColorAt(10), MakeRgb(100, 50, 0));  // half way between the band middles
  EXPECT_EQ(c.ColorAt(3), MakeRgb(0, 0, 0));
  EXPECT_EQ(c.ColorAt(30), MakeRgb(200, 100, 0));
}

// Values on the top level belong to the top band, in the bands of a flat map and in the pieces
// of a surface's triangles: a map's maximum, where its top level lies, was cut out of the top
// band into a sliver of the zone above it.
TEST(ContourTest, TheTopLevelClosesTheTopBand) {
  const std::vector<double> levels{0, 10, 20};
  ElevationGrid plateau;
  plateau.Resize(2, 2, 20);
  auto bands = ContourBands(plateau, levels);
  EXPECT_NEAR(BandArea(bands[2]), 1, 1e-12);
  EXPECT_TRUE(bands[3].empty());

  const TriVertex rising[3] = {{0, 0, 5, 0}, {1, 0, 20, 1}, {0, 1, 15, 2}};
  ZonePiece pieces[8];
  const int n = TriangleZonePieces(rising, levels, pieces, 8);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(pieces[0].zone, 1);
  EXPECT_EQ(pieces[1].zone, 2);
}

}  // namespace
}  // namespace zq::chart
