// Graph records applied to the 2-D chart model.
#include "chart/record_chart.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/window_text.h"

namespace zq::chart {

// Copies graph records into the 2-D chart model: frame and texts, series symbols, and axes whose
// labels are all placed explicitly. ApplyMarginAxis and ApplyHeadroomAxis choose a labelled range
// and a wider drawn range, then both hand over to ApplyAxis. Each call overwrites the fields it
// handles, so it can be repeated after a record changes.
void ApplyChartFrame(ChartFrame& f, const GraphDetails& d, const ChartStyle& st,
                     bool resetHeaderPosition) {
  f.background = f.chartAreaBackground = d.plotExteriorColor;
  f.plotBackground = d.plotInteriorColor;
  f.border = Border{st.graphBorderType, st.graphBorderWidth};
  f.legend.shown = false;

  f.header.text = TrimOrBlank(d.titleText);
  f.header.font = MakeFont(d.titleFontName, d.titleFontSize, d.titleFontStyle, d.titleColor);
  if (resetHeaderPosition) f.header.leftIsDefault = f.header.topIsDefault = true;
  // A single space stands for blank text here, so it is compared with that and not with an empty
  // string.
  f.header.shown = f.header.text != " ";

  f.footer.text = TrimOrBlank(d.footnoteText);
  f.footer.font = MakeFont(d.footnoteFontName, d.footnoteFontSize, d.footnoteFontStyle, d.footnoteColor);
  f.footer.leftIsDefault = false;
  f.footer.left = 10;
  f.footer.adjust = 1;
  f.footer.shown = f.footer.text != " ";
}

void ApplySeriesStyles(Chart2D& c, const GraphDetails& d, const ChartStyle& s, int count) {
  c.SetSeriesCount(count);
  for (int i = 1; i <= count; ++i) {
    Series& ser = c.series[i - 1];
    ser.line.pattern = kLineNone;
    // Symbols are read from index 1 to 10; series 11 and later share the tenth.
    const int j = std::min(i, 10);
    ser.symbol = {d.symbolShape[j], d.symbolSize[j], d.symbolColor[j]};
  }
  // Must follow the loop, which takes the line from every series.
  if (count >= 1 && s.connectSymbols) c.series[0].line = {kLineSolid, 1, d.symbolColor[1]};
  c.axisLinesAllSides = s.axisLinesAllSides;
}

void ApplyAxis(Axis& axis, const GraphAxis& a, const ChartStyle& s, double lo, double hi,
               double axisMin, double axisMax) {
  axis.line = {kLineSolid, static_cast<double>(std::max<int32_t>(1, s.axisLineWidth)), s.axisLineColor};
  axis.min = axisMin;
  axis.max = axisMax;
  axis.minIsDefault = axis.maxIsDefault = false;
  axis.logScale = false;
  axis.title = TrimOrBlank(a.titleText);
  if (axis.title == " ") axis.title.clear();
  axis.titleFont = MakeFont(a.titleFontName, a.titleFontSize, a.titleFontStyle, a.titleColor);
  axis.annotationFont = MakeFont(a.valueFontName, a.valueFontSize, a.valueFontStyle, a.valueColor);
  axis.numberFormat = a.numberFormat;
  axis.annotation = kAnnotateValueLabels;
  // Clearing the old labels first keeps a repeated call from piling them up.
  axis.RemoveValueLabels();
  const int labels = a.majorTicks, minor = std::max<int32_t>(0, a.minorTicks);
  if (labels <= 1) return;
  if (hi == lo) {
    axis.AddValueLabel(lo, FormatLabelNumber(lo, a.numberFormat));
    return;
  }
  // At least two labels are certain here, so the divisor is not zero. From 0 to 100 with 5 labels
  // and 1 minor tick the step is 25 and the blank labels fall at 12.5, 37.5 and so on, the last at
  // 112.5.
  const double step = (hi - lo) / (labels - 1), minorStep = step / (minor + 1);
  for (int i = 1; i <= labels; ++i) {
    double v = lo + (i - 1) * step;
    // A label that lands on zero up to rounding noise shows as zero.
    if (std::fabs(v) < std::fabs(step) * 1e-9) v = 0;
    axis.AddValueLabel(v, FormatLabelNumber(v, a.numberFormat));
    for (int j = 1; j <= minor; ++j) axis.AddValueLabel(v + j * minorStep, " ");
  }
}

// With automatic scaling 10 to 210 becomes 0 to 220, while 0 to 200 becomes 0 to 210. A single
// value of 40 becomes 38 to 42 with or without it.
AxisSpan MarginSpan(double lo, double hi, bool autoScale) {
  if (hi == lo) {
    const double d = lo != 0 ? std::fabs(lo) * 0.05 : 1.0;
    return {lo - d, hi + d};
  }
  const double margin = autoScale ? 0.05 * (hi - lo) : 0.0;
  return {lo - (lo != 0 ? margin : 0.0), hi + margin};
}

void ApplyMarginAxis(Axis& a, const GraphAxis& r, const ChartStyle& st) {
  const AxisSpan span = MarginSpan(r.axisMin, r.axisMax, r.autoScale);
  ApplyAxis(a, r, st, r.axisMin, r.axisMax, span.lo, span.hi);
}

void ApplyHeadroomAxis(Axis& a, const GraphAxis& r, const ChartStyle& st, double labelTop) {
  double lo = r.autoScale ? r.autoMin : r.userMin;
  double hi = r.autoScale ? r.autoMax : r.userMax;
  // User limits entered in reverse are put in order before anything is measured from them.
  if (hi < lo) std::swap(lo, hi);
  // The label top can only raise the maximum: data up to 80 with a top of 100 give labels to 100
  // and, when scaled automatically from 0, an axis to 110.
  if (!std::isnan(labelTop)) hi = std::max(hi, labelTop);
  const AxisSpan span = hi == lo ? MarginSpan(lo, hi, false)
                                 : AxisSpan{lo, r.autoScale ? hi + 0.1 * (hi - lo) : hi};
  ApplyAxis(a, r, st, lo, hi, span.lo, span.hi);
}

}  // namespace zq::chart
