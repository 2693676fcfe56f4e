// Azimuth line, indicator and entry rules of the surface windows.
#include "anisotropy/azimuth.h"

#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"

namespace zq {

namespace {

// Turns an azimuth typed or spun in a surface window into the lines drawn for it and the mean
// surface value along it. Text is first read into a finite number, which is then folded onto the
// northern half of the compass for drawing. The two ends of a line mirror each other through the
// centre, so the mean can be sampled from one end to the other. The shared degree mark is appended
// on writing and stripped on reading.
constexpr double kDegree = 3.14159265358979 / 180;

// Into the northern half (0..90 and 270..360); 180 to 270 turn by 180, 90 to 180 by 180 the
// other way, so both ends of a line give the same line.
double FoldNorth(double a) {
  // For example 200 becomes 20 and 135 becomes 315, while 90 and 270 stay as they are.
  if (a >= 180 && a < 270) return a - 180;
  if (a > 90 && a < 180) return a + 180;
  return a;
}

}  // namespace

std::optional<double> ReadAzimuthText(std::string_view text) {
  const std::string& mark = State().degreeMark;
  if (!mark.empty() && text.size() >= mark.size() && text.substr(text.size() - mark.size()) == mark)
    text.remove_suffix(mark.size());
  std::optional<double> v = TextToNumber(text);
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::string AzimuthText(double degrees) { return FormatNumber(degrees, "0") + State().degreeMark; }

AzimuthLine AzimuthLineEnds(double azimuth, double ymax) {
  const double a = FoldNorth(azimuth);
  // The angle between the line and the nearer axis sets the half length that reaches the
  // square's border.
  double d = a < 45 ? a : a < 90 ? 90 - a : a >= 315 ? 360 - a : a - 270;
  // At azimuth 30 the half length is ymax / cos 30, about 1.155 ymax, which puts p1 at (0.577
  // ymax, ymax) on the top border.
  const double half = ymax / std::cos(std::fabs(d) * kDegree);
  AzimuthLine l;
  l.p1 = {half * std::sin(a * kDegree), half * std::cos(a * kDegree)};
  l.p2 = {-l.p1.x, -l.p1.y};
  return l;
}

AzimuthLine IndicatorLine(double azimuth) {
  double a = azimuth;
  if (a > 180 && a < 270) a -= 180;
  else if (a > 90 && a < 180) a += 180;
  AzimuthLine l;
  l.p1 = {std::sin(a * kDegree), std::cos(a * kDegree)};
  l.p2 = {-l.p1.x, -l.p1.y};
  return l;
}

std::optional<double> MeanAlongLine(const AzimuthLine& line, const std::function<double(double, double)>& surfaceValue,
                                    double holeValue) {
  double sum = 0;
  int count = 0;
  for (int k = 1; k <= 50; ++k) {
    const double t = k / 50.0;
    const double v = surfaceValue(line.p1.x + t * (line.p2.x - line.p1.x), line.p1.y + t * (line.p2.y - line.p1.y));
    // The negated comparison also drops NaN, which would otherwise spoil the whole sum.
    if (v == holeValue || !(v < 1e308)) continue;
    sum += v;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum / count;
}

std::string AValueCaption(const std::optional<double>& mean, std::string_view zFormat) {
  if (!mean) return "A:";
  return "A: " + FormatNumber(*mean, AddFormatTwoDecimals(zFormat));
}

double NormalizeAzimuthEntry(double v) {
  // -30 becomes 330; -400 gives -40, which the lower bound then turns into 0.
  if (v < 0) v = 360 - std::fabs(v);
  if (v > 359) v = 359;
  else if (v < 0) v = 0;
  return static_cast<double>(RoundHalfAway(v));
}

std::string SpinAzimuthText(std::string_view text, bool up) {
  std::optional<double> read = ReadAzimuthText(text);
  if (!read) return AzimuthText(0);
  const double v = *read + (up ? 1 : -1);
  if (up && v >= 360) return AzimuthText(0);
  if (!up && v < 0) return AzimuthText(359);
  return AzimuthText(v);
}

double PrincipalAxisOfAzimuth(double azimuth) { return azimuth >= 180 ? azimuth - 180 : azimuth; }

}  // namespace zq
