// The polygon outline map: the include (blue) and exclude (red) outlines of the polygon
// outline sheet, each closed, on a 2-D chart over the interpolation grid with a margin of a
// tenth of the grid's range on every side, both axes labelled at about the same spacing in
// coordinate units. The map reads the sheet by its own rules (ReadPolygonMapSheet), which
// differ from the grid mask's reader where noted there.
#pragma once

#include <string>
#include <vector>

#include "chart/chart2d.h"
#include "core/graph_records.h"
#include "interpolation/polygon_sheet.h"

namespace zq {

class Sheet;
struct AnalysisState;

// The owner name of the outline map's graph records.
inline constexpr const char* kPolygonMapOwner = "frmPolygonMap";

// The outcome of a drawing: drawn, or the message that closes the window; and a warning to
// show on the way (the drawing goes on).
struct PolygonMapOutcome {
  bool drawn = false;
  std::string message;  // title "Zequira Alert"
  std::string warning;  // title "Zequira Alert"
};

// The sheet as the map reads it, row by row from row 1:
// - a heading row (column 1 beginning with "POLYG") is skipped where a keyword is sought;
//   "INCLU" and "EXCLU" set the mode of the outlines that follow. Column 1 is compared in
//   upper case with every blank removed, so "In clude" is an Include row;
// - the first vertex block without an Include or Exclude row before it is an include outline,
//   with `warning` set;
// - a vertex block is the run of rows whose column 1 is a number (a number cell, or a text of
//   digits, signs, points and blanks: 1.5E+03 is not one); it ends at an empty row or a
//   keyword row, any other text there (a heading right after vertices among them) is a fault;
// - faults, in the map's words (`fault` set, `polygons` those read before it):
//   "Sorry, cannot draw map -- there is a polygon definition error in line r."  (column 1)
//   "Sorry, cannot draw map -- fewer than 3 vertices were detected in Polygon #k (beginning line r)"
//        (r the row above the first vertex)
//   "Sorry, cannot draw map -- there was a polygon definition error in line r."  (column 2)
// Unlike the grid mask's reader it takes a sheet of fewer than 3 rows, and ends a vertex block
// only at an empty or keyword row.
struct PolygonMapSheet {
  std::vector<PolygonOutline> polygons;
  std::string warning;
  std::string fault;
};
PolygonMapSheet ReadPolygonMapSheet(const Sheet& sheet);

// PolygonViewMap's drawing. The mode is "INITIALIZE" or any other text ("NOINITIALIZE"); an
// uninitialised graph record makes it "INITIALIZE" (written back into `mode`). INITIALIZE fills
// graphPolygonMap and its style with their defaults and the grid's axes (title the data title,
// axis titles the X and Y names, numbers in fmtX and fmtY) and refuses a grid without an X or
// Y range ("Sorry, cannot draw map -- the grid range is inappropriate. ReDefine grid dimensions
// in Interpolation window."). Then the records go onto `chart` and every outline of `sheet`
// (null: none), read by ReadPolygonMapSheet, becomes a series of its vertices and the first
// vertex again; its warning comes with the outcome, and its fault refuses the drawing.
PolygonMapOutcome BuildPolygonMap(std::string& mode, const Sheet* sheet, AnalysisState& s, chart::Chart2D& chart);

// The labels of both axes (after the records' ranges are on `chart`): an axis whose record
// asks for t > 1 labels gets t numbered labels spaced as if the longer axis's t labels spanned
// the shorter axis only to its share of the longer range, each followed by the record's
// blank minor ticks; an axis asking for 1 or fewer keeps automatic numbers.
void LabelPolygonMapAxes(chart::Chart2D& chart, const GraphDetails& d, const ChartStyle& style);

}  // namespace zq
