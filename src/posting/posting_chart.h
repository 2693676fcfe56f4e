// The posting charts of Z and Z2, two- and one-dimensional: every sample drawn as the
// symbol of its value class, one chart series per class, from the graph records of the
// chart and the data arrays; the small copy that the Data Summary window shows; and what a
// pick on the chart turns into (the picked record, the highlight, the hover hint).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chart/chart2d.h"
#include "core/analysis_state.h"

namespace zq {

// The four posting charts, each drawn in the window of the same name.
enum class PostingChart { Posting2dZ, Posting1dZ, Posting2dZ2, Posting1dZ2 };

// "frmPosting2d", "frmPosting1d", "frmPosting2d2", "frmPosting1d2".
const char* FormNameOf(PostingChart which);
// The chart of a form name (any letter case).
std::optional<PostingChart> PostingChartOfForm(std::string_view formName);
// The chart a variable's posting window shows for the data as built (2-D when data2D).
PostingChart PostingChartFor(AnalysisVariable variable, bool data2D);
inline bool IsCovariate(PostingChart w) {
  return w == PostingChart::Posting2dZ2 || w == PostingChart::Posting1dZ2;
}
inline bool IsTwoDimensional(PostingChart w) {
  return w == PostingChart::Posting2dZ || w == PostingChart::Posting2dZ2;
}

// The graph record set of a chart in the state: graphPosting2dZ, its Style and its Levels.
struct PostingRecordSet {
  GraphDetails& details;
  ChartStyle& style;
  PostingLevels& levels;
  PostingClassRecords& classRecords;  // shared by the 2-D and the 1-D chart of the variable
};
PostingRecordSet RecordSetOf(PostingChart which, AnalysisState& state);

// Draw modes (any letter case): "INITIALIZE" applies the chart defaults and computes the
// breaks; "NEWBREAKS" computes breaks, class names and the legend title and keeps the rest;
// any other word ("NOINITIALIZE", "DATAONLY") draws the records as they stand. A record set
// whose GraphDetails is not initialised draws as "INITIALIZE" and the caller's mode then
// reads "INITIALIZE"; one whose levels are not initialised gets the defaults under any mode;
// levels that never had breaks (0 classes) get them under any mode.
//
// Builds the chart from the records and the data and fills the variable's class record
// lists. Nothing (and nothing changed) unless the variable is built (dataBuilt or
// covariateBuilt), the data have the chart's dimension (data2D) and hold at least one sample.
std::optional<chart::Chart2D> BuildPostingChart(PostingChart which, std::string& mode);

// Constant data cannot span an axis: lo == hi == v widens to v - 2|v| .. v + 2|v| (to -1 .. 1
// for 0), symmetric about v.
void WidenConstantRange(double& lo, double& hi);

// The small copy of a posting chart in the Data Summary window: no header, footer, legend,
// border or axis titles; symbols of size 5; each axis labelled at its minimum, middle and
// maximum in the record's number format with two blank ticks between labels; the X axis
// texts in 7 points; plain axis lines; every background the button face, as every panel
// copy's.
chart::Chart2D PostingPanelCopy(const chart::Chart2D& full, const GraphDetails& details);

// Picking. A point counts as hit within this many pixels (3 hits, 4 does not).
inline constexpr int kPickTolerancePixels = 3;
// The record number (1-based) of point `point` of series `series` (both 1-based) through
// the class record lists of the chart's variable; 0 when there is none.
long PickedRecord(PostingChart which, int series, int point);
// The worksheet row of a record: dataRecordRow for Z, the covariate row of coLocatedRows
// for Z2.
long WorksheetRowOf(PostingChart which, long record);
// The status-line hint over the chart: "Record <row>; click for details" for a record,
// else the chart's general hint.
std::string ChartHoverHint(PostingChart which, long record);
inline constexpr const char* kChartHint =
    "Right-click to edit, list, print, etc. or use mouse to identify points";
// The red cross that marks a picked sample: one point, shape "Cross (+)", 2.5 times the
// class symbol's size rounded to the nearest whole number with halves to even.
chart::Series PickHighlight(double x, double y, int classSymbolSize);

}  // namespace zq
