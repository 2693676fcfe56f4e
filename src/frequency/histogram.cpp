// The frequency histogram builder.
#include "frequency/histogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/record_chart.h"
#include "core/number_format.h"
#include "core/status.h"
#include "frequency/frequency_data.h"

namespace zq {

HistogramClasses CountClasses(const double* values, std::size_t n, double lo, double hi,
                              int classes) {
  HistogramClasses h;
  const int k = std::max(classes, 2);
  // Centres and edges as decimal arithmetic places them: with 20 classes from 0.2 to 4, the
  // upper edge of class 5 is 1.1, where lo + 4.5 w gives 1.0999999999999999 (w being
  // 0.19999999999999998) and a value of 1.1, which belongs to class 5, would count in class 6.
  const double extent = DecimalDifference(hi, lo);
  h.width = DecimalEdge(0, 1, extent, k - 1);
  h.centres.resize(k);
  h.upperEdges.resize(k);
  h.counts.assign(k, 0.0);
  for (int i = 0; i < k; ++i) {
    h.centres[i] = DecimalEdge(lo, i, extent, k - 1);
    h.upperEdges[i] = DecimalEdge(lo, i + 0.5, extent, k - 1);
  }
  const double lowerEdge = DecimalEdge(lo, -0.5, extent, k - 1);
  // A value that lies within 1e-14 of its size from an edge is on the edge when its 15-digit
  // decimal form is: a transformed value such as the square root of 10.89 is
  // 3.3000000000000003 in binary, 3.3 to 15 digits as in decimal arithmetic.
  auto onEdge = [](double v, double edge) {
    return std::fabs(v - edge) <= 1e-14 * std::fabs(v) && RoundSignificant(v, 15) == edge;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const double v = values[i];
    if (v < lowerEdge && !onEdge(v, lowerEdge)) {
      ++h.below;
      continue;
    }
    // The first class whose upper edge reaches the value: a value on an edge belongs to
    // the class below it.
    auto it = std::lower_bound(h.upperEdges.begin(), h.upperEdges.end(), v);
    if (it != h.upperEdges.begin() && onEdge(v, *(it - 1))) --it;
    if (it == h.upperEdges.end()) {
      ++h.above;
      continue;
    }
    h.counts[it - h.upperEdges.begin()] += 1;
  }
  return h;
}

void WidenClassRange(GraphAxis& x, int classes) {
  if (x.axisMax < x.axisMin) std::swap(x.axisMin, x.axisMax);
  if (x.axisMax != x.axisMin) return;
  const int k = std::max(classes, 2);
  const double v = x.axisMin;
  // A positive value v gives the classes v to (n - 1) v; 0 and negative values, whose
  // multiple would give no width, get classes as wide as their magnitude (1 for 0).
  x.axisMax = v > 0 ? (k - 1) * v : v + (k - 1) * (v == 0 ? 1.0 : std::fabs(v));
}

namespace {

// Labels of counts written without decimals on whole counts only: a step of the labels that
// falls between whole counts is rounded up to the next whole count, and the labels go on
// while they stay on the axis (its head room included) up to the number of labels asked for,
// so that none shows a rounded number beside its tick ("2" at 1.75), none stands outside the
// axis, and the tallest bar still has a label above it where the axis leaves room for one.
// Blank ticks follow each label as on any axis.
void LabelWholeCounts(chart::Axis& axis, const GraphAxis& r, double lo, double hi) {
  if (r.majorTicks <= 1 || !(hi > lo)) return;
  const double step = (hi - lo) / (r.majorTicks - 1);
  if (std::fabs(step - std::round(step)) < 1e-9) return;
  const double whole = std::ceil(step);
  const double axisTop = hi + 0.1 * (hi - lo);
  const int minor = std::max<int32_t>(0, r.minorTicks);
  axis.RemoveValueLabels();
  for (int i = 0; i < r.majorTicks && lo + i * whole <= axisTop + 1e-9 * whole; ++i) {
    const double v = lo + i * whole;
    axis.AddValueLabel(v, FormatLabelNumber(v, r.numberFormat));
    for (int j = 1; j <= minor; ++j) axis.AddValueLabel(v + j * whole / (minor + 1), " ");
  }
}

}  // namespace

bool BuildHistogram(AnalysisVariable v, std::string_view which, std::string& mode,
                    chart::Chart2D& chart, GraphDetails& d, ChartStyle& st) {
  SetBusy(true);
  const FrequencyValues f = ValuesFor(v, !IsOriginalWord(which));
  if (!f.built) {
    SetBusy(false);
    return false;
  }
  SetStatusText("Building frequency distribution....");

  if (!d.initialized) mode = "INITIALIZE";
  if (IsInitializeWord(mode)) {
    InitFrequencyRecord(d, st, f, kChartBar);
    d.barCount = 20;
    d.barColor = MakeRgb(255, 0, 255);
    d.barFillPattern = chart::kFillSolid;
    d.yAxis.titleText = "Frequency";
    d.yAxis.autoMin = d.yAxis.userMin = d.yAxis.axisMin = 0;
    d.yAxis.numberFormat = "0";
    d.initialized = true;
  }
  if (!st.initialized) InitChartStyle(d, st);

  chart.chartType = d.chartKind == kChartBar ? chart::kBar : chart::kPlot;
  chart::ApplyChartFrame(chart, d, st, v != AnalysisVariable::Z2);
  chart.barFillPattern = d.barFillPattern;
  chart.barColor = d.barColor;
  chart.barWidthFraction = 1.0;  // classes touch, as a histogram's do
  chart.holeValue = missingMarker;

  const int n = std::max<int>(d.barCount, 2);
  WidenClassRange(d.xAxis, n);
  const HistogramClasses h = CountClasses(f.values, f.count, d.xAxis.axisMin, d.xAxis.axisMax, n);

  chart.SetSeriesCount(1);
  chart::Series& s = chart.series[0];
  s.x = h.centres;
  s.y = h.counts;
  s.symbol.shape = chart::kSymbolNone;
  s.line.pattern = chart::kLineNone;
  double tallest = 0;
  for (double c : h.counts) tallest = std::max(tallest, c);
  d.yAxis.autoMax = tallest;
  if (IsInitializeWord(mode)) d.yAxis.userMax = d.yAxis.axisMax = tallest;

  chart.axisLinesAllSides = st.axisLinesAllSides;
  chart::ApplyMarginAxis(chart.xAxis, d.xAxis, st);
  // The automatic axis runs from the lowest count to 1.1 times the tallest bar; an empty
  // histogram still gets an axis of one count.
  double labelTop = std::numeric_limits<double>::quiet_NaN();
  if (d.yAxis.autoScale) labelTop = std::max(d.yAxis.autoMax, d.yAxis.autoMin + 1);
  chart::ApplyHeadroomAxis(chart.yAxis, d.yAxis, st, labelTop);
  if (d.yAxis.autoScale && DecimalsInFormat(d.yAxis.numberFormat) == 0)
    LabelWholeCounts(chart.yAxis, d.yAxis, d.yAxis.autoMin, labelTop);

  SetStatusText("");
  SetBusy(false);
  return true;
}

}  // namespace zq
