// Axis ranges and ticks: nice steps after Heckbert's "Nice numbers for graph labels"
// (Graphics Gems, 1990), decades and 2..9 minor ticks on log axes.
#include "chart/axis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/number_format.h"

namespace zq::chart {

// Turns data bounds and axis settings into the range shown, the tick positions and their texts,
// and converts between values and fractions of the axis length. NiceStep rounds a rough step up to
// 1, 2, 2.5, 5 or 10 times a power of ten. ResolveAxisRange widens linear data ends to such steps,
// and AxisTicks places linear majors on them with texts from AutoLabelText. Log axes work in whole
// decades instead. Nothing is stored between calls: the caller carries lo and hi from one function
// to the next.
double NiceStep(double span, int targetCount) {
  // Written as a negation so that a NaN span also falls back to 1.
  if (!(span > 0) || !std::isfinite(span)) return 1;
  targetCount = std::max(1, targetCount);
  const double raw = span / targetCount;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  // f lies in about 1 to 10. Span 12 for 5 labels: raw 2.4, mag 1, f 2.4, step 2.5.
  const double f = raw / mag;
  double nice;
  if (f <= 1.0) nice = 1;
  else if (f <= 2.0) nice = 2;
  else if (f <= 2.5) nice = 2.5;
  else if (f <= 5.0) nice = 5;
  else nice = 10;
  return nice * mag;
}

AxisRange ResolveAxisRange(const Axis& a, double dataMin, double dataMax) {
  AxisRange r;
  if (a.logScale) {
    double lo = dataMin > 0 ? dataMin : 1, hi = dataMax > 0 ? dataMax : lo * 10;
    if (hi < lo) std::swap(lo, hi);
    // Data 3 to 450 gives decades 0 and 3, so 1 to 1000. The 1e-9 keeps rounding in log10 from
    // adding a decade when an end is itself a power of ten.
    double llo = std::floor(std::log10(lo) + 1e-9), lhi = std::ceil(std::log10(hi) - 1e-9);
    if (lhi <= llo) lhi = llo + 1;
    r.lo = a.minIsDefault ? std::pow(10.0, llo) : (a.min > 0 ? a.min : std::pow(10.0, llo));
    r.hi = a.maxIsDefault ? std::pow(10.0, lhi) : (a.max > 0 ? a.max : std::pow(10.0, lhi));
    // A user minimum above the automatic maximum lands here: 5000 against 1000 gives 5000 to
    // 50000.
    if (r.hi <= r.lo) r.hi = r.lo * 10;
    return r;
  }
  double lo = dataMin, hi = dataMax;
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) {
    lo -= 0.5;
    hi += 0.5;
  }
  const double step = NiceStep(hi - lo, 5);
  // Data 3 to 47 has step 10 and gives 0 to 50. The step comes from the data even when one end is
  // the user's, and a user end is taken unrounded.
  r.lo = a.minIsDefault ? std::floor(lo / step + 1e-9) * step : a.min;
  r.hi = a.maxIsDefault ? std::ceil(hi / step - 1e-9) * step : a.max;
  if (r.hi == r.lo) r.hi = r.lo + 1;
  return r;
}

double AxisFraction(const Axis& a, double lo, double hi, double v) {
  if (a.logScale) {
    // A value with no logarithm gets a fraction far outside 0..1 rather than NaN or infinity.
    if (v <= 0 || lo <= 0 || hi <= 0) return -1e9;
    return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
  }
  return (v - lo) / (hi - lo);
}

// Inverse of AxisFraction: on a log axis from 1 to 1000, fraction 2/3 gives 100.
double AxisValueAt(const Axis& a, double lo, double hi, double f) {
  if (a.logScale && lo > 0 && hi > 0)
    return std::pow(10.0, std::log10(lo) + f * (std::log10(hi) - std::log10(lo)));
  return lo + f * (hi - lo);
}

std::string AutoLabelText(const Axis& a, double v, double step) {
  // Rounding can leave a tick at zero as something like 5e-17, which would otherwise print in
  // scientific form.
  if (std::fabs(v) < step * 1e-9) v = 0;
  if (!a.numberFormat.empty()) return FormatLabelNumber(v, a.numberFormat);
  // Enough decimals to show the step, no more.
  int decimals = 0;
  // Step 0.25 gives 1 decimal here; 0.25 * 10 = 2.5 is not whole, so the next test makes it 2.
  if (step > 0 && step < 1) decimals = std::min(12, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  if (step > 0 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
    ++decimals;  // steps such as 2.5 or 0.25
  // The program's own number text ("." whatever the machine's locale): three significant
  // digits in scientific form for the very large and very small.
  const double mag = std::fabs(v);
  if (mag != 0 && (mag >= 1e7 || mag < 1e-5)) return FormatLabelNumber(v, "0.##E+00");
  return FormatNumber(v, BuildNumberFormat(decimals, 0));
}

std::vector<Tick> AxisTicks(const Axis& a, double lo, double hi, int maxMajor) {
  std::vector<Tick> ticks;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return ticks;
  if (hi < lo) std::swap(lo, hi);
  const double tol = (hi - lo) * 1e-9;
  if (a.annotation == kAnnotateValueLabels) {
    // The axis's own labels keep their given order and are not limited by maxMajor.
    for (const auto& vl : a.valueLabels) {
      if (vl.value < lo - tol || vl.value > hi + tol) continue;
      if (a.logScale && vl.value <= 0) continue;
      bool blank = vl.text.find_first_not_of(' ') == std::string::npos;
      ticks.push_back({vl.value, blank ? std::string() : vl.text, !blank});
    }
    return ticks;
  }
  maxMajor = std::max(2, maxMajor);
  if (a.logScale) {
    if (lo <= 0) return ticks;
    const int d0 = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
    const int d1 = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
    // Rounded up: 12 decades with maxMajor 8 give 2, so every second decade is labelled.
    const int decadeStep = std::max(1, (d1 - d0 + maxMajor - 1) / maxMajor);
    // Starts at the decade below lo so that its minor ticks show: from lo = 3, base 1 is skipped
    // but 4 to 9 are kept.
    for (int d = d0; d <= d1; ++d) {
      const double base = std::pow(10.0, d);
      if ((d - d0) % decadeStep == 0 && base >= lo * (1 - 1e-9) && base <= hi * (1 + 1e-9)) {
        const std::string text = d >= -3 && d <= 5 ? FormatNumber(base, BuildNumberFormat(d < 0 ? -d : 0, 0))
                                 : "1E" + std::string(d < 0 ? "-" : "+") + std::to_string(std::abs(d));
        ticks.push_back({base, a.numberFormat.empty() ? text : FormatLabelNumber(base, a.numberFormat), true});
      }
      if (decadeStep == 1 && a.minorTicks != 0)
        for (int m = 2; m <= 9; ++m) {
          double v = m * base;
          if (v > lo * (1 + 1e-9) && v < hi * (1 - 1e-9)) ticks.push_back({v, "", false});
        }
    }
    std::sort(ticks.begin(), ticks.end(), [](const Tick& x, const Tick& y) { return x.value < y.value; });
    return ticks;
  }
  int target = std::min(maxMajor, 6);
  double step = NiceStep(hi - lo, target);
  // NiceStep limits intervals, but labels number one more. Range 0 to 6 with maxMajor 6: step 1
  // needs 7 labels, so target 5 is tried and step 2 needs 4.
  while (std::floor((hi - lo) / step + 1e-9) + 1 > maxMajor && target > 1)
    step = NiceStep(hi - lo, --target);
  int minor = a.minorTicks;
  if (minor < 0) {
    double f = step / std::pow(10.0, std::floor(std::log10(step) + 1e-12));
    // Steps of 2 or 2.5 are halved, others cut into five: step 20 has a minor every 10, step 5 one
    // every 1.
    minor = (std::fabs(f - 2) < 1e-6 || std::fabs(f - 2.5) < 1e-6) ? 1 : 4;
  }
  // Every tick from a whole count of steps from the first, so that the loops end on any range:
  // a step below the spacing of doubles there would leave a running sum where it is.
  const double first = std::ceil(lo / step - 1e-9) * step;
  const double steps = std::floor((hi + tol - first) / step);
  // Clamped before the cast, since a double too large for long has no defined conversion. With -1
  // the major loop does not run.
  const long majors = std::isfinite(steps) ? static_cast<long>(std::clamp(steps, -1.0, maxMajor + 1.0)) : -1;
  for (long i = 0; i <= majors; ++i) {
    const double v = first + static_cast<double>(i) * step;
    if (v > hi + tol) break;
    // A step finer than the doubles gives the same value again: one tick for it.
    if (!ticks.empty() && v == ticks.back().value) continue;
    ticks.push_back({v, AutoLabelText(a, v, step), true});
  }
  const double end = std::max(std::fabs(lo), std::fabs(hi));
  // Minor steps no wider than the gap between doubles at the larger end would fall on repeated
  // values, so they are left out.
  const double spacing = std::nextafter(end, std::numeric_limits<double>::infinity()) - end;
  const double ms = step / (minor + 1);
  if (minor > 0 && ms > spacing) {
    // Begins one step early to fill the gap before the first major: lo 3, step 5, first 5 gives
    // minors 3 and 4.
    for (long i = -1; i <= majors; ++i) {
      const double v0 = first + static_cast<double>(i) * step;
      for (int k = 1; k <= minor; ++k) {
        const double v = v0 + k * ms;
        if (v >= lo - tol && v <= hi + tol) ticks.push_back({v, "", false});
      }
    }
    // The minors were appended after all the majors, so the order by value has to be restored.
    std::sort(ticks.begin(), ticks.end(), [](const Tick& x, const Tick& y) { return x.value < y.value; });
  }
  return ticks;
}

}  // namespace zq::chart
