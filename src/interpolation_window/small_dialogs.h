// The two small dialogs of the interpolation window without their windows: the bounds that
// Z estimates are kept within, and the terms of the polynomial trend.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::krigwin {

// Z estimate bounds: krgSettings.zEstMin / zEstMax, written at every accepted entry; Cancel
// puts back the bounds of Load.
class ZBoundsModel {
 public:
  void Load();
  // Texts: the Z data range and the two bounds, formatted with fmtZOriginal.
  std::string dataMinText() const;
  std::string dataMaxText() const;
  std::string minText() const;
  std::string maxText() const;
  // The bound written in full (shown when its box gets the focus).
  std::string FullValueText(bool upper) const;

  enum class Entry { Refused, Unchanged, Changed };
  // A bound typed (rounded to the decimals of fmtZOriginal): the lower bound never passes
  // the upper one, nor the upper the lower.
  Entry EnterMin(std::string_view text);
  Entry EnterMax(std::string_view text);
  // The bounds become the Z data range.
  void Reset();
  // OK: whether the bounds differ from those of Load (the project is then modified).
  bool Changed() const;
  void Cancel();

 private:
  double minOnLoad_ = 0, maxOnLoad_ = 0;
};

// Polynomial trend terms: the dialog's five boxes "X Linear", "Y Linear", "X Quadratic",
// "Y Quadratic" and "XY Quadratic" are the drift terms x, y, xx, yy and xy.
inline constexpr std::array<int, 5> kTrendTermElements{0, 1, 3, 4, 6};
// The ticks of the five boxes from krgSettings.driftTerms (a term other than 1 is clear).
std::array<bool, 5> TrendTermTicks();
// OK: the five terms from the ticks; true when one of them changed.
bool ApplyTrendTermTicks(const std::array<bool, 5>& ticks);

}  // namespace zq::krigwin
