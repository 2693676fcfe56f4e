// The graph settings editor as the interpolation aids' charts reach it.
#include "interpolation_aids/graph_editor_hook.h"

#include "core/analysis_state.h"

namespace zq {

AidsGraphEditorHooks& AidsGraphEditor() {
  static AidsGraphEditorHooks hooks;
  return hooks;
}

bool EditAidsGraph(GraphDetails& details, ChartStyle& style, QWidget* owner, const std::function<void()>& redraw) {
  if (!AidsGraphEditor().editGraph) return false;
  State().cancelFlag = false;
  AidsGraphEditor().editGraph(details, style, owner, redraw);
  State().parametersChanged = true;
  return true;
}

}  // namespace zq
