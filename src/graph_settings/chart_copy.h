// The small copy of a full chart in a panel of another window (the autocorrelation windows'
// variogram charts, the Data Summary windows' frequency, posting and regression charts):
// the full chart's model copied whole, then trimmed for the small size by the kind of panel.
#pragma once

#include <string_view>

#include "chart/chart2d.h"
#include "core/graph_records.h"

namespace zq {

// The kind of panel, from the destination chart's name (any case; the first fragment
// found decides, "aniso" before "iso" since every directional name also holds "iso").
enum class PanelKind { Directional, Isotropic, Frequency, Posting, Plain };
PanelKind PanelKindOf(std::string_view destinationName);

// The trimmed copy. Every kind loses its footer, legend and border and takes `backColor`
// as its backgrounds; the X axis fonts become 7 points; the axes are labelled in the
// record's X and Y number formats, evenly from their minimum to their maximum unless the
// kind keeps the full chart's ticks:
//   directional  no header, no axis titles, symbols 6, no numbers (10 and 5 blank ticks),
//                plot margins of 10 pixels;
//   isotropic    no header, symbols 8, the full chart's ticks and labels;
//   frequency    no header, no axis titles, no numbers, the plot fills the chart;
//   posting      no header, no axis titles, symbols 5, 3 labels with 2 blank ticks;
//   plain        the header stays, no numbers.
// The source chart is not changed; the series, curves, lines and texts of the full chart
// all reach the copy.
chart::Chart2D CopyChartToPanel(const chart::Chart2D& source, std::string_view destinationName,
                                const GraphDetails& details, Rgb backColor);

// A copy of a two-dimensional posting map keeps equal X and Y scales (the caller applies
// them to the destination at its size).
bool PanelCopyNeedsEqualScale(std::string_view sourceName);

}  // namespace zq
