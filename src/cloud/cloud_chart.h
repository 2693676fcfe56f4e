// The variance cloud (pair value against separation distance) and the h-scattergram (head
// value against tail value, with a 1:1 line) of the cloud selection: the caption, titles
// and number formats, the graph records' refresh from the pairs, and the chart models the
// records give.
#pragma once

#include <string>

#include "chart/chart2d.h"
#include "cloud/cloud_state.h"
#include "core/graph_records.h"
#include "semivariance/semivariance_state.h"

namespace zq {

inline constexpr const char* kCloudFormName = "frmCloud";
inline constexpr const char* kNoPairsText = "(No pairs in this lag class)";

// "Variance Cloud" or "h-Scattergram".
const char* CloudChartWord(bool scattergram);
// Caption of the cloud window for the selection ("" for a variable code other than 1 to 3).
std::string CloudWindowCaption();

// The variable's name followed by ": " (Z: the Z column's name, Z2: the Z2 column's, X: both
// joined by " x "), or "" when the name is empty.
std::string CloudNamePrefix(int variable);
// The chart's title and kind text for the selection: "Cu: Variance Cloud (Isotropic Lag
// Class 3)" and "frmCloud Isotropic"; "Cu: h-Scattergram (67.5°; Lag Class 2)" and
// "frmCloud 45°".
std::string CloudTitle(bool scattergram);
std::string CloudKindText();

// Number formats: the variance format of the variable (by its transformation) and its data
// format (Z and X: Z's; Z2: Z2's).
std::string CloudVarianceFormat(int variable);
std::string CloudDataFormat(int variable);

// The records of a chart: graphScattergram or graphCloud and their styles.
GraphDetails& CloudDetails(bool scattergram);
ChartStyle& CloudStyle(bool scattergram);

// Mode words (any case): "INITIALIZE" rebuilds the record from its defaults and refreshes
// the data, "INITIALIZEDATAONLY" refreshes the data and keeps the formatting, any other
// word re-applies the record. A record not initialised forces "INITIALIZE", written back.
struct CloudDrawMode {
  bool initialize = false, dataRefresh = false;
};
CloudDrawMode ResolveCloudMode(std::string& mode, const GraphDetails& details);

// The record's refresh from the pairs of the selection (after the defaults on "INITIALIZE"):
// title, kind text, the bounds of both axes (and the axis titles: the variance cloud's Y title
// follows a switch to or from the cross variable, given the variable drawn last; the
// h-scattergram's are set every time).
void RefreshCloudRecord(bool scattergram, bool initialize, int lastDrawnVariable);

// Series 1 of the chart from the pairs: (distance, value), or (tail value, head value);
// the h-scattergram's series 2 is its 1:1 line, placed by ApplyCloudRecord.
void PutCloudData(chart::Chart2D& c, const CloudPairList& pairs, bool scattergram);

// Applies the record to a chart that holds its data: frame, title and footnote, series
// styles, axes with their ranges and labels, and the h-scattergram's 1:1 line.
void ApplyCloudRecord(chart::Chart2D& c, bool scattergram);

// CloudDraw (scattergram false) and HScatterDraw: nothing at all unless the cloud variable's
// semivariance is calculated (false); otherwise, holding the busy state, the record's
// defaults on "INITIALIZE", the pairs collected again and the record refreshed on a data
// refresh, and the record applied to the chart, which keeps its data between draws. The
// variance cloud records the variable it drew in `lastDrawnVariable`.
bool DrawCloudChart(chart::Chart2D& c, std::string& mode, bool scattergram, int& lastDrawnVariable);

}  // namespace zq
