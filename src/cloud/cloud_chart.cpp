// The two cloud charts from their graph records.
#include "cloud/cloud_chart.h"

#include <algorithm>

#include "cloud/cloud_pairs.h"
#include "core/analysis_state.h"
#include "core/status.h"
#include "core/number_format.h"
#include "core/text_utils.h"
#include "core/window_text.h"
#include "semivariance/semivariance_vars.h"
#include "chart/record_chart.h"
#include "variogram_graphs/chart_common.h"

namespace zq {

namespace {

// Builds the variance cloud and the h-scattergram from the pairs of one lag class, working on
// records and pairs held in the shared analysis state. DrawCloudChart runs the sequence: it
// resolves the mode, collects the pairs, refreshes the graph record, copies the data into the
// chart and applies the record's styles and axes. A plain redraw skips the middle steps and only
// applies the record to the data the chart already holds. The scattergram flag selects which of
// the two records and styles is used throughout.
const char* VariableLetter(int v) { return v == 1 ? "Z" : v == 2 ? "Z2" : v == 3 ? "X" : ""; }

}  // namespace

const char* CloudChartWord(bool scattergram) { return scattergram ? "h-Scattergram" : "Variance Cloud"; }

// Takes the chart kind from the state and not from an argument, and is empty when no variable from
// 1 to 3 is selected.
std::string CloudWindowCaption() {
  const AnalysisState& st = State();
  if (st.cloudVariable < 1 || st.cloudVariable > 3) return {};
  return AnalysisWindowCaption(CloudChartWord(st.cloudScattergramMode != 0), VariableLetter(st.cloudVariable));
}

std::string CloudNamePrefix(int variable) {
  const AnalysisState& st = State();
  std::string p = variable == 2 ? st.wsZ2Name : variable == 3 ? st.wsZName + " x " + st.wsZ2Name : st.wsZName;
  // An empty name gives no prefix at all, so a title never starts with a lone colon.
  return p.empty() ? p : p + ": ";
}

std::string CloudTitle(bool scattergram) {
  AnalysisState& st = State();
  const std::string p = CloudNamePrefix(st.cloudVariable), w = CloudChartWord(scattergram);
  const std::string k = std::to_string(st.cloudLagClass);
  // A negative direction stands for the isotropic class.
  if (st.cloudDirection < 0) return p + w + " (Isotropic Lag Class " + k + ")";
  const int v = st.cloudVariable >= 1 && st.cloudVariable <= 3 ? st.cloudVariable : 1;
  const double axis = VarsOf(st, static_cast<AnalysisVariable>(v)).lag.principalAxis;
  // The stored direction is relative to the principal axis, so the title shows their sum:
  // direction 45 with an axis of 30 reads 75. CloudKindText shows the direction without the axis.
  return p + w + " (" + FormatGeneral(st.cloudDirection + axis) + st.degreeMark + "; Lag Class " + k + ")";
}

std::string CloudKindText() {
  const AnalysisState& st = State();
  if (st.cloudDirection < 0) return std::string(kCloudFormName) + " Isotropic";
  return std::string(kCloudFormName) + " " + std::to_string(st.cloudDirection) + st.degreeMark;
}

// Only variable 2 uses the Z2 settings; the cross variance of variable 3 follows the format and
// transform of Z.
std::string CloudVarianceFormat(int variable) {
  const AnalysisState& st = State();
  const Preferences& p = st.preferences;
  if (variable == 2) return st.transformTypeZ2 != 0 ? p.fmtZ2SVarTransformed : p.fmtZ2SVarOriginal;
  return st.transformTypeZ != 0 ? p.fmtZSVarTransformed : p.fmtZSVarOriginal;
}

std::string CloudDataFormat(int variable) {
  const AnalysisState& st = State();
  const Preferences& p = st.preferences;
  if (variable == 2) return st.transformTypeZ2 != 0 ? p.fmtZ2Transformed : p.fmtZ2Original;
  return st.transformTypeZ != 0 ? p.fmtZTransformed : p.fmtZOriginal;
}

// Returns a reference into the shared state, so changes made through it last beyond the current
// drawing.
GraphDetails& CloudDetails(bool scattergram) { return scattergram ? State().graphScattergram : State().graphCloud; }
ChartStyle& CloudStyle(bool scattergram) { return scattergram ? State().graphScattergramStyle : State().graphCloudStyle; }

CloudDrawMode ResolveCloudMode(std::string& mode, const GraphDetails& details) {
  // A record that was never filled forces a full initialization, and the caller's mode string is
  // changed to say so.
  if (!details.initialized) mode = "INITIALIZE";
  CloudDrawMode m;
  m.initialize = EqualsNoCase(mode, "INITIALIZE");
  // Initializing implies a data refresh. A mode that matches neither word sets neither flag, and
  // the chart is redrawn from what it holds.
  m.dataRefresh = m.initialize || EqualsNoCase(mode, "INITIALIZEDATAONLY");
  return m;
}

// Reads the pairs in the state, so they must be collected beforehand. Titles and formats of the
// axes are set in full only when initializing, but the limits, the graph id and the main title are
// rewritten on each call.
void RefreshCloudRecord(bool scattergram, bool initialize, int lastDrawnVariable) {
  AnalysisState& st = State();
  GraphDetails& d = CloudDetails(scattergram);
  ChartStyle& s = CloudStyle(scattergram);
  const int v = st.cloudVariable;
  if (initialize) {
    d.chartKind = kChartXY;
    InitGraphDetails(d, s, kCloudFormName);
    if (scattergram) {
      d.xAxis.numberFormat = d.yAxis.numberFormat = CloudDataFormat(v);
    } else {
      d.yAxis.titleText = v == 3 ? "Cross Variance" : "Variance";
      d.xAxis.titleText = "Separation Distance (h)";
      d.xAxis.numberFormat = st.preferences.fmtX;
      d.yAxis.numberFormat = CloudVarianceFormat(v);
    }
    d.initialized = true;
  }
  const CloudPairList& p = st.cloudPairs;
  auto bounds = [](GraphAxis& a, double lo, double hi) {
    // The user limits are set along with the automatic ones, so refreshed data replace limits the
    // user had entered.
    a.autoMin = a.userMin = a.axisMin = lo;
    a.autoMax = a.userMax = a.axisMax = hi;
  };
  if (scattergram) {
    d.xAxis.titleText = "Tail Value";
    d.yAxis.titleText = "Head Value";
    // Both axes get the same limits, since tail and head values are the same quantity.
    bounds(d.xAxis, p.minEndValue, p.maxEndValue);
    bounds(d.yAxis, p.minEndValue, p.maxEndValue);
  } else {
    // Replaces the title only when the drawing switches to or from the cross variance, so a title
    // edited by the user survives other refreshes.
    if (v == 3 && lastDrawnVariable != 3) d.yAxis.titleText = "Cross Variance";
    else if (v != 3 && lastDrawnVariable == 3) d.yAxis.titleText = "Variance";
    bounds(d.xAxis, p.classLower, p.classUpper);
    // The axis starts at 0 unless a pair value is negative.
    bounds(d.yAxis, p.minPairValue < 0 ? p.minPairValue : 0, p.maxPairValue);
  }
  d.graphId = CloudKindText();
  d.titleText = CloudTitle(scattergram);
}

void PutCloudData(chart::Chart2D& c, const CloudPairList& pairs, bool scattergram) {
  c.holeValue = missingMarker;
  c.SetSeriesCount(scattergram ? 2 : 1);
  chart::Series& s = c.series[0];
  // A negative count is taken as 0, and each copy below also stops at the length of its list, so
  // the count may exceed what is stored.
  const std::size_t n = static_cast<std::size_t>(std::max<std::int64_t>(0, pairs.pairCount));
  if (scattergram) {
    s.x.assign(pairs.tailValue.begin(), pairs.tailValue.begin() + std::min(n, pairs.tailValue.size()));
    s.y.assign(pairs.headValue.begin(), pairs.headValue.begin() + std::min(n, pairs.headValue.size()));
    // Reserves the two ends of the 1:1 line, which ApplyCloudRecord fills in once the X range is
    // known.
    c.series[1].Resize(2);
  } else {
    s.x.assign(pairs.pairDistance.begin(), pairs.pairDistance.begin() + std::min(n, pairs.pairDistance.size()));
    s.y.assign(pairs.pairValue.begin(), pairs.pairValue.begin() + std::min(n, pairs.pairValue.size()));
  }
}

void ApplyCloudRecord(chart::Chart2D& c, bool scattergram) {
  const GraphDetails& d = CloudDetails(scattergram);
  ChartStyle& s = CloudStyle(scattergram);
  if (!s.initialized) InitChartStyle(d, s);
  chart::ApplyChartFrame(c, d, s);
  // Series styles over the data the chart holds.
  const int count = std::max<int>(1, static_cast<int>(c.series.size()));
  // The data are set aside while the series are built anew with the record's styles, then x and y
  // are moved back. The count has to be read before this move.
  std::vector<chart::Series> data = std::move(c.series);
  chart::ApplySeriesStyles(c, d, s, count);
  for (int i = 0; i < count && i < static_cast<int>(data.size()); ++i) {
    c.series[i].x = std::move(data[i].x);
    c.series[i].y = std::move(data[i].y);
  }
  // The X axis comes first because the scattergram's Y axis and its 1:1 line copy the limits found
  // here.
  chartbuild::PutXAxis(c, d, s);
  if (!scattergram) {
    chartbuild::PutYAxis(c, d, s, true, false);
    return;
  }
  const GraphAxis& y = d.yAxis;
  // With automatic scaling Y repeats the X limits exactly, which makes the 1:1 line a true
  // diagonal of the plot.
  if (y.autoScale) chart::ApplyAxis(c.yAxis, y, s, c.xAxis.min, c.xAxis.max, c.xAxis.min, c.xAxis.max);
  else chart::ApplyAxis(c.yAxis, y, s, y.userMin, y.userMax, y.userMin, y.userMax);
  // The 1:1 line from corner to corner of the X range.
  if (c.series.size() < 2) c.SetSeriesCount(2);
  // The reference is taken after the resize above, which could move the series in memory.
  chart::Series& line = c.series[1];
  line.x = {c.xAxis.min, c.xAxis.max};
  line.y = {c.xAxis.min, c.xAxis.max};
  line.symbol.shape = chart::kSymbolNone;
  line.line = {s.modelLinePattern, static_cast<double>(std::max<int32_t>(1, s.modelLineWidth)), s.modelLineColor};
}

bool DrawCloudChart(chart::Chart2D& c, std::string& mode, bool scattergram, int& lastDrawnVariable) {
  AnalysisState& st = State();
  const int v = st.cloudVariable;
  // The range test comes first, so VarsOf is never asked for a variable outside 1 to 3. Returning
  // here leaves the chart, the mode and the status text untouched.
  if (v < 1 || v > 3 || !VarsOf(st, static_cast<AnalysisVariable>(v)).lag.calculated) return false;
  const char* building = scattergram ? "Building h-scattergram...." : "Building variogram cloud....";
  // The destructor clears the status text and the busy state on every way out, exceptions
  // included.
  struct Busy {
    Busy() { SetBusy(true); }
    ~Busy() {
      SetStatusText("");
      SetBusy(false);
    }
  } busy;
  SetStatusText(building);
  const CloudDrawMode m = ResolveCloudMode(mode, CloudDetails(scattergram));
  if (m.initialize)
    SetStatusText(scattergram ? "Initializing h-scattergram; please wait...." : "Initializing variance cloud; please wait....");
  if (m.dataRefresh) {
    // The order matters: the record takes its limits from the collected pairs, and the chart
    // copies the same list.
    CollectSelectedCloudPairs();
    RefreshCloudRecord(scattergram, m.initialize, lastDrawnVariable);
    PutCloudData(c, st.cloudPairs, scattergram);
  }
  SetStatusText(building);
  ApplyCloudRecord(c, scattergram);
  // Set after the refresh, which compares against the previous variable. The scattergram leaves it
  // alone because its axis titles do not depend on the variable.
  if (!scattergram) lastDrawnVariable = v;
  return true;
}

}  // namespace zq
