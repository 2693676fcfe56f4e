// The rules of the Define Posting Intervals dialog and of the levels panel: the check of a
// typed class break, storing an accepted break, symbol sizes typed or stepped, and the
// number of classes typed in the levels box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/analysis_state.h"

namespace zq {

// What the breaks of a chart are checked against and shown in: the lowest and greatest
// value of the chart's own variable and its number format (Z2 charts use the Z2 statistics
// and fmtZ2Original).
struct IntervalScale {
  double lowest = 0, greatest = 0;
  std::string format;
};
// The scale of the chart whose records carry this graphId ("frmPosting2d2" ...: Z2).
IntervalScale IntervalScaleOf(std::string_view graphId);
// True for the graphId of a covariate posting chart.
bool IsCovariatePostingId(std::string_view graphId);

// The message that refuses break v typed in row k of n, or "" to accept it. lower and upper
// are the numbers in the rows above and below (nullopt when that box holds no number).
// The breaks may not decrease; equal neighbours are accepted (ties at a quantile give them).
// The first break may not lie below the lowest value, the last not below the greatest; a
// single class is checked as the last.
std::string BreakCheckMessage(int k, int n, double v, std::optional<double> lower,
                              std::optional<double> upper, const IntervalScale& scale);

// Stores an accepted break: the text shown is v in the format; when the number of that
// text differs from `before`, it becomes break k and the class name k (the formatted text).
// A changed break of a middle row (1 < k < n) makes the break type Custom. Returns the
// text to show.
std::string StoreBreak(PostingLevels& levels, int k, int n, double v, double before,
                       const std::string& format);

// Symbol size typed: rounded (halves to even), held within 1 to 108; nullopt for no number.
std::optional<int> TypedSymbolSize(std::string_view text);
// Symbol size after a spin click (+1 up, -1 down): steps by 1 within 4 to 108; a size
// outside that is only rounded.
int SteppedSymbolSize(int current, int direction);

// The number of classes typed in the levels box: an empty box reads 1, a fraction is rounded
// (halves to even: ".5" reads 0); nullopt for a text that is no number.
std::optional<long> ReadClassCount(std::string_view text);

}  // namespace zq
