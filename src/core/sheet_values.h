// Reading numbers out of worksheet cells, as the engines read their input sheets.
#pragma once

#include "core/sheet.h"

namespace zq {

// A data cell that holds a number: a number or formula cell, or a text cell whose text reads
// as a number ("." or "," as the decimal point). False for empty cells, other text, a number
// beyond the worksheet's limit (a text an earlier build kept; a run calls it invalid data rather
// than use it) and cells outside the sheet.
bool CellNumber(const Sheet& sheet, int row, int col, double& value);

}  // namespace zq
