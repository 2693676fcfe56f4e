// Semivariance surface (variogram map) accumulation: the per-row routine that bins the pairs
// of one data row by their east-west and north-south separation into a square grid of cells.
#pragma once

#include <cstdint>

#include "semivariance/pair_accumulation.h"

namespace zq {

// Cell convention: cell (i, j), i and j from -n to n, is centred on the separation
// (i cellSize, j cellSize) and holds the pairs whose separation (dx, dy) rounds to it:
// i = round(dx / cellSize), j = round(dy / cellSize). A separation on a cell edge (half way
// between two centres, as whole-metre coordinates give with cell sizes such as 100, the edge
// and the separation taken as decimal arithmetic gives them) goes to the cell farther from
// the origin on that axis: 150 with cells of 100 to cell 2, -150 to cell -2, and 0.15 with
// cells of 0.1 to cell 2. Every pair is entered in its cell (i, j) and in the mirror cell
// (-i, -j), so the surface is symmetric about the origin whatever the order of the two
// records.
//
// Off the edges this is the cell rule of gstat's variogram map (variogram(..., map = TRUE,
// cutoff = n cellSize, width = cellSize)): the same pair counts and values cell by cell.
// gstat enters both directions of a pair by floor(d / cellSize + 0.5), so on an edge it puts
// the pair and its mirror into cells that are not mirror images (150 to cell 2, -150 to
// cell -1) and its map is not symmetric there. The lag offset of the directional classes plays
// no part: a map cell is always centred on the node it is drawn at.
//
// Grids: (2n + 1) x (2n + 1) elements, the east-west index fastest; element
// (i + n) + (j + n)(2n + 1) is cell (i, j).
inline long SurfaceCellIndex(int n, int i, int j) {
  return static_cast<long>(i + n) + static_cast<long>(j + n) * (2L * n + 1);
}

// Adds the pairs (i, j), j = i + 1 .. N - 1, of row i (0-based) into `count` and `sum` in
// place: the squared difference of the values (data.cross false) or the product of the Z
// difference and the Z2 difference (data.cross true, z holding Z and z2 holding Z2). A row or
// partner whose z is missingMarker takes part in no pair when data.cross is set. Pairs whose
// cell lies outside -n..n are left out.
void SEMANISOMAPBYROW(long i, const PairData& data, int n, double cellSize, int32_t* count, double* sum);

}  // namespace zq
