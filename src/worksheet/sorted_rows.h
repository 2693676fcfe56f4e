// A sort of the data worksheet reorders its rows and nothing else: the data arrays keep their
// order and every result stays. What the analyses keep as worksheet row numbers (the record
// of each sample, of each co-located pair, of each cloud pair and cross-validated sample, and
// the record columns of the listings made from them) moves with the rows, so that a number
// shown to the user, and a mask made from it, still names the same sample.
#pragma once

#include <memory>
#include <vector>

#include "core/sheet.h"

namespace zq {

struct AnalysisState;

// Renumbers every worksheet row the state keeps by `moved`. Returns the listing sheets whose
// record columns changed, for the windows that show them to draw again.
std::vector<std::shared_ptr<Sheet>> FollowSortedDataRows(AnalysisState& s, const MovedRows& moved);

// Whether the sort changed what a sample holds in one of `columns`: a formula that refers to
// other cells by their place computes again after the rows moved, and may then give another
// value. `before` is the sheet as it was before the sort, `after` as it is now.
bool SortChangedCells(const Sheet& before, const Sheet& after, const MovedRows& moved, const std::vector<int>& columns);

}  // namespace zq
