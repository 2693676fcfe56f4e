// The cross-validation graph's chart.
#include "interpolation_aids/xvalid_graph.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/text_utils.h"
#include "chart/record_chart.h"
#include "variogram_graphs/chart_common.h"

namespace zq {

namespace {

// Turns the results of a validation run into a scatter chart with two lines, and words the window
// caption and the footnote. BuildCrossValidationChart first brings the graph records in the
// analysis state up to date, as far as the mode asks for it, and then derives a fresh chart from
// them. The order matters: the records' ranges feed the axes, and the padded X axis gives both
// lines their ends. The records are changed in place, so later redraws start from what an earlier
// call left there.
constexpr Rgb kPointBlue = 0xFF0000;  // RGB(0, 0, 255)

// The marker is compared exactly, so it has to arrive here unrounded and uncalculated.
std::string Stat(double v, const char* format) {
  return v == missingMarker ? std::string("n/a") : FormatNumber(v, format);
}

// Both the automatic limits and the limits in use are set, so the axis shows the new range at
// once; userMin and userMax are left alone.
void SetAutoRange(GraphAxis& a, double lo, double hi) {
  a.autoScale = true;
  a.autoMin = lo;
  a.autoMax = hi;
  a.axisMin = lo;
  a.axisMax = hi;
}

// An axis from its limits in use, padded by 5 % at both ends while automatic, except that a
// lower end at exactly 0 stays at 0; labelled from its minimum to its maximum.
void PutPaddedAxis(chart::Axis& axis, const GraphAxis& a, const ChartStyle& s) {
  const double lo = a.axisMin, hi = a.axisMax;
  // A range of 10 to 30 is padded by 1 and drawn from 9 to 31, while 0 to 20 is drawn from 0 to
  // 21. Limits that are not automatic get no padding and are drawn exactly as set.
  const double pad = a.autoScale ? 0.05 * (hi - lo) : 0;
  chart::ApplyAxis(axis, a, s, lo, hi, lo == 0 ? lo : lo - pad, hi + pad);
}

}  // namespace

std::string CrossValidationCaption(int runMode, int runType, bool inverseDistance) {
  if (runMode != kModeCrossValidation && runMode != kModeJackknife) return {};
  std::string method;
  switch (runType) {
    case kRunKriging: method = " (Kriging)"; break;
    case kRunDistanceWeighting:
      // The flag matters for distance weighting alone; the other methods ignore it.
      method = inverseDistance ? " (Inverse Distance Weighting)" : " (Normal Distance Weighting)";
      break;
    case kRunCokriging: method = " (CoKriging)"; break;
    default: return {};
  }
  return (runMode == kModeCrossValidation ? "Cross Validation" : "Jackknife Analysis") + method;
}

// The intercept is a Z value and takes the caller's format, whereas the slope and r2 have no unit
// and keep three decimals.
std::string CrossValidationFootnote(const ValidationRegression& r, double n, const std::string& interceptFormat) {
  return "Regression coefficient = " + Stat(r.slope, "0.000") + " (SE = " + Stat(r.slopeSE, "0.000") +
         " , r2 =" + Stat(r.r2, "0.000") + ",\r\ny intercept = " +
         (r.intercept == missingMarker ? std::string("n/a") : FormatNumber(r.intercept, interceptFormat)) +
         ", SE Prediction = " + Stat(r.predictionSE, "0.000") + ", n = " + FormatNumber(n, "0") + ")";
}

chart::Chart2D BuildCrossValidationChart(std::string& mode, AnalysisState& s, const chart::Chart2D& drawn) {
  GraphDetails& d = s.graphCrossValidation;
  ChartStyle& st = s.graphCrossValidationStyle;
  if (!d.initialized) mode = "INITIALIZE";
  // The mode is read only after the line above may have replaced it, and without regard to case.
  const std::string m = LowerCase(mode);
  const bool initialize = m == "initialize", dataOnly = m == "dataonly";
  if (initialize) {
    d.chartKind = kChartXY;
    // The assignments below replace some of the defaults and therefore have to come after this
    // call.
    InitGraphDetails(d, st, kCrossValidationOwner);
    d.seriesCount = 1;
    d.titleText.clear();
    const std::string& format = s.transformTypeZ != 0 ? s.preferences.fmtZTransformed : s.preferences.fmtZOriginal;
    d.xAxis.numberFormat = d.yAxis.numberFormat = format;
    // The format must already be in the X axis record, because the footnote shows the intercept
    // with it.
    d.footnoteText = CrossValidationFootnote(s.xvalRegression, s.xvalCount, d.xAxis.numberFormat);
    // Both axes get the same range, so that equal estimated and actual values lie on the diagonal.
    // The user limits start from it too.
    for (GraphAxis* a : {&d.xAxis, &d.yAxis}) {
      SetAutoRange(*a, s.xvalMin, s.xvalMax);
      a->userMin = s.xvalMin;
      a->userMax = s.xvalMax;
    }
    d.xAxis.titleText = "Estimated " + s.wsZName;
    d.yAxis.titleText = "Actual " + s.wsZName;
    d.symbolColor[1] = kPointBlue;
  }
  // New data return both axes to automatic scaling, even where fixed limits were in use before.
  if (initialize || dataOnly)
    for (GraphAxis* a : {&d.xAxis, &d.yAxis}) SetAutoRange(*a, s.xvalMin, s.xvalMax);
  if (!st.initialized) InitChartStyle(d, st);

  chart::Chart2D c;
  c.holeValue = missingMarker;
  chart::ApplyChartFrame(c, d, st);
  // The three series are the points, the 1:1 line and the regression line. References into
  // c.series are held from here on, so no series may be added further down.
  chart::ApplySeriesStyles(c, d, st, 3);

  // The points come from the results only with new data: never more than the result arrays
  // hold. Any other redraw keeps those of the chart, as Exit of the window releases the
  // results while the window stays loaded with its drawing.
  chart::Series& points = c.series[0];
  if (initialize || dataOnly) {
    // Taking the shorter array keeps every point a complete pair: with a count of 50, 48 estimates
    // and 50 actual values, 48 points are drawn.
    const std::size_t held = std::min(s.xvalEstimated.size(), s.xvalActual.size());
    // A negative count is raised to 0 before the cast, since a negative double has no valid
    // unsigned value.
    const std::size_t n = std::min(held, static_cast<std::size_t>(std::max(0.0, s.xvalCount)));
    points.x.assign(s.xvalEstimated.begin(), s.xvalEstimated.begin() + static_cast<long>(n));
    points.y.assign(s.xvalActual.begin(), s.xvalActual.begin() + static_cast<long>(n));
  } else if (!drawn.series.empty()) {
    points.x = drawn.series[0].x;
    points.y = drawn.series[0].y;
  }

  PutPaddedAxis(c.xAxis, d.xAxis, st);
  PutPaddedAxis(c.yAxis, d.yAxis, st);
  // The ends come from the chart's axis and not from the record, so the lines reach across the
  // padding as well.
  const double xLow = c.xAxis.min, xHigh = c.xAxis.max;

  chart::Series& reference = c.series[1];
  st.referenceLinePresent = true;
  reference.symbol.shape = chart::kSymbolNone;
  // A stored width below 1 is drawn as 1, which keeps the line visible.
  reference.line = {st.referenceLinePattern, static_cast<double>(std::max<int32_t>(1, st.referenceLineWidth)),
                    st.referenceLineColor};
  reference.x = {xLow, xHigh};
  reference.y = {xLow, xHigh};

  chart::Series& regression = c.series[2];
  st.modelLinePresent = true;
  regression.symbol.shape = chart::kSymbolNone;
  regression.line = {st.modelLinePattern, static_cast<double>(std::max<int32_t>(1, st.modelLineWidth)),
                     st.modelLineColor};
  const ValidationRegression& r = s.xvalRegression;
  regression.x = {xLow, xHigh};
  // Two points are enough for a straight line: slope 0.8 and intercept 2 over X from 0 to 21 give
  // Y from 2 to 18.8.
  regression.y = {r.slope * xLow + r.intercept, r.slope * xHigh + r.intercept};
  // If either term is the marker, the ends computed above mean nothing, so the series is hidden.
  regression.shown = r.slope != missingMarker && r.intercept != missingMarker;
  return c;
}

}  // namespace zq
