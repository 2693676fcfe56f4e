// The pair listing of the variance cloud: one row per pair with the head and tail record
// numbers and values, the separation distance and the pair's value (or, for the
// h-scattergram, the absolute difference of the two values), in a read-only sheet of six
// columns.
#pragma once

#include <string_view>

#include "core/sheet.h"

namespace zq {

// Title of the listing window: "h-Scattergram Pairs" or "Variance Cloud Pairs".
const char* CloudListingTitle(bool scattergram);

// Six columns: record numbers whole and centred, head and tail values by Z's value pattern,
// distances with the decimals of the data worksheet's X column, the pair's semivariance by
// Z's semivariance pattern (the h-scattergram's difference of the two values by the value
// pattern); headers two lines high; the row header hidden. Column 6 is headed by the chart
// mode and the variable: "Difference |d|", "Cross Variance" or "Variance".
void SetupCloudListingSheet(Sheet& sheet, int variable, bool scattergram);

// The second key of a user sort by a column: the record and value of one end go together
// (1 with 2, 3 with 4); any other column sorts on itself.
int CloudListingSecondKey(int col);

// The rows of the pair list (at least 8 rows, so an empty class shows 8 empty rows). A list of
// more pairs than a sheet has rows leaves the sheet as it was: the List command says so first.
void FillCloudListing(Sheet& sheet, bool scattergram);

}  // namespace zq
