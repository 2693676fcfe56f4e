// The rules of the lag panel (active lag, lag interval) and the anisotropic axis panel
// (principal axis, offset tolerance) of the autocorrelation windows: what a typed entry or a
// spin step stores, and how the boxes and direction labels show the settings. One set of
// rules for the windows of Z, Z2 and X.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "semivariance/semivariance_state.h"

namespace zq {

// The number format of a variable's distances: fmtX for Z and X, fmtX2 for Z2.
std::string DistanceFormat(AnalysisVariable v);

// A typed active lag: above the largest separation it becomes that separation rounded to
// the format's decimals (halves to even), below the lag interval it becomes the interval,
// otherwise it is stored as typed. A rounded bound that would be 0 or less stays unrounded.
double ActiveLagEntry(double typed, const LagSettings& lag, std::string_view format);
// A typed lag interval: above the active lag it becomes the active lag, at or below the
// smallest separation that separation rounded to the format's decimals (unrounded when
// rounding would give 0 or less), otherwise it is stored as typed.
double LagIntervalEntry(double typed, const LagSettings& lag, std::string_view format);

// One spin step from the stored value by the format's step (0.01 for "#0.00"). The active
// lag stays above 0, at or above the lag interval and not above the largest separation; the
// interval above 0 and not above the active lag. nullopt: the step is refused and nothing
// changes.
std::optional<double> ActiveLagSpin(const LagSettings& lag, std::string_view format, bool up);
std::optional<double> LagIntervalSpin(const LagSettings& lag, std::string_view format, bool up);

// A typed principal axis or tolerance, limited to 0..360.
double DegreesEntry(double typed);
// One degree from the stored axis, wrapping from 359 to 0 and from 0 to 359.
double AxisSpin(double axis, bool up);
// One degree from the stored tolerance; refused below 0 and above 360 (no wrap).
std::optional<double> ToleranceSpin(double tolerance, bool up);

// An angle box's number: its text less a trailing degree mark. nullopt when it is not one.
std::optional<double> ReadDegrees(std::string_view text);
// The axis box: whole degrees and the degree mark ("23°"); the tolerance box: two decimals
// and the degree mark ("22.50°").
std::string AxisText(double axis);
std::string ToleranceText(double tolerance);

// Caption of a direction label: axis + offset, less 360 once when above 360 (exactly 360
// stays), as a plain number with the degree mark ("67.5°", "360°").
std::string DirectionLabel(double axis, int offset);

}  // namespace zq
