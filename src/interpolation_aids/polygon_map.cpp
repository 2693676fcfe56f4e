// The polygon outline map's chart.
#include "interpolation_aids/polygon_map.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/sheet.h"
#include "core/text_utils.h"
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

const std::string kCannotDraw = "Sorry, cannot draw map -- ";

// Column 1 as the keyword test reads it: upper case, without a blank anywhere (In clude is
// an Include row), its first five characters.
std::string MapKeyword(const Sheet& sheet, int row) {
  return QPTrim(Compact(UpperCase(sheet.RawText(row, 1)))).substr(0, 5);
}

// A cell of a vertex: a number cell, or a text of digits, signs, points and blanks.
bool VertexCell(const Sheet& sheet, int row, int col) {
  if (sheet.IsNumberCell(row, col)) return true;
  if (sheet.Type(row, col) != CellType::Text) return false;
  std::string t = sheet.RawText(row, col);
  return IsNumericText(t);
}

// The cell's number; false for a text that passes VertexCell but reads as no number (1.2.3).
bool VertexValue(const Sheet& sheet, int row, int col, double& v) {
  if (sheet.IsNumberCell(row, col)) {
    v = sheet.Value(row, col);
    return true;
  }
  const auto n = TextToNumber(QPTrim(sheet.RawText(row, col)));
  if (n) v = *n;
  return n.has_value();
}

}  // namespace

// The map reads the sheet by its own rules, kept apart from the grid mask's reader: the map
// shows what the user typed, warns where the run would refuse, and reports the row at fault.
PolygonMapSheet ReadPolygonMapSheet(const Sheet& sheet) {
  PolygonMapSheet out;
  const int last = sheet.LastDataRow();
  auto stop = [&](std::string text) {
    out.fault = std::move(text);
    return out;
  };
  int k = 0, row = 0;
  bool include = false, keywordSeen = false;
  while (row < last) {
    ++k;
    // Headings and keyword rows before the vertices; of two keyword rows the later decides.
    for (;;) {
      ++row;
      const std::string key = MapKeyword(sheet, row);
      if (key == "POLYG") continue;
      if (key == "INCLU" || key == "EXCLU") {
        include = key == "INCLU";
        keywordSeen = true;
        continue;
      }
      break;
    }
    if (!keywordSeen) {
      out.warning = "First vertice not preceded by \"Include\" or \"Exclude;\"\r\n\"Include\" will be assumed.";
      include = true;
    }
    // The vertex block ends at an empty row or a keyword row; any other text (a heading among
    // them) is a fault. The row after the last used one is always empty.
    int n = 0, r = row;
    for (; r <= last + 1; ++r) {
      if (VertexCell(sheet, r, 1)) {
        ++n;
        continue;
      }
      const std::string key = MapKeyword(sheet, r);
      if (CSNull(key) || key == "INCLU" || key == "EXCLU") break;
      return stop(kCannotDraw + "there is a polygon definition error in line " + std::to_string(r) + ".");
    }
    if (n < 3)
      return stop(kCannotDraw + "fewer than 3 vertices were detected in Polygon #" + std::to_string(k) +
                  " (beginning line " + std::to_string(r - n - 1) + ")");
    PolygonOutline p;
    p.number = k;
    p.include = include;
    p.firstVertexRow = r - n;
    p.x.resize(n);
    p.y.resize(n);
    for (int i = 0; i < n; ++i) {
      const int v = r - n + i;
      if (!VertexValue(sheet, v, 1, p.x[i]))
        return stop(kCannotDraw + "there is a polygon definition error in line " + std::to_string(v) + ".");
      if (!VertexCell(sheet, v, 2) || !VertexValue(sheet, v, 2, p.y[i]))
        return stop(kCannotDraw + "there was a polygon definition error in line " + std::to_string(v) + ".");
    }
    out.polygons.push_back(std::move(p));
    row = r - 1;
  }
  return out;
}

namespace {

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

  const PolygonMapSheet read = sheet ? ReadPolygonMapSheet(*sheet) : PolygonMapSheet{};
  out.warning = read.warning;
  chart.series.clear();
  if (!read.fault.empty()) {
    out.message = read.fault;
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
