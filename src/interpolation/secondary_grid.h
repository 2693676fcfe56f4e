// The secondary-data sheets of the grid purposes (drift values, nonstationary and locally
// varying means, co-located covariate): one row per node of the interpolation grid, X the
// outer order and Y the inner one. Filling their coordinates (Fill X,Y) and checking them
// before a run both lay the grid out with the one grid rule, so a filled sheet is the grid a
// run has.
#pragma once

#include <string>

namespace zq {

class Sheet;
struct InterpolationSettings;
struct Preferences;

// Row (1-based) of grid node (ix, iy) (1-based): (ix - 1) * ny + iy.
inline long SecondaryRowOfNode(long ix, long iy, long ny) { return (ix - 1) * ny + iy; }

// Fill X,Y: lays the interpolation grid of `k` out (LayOutRunGrid: its first and last nodes
// and node counts written back into `k`), gives the sheet nx * ny rows (values already in the
// remaining rows stay) and writes node (ix, iy)'s X into column 1 and, for two-dimensional
// data, its Y into column 2 of its row, each shown with `decimals`. The coordinates are those
// the engines compute (first node + (i - 1) x interval). False, and nothing changed, while
// the grid is undefined (its requested X minimum is -999), and after the message when it has
// more nodes than a sheet has rows (ReportRowLimit, core/sheet_block.h).
bool FillSecondaryXY(Sheet& sheet, InterpolationSettings& k, const Preferences& p, bool data2D, int decimals);

// A row of a grid-purpose sheet whose X (or Y) is not that of its node.
struct SecondaryCoordinateMismatch {
  long row = 0;  // 0: every row agrees
  bool isY = false;
  double found = 0, expected = 0;
};

// Compares the X (and, when twoD, the Y) of rows 1 to nx * ny with their nodes (first node
// xmn, ymn; intervals xsiz, ysiz). A coordinate agrees when it lies within half a unit of
// the last decimal place of the coordinate's number format (`xDecimals`, `yDecimals`) of its
// node, so a sheet whose coordinates were written or imported at the precision shown matches
// while a row shifted by a node does not. A cell that holds no number is a mismatch.
SecondaryCoordinateMismatch FindSecondaryCoordinateMismatch(const Sheet& sheet, long nx, long ny, double xmn,
                                                            double ymn, double xsiz, double ysiz, bool twoD,
                                                            int xDecimals, int yDecimals);

// The refusal of a mismatching row, ending in `ending` (the engine's own last sentence):
// row 1 "The first x coordinate in the secondary data worksheet (v) does not match the first
// x grid coordinate (n). " (y likewise); a later row "The x coordinate of record r in the
// secondary data worksheet (v) does not match the x coordinate of its grid node (n). ".
std::string SecondaryCoordinateMismatchText(const SecondaryCoordinateMismatch& m, const std::string& fmtX,
                                            const std::string& fmtY, const std::string& ending);

}  // namespace zq
