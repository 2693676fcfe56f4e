// Contouring of a regular grid with missing nodes: filled bands between levels and
// contour lines at levels. Each cell is cut into four triangles by its centre, whose value
// is the mean of the four corners; the surface is linear on each triangle, so bands and
// lines are exact for it and the saddle cells of marching squares are resolved by the cell
// mean, the same way for bands and lines. A cell with one hole keeps the triangle of its
// three other nodes; a cell with two or more holes is left blank.
#pragma once

#include <vector>

#include "chart/chart3d.h"

namespace zq::chart {

struct Point2 {
  double x = 0, y = 0;
};
using Polygon2 = std::vector<Point2>;
using Polyline2 = std::vector<Point2>;

// Filled bands: element k holds the convex pieces of zone k (k = 0: below levels[0];
// k = i: from levels[i-1] to levels[i]; k = levels.size(): above the last level), in data
// coordinates. Pieces of one triangle never overlap; together they tile the valid area.
std::vector<std::vector<Polygon2>> ContourBands(const ElevationGrid& grid,
                                                const std::vector<double>& levels);

// Contour lines at one level, joined into polylines (closed ones repeat their first point).
std::vector<Polyline2> ContourLines(const ElevationGrid& grid, double level);

double PolygonArea(const Polygon2& p);  // absolute area (shoelace formula)

}  // namespace zq::chart
