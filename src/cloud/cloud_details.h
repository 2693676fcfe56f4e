// The sample details of a cloud pair (the two samples, their values, their separation and
// the pair's value, as the details window shows them) and the cell a mask of one end of the
// pair marks missing in the data worksheet.
#pragma once

#include <string>
#include <vector>

#include "core/sheet.h"

namespace zq {

// The number formats of the details: distance, value and pair value (the last two with one
// more decimal). The cross variable takes the longer of the Z and Z2 patterns (Z2's when
// equally long).
struct CloudDetailsPatterns {
  std::string distance, value, pair;
};
CloudDetailsPatterns CloudDetailsPatternsOf(int variable);

// The six lines of pair `index` (1-based) of the pair list: "Head Record: 17", "Z value: ...",
// "Tail Record: ...", "Z value: ...", "Separation Distance |h|: ..." and "Variance: ..." (in
// h-scattergram mode "Distance |d|: " and the absolute difference of the two values). Empty
// for a pair number outside the list.
std::vector<std::string> CloudSampleDetailsLines(long index);

// The cell a mask of the head (or tail) of pair `index` marks: the end's worksheet row and
// the column of the variable's values (the cross variable: Z of the head, Z2 of the tail),
// with the value the cell must still hold. `refusal` says why nothing can be masked.
struct CloudMaskTarget {
  int row = 0, column = 0;
  double value = 0;
  bool primary = true;  // a Z cell (else a Z2 cell)
  std::string refusal;
};
CloudMaskTarget CloudMaskTargetOf(long index, bool head);
// Whether the worksheet's cell still holds the target's value (not marked missing).
bool CloudMaskCellHolds(const Sheet& sheet, const CloudMaskTarget& target);

}  // namespace zq
