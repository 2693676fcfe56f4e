// Entry and spin rules of the lag and axis boxes of the autocorrelation windows.
#include "autocorrelation/lag_controls.h"

#include "core/analysis_state.h"
#include "core/number_format.h"

namespace zq {

namespace {

// A bound rounded to the decimals of the format; a rounding that would leave nothing
// positive keeps the bound itself, since the lag classes divide by it.
double RoundedBound(double bound, std::string_view format) {
  // With two decimals, 0.004 would round to 0, so 0.004 itself is returned.
  const double r = RoundHalfEven(bound, static_cast<int>(DecimalsInFormat(format)));
  return r > 0 ? r : bound;
}

}  // namespace

std::string DistanceFormat(AnalysisVariable v) {
  const Preferences& p = State().preferences;
  return v == AnalysisVariable::Z2 ? p.fmtX2 : p.fmtX;
}

double ActiveLagEntry(double typed, const LagSettings& lag, std::string_view format) {
  // With an interval of 10 and a largest separation of 141.42, typing 200 stores 141.42, typing 5
  // stores 10 and typing 10 stays 10.
  if (typed > lag.maxDistance) return RoundedBound(lag.maxDistance, format);
  if (typed >= lag.lagInterval) return typed;
  return lag.lagInterval;
}

double LagIntervalEntry(double typed, const LagSettings& lag, std::string_view format) {
  if (typed > lag.activeLag) return lag.activeLag;
  // Strictly above: typing exactly the smallest separation, say 1.118, falls through and stores
  // 1.12 at two decimals.
  if (typed > lag.minDistance) return typed;
  return RoundedBound(lag.minDistance, format);
}

std::optional<double> ActiveLagSpin(const LagSettings& lag, std::string_view format, bool up) {
  const double s = SpinStepForFormat(format);
  if (up) {
    const double v = lag.activeLag + s;
    // A step past the limit is refused, not shortened: from 99.995 with step 0.01 and a limit of
    // 100, the lag stays 99.995.
    if (v <= lag.maxDistance) return v;
    return std::nullopt;
  }
  const double v = lag.activeLag - s;
  // The test against 0 still holds the lag positive when the interval itself is not.
  if (v > 0 && v >= lag.lagInterval) return v;
  return std::nullopt;
}

std::optional<double> LagIntervalSpin(const LagSettings& lag, std::string_view format, bool up) {
  const double s = SpinStepForFormat(format);
  const double v = up ? lag.lagInterval + s : lag.lagInterval - s;
  // Each direction tests only the limit it moves towards; the smallest separation, which bounds a
  // typed entry, plays no part.
  if (up ? v <= lag.activeLag : v > 0) return v;
  return std::nullopt;
}

double DegreesEntry(double typed) { return typed > 360 ? 360 : typed < 0 ? 0 : typed; }

double AxisSpin(double axis, bool up) {
  const double v = up ? axis + 1 : axis - 1;
  // A wrap drops any fraction: 359.5 goes up to 0, and 0.5 goes down to 359.
  if (up) return v < 360 ? v : 0;
  return v >= 0 ? v : 359;
}

std::optional<double> ToleranceSpin(double tolerance, bool up) {
  const double v = up ? tolerance + 1 : tolerance - 1;
  // Both ends can be reached, but 359.5 cannot go up, since 360.5 is refused.
  if (v < 0 || v > 360) return std::nullopt;
  return v;
}

std::optional<double> ReadDegrees(std::string_view text) {
  const std::string& mark = State().degreeMark;
  // Compared and removed as a whole string, so a mark of several bytes goes in one piece; text
  // without the mark is read as it is.
  if (!mark.empty() && text.size() >= mark.size() && text.substr(text.size() - mark.size()) == mark)
    text.remove_suffix(mark.size());
  return TextToNumber(text);
}

std::string AxisText(double axis) { return FormatNumber(axis, "0") + State().degreeMark; }

std::string ToleranceText(double tolerance) { return FormatNumber(tolerance, "Fixed") + State().degreeMark; }

std::string DirectionLabel(double axis, int offset) {
  double angle = axis + offset;
  // One subtraction is enough while axis and offset are each at most 360: 300 + 90 gives 30.
  if (angle > 360) angle -= 360;
  return FormatGeneral(angle) + State().degreeMark;
}

}  // namespace zq
