// The cross-validation values list: one row per validated point with its record number,
// sample ID, coordinates, actual and estimated value and error.
#pragma once

#include "core/sheet.h"

namespace zq {

struct AnalysisState;

// Lays the sheet out and fills it from the validation results: columns "Record", "ID" (with
// sample IDs), "X-Coordinate", "Y-Coordinate" (two-dimensional data), "Actual Z",
// "Estimated Z", "Error (E-A)" (estimated minus actual), in the order of the results; the
// record shows no decimals, X and Y those of the data worksheet's X and Y columns, the three Z
// columns those of its Z column. Rows: the larger of 50 and the number of validated points
// plus 10. A result element that no longer exists leaves its cells empty.
void ListCrossValidationValues(Sheet& sheet, const AnalysisState& s);

}  // namespace zq
