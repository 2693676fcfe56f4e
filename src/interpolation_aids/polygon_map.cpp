// The polygon outline map's chart.
#include "interpolation_aids/polygon_map.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/text_utils.h"
#include "interpolation/polygon_sheet.h"
#include "chart/record_chart.h"
#include "variogram_graphs/chart_common.h"

namespace zq {

namespace {

constexpr Rgb kIncludeBlue = 0xFF0000;  // RGB(0, 0, 255)
constexpr Rgb kExcludeRed = 0x0000FF;   // RGB(255, 0, 0)

void SetAxisRange(GraphAxis& a, double lo, double hi, const std::string& title, const std::string& format) {
  a.titleText = title;
  a.numberFormat = format;
  a.autoMin = a.userMin = a.axisMin = lo;
  a.autoMax = a.userMax = a.axisMax = hi;
}

std::string MapFaultText(const PolygonSheetResult& r) {
  const std::string head = "Sorry, cannot draw map -- ";
  switch (r.fault) {
    case PolygonFault::FewVertices:
      return head + "fewer than 3 vertices were detected in Polygon #" + std::to_string(r.faultPolygon) +
             " (beginning line " + std::to_string(r.faultRow) + ")";
    case PolygonFault::BadVertex:
      if (r.faultColumn == 2)
        return head + "there was a polygon definition error in line " + std::to_string(r.faultRow) + ".";
      [[fallthrough]];
    default:
      return head + "there is a polygon definition error in line " + std::to_string(r.faultRow) + ".";
  }
}

// One axis labelled `t` times from its minimum at `step` (the labels past its maximum fall
// outside the axis and are not drawn).
void LabelAxis(chart::Axis& axis, const GraphAxis& a, const ChartStyle& s, double ratio) {
  const double lo = a.axisMin, hi = a.axisMax;
  const int t = a.majorTicks;
  chart::ApplyAxis(axis, a, s, lo, hi, lo, hi);
  if (t <= 1) {
    // Too few labels asked for: the chart numbers the axis itself.
    axis.annotation = chart::kAnnotateValues;
    return;
  }
  const long n = std::max(2L, RoundHalfAway(t * ratio));
  const double step = (hi - lo) / static_cast<double>(n - 1);
  chart::ApplyAxis(axis, a, s, lo, lo + (t - 1) * step, lo, hi);
}

}  // namespace

void LabelPolygonMapAxes(chart::Chart2D& chart, const GraphDetails& d, const ChartStyle& style) {
  const double xr = d.xAxis.axisMax - d.xAxis.axisMin, yr = d.yAxis.axisMax - d.yAxis.axisMin;
  double xRatio = 1, yRatio = 1;
  if (xr > yr)
    yRatio = yr / xr;
  else if (yr > 0)
    xRatio = xr / yr;
  LabelAxis(chart.xAxis, d.xAxis, style, xRatio);
  LabelAxis(chart.yAxis, d.yAxis, style, yRatio);
}

PolygonMapOutcome BuildPolygonMap(std::string& mode, const Sheet* sheet, AnalysisState& s, chart::Chart2D& chart) {
  PolygonMapOutcome out;
  GraphDetails& d = s.graphPolygonMap;
  ChartStyle& st = s.graphPolygonMapStyle;
  if (!d.initialized) mode = "INITIALIZE";
  if (LowerCase(mode) == "initialize") {
    d.chartKind = kChartXY;
    InitGraphDetails(d, st, kPolygonMapOwner);
    const InterpolationSettings& k = s.krgSettings;
    const double x0 = k.requestedXMin, x1 = k.requestedXMax, y0 = k.requestedYMin, y1 = k.requestedYMax;
    const double dx = 0.1 * (x1 - x0), dy = 0.1 * (y1 - y0);
    d.titleText = s.wsDataTitle;
    SetAxisRange(d.xAxis, x0 - dx, x1 + dx, s.wsXName, s.preferences.fmtX);
    SetAxisRange(d.yAxis, y0 - dy, y1 + dy, s.wsYName, s.preferences.fmtY);
    InitChartStyle(d, st);
    chart = chart::Chart2D{};
    // An undefined grid (-999 limits) has no range either.
    if (dx == 0 || dy == 0 || x0 == missingMarker || y0 == missingMarker) {
      out.message =
          "Sorry, cannot draw map -- the grid range is inappropriate. ReDefine grid dimensions in Interpolation window.";
      return out;
    }
  }
  if (!st.initialized) InitChartStyle(d, st);

  chart::ApplyChartFrame(chart, d, st);
  chart.axisLinesAllSides = st.axisLinesAllSides;
  LabelPolygonMapAxes(chart, d, st);
  // The axis titles show even when empty (as one blank), so the plot keeps its place.
  if (chart.xAxis.title.empty()) chart.xAxis.title = " ";
  if (chart.yAxis.title.empty()) chart.yAxis.title = " ";

  PolygonSheetResult read;
  const bool ok = !sheet || ReadPolygonSheet(*sheet, read);
  chart.series.clear();
  if (!ok) {
    out.message = MapFaultText(read);
    return out;
  }
  for (const PolygonOutline& p : read.polygons) {
    chart::Series ser;
    ser.name = (p.include ? "Include " : "Exclude ") + std::to_string(p.number);
    ser.x = p.x;
    ser.y = p.y;
    ser.x.push_back(p.x.front());
    ser.y.push_back(p.y.front());
    ser.symbol.shape = chart::kSymbolNone;
    ser.line = {st.modelLinePattern, static_cast<double>(std::max<int32_t>(1, st.modelLineWidth)),
                p.include ? kIncludeBlue : kExcludeRed};
    chart.series.push_back(std::move(ser));
  }
  out.drawn = true;
  return out;
}

}  // namespace zq
