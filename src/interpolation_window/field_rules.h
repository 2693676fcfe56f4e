// Entry rules of the interpolation window's text boxes and spin buttons: how a typed text
// becomes a number, the bounds each setting is kept within, the steps of the spin buttons,
// and how each kind of setting is written back into its box. Qt-free, so every rule is
// tested without a window.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace zq::krigwin {

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// A text read as a real number ("2.5", "2,5", "1.5E2"); nullopt when it is no number.
std::optional<double> ReadReal(std::string_view text);
// A text read as a whole number: the nearest one, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4); nullopt when it is no number or lies outside the 32-bit range.
std::optional<std::int32_t> ReadWhole(std::string_view text);
// An angle text with or without its trailing degree mark ("45°", "45.6", "45").
std::optional<double> ReadAngle(std::string_view text, std::string_view degreeMark);

// One spin step of v within [lo, hi]: up moves by +step when v is below hi and stops at hi,
// down by -step when v is above lo and stops at lo. nullopt when v already stands at (or
// beyond) the limit it moves towards, that is when the click does nothing.
std::optional<double> StepWithin(double v, double step, bool up, double lo, double hi);

// Block discretisation points: 2 to 64.
std::int32_t ClampDiscretization(std::int64_t n);
// Neighbour counts: the maximum within minNeighbors..64, the minimum within 1..maxNeighbors.
std::int32_t ClampMaxNeighbors(std::int64_t n, std::int32_t minNeighbors);
std::int32_t ClampMinNeighbors(std::int64_t n, std::int32_t maxNeighbors);
inline constexpr std::int32_t kMaxSearchNeighbors = 64;
// Octant maximum, number of simulations, number of multigrids: at least 1.
std::int32_t ClampAtLeastOne(std::int64_t n);

// The upper limit of a search distance: the greatest separation of the samples rounded to
// the decimals of the distance format, or unrounded when that rounding gives 0; no limit
// while the separation is unknown or not positive.
double DistanceLimit(double maxDistance, int decimals);
// A typed search distance (radius, ellipse length or width): a positive entry replaces the
// stored value, 0 or less keeps it; the result is kept within DistanceLimit.
double ApplyDistanceEntry(double stored, double entry, double maxDistance, int decimals);
// Spin steps of a search distance: up towards the unrounded maxDistance (stopping at it),
// down only while the result stays above 0. nullopt when the click does nothing, which is
// always the case for an unset distance (-999): without built data the limit is unset as well
// (-999), and nothing may be derived from the marker.
std::optional<double> DistanceSpin(double stored, double step, bool up, double maxDistance);

// A typed ellipse angle kept within 0..360 (fractions kept).
double ClampAngle(double a);
// One click of an angle spin button, from the angle as its box shows it (a whole number with
// the degree mark, or a number typed with or without it) rather than from the stored value:
// up adds 1 and wraps 360 and more to 0, down subtracts 1 and wraps below 0 to 359. A box
// that holds no number, as while no data are built, starts the angle at 0 with either button.
double AngleSpin(std::string_view shown, std::string_view degreeMark, bool up);

// Indicator cutoff within the Z range of the data.
double ClampCutoff(double v, double zMin, double zMax);
// Weighting power within 0..100; smoothing factor 0 or more.
double ClampPower(double v);
double ClampSmoothing(double v);

// Display forms.
// The angle as a whole number followed by the degree mark ("46°").
std::string AngleText(double a, std::string_view degreeMark);
// A value written in full, as many digits as it needs and no grouping ("2.5", "100").
std::string PlainNumber(double v);
// A count as a whole number, or in "Scientific" from `scientificFrom` on (1.23E+06).
std::string CountText(double n, double scientificFrom);

}  // namespace zq::krigwin
