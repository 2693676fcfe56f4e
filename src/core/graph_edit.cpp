// The edit loop of the chart windows around the graph settings editor.
#include "core/graph_edit.h"

#include "core/analysis_state.h"

namespace zq {

namespace {
// The function-local static is built on first use, so a caller that runs during static
// initialization still finds a constructed, empty editor.
GraphEditor& Editor() {
  static GraphEditor editor;
  return editor;
}
}  // namespace

void SetGraphEditor(GraphEditor editor) { Editor() = std::move(editor); }
bool HasGraphEditor() { return static_cast<bool>(Editor()); }

bool EditGraphRecords(GraphDetails& details, ChartStyle& style, const std::function<void()>& redraw) {
  if (!Editor()) return false;
  auto& s = State();
  s.cancelFlag = false;
  GraphEditPass pass;
  do {
    s.graphCurrentDetails = details;
    s.graphCurrentStyle = style;
    pass = Editor()();
    // Copying back before the redraw lets a callback that reads the chart's own records see the
    // new settings, and the next pass starts from them.
    details = s.graphCurrentDetails;
    style = s.graphCurrentStyle;
    if (pass.changed && redraw) redraw();
  } while (pass.applyAgain);
  return true;
}

}  // namespace zq
