// The uniform interpolation grid dialog's rules.
#include "interpolation_window/grid_dialog.h"

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "interpolation/grid_layout.h"
#include "interpolation_window/field_rules.h"

namespace zq::krigwin {

// Edits the requested range, interval and node count of X and Y directly in the krgSettings of the
// shared State(). An entry is read from its text, combined with an Axis, a snapshot of the stored
// values, checked against the largest grid by Allowed, written by Store and shown through Refresh.
// A refused entry leaves the settings as they were, because nothing is stored before the checks
// pass. Load has to run before Cancel, which writes back what Load saved.
struct UniformGridModel::Axis {
  double min = 0, max = 0, interval = 0;
  std::int32_t n = 0;
  int decimals = 2;
  std::string pattern;
  double range() const { return DecimalDifference(max, min); }
  // Takes range and step as arguments, not from the members, so a new entry can be counted before
  // it is stored.
  std::int32_t Count(double lo, double hi, double step) const { return LayOutGridAxis(lo, hi, step, decimals).nodes; }
};

UniformGridModel::Axis UniformGridModel::AxisOf(GridAxisId a) const {
  const AnalysisState& s = State();
  const InterpolationSettings& k = s.krgSettings;
  Axis x;
  if (a == GridAxisId::X) {
    x = {k.requestedXMin, k.requestedXMax, k.xInterval, k.nx, 0, s.preferences.fmtX};
  } else {
    x = {k.requestedYMin, k.requestedYMax, k.yInterval, k.ny, 0, s.preferences.fmtY};
  }
  // The braces above put 0 in decimals, since the number can only be read once the pattern is in
  // place.
  x.decimals = static_cast<int>(DecimalsInFormat(x.pattern));
  return x;
}

// Writes range, interval and count together so that they stay in step. It checks nothing: the
// Enter methods and RangeFollowUp call Allowed first.
void UniformGridModel::Store(GridAxisId a, double min, double max, double interval, std::int32_t n) {
  InterpolationSettings& k = State().krgSettings;
  if (a == GridAxisId::X) {
    k.requestedXMin = min;
    k.requestedXMax = max;
    k.xInterval = interval;
    k.nx = n;
  } else {
    k.requestedYMin = min;
    k.requestedYMax = max;
    k.yInterval = interval;
    k.ny = n;
  }
}

bool UniformGridModel::Allowed(GridAxisId a, std::int32_t n) const {
  const InterpolationSettings& k = State().krgSettings;
  // Without twoD a changed X count is checked against a single row, whatever ny still holds: 101
  // nodes count as 101 by 1.
  const long long other = a == GridAxisId::X ? (k.twoD ? k.ny : 1) : k.nx;
  // The conditionals put the two counts back in X, Y order, whichever axis changed.
  if (GridSizeAllowed(a == GridAxisId::X ? n : other, a == GridAxisId::X ? other : n)) return true;
  MsgBox(GridTooLargeText(a == GridAxisId::X ? n : other, a == GridAxisId::X ? other : n), titles::CalculationAlert,
         MsgButtons::OK, MsgIcon::Warning);
  return false;
}

std::string UniformGridModel::IntervalText(double interval, const std::string& pattern) {
  const std::string text = FormatNumber(interval, AddFormatTwoDecimals(pattern));
  // Reading the text back shows whether the digits vanished: 0.000043 at four decimals reads
  // 0.0000 and so goes to "Scientific". An interval of exactly 0 takes the same way.
  auto v = FormattedTextToNumber(text);
  if (v && *v == 0) return FormatNumber(interval, "Scientific");
  return text;
}

void UniformGridModel::Refresh() {
  const AnalysisState& s = State();
  const InterpolationSettings& k = s.krgSettings;
  const std::string& fx = s.preferences.fmtX;
  const std::string& fy = s.preferences.fmtY;
  texts_.dataXMin = FormatNumber(s.dataBounds[0], fx);
  texts_.dataXMax = FormatNumber(s.dataBounds[1], fx);
  texts_.xMin = FormatNumber(k.requestedXMin, fx);
  texts_.xMax = FormatNumber(k.requestedXMax, fx);
  texts_.xInterval = IntervalText(k.xInterval, fx);
  texts_.xCount = FormatGeneral(k.nx);
  texts_.yRowVisible = s.data2D;
  // Visibility follows the data, editing follows the twoD setting. With two-dimensional data and
  // twoD off, the Y range is still refreshed while the Y interval and count keep their earlier
  // texts.
  texts_.yEditable = k.twoD;
  if (s.data2D) {
    texts_.dataYMin = FormatNumber(s.dataBounds[2], fy);
    texts_.dataYMax = FormatNumber(s.dataBounds[3], fy);
    texts_.yMin = FormatNumber(k.requestedYMin, fy);
    texts_.yMax = FormatNumber(k.requestedYMax, fy);
  }
  if (k.twoD) {
    texts_.yInterval = IntervalText(k.yInterval, fy);
    texts_.yCount = FormatGeneral(k.ny);
  }
}

void UniformGridModel::Load() {
  const InterpolationSettings& k = State().krgSettings;
  // Saved before the loop below recounts the nodes, so Cancel brings back the counts as they stood
  // on opening. The order must match the members of Saved.
  saved_ = {k.requestedXMin, k.requestedXMax, k.requestedYMin, k.requestedYMax, k.xInterval, k.yInterval, k.nx, k.ny};
  if (k.xInterval > 0 && k.nx > 0) {
    // The counts shown are those a run lays out for the stored range and interval.
    for (GridAxisId a : {GridAxisId::X, GridAxisId::Y}) {
      if (a == GridAxisId::Y && !k.twoD) break;
      const Axis x = AxisOf(a);
      Store(a, x.min, x.max, x.interval, x.Count(x.min, x.max, x.interval));
    }
    Refresh();
  } else {
    Optimize();
  }
}

void UniformGridModel::Optimize() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  const InterpolationSettings& k = s.krgSettings;
  // The data ranges as the labels show them.
  auto shown = [&](double v, const std::string& pattern) { return FormattedTextToNumber(FormatNumber(v, pattern)).value_or(v); };
  // The bounds are formatted and read back, so the counts rest on what the user sees: at two
  // decimals 0.004 to 9.996 counts as 0.00 to 10.00. A text that can't be read back falls back to
  // the exact value.
  const double xr = DecimalDifference(shown(s.dataBounds[1], s.preferences.fmtX), shown(s.dataBounds[0], s.preferences.fmtX));
  const double yr = DecimalDifference(shown(s.dataBounds[3], s.preferences.fmtY), shown(s.dataBounds[2], s.preferences.fmtY));
  const NodeCounts c = OptimizedNodeCounts(xr, yr, k.twoD);
  for (GridAxisId a : {GridAxisId::X, GridAxisId::Y}) {
    if (a == GridAxisId::Y && !k.twoD) break;
    const Axis x = AxisOf(a);
    const double interval = FitGridInterval(x.range(), a == GridAxisId::X ? c.nx : c.ny, x.decimals);
    // The count is laid out anew from the fitted interval; the target in c only serves to find
    // that interval.
    Store(a, x.min, x.max, interval, x.Count(x.min, x.max, interval));
  }
  Refresh();
}

void UniformGridModel::Reset() {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  k.requestedXMin = s.dataBounds[0];
  k.requestedXMax = s.dataBounds[1];
  // For one-dimensional data the requested Y range is left alone.
  if (s.data2D) {
    k.requestedYMin = s.dataBounds[2];
    k.requestedYMax = s.dataBounds[3];
  }
  Optimize();
}

// Entries go into the settings at once, so cancelling means writing the old values back. Without
// an earlier Load, saved_ still holds zeros and those would be stored.
void UniformGridModel::Cancel() {
  InterpolationSettings& k = State().krgSettings;
  k.requestedXMin = saved_.xMin;
  k.requestedXMax = saved_.xMax;
  k.requestedYMin = saved_.yMin;
  k.requestedYMax = saved_.yMax;
  k.xInterval = saved_.xInterval;
  k.yInterval = saved_.yInterval;
  k.nx = saved_.nx;
  k.ny = saved_.ny;
  Refresh();
}

// Keeps the interval where it can and lets the count follow the new range. An interval of 5 over a
// new range of 0 to 2 is cut to 2; a range of 0 gives interval 0 and one node.
GridEntry UniformGridModel::RangeFollowUp(GridAxisId a, double min, double max) {
  const Axis x = AxisOf(a);
  const double range = DecimalDifference(max, min);
  double interval = x.interval;
  std::int32_t n;
  if (interval > range) interval = range;
  if (range != 0) {
    // An interval of 0 remains from an earlier range of 0; a hundredth of the new range replaces
    // it, so 0 to 50 starts with 0.5.
    if (interval == 0) interval = 0.01 * range;
    n = x.Count(min, max, interval);
  } else {
    interval = 0;
    n = 1;
  }
  if (!Allowed(a, n)) return GridEntry::Refused;
  Store(a, min, max, interval, n);
  Refresh();
  return GridEntry::Changed;
}

GridEntry UniformGridModel::EnterMin(GridAxisId a, std::string_view text) {
  auto v = ReadReal(text);
  if (!v) return GridEntry::Refused;
  const Axis x = AxisOf(a);
  const double entry = RoundHalfEven(*v, x.decimals);
  if (entry == x.min) return GridEntry::Unchanged;
  // A minimum above the maximum is pulled down to it: with 0 to 10, an entry of 12 gives 10 to 10,
  // hence one node.
  return RangeFollowUp(a, entry > x.max ? x.max : entry, x.max);
}

GridEntry UniformGridModel::EnterMax(GridAxisId a, std::string_view text) {
  auto v = ReadReal(text);
  if (!v) return GridEntry::Refused;
  const Axis x = AxisOf(a);
  const double entry = RoundHalfEven(*v, x.decimals);
  if (entry == x.max) return GridEntry::Unchanged;
  // Mirrors EnterMin: with 0 to 10, an entry of -3 gives 0 to 0.
  return RangeFollowUp(a, x.min, entry < x.min ? x.min : entry);
}

GridEntry UniformGridModel::EnterInterval(GridAxisId a, std::string_view text) {
  auto v = ReadReal(text);
  if (!v) return GridEntry::Refused;
  const Axis x = AxisOf(a);
  // Two decimals more than the axis, as IntervalText shows: with a two-decimal format 0.0375 is
  // kept and 0.00004 becomes 0.
  double interval = RoundHalfEven(*v, x.decimals + 2);
  // Tested before the check for 0, so a 0 typed where the interval is already 0 is accepted.
  // Changed is returned so that the boxes show the model's texts instead of the typed one.
  if (interval == x.interval) {
    Refresh();
    return GridEntry::Changed;
  }
  // No interval at the decimals the dialog works to: the entry is refused, and the text of
  // the box before the edit is tried once more (which, shown in scientific form, may be
  // refused as well: the grid then stays as it was).
  if (!(interval > 0)) return GridEntry::Refused;
  if (interval > x.range()) interval = x.range();
  const std::int32_t n = x.Count(x.min, x.max, interval);
  if (!Allowed(a, n)) return GridEntry::Refused;
  Store(a, x.min, x.max, interval, n);
  Refresh();
  return GridEntry::Changed;
}

GridEntry UniformGridModel::EnterCount(GridAxisId a, std::string_view text) {
  auto v = ReadWhole(text);
  if (!v) return GridEntry::Refused;
  const Axis x = AxisOf(a);
  if (*v == x.n) return GridEntry::Unchanged;
  // Counts of 1 or less, and any count on an axis whose interval is 0, become a single node.
  const std::int32_t wanted = *v > 1 && x.interval != 0 ? *v : 1;
  // A grid beyond the largest is refused before the interval is fitted to it.
  if (!Allowed(a, wanted)) return GridEntry::Refused;
  const double interval = FitGridInterval(x.range(), wanted, x.decimals);
  // The fitted interval may lay out another count than the one wanted, so the real count is taken
  // and checked again.
  const std::int32_t n = x.Count(x.min, x.max, interval);
  if (!Allowed(a, n)) return GridEntry::Refused;
  Store(a, x.min, x.max, interval, n);
  Refresh();
  return GridEntry::Changed;
}

std::string UniformGridModel::FullValueText(GridAxisId a, int box) const {
  const Axis x = AxisOf(a);
  switch (box) {
    case 0: return FormatGeneral(x.min);
    case 1: return FormatGeneral(x.max);
    case 2: return FormatGeneral(x.interval);
    default: return "";
  }
}

}  // namespace zq::krigwin
