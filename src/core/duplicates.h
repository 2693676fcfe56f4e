// Records that share X and Y exactly: finding the groups, asking what to do, settling them.
#pragma once

#include <string>
#include <vector>

#include "core/sheet.h"

namespace zq {

// The worksheet rows of a group as the query lists them: "12 and 15", "12, 15, and 20",
// nine rows then "and 4 others" for 13 records.
std::string DuplicateListText(const std::vector<long>& rows);
// The query's label for a group of primary (covariate = false) or covariate records.
std::string DuplicateQueryText(const std::vector<long>& rows, bool covariate);

// Settles every group among the primary records 1..n (the build's working arrays, still
// dimensioned to the worksheet's rows), one group at a time in order of X and then Y,
// asking through the duplicate query unless dupeAskAgainOff is set. Records are removed in
// place and n lowered. Returns false when the build is to stop (cancelFlag set by Cancel or
// Esc; clear for "Stop data build and examine worksheet").
bool ResolvePrimaryDuplicates(Sheet& sheet, long& n);

// The same over the covariate records 1..m; afterwards the primary records 1..n are rebuilt
// from the covariate records that hold a primary value (their drift follows them). Where a
// group's records were removed (codes 1 and 2) the primary missing count becomes R less the
// primary records then left; records merged into one (codes 3 and 5) leave it as it is.
bool ResolveCovariateDuplicates(Sheet& sheet, long& n, long& m, long R);

}  // namespace zq
