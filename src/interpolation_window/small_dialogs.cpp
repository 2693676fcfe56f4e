// Z estimate bounds and polynomial trend terms.
#include "interpolation_window/small_dialogs.h"

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "interpolation_window/field_rules.h"

namespace zq::krigwin {

namespace {

// Keeps the Z estimate bounds and the polynomial trend terms directly in the settings of State(),
// so an accepted entry takes effect at once, before the dialog is closed. ZBoundsModel itself
// holds only the pair of bounds seen by Load; Changed compares with that pair and Cancel restores
// it, so Load has to run first. The trend functions keep nothing and translate between the five
// ticks and elements of driftTerms.
const std::string& ZFormat() { return State().preferences.fmtZOriginal; }
int ZDecimals() { return static_cast<int>(DecimalsInFormat(ZFormat())); }

}  // namespace

void ZBoundsModel::Load() {
  const InterpolationSettings& k = State().krgSettings;
  minOnLoad_ = k.zEstMin;
  maxOnLoad_ = k.zEstMax;
}

std::string ZBoundsModel::dataMinText() const { return FormatNumber(State().statsZOriginal.minimum, ZFormat()); }
std::string ZBoundsModel::dataMaxText() const { return FormatNumber(State().statsZOriginal.maximum, ZFormat()); }
std::string ZBoundsModel::minText() const { return FormatNumber(State().krgSettings.zEstMin, ZFormat()); }
std::string ZBoundsModel::maxText() const { return FormatNumber(State().krgSettings.zEstMax, ZFormat()); }

std::string ZBoundsModel::FullValueText(bool upper) const {
  const InterpolationSettings& k = State().krgSettings;
  return FormatGeneral(upper ? k.zEstMax : k.zEstMin);
}

ZBoundsModel::Entry ZBoundsModel::EnterMin(std::string_view text) {
  auto v = ReadReal(text);
  if (!v) return Entry::Refused;
  InterpolationSettings& k = State().krgSettings;
  // The rounded value is what is compared and stored: with two decimals in the format a typed
  // 1.237 becomes 1.24.
  const double entry = RoundHalfEven(*v, ZDecimals());
  if (entry == k.zEstMin) return Entry::Unchanged;
  // An entry past the upper bound is cut to it, not refused: with bounds 0 and 10, typing 12
  // stores 10.
  k.zEstMin = entry > k.zEstMax ? k.zEstMax : entry;
  return Entry::Changed;
}

ZBoundsModel::Entry ZBoundsModel::EnterMax(std::string_view text) {
  auto v = ReadReal(text);
  if (!v) return Entry::Refused;
  InterpolationSettings& k = State().krgSettings;
  const double entry = RoundHalfEven(*v, ZDecimals());
  if (entry == k.zEstMax) return Entry::Unchanged;
  k.zEstMax = entry >= k.zEstMin ? entry : k.zEstMin;
  return Entry::Changed;
}

void ZBoundsModel::Reset() {
  AnalysisState& s = State();
  s.krgSettings.zEstMin = s.statsZOriginal.minimum;
  s.krgSettings.zEstMax = s.statsZOriginal.maximum;
}

bool ZBoundsModel::Changed() const {
  const InterpolationSettings& k = State().krgSettings;
  // Compares values, not entries: a bound typed away and then back to its loaded value counts as
  // unchanged.
  return k.zEstMin != minOnLoad_ || k.zEstMax != maxOnLoad_;
}

void ZBoundsModel::Cancel() {
  InterpolationSettings& k = State().krgSettings;
  k.zEstMin = minOnLoad_;
  k.zEstMax = maxOnLoad_;
}

std::array<bool, 5> TrendTermTicks() {
  const auto& terms = State().krgSettings.driftTerms;
  std::array<bool, 5> ticks{};
  for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i] = terms[kTrendTermElements[i]] == 1;
  return ticks;
}

bool ApplyTrendTermTicks(const std::array<bool, 5>& ticks) {
  auto& terms = State().krgSettings.driftTerms;
  bool changed = false;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const std::int32_t v = ticks[i] ? 1 : 0;
    // The comparison has to come before the store below, which would hide the difference; once
    // true, the flag stays true.
    changed = changed || terms[kTrendTermElements[i]] != v;
    terms[kTrendTermElements[i]] = v;
  }
  return changed;
}

}  // namespace zq::krigwin
