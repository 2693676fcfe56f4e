// The value classes of a posting map: class breaks by quantiles or even intervals, the
// legend title and class names that go with them, and the class of a value.
#pragma once

#include <span>
#include <string>

#include "posting/posting_state.h"

namespace zq {

// The variable a posting chart classes: its values in record order, its ascending sort
// index (entry p: the 0-based position of the p-th smallest value), its record count,
// minimum and maximum, its field name and the number format of its class names.
struct ClassInputs {
  std::span<const double> values;
  std::span<const long> sortIndex;
  long count = 0;
  double minimum = 0, maximum = 0;
  std::string name;
  std::string format;
};

// Computes the breaks of `levels` from the data: a number of classes of 0 becomes 4; the
// quantile breaks k = 1 .. L-1 are the values at sorted positions k * (N \ L), interval
// breaks minimum + k * (max - min) / L (also for custom breaks); break L is the maximum.
// Class names "< " + break (number format), the last one followed by " (max)". Returns the
// legend title: the name + ": " (when the name is not empty) + "Quartiles", "Deciles", ...
// or "Upper Thresholds". A break type outside 0 to 2 changes nothing (computed false).
struct BreaksResult {
  bool computed = false;
  std::string legendTitle;
};
BreaksResult ComputeBreaks(PostingLevels& levels, const ClassInputs& in);

// The class (1 to L) of a value: the first of breaks 1 to L - 1 that is not below it, else
// class L. A value equal to a break is in that break's class.
int ClassOf(const PostingLevels& levels, double value);

// The word of a quantile legend for L classes ("" for 1, "50th Percentile" for 2, ...).
const char* QuantileLegendWord(int classes);

}  // namespace zq
