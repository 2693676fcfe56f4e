// The cumulative frequency and normal probability plot builder.
#include "frequency/probability_plot.h"

#include <algorithm>
#include <cmath>

#include "chart/record_chart.h"
#include "core/status.h"
#include "frequency/frequency_data.h"

namespace zq {

// Plots each value against the percentage of values up to it in ascending order, or the logarithm
// of that percentage. Settings come from the record, which is reset first when asked for or not
// yet initialised.
bool BuildProbability(AnalysisVariable v, std::string_view which, std::string& mode,
                      chart::Chart2D& chart, GraphDetails& d, ChartStyle& st,
                      bool normalProbability) {
  SetBusy(true);
  const FrequencyValues f = ValuesFor(v, !IsOriginalWord(which));
  if (!f.built) {
    // The busy state must be cleared on this early exit as well.
    SetBusy(false);
    return false;
  }
  SetStatusText("Building probability distribution....");
  const double n = static_cast<double>(f.count);

  if (!d.initialized) mode = "INITIALIZE";
  if (IsInitializeWord(mode)) {
    InitFrequencyRecord(d, st, f, kChartXY);
    d.seriesCount = 1;
    // The record's series arrays are filled from index 1, while the chart's series start at 0.
    d.symbolColor[1] = MakeRgb(255, 0, 255);
    d.symbolShape[1] = chart::kSymbolFilledCircle;
    d.symbolSize[1] = 3;
    if (normalProbability) {
      d.yAxis.titleText = "ln(Cumulative Pct)";
      // The axis starts at the lowest point: with 50 values, ln(100 / 50) = 0.69, up to ln(100) =
      // 4.61. The test avoids dividing by zero when there are no values.
      d.yAxis.autoMin = n > 0 ? std::log(100.0 / n) : 0.0;
      d.yAxis.autoMax = std::log(100.0);
    } else {
      d.yAxis.titleText = "Cumulative Pct";
      d.yAxis.autoMin = 0;
      d.yAxis.autoMax = 100;
    }
    d.yAxis.userMin = d.yAxis.axisMin = d.yAxis.autoMin;
    d.yAxis.userMax = d.yAxis.axisMax = d.yAxis.autoMax;
    d.yAxis.numberFormat = "0.0";
    d.initialized = true;
  }
  if (!st.initialized) InitChartStyle(d, st);

  chart.chartType = d.chartKind == kChartBar ? chart::kBar : chart::kPlot;
  chart::ApplyChartFrame(chart, d, st, v != AnalysisVariable::Z2);
  chart.holeValue = missingMarker;
  chart::ApplySeriesStyles(chart, d, st, 1);
  chart::Series& s = chart.series[0];
  s.Resize(static_cast<int>(f.count));
  // The ascending index of the original values orders the transformed ones as well: every
  // transform is increasing.
  for (std::size_t i = 0; i < f.count; ++i) {
    // Positions beyond the sort index fall back to the record of the same number; an index outside
    // the data gives a hole in the chart.
    const long record = i < f.sortCount ? f.sortIndex[i] : static_cast<long>(i);
    s.x[i] = record >= 0 && static_cast<std::size_t>(record) < f.count ? f.values[record]
                                                                       : missingMarker;
    // Four values give 25, 50, 75 and 100. Counting from i + 1 keeps the percentage above 0, so
    // its logarithm is finite.
    const double pct = 100.0 * static_cast<double>(i + 1) / n;
    s.y[i] = normalProbability ? std::log(pct) : pct;
  }
  chart::ApplyMarginAxis(chart.xAxis, d.xAxis, st);
  chart::ApplyHeadroomAxis(chart.yAxis, d.yAxis, st);

  SetStatusText("");
  SetBusy(false);
  return true;
}

}  // namespace zq
