// Class breaks, class names and the class of a value.
#include "posting/posting_classes.h"

#include <algorithm>

#include "core/number_format.h"

namespace zq {

const char* QuantileLegendWord(int classes) {
  static const char* const kWords[] = {"",         "",         "50th Percentile",
                                       "33rd & 67th Percentiles", "Quartiles", "Quintiles",
                                       "Sextiles", "Septiles", "Octiles",  "Noniles",
                                       "Deciles"};
  return classes >= 1 && classes <= 10 ? kWords[classes] : "";
}

BreaksResult ComputeBreaks(PostingLevels& lv, const ClassInputs& in) {
  if (lv.breakType < kBreakQuantiles || lv.breakType > kBreakCustom) return {};
  if (lv.numberOfBreaks == 0) lv.numberOfBreaks = 4;
  const int L = std::clamp<int>(lv.numberOfBreaks, 1, 10);
  lv.numberOfBreaks = L;
  const std::string prefix = in.name.empty() ? "" : in.name + ": ";
  BreaksResult r{true, {}};
  if (lv.breakType == kBreakQuantiles) {
    const long step = in.count / L;
    for (int k = 1; k < L; ++k) {
      const long pos = std::min<long>(k * step, static_cast<long>(in.sortIndex.size()) - 1);
      const long rec = pos >= 0 ? in.sortIndex[pos] : -1;
      lv.breakValues[k - 1] =
          rec >= 0 && rec < static_cast<long>(in.values.size()) ? in.values[rec] : in.minimum;
    }
    r.legendTitle = prefix + QuantileLegendWord(L);
  } else {
    // Breaks as decimal arithmetic places them (0 to 0.3 in thirds breaks at 0.1, where the
    // doubles give 0.09999999999999999), so a value on a break falls in that break's class.
    const double extent = DecimalDifference(in.maximum, in.minimum);
    for (int k = 1; k < L; ++k) lv.breakValues[k - 1] = DecimalEdge(in.minimum, k, extent, L);
    r.legendTitle = prefix + "Upper Thresholds";
  }
  lv.breakValues[L - 1] = in.maximum;
  for (int k = 1; k <= L; ++k)
    lv.breakLabels[k - 1] = "< " + FormatNumber(lv.breakValues[k - 1], in.format);
  lv.breakLabels[L - 1] += " (max)";
  return r;
}

int ClassOf(const PostingLevels& lv, double v) {
  // Break L holds the maximum, so scanning breaks 1 to L - 1 gives what scanning all nine
  // gives; a value above break L (breaks left from other data) still gets a drawn class.
  const int L = std::clamp<int>(lv.numberOfBreaks == 0 ? 4 : lv.numberOfBreaks, 1, 10);
  for (int k = 1; k < L; ++k)
    if (v <= lv.breakValues[k - 1]) return k;
  return L;
}

}  // namespace zq
