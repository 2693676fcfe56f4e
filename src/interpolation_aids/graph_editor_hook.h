// Where the chart windows of the interpolation aids (the polygon outline map and the
// cross-validation graph) hand their Edit to the graph settings editor. The editor is a
// subsystem of its own; until it installs `editGraph`, Edit changes nothing.
#pragma once

#include <functional>

class QWidget;

namespace zq {

struct GraphDetails;
struct ChartStyle;

struct AidsGraphEditorHooks {
  // The edit cycle of one chart: the editor edits `details` and `style` in its dialog (owned
  // by `owner`), hands them back after every return of the dialog and calls `redraw` (the
  // window's draw with "NOINITIALIZE") whenever the dialog reported a change, until the user
  // closes it.
  std::function<void(GraphDetails& details, ChartStyle& style, QWidget* owner, const std::function<void()>& redraw)>
      editGraph;
};
AidsGraphEditorHooks& AidsGraphEditor();

// The Edit of a chart window: the editor's cycle when installed, then the project is marked
// modified (also when nothing changed). False without an editor.
bool EditAidsGraph(GraphDetails& details, ChartStyle& style, QWidget* owner, const std::function<void()>& redraw);

}  // namespace zq
