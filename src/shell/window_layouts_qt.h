// The layout routines of the resizable child windows: each places a window's chart, command
// panel and bottom strip after the window has been resized, and grows a normal window to its
// minimum size. Call them from the window's resizeEvent (the rules are in layout_rules.h; sizes
// are converted between pixels and twips here). A window built with Qt layouts needs none.
#pragma once

#include <functional>

class QWidget;
class QTabWidget;

namespace zq {

class ChildWindow;
class Worksheet;

// Variance cloud: chart, command panel, bottom strip.
void ResizeCloudWindow(ChildWindow* w, QWidget* chart, QWidget* panel, QWidget* strip);
// One chart and a bottom strip (polygon map, cross validation, regression).
void ResizeGraphWindow(ChildWindow* w, QWidget* chart, QWidget* strip);
// Expanded variogram graph window: tabs, the five charts, command panel, bottom strip.
void ResizeAutocorGraphWindow(ChildWindow* w, QTabWidget* tabs, QWidget* const charts[5],
                              QWidget* panel, QWidget* strip);
// Anisotropy map, map image and posting windows: chart and side panel (no minimum).
void ResizeSidePanelWindow(ChildWindow* w, QWidget* chart, QWidget* panel);
inline void ResizeAnisoMapWindow(ChildWindow* w, QWidget* chart, QWidget* panel) {
  ResizeSidePanelWindow(w, chart, panel);
}
inline void ResizePostingWindow(ChildWindow* w, QWidget* chart, QWidget* panel) {
  ResizeSidePanelWindow(w, chart, panel);
}
// A worksheet window (a child window or a dialog) after a resize, after its sheet was filled
// or after its columns changed: nothing while minimised; a normal child window above the area
// moves down to top 0; a normal window grows to 9645 x 2500 twips (the import window
// "frmDataImport") or 4800 x 2500 (any other); then the sheet's spare width (its width less
// the columns, the row header included when shown, and a vertical scroll bar) is shared out
// among its columns in equal whole twips (ShareWorksheetColumns); a column that would become
// narrower than 3 characters keeps 3. The window's Qt layout places and sizes the sheet.
void ResizeWorksheetWindow(QWidget* window, Worksheet& sheet);

// Wires a read-only values listing of a child window as every listing behaves: " Sort column"
// tips on the header row, a click or double-click on a cell highlights its column, a column
// whose width the user changed is fitted to its texts (then `afterWidthChange` runs, when
// given), a right click pops up the main window's menu (not while busy), a sort by the user
// clears the block and calls `sortedOnLastColumn` when it sorted on the last column, the
// worksheet tools follow the focus, and `window`'s event filter sees the mouse over the cells.
void WireListingWorksheet(ChildWindow* window, Worksheet* sheet, const std::function<void()>& afterWidthChange,
                          const std::function<void()>& sortedOnLastColumn);

}  // namespace zq
