// The semivariance surface of one variable: the pairs binned by east-west and north-south
// separation (semivariance/surface_accumulation.h), reduced to cell values, handed to the
// surface chart's elevation grid, with the ranges, levels and defaults of its graph records.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart3d.h"
#include "core/graph_records.h"
#include "maps/map_state.h"
#include "semivariance/semivariance_state.h"

namespace zq {

// A cell with fewer pairs than this is a hole.
inline constexpr int kSurfaceMinPairs = 4;
// Rows up to this count run without progress display or cancel.
inline constexpr long kSurfaceQuietRows = 1000;

// What one surface is computed from (arrays of recordCount values, 0-based).
struct SurfaceInput {
  int n = 0;             // grid half size: cells -n..n in both directions
  bool cross = false;    // cross variable: head Z, tail Z2
  const double* x = nullptr;
  const double* y = nullptr;
  const double* head = nullptr;
  const double* tail = nullptr;  // cross variable only
  long recordCount = 0;
  double cellSize = 0;
  double offset = 0;  // the shared lag offset (does not move the cells)
};

// The cell values of a surface: (2n + 1)^2 values, east-west index fastest (the chart's rows
// along X), missingMarker in a cell with fewer than kSurfaceMinPairs pairs, and the range of
// the values that are not holes widened to include 0.
struct SurfaceCells {
  std::vector<double> values;
  std::vector<int32_t> counts;
  double zMin = 0, zMax = 0;
};

// Accumulates and reduces the surface. `poll(rowsDone)` runs after each row when the input
// has more than kSurfaceQuietRows records; returning true stops the run (false returned).
bool ComputeSurfaceCells(const SurfaceInput& in, SurfaceCells& out,
                         const std::function<bool(long rowsDone)>& poll = {});

// The surface records of one window, and the variable whose surface they show (its
// variogram's number format is the format of the surface values).
struct SurfaceRecords {
  GraphDetails& graph;
  ContourDetails& contours;
  ChartStyle& style;
  AnalysisVariable variable = AnalysisVariable::Z;
};

// The number format of a variable's surface values: the format of its own variogram's values
// (the Y axis of its first directional variogram chart); before that chart was drawn, the
// format that chart gives values of the surface's size.
std::string SurfaceValueFormat(AnalysisVariable v, const SurfaceCells& cells);

// The whole calculation of a surface window: the surface with progress and cancel (the
// progress window shows "Creating semivariance map (<N x N / 2> data pairs)...." when N is
// above 1000), the azimuth line reset, the ranges and number formats of the graph record,
// the equal contour levels, the defaults of a new surface when `mode` is "INITIALIZE" (any
// case; `windowName` becomes the graph id), and the hand-over of the cells to `grid`.
// False, with cancelFlag set, when the user stopped it (nothing changed) or the grid was
// refused. The contour record's initialised flag is set only after a completed hand-over.
bool CalculateAnisotropyMap(std::string_view mode, const std::string& windowName, SurfaceRecords records,
                            const SurfaceInput& in, chart::ElevationGrid& grid);

// The records, settings and data of a variable's surface window; `store` keeps the value
// arrays copied out of the co-located matrix while the input is in use.
SurfaceRecords SurfaceRecordsOf(AnalysisVariable v);
SurfaceInput SurfaceInputOf(AnalysisVariable v, std::vector<double>& store);
// "frmAnisoMap", "frmAnisoMap2", "frmAnisoMapX".
std::string SurfaceWindowName(AnalysisVariable v);

}  // namespace zq
