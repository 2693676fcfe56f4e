// The azimuth of the surface windows: reading and writing the azimuth text, the line across
// the surface along an azimuth and the mean surface value on it, the unit line of the
// indicator chart, the entry and spin rules and the principal axis that Set stores.
// Azimuths are degrees clockwise from north: direction a has the unit vector (sin a, cos a)
// with X the east-west and Y the north-south separation.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// The number of an azimuth text: the text less its trailing degree mark when it ends in one
// (State().degreeMark), else the whole text; nullopt when that is not a number.
std::optional<double> ReadAzimuthText(std::string_view text);
// Whole degrees (the "0" pattern) followed by the degree mark.
std::string AzimuthText(double degrees);

struct AzimuthPoint {
  double x = 0, y = 0;
};
struct AzimuthLine {
  AzimuthPoint p1, p2;  // p2 = -p1
};

// The line across a square surface of half width ymax along the azimuth (folded into the
// northern half, 180 becoming 0): it reaches the border of the plot area at both ends.
AzimuthLine AzimuthLineEnds(double azimuth, double ymax);
// The unit line of the indicator chart (first point (sin a, cos a) of the folded azimuth).
AzimuthLine IndicatorLine(double azimuth);

// The mean of the surface at 50 points from p1 (excluded) to p2 (included); values equal to
// the hole value or of 1e308 and more are left out. nullopt when none is left.
std::optional<double> MeanAlongLine(const AzimuthLine& line, const std::function<double(double, double)>& surfaceValue,
                                    double holeValue);
// "A:" without a mean, else "A: " and the mean in the Z format lengthened by two decimals.
std::string AValueCaption(const std::optional<double>& mean, std::string_view zFormat);

// The azimuth box on leaving: a negative value is wrapped once (-30 -> 330), then held to
// 0..359 and shown in whole degrees.
double NormalizeAzimuthEntry(double value);
// The spin buttons: one degree up (359 -> 0) or down (0 -> 359); a text that is no number
// counts as 0 and gives 0.
std::string SpinAzimuthText(std::string_view text, bool up);
// The principal axis that Set stores for an azimuth: 180 or more less 180, once.
double PrincipalAxisOfAzimuth(double azimuth);

}  // namespace zq
