// The regression chart of Z on Z2.
#include "statistics/regression_chart.h"

#include "chart/record_chart.h"
#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "graph_settings/chart_copy.h"
#include "statistics/summary_texts.h"

namespace zq {

namespace {

// Turns the global regression record and the co-located pairs into a chart of two series: points
// in the first, the fitted line in the second. DrawRegressionChart takes its data from State() but
// writes ranges, titles and the statistics line into the caller's GraphDetails, then applies that
// record to the chart. Later draws with another mode therefore reuse what INITIALIZE stored, while
// the line is worked out anew on each completed draw. RegressionPanelCopy and RegressionPointText
// read the same record afterwards.
std::string Shown(double v, const std::string& format) {
  return v == missingMarker ? std::string("undefined") : FormatNumber(v, format);
}

// With the name "Lead" the title reads "Primary (Lead)"; an empty name leaves the bare word,
// without empty brackets.
std::string NamedTitle(const char* word, const std::string& name) {
  return name.empty() ? std::string(word) : std::string(word) + " (" + name + ")";
}

}  // namespace

std::string RegressionStatisticsLine(const RegressionRecord& r, const std::string& yAxisFormat) {
  const double m = r.z2Max > r.zMax ? r.z2Max : r.zMax;
  const std::string f = AddFormatDecimal(AutoNumberFormat(m));
  const std::string g = AddFormatDecimal(yAxisFormat);
  return "Regression coefficient = " + CoefficientText(r.slope, f) +
         " (SE = " + CoefficientText(r.slopeStdError, f) +
         "," + " r2 =" + Shown(r.r2, "0.000") + "," + " y intercept = " + Shown(r.intercept, g) +
         "," + " n = " + FormatGeneral(r.n) + ")";
}

RegressionDrawing DrawRegressionChart(const std::string& modeWord, chart::Chart2D& chart,
                                      GraphDetails& d, ChartStyle& st) {
  auto& s = State();
  if (!s.covariateBuilt) return RegressionDrawing::NotBuilt;
  SetBusy(true);
  const RegressionRecord& r = s.regressionX;
  std::string mode = d.initialized ? modeWord : std::string("INITIALIZE");
  const bool initialize = EqualsNoCase(mode, "INITIALIZE");
  // A reset record has n = -999, so this test catches it as well as zero pairs. The busy state is
  // already on and must be ended before leaving; d.initialized stays false, so the next call
  // initialises again.
  if (initialize && !(r.n > 0)) {
    SetStatusText("");
    SetBusy(false);
    return RegressionDrawing::NoPoints;
  }
  if (initialize) {
    SetStatusText("Initializing Cross-Variate Regression graph; please wait....");
    const auto& p = s.preferences;
    d.chartKind = kChartXY;
    InitGraphDetails(d, st, "frmRegressX");
    d.seriesCount = 2;
    d.titleText.clear();
    d.yAxis.numberFormat = s.transformTypeZ == kTransformNone ? p.fmtZOriginal : p.fmtZTransformed;
    d.xAxis.numberFormat =
        s.transformTypeZ2 == kTransformNone ? p.fmtZ2Original : p.fmtZ2Transformed;
    // The Y format must be set before this, since the intercept is written in it. This text is
    // stored only here: DATAONLY refreshes the points but not the footnote, ranges or titles.
    d.footnoteText = RegressionStatisticsLine(r, d.yAxis.numberFormat);
    d.xAxis.autoMin = d.xAxis.userMin = d.xAxis.axisMin = r.z2Min;
    d.xAxis.autoMax = d.xAxis.userMax = d.xAxis.axisMax = r.z2Max;
    d.yAxis.autoMin = d.yAxis.userMin = d.yAxis.axisMin = r.zMin;
    d.yAxis.autoMax = d.yAxis.userMax = d.yAxis.axisMax = r.zMax;
    d.xAxis.titleText = NamedTitle("Covariate", s.wsZ2Name);
    d.yAxis.titleText = NamedTitle("Primary", s.wsZName);
    d.symbolColor[1] = MakeRgb(0, 0, 255);
    d.initialized = true;
  }
  chart.SetSeriesCount(2);
  if (initialize || EqualsNoCase(mode, "DATAONLY")) {
    chart.holeValue = missingMarker;
    chart::Series& points = chart.series[0];
    // Emptied first because the loop appends; a repeated DATAONLY would otherwise double the
    // points.
    points.x.clear();
    points.y.clear();
    const CoLocatedMatrix& m = s.coLocatedTransformed;
    for (int i = 1; i <= m.Columns(); ++i) {
      if (m.At(1, i) == missingMarker) continue;
      points.x.push_back(m.At(2, i));
      points.y.push_back(m.At(1, i));
    }
    chart.series[1].Resize(2);
  }
  if (!st.initialized) InitChartStyle(d, st);

  chart.chartType = chart::kPlot;
  chart::ApplyChartFrame(chart, d, st);
  chart::ApplySeriesStyles(chart, d, st, 2);
  chart::ApplyMarginAxis(chart.xAxis, d.xAxis, st);
  chart::ApplyMarginAxis(chart.yAxis, d.yAxis, st);

  chart::Series& line = chart.series[1];
  line.symbol.shape = chart::kSymbolNone;
  line.line = chart::LineStyle{st.modelLinePattern, static_cast<double>(st.modelLineWidth),
                               st.modelLineColor};
  line.Resize(2);
  // The ends are read only after ApplyMarginAxis has handled the X axis, so the line follows the
  // final range. With slope 2, intercept 1 and an axis from 0 to 10 it runs from (0, 1) to (10,
  // 21).
  const double a = chart.xAxis.min, b = chart.xAxis.max;
  const bool defined = r.slope != missingMarker && r.intercept != missingMarker;
  line.x = {a, b};
  // An undefined fit gets the marker that INITIALIZE and DATAONLY set as the chart's holeValue,
  // not a line computed from -999.
  line.y = defined ? std::vector<double>{r.slope * a + r.intercept, r.slope * b + r.intercept}
                   : std::vector<double>{missingMarker, missingMarker};

  SetStatusText("");
  SetBusy(false);
  return RegressionDrawing::Drawn;
}

chart::Chart2D RegressionPanelCopy(const chart::Chart2D& full, const GraphDetails& details) {
  return CopyChartToPanel(full, "graRegress", details, State().buttonFaceColor);
}

// With titles "Primary" and "Covariate", both formats "0.0", a pointer at 2.5 and a sample X of 4,
// the text is "Primary = 2.5; Covariate = 4.0".
std::string RegressionPointText(const GraphDetails& d, double pointerY, double sampleX) {
  return d.yAxis.titleText + " = " + FormatNumber(pointerY, d.yAxis.numberFormat) + "; " +
         d.xAxis.titleText + " = " + FormatNumber(sampleX, d.xAxis.numberFormat);
}

}  // namespace zq
