// The 3-D chart model: a regular grid of elevations with holes, shown as a surface in a
// 3-D projection (rotation, elevation, perspective, scale) or as a flat 2-D contour map;
// contour levels with a fill and a line style per zone, contour lines, floor and ceiling
// projections, wireframe, a zone legend, and labels at data positions.
#pragma once

#include <cmath>
#include <vector>

#include "chart/axis.h"
#include "chart/chart_types.h"
#include "core/records.h"

namespace zq::chart {

// Node (r, c) lies at x = rowOrigin + r * rowDelta, y = columnOrigin + c * columnDelta:
// rows run along X, columns along Y. Values are stored X fastest: z[r + c * rowCount].
struct ElevationGrid {
  int rowCount = 0, columnCount = 0;
  double rowOrigin = 0, columnOrigin = 0;
  double rowDelta = 1, columnDelta = 1;
  double holeValue = missingMarker;
  std::vector<double> z;

  void Resize(int rows, int columns, double fill = 0) {
    rowCount = rows;
    columnCount = columns;
    z.assign(static_cast<size_t>(rows) * columns, fill);
  }
  // Takes the whole grid at once (X fastest). False, and nothing changed, when the count
  // does not match rowCount x columnCount or the grid is empty.
  bool CopyZArrayIn(const std::vector<double>& values);
  double& At(int r, int c) { return z[r + static_cast<size_t>(c) * rowCount]; }
  double At(int r, int c) const { return z[r + static_cast<size_t>(c) * rowCount]; }
  bool IsHole(double v) const { return v == holeValue || !std::isfinite(v); }
  double X(int r) const { return rowOrigin + r * rowDelta; }
  double Y(int c) const { return columnOrigin + c * columnDelta; }
  double XMax() const { return X(rowCount - 1); }
  double YMax() const { return Y(columnCount - 1); }
  // Smallest and largest node value that is not a hole; false when all are holes.
  bool ValueRange(double& lo, double& hi) const;
};

// The value of the contoured surface at (x, y): linear on the four triangles that the cell
// centre cuts each cell into (the same surface the contours follow); a cell with one hole
// keeps the triangle of its other three nodes. Returns holeValue outside the grid or in a
// hole.
double SurfaceValue(const ElevationGrid& grid, double x, double y);

// Style of the zone below level 0 (index 0), between level i-1 and i (index i), and above
// the last level (index levels.size()).
struct ZoneStyle {
  Rgb fillColor = kWhite;
  LineStyle line;  // contour line drawn at the zone's lower level
};

// Zone of a value among ascending levels: zone i (0 below the first level) holds the values
// from level i-1 up to level i, a value on a level belongs to the zone above it, except on the
// top level, which closes the top band: the node at a map's maximum, where its top level
// lies, keeps a band that the legend shows. Only values above the top level are above it.
int ZoneOfValue(const std::vector<double>& levels, double v);

struct Contour {
  bool isContoured = false;  // contour lines
  bool isZoned = true;       // colour-filled zones
  int zoneMethod = 1;        // 0 smooth colour gradient, 1 stepped zones
  std::vector<double> levels;     // ascending
  std::vector<ZoneStyle> styles;  // levels.size() + 1 zones
  int ZoneOf(double v) const;     // index of the zone holding v
  Rgb ColorAt(double v) const;    // stepped or smooth colour of a value
};

struct Projection {
  bool isContoured = false;
  bool isZoned = false;
};

// The four view settings of the 3-D view (what the mouse rotates, scales and moves), and
// the translation of the plot.
struct View3D {
  double elevation = 30;   // degrees above the XY plane
  double rotation = 35;    // degrees about the vertical axis
  double perspective = 3;  // eye distance in plot-cube diagonals (larger: flatter)
  double scale = 1;        // zoom of the plot in the chart area
  double shiftX = 0, shiftY = 0;  // move, in fractions of the chart size
  bool operator==(const View3D&) const = default;
};

enum ViewMode { kViewSurface = 3, kViewContour2D = 2 };

struct Chart3D : ChartFrame {
  ElevationGrid grid;
  Contour contour;
  int viewMode = kViewSurface;
  View3D view;
  // Proportions of the plot cube, in percent: X, Y and Z lengths.
  double xscale = 100, yscale = 100, zscale = 100;
  bool isShaded = true;
  bool isMeshed = true;
  bool rowMeshShowing = true, columnMeshShowing = true;
  int rowMeshFilter = 0, columnMeshFilter = 0;  // draw every n-th mesh line (0 automatic)
  LineStyle mesh{kLineSolid, 1, 4210752};
  bool isSolid = false;       // a pedestal under the surface
  bool isTransparent = false;
  Projection floor, ceiling;
  Axis xAxis, yAxis, zAxis;
  // Axis ranges in force: the axes' own when not default, else the grid's.
  void Ranges(double& x0, double& x1, double& y0, double& y1, double& z0, double& z1) const;
};

// What the flat contour map shows: the axis ranges in force, narrowed and moved by the
// view's scale and shift (the mouse's zoom and move act on the view, never on the axes). While
// the view shows only part of the map, its axes are labelled automatically over that part in
// their number formats: the map's own value labels span the whole map and may all lie outside.
struct FlatWindow {
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  Axis xAxis, yAxis;
};
FlatWindow FlatMapWindow(const Chart3D& chart);

}  // namespace zq::chart
