// Entry rules of the interpolation window's boxes and spin buttons.
#include "interpolation_window/field_rules.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/records.h"
#include "core/text_utils.h"

namespace zq::krigwin {

// Converts typed text to numbers, holds settings within their bounds, works out spin steps and
// formats values for display. Whole numbers and angles are both read through ReadReal, which turns
// infinities and NaN away, so the later steps start from finite values. An empty result means that
// there is no entry, or that a click changes nothing. No function here keeps state; the caller
// stores what it gets back.
std::optional<double> ReadReal(std::string_view text) {
  auto v = TextToNumber(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<std::int32_t> ReadWhole(std::string_view text) {
  auto v = ReadReal(text);
  if (!v) return std::nullopt;
  const double r = RoundHalfEven(*v, 0);
  // The test follows the rounding and precedes the cast, which is undefined outside the range:
  // 2147483647.4 is accepted, 2147483647.6 is not.
  if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(r);
}

std::optional<double> ReadAngle(std::string_view text, std::string_view degreeMark) {
  // Trimming comes first, as a trailing blank would otherwise hide the degree mark from the
  // comparison at the end of the text.
  std::string t = QPTrim(text);
  if (!degreeMark.empty() && t.size() >= degreeMark.size() &&
      t.compare(t.size() - degreeMark.size(), degreeMark.size(), degreeMark) == 0)
    t.erase(t.size() - degreeMark.size());
  return ReadReal(t);
}

std::optional<double> StepWithin(double v, double step, bool up, double lo, double hi) {
  if (up) {
    if (!(v < hi)) return std::nullopt;
    // The last step is shortened to meet the limit: 63.5 with step 1 and limit 64 gives 64.
    return std::min(v + step, hi);
  }
  if (!(v > lo)) return std::nullopt;
  return std::max(v - step, lo);
}

// The clamp works on 64 bits, so a huge count is bounded before it is narrowed instead of wrapping
// around.
std::int32_t ClampDiscretization(std::int64_t n) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 2, 64)); }

// With a minimum of 8, 100 becomes 64 and 5 becomes 8. The fixed cap is tested first and so wins
// over the minimum.
std::int32_t ClampMaxNeighbors(std::int64_t n, std::int32_t minNeighbors) {
  if (n > kMaxSearchNeighbors) return kMaxSearchNeighbors;
  if (n < minNeighbors) return minNeighbors;
  return static_cast<std::int32_t>(n);
}

// With a maximum of 12, 20 becomes 12 and 0 becomes 1.
std::int32_t ClampMinNeighbors(std::int64_t n, std::int32_t maxNeighbors) {
  if (n > maxNeighbors) return maxNeighbors;
  if (n < 1) return 1;
  return static_cast<std::int32_t>(n);
}

std::int32_t ClampAtLeastOne(std::int64_t n) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 1, std::numeric_limits<std::int32_t>::max()));
}

double DistanceLimit(double maxDistance, int decimals) {
  if (!(maxDistance > 0)) return kNoLimit;
  const double r = RoundHalfEven(maxDistance, decimals);
  // A separation of 0.004 at two decimals rounds to 0; as a limit that would force every distance
  // to 0, so 0.004 itself is used.
  return r > 0 ? r : maxDistance;
}

double ApplyDistanceEntry(double stored, double entry, double maxDistance, int decimals) {
  double v = entry > 0 ? entry : stored;
  const double limit = DistanceLimit(maxDistance, decimals);
  // The limit also applies to a stored value that was kept. With a separation of 12.346 and two
  // decimals, an entry of 20 becomes 12.35.
  if (v > limit) v = limit;
  return v;
}

std::optional<double> DistanceSpin(double stored, double step, bool up, double maxDistance) {
  if (stored == missingMarker) return std::nullopt;
  if (up) {
    if (!(stored < maxDistance)) return std::nullopt;
    return std::min(stored + step, maxDistance);
  }
  const double v = stored - step;
  // A step that would reach 0 is refused, not shortened: 5 with step 5 stays at 5.
  if (!(v > 0)) return std::nullopt;
  return v;
}

double ClampAngle(double a) { return a > 360 ? 360 : a < 0 ? 0 : a; }

double AngleSpin(std::string_view shown, std::string_view degreeMark, bool up) {
  const auto read = ReadAngle(shown, degreeMark);
  if (!read) return 0;
  const double a = up ? *read + 1 : *read - 1;
  if (up) return a >= 360 ? 0 : a;
  // Fractions wrap to a whole angle: 0.5 stepped down gives -0.5 and therefore 359.
  return a < 0 ? 359 : a;
}

// Plain comparisons give a defined result even if zMin exceeds zMax, which std::clamp does not
// allow.
double ClampCutoff(double v, double zMin, double zMax) {
  if (v > zMax) return zMax;
  if (v < zMin) return zMin;
  return v;
}

double ClampPower(double v) { return std::clamp(v, 0.0, 100.0); }
double ClampSmoothing(double v) { return v < 0 ? 0 : v; }

std::string AngleText(double a, std::string_view degreeMark) { return FormatNumber(a, "0") + std::string(degreeMark); }

std::string PlainNumber(double v) { return FormatGeneral(v); }

std::string CountText(double n, double scientificFrom) {
  // The threshold itself already switches: from 1000000 on, 1000000 is written in scientific form
  // and 999999 as a whole number.
  return FormatNumber(n, n >= scientificFrom ? "Scientific" : "0");
}

}  // namespace zq::krigwin
