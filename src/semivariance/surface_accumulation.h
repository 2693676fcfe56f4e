// Semivariance surface (variogram map) accumulation: the per-row routine that bins the pairs
// of one data row by their east-west and north-south separation into a square grid of cells.
#pragma once

#include <cstdint>

#include "semivariance/pair_accumulation.h"

namespace zq {

// Cell convention: cell (i, j), i and j from -n to n, is centred on the separation
// (i cellSize, j cellSize) and holds the pairs whose separation (dx, dy) has
// floor(dx / cellSize + 0.5) = i and floor(dy / cellSize + 0.5) = j. Every pair is entered at
// both (dx, dy) and (-dx, -dy), so the surface is symmetric about the origin. This is the
// cell rule of gstat's variogram map (variogram(..., map = TRUE, cutoff = n cellSize,
// width = cellSize)): the same pair counts and values cell by cell. The lag offset of the
// directional classes plays no part: a map cell is always centred on the node it is drawn at.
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
