// Coordinates of the grid-purpose secondary-data sheets.
#include "interpolation/secondary_grid.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/records.h"
#include "core/sheet.h"
#include "core/sheet_block.h"
#include "core/sheet_values.h"
#include "interpolation/grid_layout.h"
#include "interpolation/interpolation_state.h"

namespace zq {

// The undefined-grid test comes before LayOutRunGrid, which writes into k; the node counts are
// read only after it.
bool FillSecondaryXY(Sheet& sheet, InterpolationSettings& k, const Preferences& p, bool data2D, int decimals) {
  if (k.requestedXMin == missingMarker) return false;
  LayOutRunGrid(k, p);
  // Counts are at least 1, and one-dimensional data has a single Y node per X. The product is
  // formed in 64 bits because 50000 by 50000 nodes exceed a 32-bit int; the row limit must be
  // checked before the casts to int below.
  const long long nx = std::max(1, k.nx), ny = data2D ? std::max(1, k.ny) : 1;
  const long long rows = nx * ny;
  if (!RowsFitOrSay(rows, RowLimitCommand::GridNodes)) return false;
  sheet.SetRowCount(static_cast<int>(rows));
  // Row (ix - 1) * ny + iy holds node (ix, iy) (SecondaryRowOfNode).
  sheet.EditCells(1, 1, static_cast<int>(rows), data2D ? 2 : 1, [&](int row, int col, Sheet::CellCopy& cell) {
    // Inverts SecondaryRowOfNode. With ny = 3, row 5 gives ix = 4 / 3 + 1 = 2 and iy = 4 % 3 + 1 =
    // 2, and back again (2 - 1) * 3 + 2 = 5.
    const long long ix = (row - 1) / ny + 1, iy = (row - 1) % ny + 1;
    // Each coordinate is computed from the first node, so rounding does not build up from row to
    // row.
    const double v = col == 1 ? k.gridXMin + static_cast<double>(ix - 1) * k.xInterval
                              : k.gridYMin + static_cast<double>(iy - 1) * k.yInterval;
    cell.SetNumber(v);
    cell.SetDecimals(decimals);
  });
  return true;
}

namespace {

// Half a unit of the last decimal place shown, and a little more for the binary rounding of
// the coordinates themselves.
double Tolerance(int decimals, double expected) {
  // With 2 decimals and an expected value of 500000 this is 0.005 + 0.0005 = 0.0055. The second
  // term grows with the coordinate, as binary rounding does.
  return 0.5 * std::pow(10.0, -std::clamp(decimals, 0, 14)) + 1e-9 * std::max(1.0, std::fabs(expected));
}

}  // namespace

// Walks the nodes in row order and stops at the first mismatch, testing X before Y. The result
// describes that one cell; row 0 means that none was found.
SecondaryCoordinateMismatch FindSecondaryCoordinateMismatch(const Sheet& sheet, long nx, long ny, double xmn,
                                                            double ymn, double xsiz, double ysiz, bool twoD,
                                                            int xDecimals, int yDecimals) {
  SecondaryCoordinateMismatch m;
  for (long ix = 1; ix <= nx; ++ix)
    for (long iy = 1; iy <= ny; ++iy) {
      const long row = SecondaryRowOfNode(ix, iy, ny);
      const double ex = xmn + static_cast<double>(ix - 1) * xsiz;
      double v = 0;
      if (!CellNumber(sheet, static_cast<int>(row), 1, v) || std::fabs(v - ex) > Tolerance(xDecimals, ex))
        return {row, false, v, ex};
      if (!twoD) continue;
      const double ey = ymn + static_cast<double>(iy - 1) * ysiz;
      // Cleared so that the X just read cannot be reported as the Y found.
      v = 0;
      if (!CellNumber(sheet, static_cast<int>(row), 2, v) || std::fabs(v - ey) > Tolerance(yDecimals, ey))
        return {row, true, v, ey};
    }
  return m;
}

// Meant for a real mismatch: test that m.row is not 0 before calling. The axis selects both the
// wording and the number format.
std::string SecondaryCoordinateMismatchText(const SecondaryCoordinateMismatch& m, const std::string& fmtX,
                                            const std::string& fmtY, const std::string& ending) {
  const std::string axis = m.isY ? "y" : "x";
  const std::string& fmt = m.isY ? fmtY : fmtX;
  if (m.row == 1)
    return "The first " + axis + " coordinate in the secondary data worksheet (" + FormatNumber(m.found, fmt) +
           ") does not match the first " + axis + " grid coordinate (" + FormatNumber(m.expected, fmt) + "). " + ending;
  return "The " + axis + " coordinate of record " + std::to_string(m.row) + " in the secondary data worksheet (" +
         FormatNumber(m.found, fmt) + ") does not match the " + axis + " coordinate of its grid node (" +
         FormatNumber(m.expected, fmt) + "). " + ending;
}

}  // namespace zq
