// Shared steps of the statistic chart builders.
#include "variogram_graphs/chart_common.h"

#include "chart/record_chart.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/text_utils.h"
#include "core/window_text.h"

namespace zq::chartbuild {


// Gives the statistic builders their common steps, from reading lag classes to placing points and
// axes. A builder resolves the mode, resets the records on a first draw, derives a data range from
// the classes and applies the axis-end rules. StartChart and PutYAxis come after that, because
// they read the axis fields those steps have written. Classes count from 1, and an absent array or
// class reads as the missing marker or as 0 pairs.
double ValueAt(const std::vector<double>* a, int k) {
  if (!a || k < 1 || k > static_cast<int>(a->size())) return missingMarker;
  return (*a)[k - 1];
}

std::int64_t CountAt(const std::vector<std::int64_t>* a, int k) {
  if (!a || k < 1 || k > static_cast<int>(a->size())) return 0;
  return (*a)[k - 1];
}

bool Usable(double v) { return std::isfinite(v) && v != missingMarker; }

Mode ResolveMode(std::string& mode, const GraphDetails& details) {
  // This overrides any word passed in, NOINITIALIZE included, so a fresh record cannot miss its
  // defaults.
  if (!details.initialized) mode = "INITIALIZE";
  return {EqualsNoCase(mode, "INITIALIZE"), EqualsNoCase(mode, "DATAONLY")};
}

void ForEachClassWithPairs(const StatisticChartInput& in, const std::function<void(int, int)>& fn) {
  const int own = DirectionSet(in.direction);
  if (own < 0) return;
  for (int k = 1; k <= in.nActiveClasses; ++k) {
    if (own == 0) {
      if (CountAt(in.counts[0], k) >= 1) fn(0, k);
      continue;
    }
    for (int s = 0; s < 5; ++s)
      if (CountAt(in.counts[s], k) >= 1) fn(s, k);
  }
}

// Leaves both outputs untouched on false, so callers preset them; the distance is returned without
// a Usable check.
bool FirstIsotropicClass(const StatisticChartInput& in, double& value, double& distance) {
  for (int k = 1; k <= in.nActiveClasses; ++k) {
    if (CountAt(in.counts[0], k) < 1) continue;
    const double v = ValueAt(in.values[0], k), x = ValueAt(in.distances[0], k);
    if (!Usable(v)) continue;
    value = v;
    distance = x;
    return true;
  }
  return false;
}

void ClassValueRange(const StatisticChartInput& in, double& lo, double& hi) {
  double unusedDistance = 0;
  hi = lo = 0;
  // Starting hi at a real value keeps an all-negative series off 0: classes valued -3 and -5 give
  // hi -3 and lo -5.
  FirstIsotropicClass(in, hi, unusedDistance);
  ForEachClassWithPairs(in, [&](int set, int k) {
    const double v = ValueAt(in.values[set], k);
    if (!Usable(v)) return;
    hi = std::max(v, hi);
    lo = std::min(v, lo);
  });
}

void ApplyMaxRule(GraphAxis& a, double dataMax, const Mode& mode, const std::string& format) {
  // With DATAONLY, a user end of 10 and data reaching 12, the axis turns automatic and ends at 12,
  // while a user end of 20 stays.
  if (mode.initialize || (mode.dataOnly && a.userMax < dataMax)) {
    a.userMax = dataMax;
    a.numberFormat = format;
    a.autoScale = true;
  }
  if (a.autoScale) a.axisMax = dataMax;
}

void ApplyMinRule(GraphAxis& a, double dataMin, const Mode& mode, const std::string& format) {
  if (mode.initialize || (mode.dataOnly && a.userMin > dataMin)) {
    a.userMin = dataMin;
    a.numberFormat = format;
    a.autoScale = true;
  }
  if (a.autoScale) a.axisMin = dataMin;
}

void InitializeRecords(GraphDetails& details, ChartStyle& style) {
  details.chartKind = kChartXY;
  InitGraphDetails(details, style, kAutocorGraphOwner);
}

std::string DirectionAngleText(int direction, double principalAxis) {
  return FormatGeneral(direction + principalAxis);
}



void PutClassPoints(chart::Chart2D& c, const StatisticChartInput& in) {
  // Must equal the marker ValueAt returns, or absent classes would plot as points.
  c.holeValue = missingMarker;
  chart::Series& ser = c.series[0];
  const int n = std::max(0, in.nActiveClasses);
  ser.Resize(n);
  // An unknown direction code gives -1, which falls back to the isotropic set.
  const int set = std::max(0, DirectionSet(in.direction));
  for (int k = 1; k <= n; ++k) {
    // A class without pairs carries -999 in its arrays; one beyond them is made a hole.
    ser.x[k - 1] = ValueAt(in.distances[set], k);
    ser.y[k - 1] = ValueAt(in.values[set], k);
    if (!std::isfinite(ser.x[k - 1]) || !std::isfinite(ser.y[k - 1])) ser.x[k - 1] = ser.y[k - 1] = missingMarker;
  }
}


chart::Chart2D StartChart(const GraphDetails& d, ChartStyle& s, const StatisticChartInput& in, int seriesCount) {
  if (!s.initialized) InitChartStyle(d, s);
  chart::Chart2D c;
  chart::ApplyChartFrame(c, d, s);
  chart::ApplySeriesStyles(c, d, s, seriesCount);
  PutClassPoints(c, in);
  PutXAxis(c, d, s);
  return c;
}

void PutYAxis(chart::Chart2D& c, const GraphDetails& d, const ChartStyle& s, bool exactZeroMin, bool exactZeroMax) {
  const GraphAxis& y = d.yAxis;
  if (!y.autoScale) return chart::ApplyAxis(c.yAxis, y, s, y.userMin, y.userMax, y.userMin, y.userMax);
  // For data from 0 to 20 the margin is 1: the axis runs from 0 to 21 with exactZeroMin and from
  // -1 to 21 without it.
  const double margin = 0.05 * (y.autoMax - y.autoMin);
  const double axisMin = exactZeroMin && y.autoMin == 0 ? 0 : y.autoMin - margin;
  const double axisMax = exactZeroMax && y.autoMax == 0 ? 0 : y.autoMax + margin;
  chart::ApplyAxis(c.yAxis, y, s, y.autoMin, y.autoMax, axisMin, axisMax);
}

void PutXAxis(chart::Chart2D& c, const GraphDetails& d, const ChartStyle& s) {
  chart::ApplyMarginAxis(c.xAxis, d.xAxis, s);
}

}  // namespace zq::chartbuild
