// The lines of the Sample Details window: what one picked posting sample holds.
#pragma once

#include <string>
#include <vector>

#include "posting/posting_chart.h"

namespace zq {

// The lines, in order, for record k (1-based) of the chart's variable: "Record Number "
// and the worksheet row; "Sample ID: " (with a sample ID column); "X-Coordinate: ";
// "Y-Coordinate: " (2-D charts); the Z line ("Z (name): " or "Z (Primary Variate): ", in a
// Z2 chart "Not at this location" without a primary value in the row); "   Transformed: "
// under a transformed Z that is there; in Z2 charts the Z2 line and its transformed line;
// "Drift: " in Z charts with a drift column. An index outside the data gives no lines.
std::vector<std::string> SampleDetailsLines(PostingChart which, long k);

}  // namespace zq
