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

bool Numeric(const Sheet& sheet, int row) {
  std::string t = sheet.Text(row, 1);
  return IsNumericText(t);
}

}  // namespace

int PolygonSheetDataRows(const Sheet& sheet) { return sheet.LastDataRow(); }

bool ReadPolygonSheet(const Sheet& sheet, PolygonSheetResult& result) {
  result.polygons.clear();
  result.error.clear();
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
    if (count < 3) {
      result.error = std::string(polygon_messages::kFewVertices) + std::to_string(n) + " (beginning line " +
                     std::to_string(first - 1) + ")";
      return false;
    }
    if (!modeSet) {
      // An outline must say whether it keeps or removes the nodes inside it.
      result.error = std::string(polygon_messages::kBadLine) + std::to_string(first);
      return false;
    }
    PolygonOutline p;
    p.number = n;
    p.include = include;
    p.firstVertexRow = first;
    p.x.resize(count);
    p.y.resize(count);
    for (int i = 0; i < count; ++i) {
      if (!CellNumber(sheet, first + i, 1, p.x[i]) || !CellNumber(sheet, first + i, 2, p.y[i])) {
        result.error = std::string(polygon_messages::kBadLine) + std::to_string(first + i);
        return false;
      }
    }
    result.polygons.push_back(std::move(p));
    row = first + count - 1;
  }
  return true;
}

}  // namespace zq
