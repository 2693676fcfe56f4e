// The polygon worksheet read as include and exclude outlines by the grid mask of a run (the
// outline map reads the same sheet by rules of its own, interpolation_aids/polygon_map.h).
//
// Layout: column 1 holds a keyword or the X of a vertex, column 2 the Y. A row whose column-1
// text (trimmed, any case) begins with "POLYG" is a heading; "INCLU" and "EXCLU" set the mode
// of the polygons that follow (it carries over until changed); any other row starts a vertex
// list, the run of consecutive rows whose column 1 holds a number (a number cell, or a text
// that reads as one, exponents included).
#pragma once

#include <string>
#include <vector>

namespace zq {

class Sheet;

struct PolygonOutline {
  int number = 0;          // 1, 2, ... in worksheet order
  bool include = false;    // include (true) or exclude outline
  int firstVertexRow = 0;  // worksheet row of the first vertex
  std::vector<double> x, y;
};

// The first fault of a sheet: an outline of fewer than 3 vertices, an outline without an
// Include or Exclude row before it, or a vertex whose X or Y is not a number.
enum class PolygonFault { None, FewVertices, NoKeyword, BadVertex };

struct PolygonSheetResult {
  std::vector<PolygonOutline> polygons;
  // Empty when the whole sheet was read; otherwise the message of the first fault, in the
  // program's words, and the polygons read before it.
  std::string error;
  PolygonFault fault = PolygonFault::None;
  int faultPolygon = 0;  // the outline's number
  int faultRow = 0;      // FewVertices: the row above the first vertex; otherwise the faulty row
  int faultColumn = 0;   // BadVertex: 1 (X) or 2 (Y)
};

// Reads every polygon of the sheet. A vertex list needs at least 3 vertices, each with a
// number in columns 1 and 2; the first vertex list must follow an Include or Exclude row
// (a later one takes the mode of the polygon before it), else the fault is
// "Polygon definition error; "Include" or "Exclude" missing before the first vertex of
// Polygon #n (line r)". False with result.error set on the first fault.
bool ReadPolygonSheet(const Sheet& sheet, PolygonSheetResult& result);

// The number of rows of the sheet that hold data (the polygon mask needs at least 3).
int PolygonSheetDataRows(const Sheet& sheet);

namespace polygon_messages {
inline constexpr const char* kEmpty = "Interpolate worksheet is empty; no polygons defined.";
inline constexpr const char* kFewVertices = "Polygon definition error; fewer than 3 vertices in Polygon #";
inline constexpr const char* kBadLine = "Polygon definition error in line ";
inline constexpr const char* kNoKeyword =
    "Polygon definition error; \"Include\" or \"Exclude\" missing before the first vertex of Polygon #";
}  // namespace polygon_messages

}  // namespace zq
