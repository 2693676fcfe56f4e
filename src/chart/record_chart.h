// What the graph records (core/graph_records.h) say about a 2-D chart, put into the chart
// model: backgrounds, border, header and footer, series styles, axis titles, fonts and
// lines, axis ranges with their automatic margins, and axes annotated by value labels alone.
// Every chart builder (variograms, frequency charts, regression) draws through these.
#pragma once

#include <limits>
#include <string>

#include "chart/chart2d.h"
#include "core/graph_records.h"

namespace zq::chart {

// Backgrounds (the chart and its area take the exterior colour, the plot the interior one),
// the border of the chart, no legend, the header (the title trimmed, shown unless blank;
// placed automatically when resetHeaderPosition) and the footer (the footnote trimmed, shown
// unless blank, 10 pixels from the left, left-adjusted).
void ApplyChartFrame(ChartFrame& frame, const GraphDetails& details, const ChartStyle& style,
                     bool resetHeaderPosition = true);

// `count` series, each without a line and with the record's symbol of its number; series 1
// joined by a solid line in its symbol colour when the style connects symbols; the plot
// boxed when the style says so.
void ApplySeriesStyles(Chart2D& chart, const GraphDetails& details, const ChartStyle& style,
                       int count);

// An axis drawn from axisMin to axisMax and labelled from lo to hi (the range without its
// margins) with the record's label count, blank ticks and number format; its title (empty
// when blank) and fonts from the record, its line from the style. Labels: majorCount values
// at equal steps, each followed (the last one too) by minorCount blank labels that draw
// unlabelled ticks at step / (minorCount + 1); none for fewer than 2; one for a range of zero
// width. A label within rounding noise of 0 shows 0.
void ApplyAxis(Axis& axis, const GraphAxis& record, const ChartStyle& style, double lo, double hi,
               double axisMin, double axisMax);

// The shown range of an axis whose data run from lo to hi: with automatic scaling 5 % of the
// span is added at the top and at the bottom, except below a minimum of exactly 0. A span
// of zero width is widened by 5 % of the value (1 for 0) at both ends so that it can be drawn.
struct AxisSpan {
  double lo = 0, hi = 1;
};
AxisSpan MarginSpan(double lo, double hi, bool autoScale);

// An axis from the record's range in use with its automatic margins (MarginSpan), labelled
// from the minimum to the maximum in use.
void ApplyMarginAxis(Axis& axis, const GraphAxis& record, const ChartStyle& style);

// An axis whose automatic range is the record's data range with 10 % head room above it
// (histogram counts, cumulative percentages); without automatic scaling the user range as it
// stands. Labels run from the bottom to labelTop (the data or user maximum when NaN).
void ApplyHeadroomAxis(Axis& axis, const GraphAxis& record, const ChartStyle& style,
                       double labelTop = std::numeric_limits<double>::quiet_NaN());

}  // namespace zq::chart
