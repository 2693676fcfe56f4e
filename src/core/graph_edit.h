// How a chart window has the graph settings editor edit its graph records: the editor's
// working records (graphCurrentDetails, graphCurrentStyle) are filled from the chart's,
// the modal editor runs, the records are copied back and the chart is redrawn when the
// editor reports a change, as long as its Apply Now asks for another pass.
#pragma once

#include <functional>

#include "core/graph_records.h"

namespace zq {

// What one pass of the editor reports.
struct GraphEditPass {
  bool changed = false;     // a setting was changed (redraw with "NOINITIALIZE")
  bool applyAgain = false;  // Apply Now: show the editor again after the redraw
};

// The editor itself: one modal pass over State().graphCurrentDetails / graphCurrentStyle.
// The graph settings editor installs it; until then editing a graph does nothing.
using GraphEditor = std::function<GraphEditPass()>;
void SetGraphEditor(GraphEditor editor);
bool HasGraphEditor();

// The edit loop of a chart window: copy in, one pass, copy back (after OK and Cancel alike),
// redraw when changed; again while the editor asks for it. False when no editor is installed.
bool EditGraphRecords(GraphDetails& details, ChartStyle& style, const std::function<void()>& redraw);

}  // namespace zq
