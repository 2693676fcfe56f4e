// Graph records applied to the 2-D chart model.
#include "chart/record_chart.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/window_text.h"

namespace zq::chart {

namespace {

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void ApplyChartFrame(ChartFrame& f, const GraphDetails& d, const ChartStyle& st,
                     bool resetHeaderPosition) {
  f.background = f.chartAreaBackground = d.plotExteriorColor;
  f.plotBackground = d.plotInteriorColor;
  f.border = Border{st.graphBorderType, st.graphBorderWidth};

  f.header.shown = !IsBlank(d.titleText);
  if (f.header.shown) {
    f.header.text = TrimOrBlank(d.titleText);
    f.header.font = MakeFont(d.titleFontName, d.titleFontSize, d.titleFontStyle, d.titleColor);
    if (resetHeaderPosition) f.header.leftIsDefault = f.header.topIsDefault = true;
  }
  f.footer.shown = !IsBlank(d.footnoteText);
  if (f.footer.shown) {
    f.footer.text = TrimOrBlank(d.footnoteText);
    f.footer.font =
        MakeFont(d.footnoteFontName, d.footnoteFontSize, d.footnoteFontStyle, d.footnoteColor);
    f.footer.leftIsDefault = false;
    f.footer.left = 10;
    f.footer.adjust = 1;
  }
}

void ApplyAxisText(Axis& a, const GraphAxis& r, const ChartStyle& st) {
  a.title = TrimOrBlank(r.titleText);
  a.titleFont = MakeFont(r.titleFontName, r.titleFontSize, r.titleFontStyle, r.titleColor);
  a.annotationFont = MakeFont(r.valueFontName, r.valueFontSize, r.valueFontStyle, r.valueColor);
  a.line = LineStyle{kLineSolid, static_cast<double>(st.axisLineWidth > 0 ? st.axisLineWidth : 1),
                     st.axisLineColor};
}

AxisSpan MarginSpan(double lo, double hi, bool autoScale) {
  if (hi == lo) {
    const double d = lo != 0 ? std::fabs(lo) * 0.05 : 1.0;
    return {lo - d, hi + d};
  }
  const double margin = autoScale ? 0.05 * (hi - lo) : 0.0;
  return {lo - (lo != 0 ? margin : 0.0), hi + margin};
}

void SetAxisRange(Axis& a, AxisSpan span) {
  a.min = span.lo;
  a.max = span.hi;
  a.minIsDefault = a.maxIsDefault = false;
}

void ApplyMarginAxis(Axis& a, const GraphAxis& r, const ChartStyle& st) {
  ApplyAxisText(a, r, st);
  SetAxisRange(a, MarginSpan(r.axisMin, r.axisMax, r.autoScale));
  SetValueLabels(a, r.axisMin, r.axisMax, r.majorTicks, r.minorTicks, r.numberFormat);
}

void ApplyHeadroomAxis(Axis& a, const GraphAxis& r, const ChartStyle& st, double labelTop) {
  ApplyAxisText(a, r, st);
  double lo = r.autoScale ? r.autoMin : r.userMin;
  double hi = r.autoScale ? r.autoMax : r.userMax;
  if (hi < lo) std::swap(lo, hi);
  if (!std::isnan(labelTop)) hi = std::max(hi, labelTop);
  if (hi == lo) SetAxisRange(a, MarginSpan(lo, hi, false));
  else SetAxisRange(a, {lo, r.autoScale ? hi + 0.1 * (hi - lo) : hi});
  SetValueLabels(a, lo, hi, r.majorTicks, r.minorTicks, r.numberFormat);
}

void SetValueLabels(Axis& a, double lo, double hi, int majorCount, int minorCount,
                    const std::string& format) {
  a.annotation = kAnnotateValueLabels;
  a.RemoveValueLabels();
  if (majorCount < 2) return;
  if (hi == lo) {
    a.AddValueLabel(lo, FormatNumber(lo, format));
    return;
  }
  const double step = (hi - lo) / (majorCount - 1);
  const int minor = minorCount > 0 ? minorCount : 0;
  const double minorStep = step / (minor + 1);
  for (int k = 0; k < majorCount; ++k) {
    const double v = lo + k * step;
    a.AddValueLabel(v, FormatNumber(v, format));
    for (int j = 1; j <= minor; ++j) a.AddValueLabel(v + j * minorStep, " ");
  }
}

}  // namespace zq::chart
