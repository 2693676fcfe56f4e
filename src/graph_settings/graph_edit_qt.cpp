// The graph settings editor for the graph windows (see graph_edit_qt.h).
#include "graph_settings/graph_edit_qt.h"

#include <QApplication>
#include <QPointer>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "graph_settings/graph_background.h"
#include "shell/frmChild.h"
#include "shell/frmTop.h"

namespace zq {

GraphEditEnd EditGraph(ChildWindow* window, const GraphEditRecords& records, const std::function<void()>& redraw) {
  QPointer<ChildWindow> owner = window;
  QWidget* parent = window ? window->window() : nullptr;
  // Loaded for this edit only: the next edit, in any window, starts from a fresh dialog.
  auto* dialog = new frmGraphAnnotate(parent);
  const GraphEditEnd end = RunGraphEdit(records, [dialog] { return dialog->GraphAnnotateKL(); }, redraw);
  delete dialog;
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
  if (owner && owner->isLoaded() && owner->isVisible()) owner->ShowWindow();
  return end;
}

namespace {

// Every child window there is: those loaded into the main window, in the order they were
// loaded, then those a drawing created hidden outside it (the frequency, regression and
// posting windows whose charts the Data Summary windows copy).
QList<ChildWindow*> ExistingChildWindows() {
  QList<ChildWindow*> all;
  if (frmTop* top = frmTop::Instance()) all = top->loadedWindows();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* child = qobject_cast<ChildWindow*>(w); child && !child->isLoaded()) all.append(child);
  return all;
}

}  // namespace

void ReplaceGraphBackgroundColor(Rgb oldColor) {
  AnalysisState& s = State();
  ReplaceGraphBackgroundColorInRecords(s, oldColor, s.preferences.graphBackgroundColor);
  for (ChildWindow* w : ExistingChildWindows()) w->RedrawGraphs();
}

void RegisterGraphSettingsCommands() {
  Hooks().replaceGraphBackgroundColor = [](Rgb oldColor) { ReplaceGraphBackgroundColor(oldColor); };
}

}  // namespace zq
