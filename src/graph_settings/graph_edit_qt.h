// The graph settings editor as the graph windows use it: EditGraph runs the graph-editor
// protocol (graph_edit.h) with the Graph Settings dialog for a window's Edit command, and
// ReplaceGraphBackgroundColor carries a changed graph background into every graph.
//
// A chart window hooks its Edit command in like this:
//
//   bool frmRegressX::pressEdit() {
//     State().cancelFlag = false;
//     GraphEditRecords r(State().graphRegressX, State().graphRegressXStyle);
//     EditGraph(this, r, [this] { xRegressDraw("NOINITIALIZE"); });
//     return true;
//   }
//
// and redraws its charts from their records in RedrawGraphs() (frmChild.h) for the
// background colour replacement.
#pragma once

#include <functional>

#include "core/records.h"
#include "graph_settings/graph_edit.h"

namespace zq {

class ChildWindow;

// Edits the window's graph records in the Graph Settings dialog: the records go into the
// working records, the dialog runs (once more after each Apply Now), the records come back,
// `redraw` draws the chart from them whenever a pass changed them, and each pass ended by OK
// or Apply Now marks the project modified; Cancel drops only what changed since the dialog
// last opened (graph_edit.h). Afterwards the dialog is unloaded, the Window menu rebuilt and
// the window brought to the front. A window whose edit counts as a change of the project,
// Cancel or not, marks it modified itself afterwards. Returns how the edit ended.
GraphEditEnd EditGraph(ChildWindow* window, const GraphEditRecords& records, const std::function<void()>& redraw);

// The graph background preference changed from `oldColor` to State().preferences
// .graphBackgroundColor (or an old project file's graphs used the button-face colour):
// every saved graph record's background colours that equal the old colour take the new one,
// and every child window redraws its charts (ChildWindow::RedrawGraphs): the loaded ones and
// those created hidden outside the main window to draw the Data Summary's small charts.
void ReplaceGraphBackgroundColor(Rgb oldColor);

// Installs what the editor serves to other modules (the background colour replacement the
// preferences dialog calls). Its dialog has no command of its own: each chart window's Edit
// (and the main window's Edit Graph, which presses it) opens it through EditGraph.
void RegisterGraphSettingsCommands();

}  // namespace zq
