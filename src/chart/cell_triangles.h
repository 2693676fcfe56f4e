// The triangles of one grid cell that contouring, surface values and drawing share.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart3d.h"

namespace zq::chart {

struct TriVertex {
  double x, y, v;
  uint64_t id;  // node id: grid nodes first, then cell centres
};

// Up to four triangles of cell (r, c) (0 <= r < rowCount - 1, 0 <= c < columnCount - 1):
// four around the centre when all corners hold values, the one triangle of the three
// valid corners when one is a hole, none otherwise. Returns the count.
inline int CellTriangles(const ElevationGrid& g, int r, int c, TriVertex (&tri)[4][3]) {
  const uint64_t rows = static_cast<uint64_t>(g.rowCount);
  const uint64_t nodes = rows * static_cast<uint64_t>(g.columnCount);
  TriVertex k[4] = {{g.X(r), g.Y(c), g.At(r, c), r + c * rows},
                    {g.X(r + 1), g.Y(c), g.At(r + 1, c), r + 1 + c * rows},
                    {g.X(r + 1), g.Y(c + 1), g.At(r + 1, c + 1), r + 1 + (c + 1) * rows},
                    {g.X(r), g.Y(c + 1), g.At(r, c + 1), r + (c + 1) * rows}};
  int holes = 0, hole = -1;
  for (int i = 0; i < 4; ++i)
    if (g.IsHole(k[i].v)) ++holes, hole = i;
  if (holes == 0) {
    TriVertex m{(k[0].x + k[2].x) / 2, (k[0].y + k[2].y) / 2, (k[0].v + k[1].v + k[2].v + k[3].v) / 4,
                nodes + r + c * (rows - 1)};
    for (int i = 0; i < 4; ++i) {
      tri[i][0] = k[i];
      tri[i][1] = k[(i + 1) % 4];
      tri[i][2] = m;
    }
    return 4;
  }
  if (holes == 1) {
    tri[0][0] = k[(hole + 1) % 4];
    tri[0][1] = k[(hole + 2) % 4];
    tri[0][2] = k[(hole + 3) % 4];
    return 1;
  }
  return 0;
}

}  // namespace zq::chart

namespace zq::chart {

struct ZonePiece {
  int zone = 0;
  int count = 0;
  double x[7], y[7], v[7];  // a triangle cut by two levels has at most five corners
};

// The pieces of triangle t in each zone of `levels` (zone k: between levels k-1 and k).
// Returns the number of pieces written to out (at most levels.size() + 1 and 16).
int TriangleZonePieces(const TriVertex (&t)[3], const std::vector<double>& levels, ZonePiece* out,
                       int maxPieces);

}  // namespace zq::chart
