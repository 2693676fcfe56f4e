// What the graph records (core/graph_records.h) say about a 2-D chart, put into the chart
// model: backgrounds, border, header and footer, axis titles, fonts and lines, the axis
// range with its automatic margins, and axes annotated by value labels alone.
#pragma once

#include <limits>
#include <string>

#include "chart/chart2d.h"
#include "core/graph_records.h"

namespace zq::chart {

// Backgrounds (the chart and its area take the exterior colour, the plot the interior one),
// the border of the chart, the header (shown when the title is not blank; placed
// automatically when resetHeaderPosition) and the footer (shown when the footnote is not
// blank, 10 pixels from the left, left-adjusted), each text trimmed or a lone blank.
void ApplyChartFrame(ChartFrame& frame, const GraphDetails& details, const ChartStyle& style,
                     bool resetHeaderPosition = true);

// Axis title (trimmed or a lone blank), title and label fonts, and the axis line of the style.
void ApplyAxisText(Axis& axis, const GraphAxis& record, const ChartStyle& style);

// The shown range of an axis whose data run from lo to hi: with automatic scaling 5 % of the
// span is added at the top and at the bottom, except below a minimum of exactly 0. A span
// of zero width is widened by 5 % of the value (1 for 0) at both ends so that it can be drawn.
struct AxisSpan {
  double lo = 0, hi = 1;
};
AxisSpan MarginSpan(double lo, double hi, bool autoScale);

// Fixes the axis at [span.lo, span.hi].
void SetAxisRange(Axis& axis, AxisSpan span);

// An axis from the record's range in use: title, fonts and line, the range with its automatic
// margins (MarginSpan), and value labels from the minimum to the maximum in use.
void ApplyMarginAxis(Axis& axis, const GraphAxis& record, const ChartStyle& style);

// An axis whose automatic range is the record's data range with 10 % head room above it
// (histogram counts, cumulative percentages); without automatic scaling the user range as it
// stands. Labels run from the bottom to labelTop (the data or user maximum when NaN).
void ApplyHeadroomAxis(Axis& axis, const GraphAxis& record, const ChartStyle& style,
                       double labelTop = std::numeric_limits<double>::quiet_NaN());

// Annotates the axis by value labels only: majorCount labels from lo to hi at equal steps,
// each the value in `format`, and after each of them (the last one too) minorCount blank
// labels that draw unlabelled ticks at step / (minorCount + 1). Fewer than 2 labels: none.
// A span of zero width gets one label.
void SetValueLabels(Axis& axis, double lo, double hi, int majorCount, int minorCount,
                    const std::string& format);

}  // namespace zq::chart
