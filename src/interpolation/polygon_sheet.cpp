// Reader of the polygon worksheet.
#include "interpolation/polygon_sheet.h"

#include <algorithm>
#include <cctype>

#include "core/file_names.h"
#include "core/number_format.h"
#include "core/sheet.h"
#include "core/sheet_values.h"

namespace zq {

namespace {

std::string KeywordOf(const Sheet& sheet, int row) {
  std::string t = sheet.Text(row, 1);
  const auto b = t.find_first_not_of(" \t");
  t = b == std::string::npos ? std::string() : t.substr(b, 5);
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// A vertex row: column 1 holds a number, however it is written (1500, 1.5E+03).
bool Numeric(const Sheet& sheet, int row) {
  double v = 0;
  return CellNumber(sheet, row, 1, v);
}

}  // namespace

int PolygonSheetDataRows(const Sheet& sheet) { return sheet.LastDataRow(); }

bool ReadPolygonSheet(const Sheet& sheet, PolygonSheetResult& result) {
  result = PolygonSheetResult{};
  auto fault = [&](PolygonFault kind, int polygon, int row, int column, std::string text) {
    result.fault = kind;
    result.faultPolygon = polygon;
    result.faultRow = row;
    result.faultColumn = column;
    result.error = std::move(text);
    return false;
  };
  const int last = sheet.LastDataRow();
  int row = 0;
  int n = 0;
  bool include = false;
  bool modeSet = false;
  while (row < last) {
    ++n;
    ++row;
    // Keyword rows before the vertices: a heading, then the mode.
    for (;;) {
      const std::string key = KeywordOf(sheet, row);
      if (key == "POLYG") {
        ++row;
      } else if (key == "INCLU" || key == "EXCLU") {
        include = key == "INCLU";
        modeSet = true;
        ++row;
      } else {
        break;
      }
    }
    const int first = row;
    int count = 0;
    while (first + count <= last && Numeric(sheet, first + count)) ++count;
    if (count < 3)
      return fault(PolygonFault::FewVertices, n, first - 1, 0,
                   std::string(polygon_messages::kFewVertices) + std::to_string(n) + " (beginning line " +
                       std::to_string(first - 1) + ")");
    // A run refuses an outline that never says whether it keeps or removes the nodes inside
    // it, rather than take it as an exclude outline by default: a sheet typed without its
    // keyword would otherwise mask the wrong side of the outline without a word, which a run
    // that takes minutes cannot afford. The message names the missing row.
    if (!modeSet)
      return fault(PolygonFault::NoKeyword, n, first, 1,
                   std::string(polygon_messages::kNoKeyword) + std::to_string(n) + " (line " +
                       std::to_string(first) + ")");
    PolygonOutline p;
    p.number = n;
    p.include = include;
    p.firstVertexRow = first;
    p.x.resize(count);
    p.y.resize(count);
    for (int i = 0; i < count; ++i) {
      const bool xOk = CellNumber(sheet, first + i, 1, p.x[i]);
      if (!xOk || !CellNumber(sheet, first + i, 2, p.y[i]))
        return fault(PolygonFault::BadVertex, n, first + i, xOk ? 2 : 1,
                     std::string(polygon_messages::kBadLine) + std::to_string(first + i));
    }
    result.polygons.push_back(std::move(p));
    row = first + count - 1;
  }
  return true;
}

}  // namespace zq
