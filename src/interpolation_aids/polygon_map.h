// The polygon outline map: the include (blue) and exclude (red) outlines of the polygon
// outline sheet, each closed, on a 2-D chart over the interpolation grid with a margin of a
// tenth of the grid's range on every side, both axes labelled at about the same spacing in
// coordinate units. The outlines are read by ReadPolygonSheet, the reader of the grid mask,
// so the map shows exactly what a run will mask.
#pragma once

#include <string>

#include "chart/chart2d.h"
#include "core/graph_records.h"

namespace zq {

class Sheet;
struct AnalysisState;

// The owner name of the outline map's graph records.
inline constexpr const char* kPolygonMapOwner = "frmPolygonMap";

// The outcome of a drawing: drawn, or the message that closes the window.
struct PolygonMapOutcome {
  bool drawn = false;
  std::string message;  // title "Zequira Alert"
};

// PolygonViewMap's drawing. The mode is "INITIALIZE" or any other text ("NOINITIALIZE"); an
// uninitialised graph record makes it "INITIALIZE" (written back into `mode`). INITIALIZE fills
// graphPolygonMap and its style with their defaults and the grid's axes (title the data title,
// axis titles the X and Y names, numbers in fmtX and fmtY) and refuses a grid without an X or
// Y range ("Sorry, cannot draw map -- the grid range is inappropriate. ReDefine grid dimensions
// in Interpolation window."). Then the records go onto `chart` and every outline of `sheet`
// (null: none) becomes a series of its vertices and the first vertex again. A faulty sheet is
// refused with the reader's fault in the map's words:
//   "Sorry, cannot draw map -- fewer than 3 vertices were detected in Polygon #k (beginning line r)"
//   "Sorry, cannot draw map -- there is a polygon definition error in line r."  (column 1, or no
//        Include or Exclude row before the first outline)
//   "Sorry, cannot draw map -- there was a polygon definition error in line r."  (column 2)
PolygonMapOutcome BuildPolygonMap(std::string& mode, const Sheet* sheet, AnalysisState& s, chart::Chart2D& chart);

// The labels of both axes (after the records' ranges are on `chart`): an axis whose record
// asks for t > 1 labels gets t numbered labels spaced as if the longer axis's t labels spanned
// the shorter axis only to its share of the longer range, each followed by the record's
// blank minor ticks; an axis asking for 1 or fewer keeps automatic numbers.
void LabelPolygonMapAxes(chart::Chart2D& chart, const GraphDetails& d, const ChartStyle& style);

}  // namespace zq
