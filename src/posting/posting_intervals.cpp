// Checks and storage rules of the posting interval dialog and the levels panel.
#include "posting/posting_intervals.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/text_utils.h"

namespace zq {

// The test ignores case and needs both "posting" anywhere in the id and a final 2: "frmPosting2d2"
// passes, while "frmPosting2d" ends in d and fails although it holds a 2.
bool IsCovariatePostingId(std::string_view graphId) {
  const std::string id = LowerCase(graphId);
  return id.find("posting") != std::string::npos && id.size() >= 1 && id.back() == '2';
}

IntervalScale IntervalScaleOf(std::string_view graphId) {
  const AnalysisState& s = State();
  if (IsCovariatePostingId(graphId))
    return {s.statsZ2Original.minimum, s.statsZ2Original.maximum, s.preferences.fmtZ2Original};
  return {s.statsZOriginal.minimum, s.statsZOriginal.maximum, s.preferences.fmtZOriginal};
}

std::string BreakCheckMessage(int k, int n, double v, std::optional<double> lower,
                              std::optional<double> upper, const IntervalScale& sc) {
  const std::string ks = std::to_string(k);
  // Tested before the first-row branch, because with n = 1 row 1 is both first and last and has to
  // meet the greatest value.
  if (k >= n) {
    if (v < sc.greatest)
      return "Value for last band must be greater than or equal to greatest data value (" +
             FormatGeneral(sc.greatest) + ")";
    if (n > 1 && lower && *lower > v)
      return "Value for break point " + ks + " out of range; must be greater than break point " +
             std::to_string(k - 1) + " value";
    return "";
  }
  if (k == 1) {
    if (v < sc.lowest)
      return "Value for first break point must be greater than or equal to lowest data value (" +
             FormatGeneral(sc.lowest) + ")";
    if (upper && *upper < v)
      return "Value for first break point out of range; must be less than break point 2";
    return "";
  }
  if (upper && *upper < v)
    return "Value for break point " + ks + " out of range; must be less than break point " +
           std::to_string(k + 1) + " value";
  if (lower && *lower > v)
    return "Value for break point " + ks + " out of range; must be greater than break point " +
           std::to_string(k - 1) + " value";
  return "";
}

std::string StoreBreak(PostingLevels& lv, int k, int n, double v, double before,
                       const std::string& format) {
  const std::string shown = FormatNumber(v, format);
  // Read back from the shown text so that the record holds what the user sees: with a two-decimal
  // format 1.234 is shown and stored as 1.23. If the text gives no number, v itself is kept.
  const double stored = FormattedTextToNumber(shown).value_or(v);
  if (k > 1 && k < n && v != before) lv.breakType = kBreakCustom;
  // The range test keeps k - 1 inside the ten-element arrays.
  if (stored != before && k >= 1 && k <= 10) {
    lv.breakValues[k - 1] = stored;
    lv.breakLabels[k - 1] = shown;
  }
  return shown;
}

std::optional<int> TypedSymbolSize(std::string_view text) {
  const auto v = TextToNumber(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  // Clamping first keeps huge input within the range of int. 2.5 gives 2, 0.3 gives 0 and then 1,
  // 500 gives 108.
  const double r = std::nearbyint(std::clamp(*v, -1e6, 1e6));
  return static_cast<int>(std::clamp(r, 1.0, 108.0));
}

int SteppedSymbolSize(int current, int direction) {
  // A size below 4 can still step up, so 2 becomes 3, but it does not step down.
  if (direction < 0 && current > 4) return current - 1;
  if (direction > 0 && current < 108) return current + 1;
  return current;
}

std::optional<long> ReadClassCount(std::string_view text) {
  if (QPTrim(text).empty()) return 1;
  const auto v = TextToNumber(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  // The limit of 1e9 keeps the cast valid where long has 32 bits.
  return static_cast<long>(std::nearbyint(std::clamp(*v, -1e9, 1e9)));
}

}  // namespace zq
