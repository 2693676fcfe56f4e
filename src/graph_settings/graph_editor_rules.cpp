// Lists, entry rules, spin steps and axis formats of the graph settings editor.
#include "graph_settings/graph_editor_rules.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/number_format.h"
#include "core/text_utils.h"
#include "maps/map_state.h"

namespace zq {

namespace {

// Border codes by list position: the list is ordered for the user, the codes are those of
// the chart component's border types.
constexpr std::array<int, 10> kBorderCodes = {0, 1, 2, 6, 5, 3, 4, 7, 8, 9};
// Needs one entry for each item of kLinePatternItems, whose size bounds the lookup. Codes 5 and 6
// have no item.
constexpr std::array<int, 5> kLineCodes = {1, 2, 3, 4, 7};

int ListSize(GraphList list) {
  switch (list) {
    case GraphList::Border: return static_cast<int>(kBorderItems.size());
    case GraphList::LinePattern: return static_cast<int>(kLinePatternItems.size());
    case GraphList::FillPattern: return static_cast<int>(kFillPatternItems.size());
    case GraphList::SymbolShape: return static_cast<int>(kSymbolShapeItems.size());
  }
  return 0;
}

}  // namespace

std::optional<int> ListCode(GraphList list, int position) {
  // Must come before the table lookups, which do not check the index themselves.
  if (position < 0 || position >= ListSize(list)) return std::nullopt;
  switch (list) {
    case GraphList::Border: return kBorderCodes[position];
    case GraphList::LinePattern: return kLineCodes[position];
    // Fill patterns and symbols store position + 1, so "None" at position 0 stores 1.
    default: return position + 1;
  }
}

// Searches through ListCode, so the two directions cannot disagree: border code 6 gives position
// 3, line code 5 gives -1.
int ListPosition(GraphList list, int code) {
  for (int p = 0; p < ListSize(list); ++p)
    if (ListCode(list, p) == code) return p;
  return -1;
}

std::optional<double> ReadRealBox(std::string_view text) {
  const auto v = TextToNumber(text);
  // A NaN would pass both range comparisons in ReadWholeBox, so it has to be stopped here.
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<long> ReadWholeBox(std::string_view text) {
  const auto v = ReadRealBox(text);
  if (!v) return std::nullopt;
  // The default rounding mode sends halves to the even neighbour.
  const double r = std::nearbyint(*v);
  // Checked while still a double, because converting a value that does not fit into long is
  // undefined.
  if (r < static_cast<double>(INT32_MIN) || r > static_cast<double>(INT32_MAX)) return std::nullopt;
  return static_cast<long>(r);
}

std::string PlainDigits(long value) { return std::to_string(value); }

std::optional<long> ApplyWholeLimits(std::string_view text, const WholeBoxLimits& limits) {
  if (QPTrim(text).empty() && limits.emptyValue) return *limits.emptyValue;
  const auto n = ReadWholeBox(text);
  if (!n) return std::nullopt;
  if (*n > limits.high) return limits.high;
  // The replacement can differ from the limit: with kDecimalsLimits "-1" gives 2, while "12" gives
  // 9.
  if (*n < limits.low) return limits.belowLow;
  return *n;
}

std::optional<std::string> WeaveBoxText(std::string_view text) {
  if (QPTrim(text).empty()) return "0";
  const auto n = ReadWholeBox(text);
  if (!n) return std::nullopt;
  // The limits test the rounded number, but the typed text is returned: "99.4" stays, "99.5"
  // rounds to 100 and becomes "99".
  if (*n < 0) return "0";
  if (*n > 99) return "99";
  return std::string(text);
}

std::optional<std::string> HeightWidthBoxText(std::string_view text) {
  const auto x = ReadRealBox(text);
  if (!x) return std::nullopt;
  return FormatGeneral(std::fabs(*x));
}

std::optional<std::string> RangeBoxText(std::string_view text, std::string_view partner, bool isMinimum,
                                        std::string_view format, std::optional<double> dataBound) {
  auto x = ReadRealBox(text);
  if (!x) return std::nullopt;
  // A partner that cannot be read sets no limit.
  if (const auto other = ReadRealBox(partner)) {
    if (isMinimum ? *x > *other : *x < *other) x = *other;
  }
  // Applied after the partner, so the data bound wins: a minimum of 12 with partner 10 and bound 3
  // becomes 10, then 3.
  if (dataBound && (isMinimum ? *x > *dataBound : *x < *dataBound)) x = *dataBound;
  return FormatNumber(*x, format);
}

std::optional<long> SpinStep(std::string_view text, long lower, long upper, bool up, long step) {
  const auto n = ReadWholeBox(text);
  // Only the stop ahead counts: with limits 4 and 24, a box holding 30 steps down to 29 but not
  // up.
  if (!n || !(up ? *n < upper : *n > lower)) return std::nullopt;
  // Added in long long, since long has only 32 bits on some platforms and could overflow.
  const long long next = static_cast<long long>(*n) + (up ? step : -step);
  if (next < INT32_MIN || next > INT32_MAX) return std::nullopt;
  return static_cast<long>(next);
}

std::string AxisNumberFormat(long decimals, bool exponential, double userMaximum) {
  const long style = exponential ? (userMaximum >= 1e100 ? 3 : 2) : 0;
  return BuildNumberFormat(decimals, style);
}

// The pointers follow the member order of RangeBlock. Six of them are double*, so a swapped pair
// would still compile.
RangeBlock RangeBlockOf(GraphAxis& a) {
  return {&a.autoScale, &a.autoMin, &a.autoMax, &a.userMin, &a.userMax, &a.axisMin, &a.axisMax, &a.numberFormat};
}

RangeBlock ErrorRangeBlock(GraphDetails& d) {
  return {&d.errorAutoScale, &d.errorAutoMin, &d.errorAutoMax, &d.errorUserMin, &d.errorUserMax,
          &d.errorAxisMin,   &d.errorAxisMax, &d.errorNumberFormat};
}

bool ZBoxesEditErrorBlock(const GraphDetails& d, const ContourDetails& c) {
  return d.chartKind == kChart3D && !c.showZ && !c.postingOnly;
}

bool GraphIdContains(const GraphDetails& d, std::string_view word) { return ContainsNoCase(d.graphId, word); }
// Only the record's id is trimmed, so `id` should be passed without surrounding blanks.
bool GraphIdIs(const GraphDetails& d, std::string_view id) { return EqualsNoCase(QPTrim(d.graphId), id); }

}  // namespace zq
