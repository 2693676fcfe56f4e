// Qt side of the child windows' layout routines: pixels to twips and back.
#include "shell/window_layouts_qt.h"

#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "platform/worksheet_helpers.h"
#include "shell/frmChild.h"
#include "shell/frmTop.h"
#include "shell/layout_rules.h"

namespace zq {
namespace {

// Fits the contents of child windows to their new size and wires up worksheet listings. A resize
// routine measures the window's outer box in twips, passes it to a layout rule that knows nothing
// of Qt, then converts the result back to pixels and applies it. Where a window has a minimum
// size, it is grown before its contents are placed. The pixel and twip helpers round to the
// nearest whole unit, with separate scales for width and height.
int Tx(int px) { return static_cast<int>(std::lround(px * frmTop::TwipsPerPixelX())); }
int Ty(int px) { return static_cast<int>(std::lround(px * frmTop::TwipsPerPixelY())); }
// At 15 twips a pixel, 4800 twips give 320 pixels.
int Px(int tw) { return static_cast<int>(std::lround(tw / frmTop::TwipsPerPixelX())); }
int Py(int tw) { return static_cast<int>(std::lround(tw / frmTop::TwipsPerPixelY())); }

// The outer box of the window (its frame inside the main window when it is loaded).
QWidget* Outer(ChildWindow* w) { return w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : w; }

// State is 1 for minimised, 2 for maximised and 0 for normal. Minimised is tested first and wins
// when a window carries both flags.
WindowBox BoxOf(ChildWindow* w) {
  QWidget* o = Outer(w);
  return {Tx(o->width()), Ty(o->height()), o->isMinimized() ? 1 : o->isMaximized() ? 2 : 0};
}

// Enlarges a normal window and never shrinks it. The comparison is made in pixels, so the resize
// event that this call sets off finds nothing more to grow and the nesting ends.
void Grow(ChildWindow* w, const WindowBox& box) {
  QWidget* o = Outer(w);
  if (box.state == 0 && (Px(box.width) > o->width() || Py(box.height) > o->height()))
    o->resize(std::max(o->width(), Px(box.width)), std::max(o->height(), Py(box.height)));
}

// A null widget is skipped, and a negative size from a very small window becomes 0.
void Place(QWidget* widget, const TwipRect& r) {
  if (widget) widget->setGeometry(Px(r.left), Py(r.top), std::max(0, Px(r.width)), std::max(0, Py(r.height)));
}

int CaptionHeight() { return State().captionHeight; }

}  // namespace

void ResizeCloudWindow(ChildWindow* w, QWidget* chart, QWidget* panel, QWidget* strip) {
  const WindowBox box = BoxOf(w);
  // A minimised window has no useful size to lay out, so its contents keep their places.
  if (box.state == 1) return;
  // The strip is optional and counts as height 0 when absent. It is measured here but not moved.
  const CloudLayout l = LayoutCloudWindow(box, Tx(panel->width()), Ty(panel->height()),
                                          strip ? Ty(strip->height()) : 0, CaptionHeight());
  Grow(w, l.window);
  // Painting is held back while the parts move, so the chart is not drawn in between.
  chart->setUpdatesEnabled(false);
  Place(panel, l.panel);
  Place(chart, l.chart);
  chart->setUpdatesEnabled(true);
}

void ResizeGraphWindow(ChildWindow* w, QWidget* chart, QWidget* strip) {
  const WindowBox box = BoxOf(w);
  if (box.state == 1) return;
  const GraphLayout l = LayoutGraphWindow(box, strip ? Ty(strip->height()) : 0, CaptionHeight());
  Grow(w, l.window);
  chart->setUpdatesEnabled(false);
  Place(chart, l.chart);
  chart->setUpdatesEnabled(true);
}

void ResizeAutocorGraphWindow(ChildWindow* w, QTabWidget* tabs, QWidget* const charts[5],
                              QWidget* panel, QWidget* strip) {
  const WindowBox box = BoxOf(w);
  if (box.state == 1) return;
  const AutocorGraphLayout l = LayoutAutocorGraphWindow(box, Ty(tabs->y()), Tx(panel->width()),
                                                        Ty(panel->height()),
                                                        strip ? Ty(strip->height()) : 0);
  Grow(w, l.window);
  // Switching off updates for the tabs also covers the widgets inside them, the charts included.
  tabs->setUpdatesEnabled(false);
  tabs->resize(Px(l.tabWidth), Py(l.tabHeight));
  panel->move(Px(l.panelLeft), Py(l.panelTop));
  // The charts share one rectangle, so switching tabs shows each at the same place and size. Null
  // entries are allowed.
  for (int i = 0; i < 5; ++i) Place(charts[i], l.chart);
  tabs->setUpdatesEnabled(true);
}

void ResizeWorksheetWindow(QWidget* window, Worksheet& sheet) {
  auto* child = dynamic_cast<ChildWindow*>(window);
  // A dialog is no ChildWindow, so the cast gives null and the dialog itself is measured and
  // resized.
  QWidget* outer = child ? Outer(child) : window;
  if (outer->isMinimized()) return;
  const bool normal = !outer->isMaximized() && !outer->isFullScreen();
  // Brings a frame that lies above the area back down, so that its title bar can be reached.
  if (normal && child && child->subWindow() && outer->y() < 0) outer->move(outer->x(), 0);
  const bool importWindow = window->objectName().compare("frmDataImport", Qt::CaseInsensitive) == 0;
  WindowBox box{Tx(outer->width()), Ty(outer->height()), normal ? 0 : 2};
  GrowToMinimum(box, importWindow ? 9645 : 4800, 2500);
  if (normal && (Px(box.width) > outer->width() || Py(box.height) > outer->height()))
    outer->resize(std::max(outer->width(), Px(box.width)), std::max(outer->height(), Py(box.height)));

  const int cols = sheet.sheet().ColumnCount();
  if (cols < 1) return;
  // Widths as the sheet draws them, cell padding included, so that the columns fill the sheet.
  std::vector<int> widths(static_cast<size_t>(cols) + 1);
  // Index 0 is the row header and 1 to `cols` are the data columns, hence one entry more than
  // there are columns.
  for (int c = 0; c <= cols; ++c)
    widths[static_cast<size_t>(c)] = Tx(sheet.CharsToPixels(sheet.ColumnWidthChars(c)));
  const int sheetWidth = Tx(sheet.width() - 2 * sheet.frameWidth());
  // Room for the scroll bar is set aside even while it is hidden, unless it is switched off for
  // good; otherwise its appearance would cover part of the last column.
  const int allowance = sheet.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                            ? 0
                            : Tx(sheet.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &sheet));
  const std::vector<int> shared = ShareWorksheetColumns(sheetWidth, widths, allowance);
  for (int c = 0; c <= cols; ++c) {
    const int twips = shared[static_cast<size_t>(c)];
    // Unchanged columns are skipped, so repeated resizes do not wear them down through rounding; a
    // hidden row header stays hidden.
    if (twips == widths[static_cast<size_t>(c)] || (c == 0 && widths[0] == 0)) continue;
    // Down to whole pixels and hundredths of a character: rounded up, the shares would pass
    // the sheet's width by a pixel or two, and the last column would need a scroll.
    const int pixels = static_cast<int>(twips / frmTop::TwipsPerPixelX());
    // At 15 twips a pixel, 1000 twips become 66 pixels where Px would give 67; 8.347 characters
    // become 8.34.
    const double chars = std::floor(sheet.PixelsToChars(pixels) * 100) / 100;
    sheet.SetColumnWidthChars(c, std::max(Worksheet::kNarrowestLaidOutChars, chars));
  }
}

// Unlike the other routines, this one neither skips a minimised window nor grows a small one. The
// panel keeps its size and is just moved.
void ResizeSidePanelWindow(ChildWindow* w, QWidget* chart, QWidget* panel) {
  const WindowBox box = BoxOf(w);
  const SidePanelLayout l = LayoutSidePanelWindow(box.width, box.height, Tx(panel->width()));
  chart->setUpdatesEnabled(false);
  Place(chart, l.chart);
  panel->move(Px(l.panelLeft), Py(l.panelTop));
  chart->setUpdatesEnabled(true);
}

// Call it once for a sheet, since a second call would connect every handler again. The connections
// end with `window`, and the two callbacks are copied, so the caller need not keep them.
void WireListingWorksheet(ChildWindow* window, Worksheet* ss, const std::function<void()>& afterWidthChange,
                          const std::function<void()>& sortedOnLastColumn) {
  // The preference is read each time a tip is wanted, so a change takes effect at once.
  ss->SetTipProvider([](int col, int row) {
    return State().preferences.ToolTips && row == 0 && col >= 1 ? QString(" Sort column ") : QString();
  });
  QObject::connect(ss, &Worksheet::cellClicked, window, [ss](int col, int row) { HighlightWorksheetColumn(*ss, col, row); });
  QObject::connect(ss, &Worksheet::cellDoubleClicked, window,
                   [ss](int col, int row) { HighlightWorksheetColumn(*ss, col, row); });
  QObject::connect(ss, &Worksheet::columnWidthChanged, window, [ss, afterWidthChange](int col) {
    // The column is fitted first, so the callback finds the final width.
    FitWorksheetColumnWidth(*ss, col);
    if (afterWidthChange) afterWidthChange();
  });
  QObject::connect(ss, &Worksheet::cellRightClicked, window, [ss](int col, int row, QPoint pos) {
    if (frmTop* top = frmTop::Instance()) top->PopupSheetMenu(*ss, col, row, pos);
  });
  QObject::connect(ss, &Worksheet::userSorted, window, [ss, sortedOnLastColumn](int col, bool) {
    ss->ClearBlockSelection();
    // Columns count from 1, so in a sheet of five the callback runs for column 5.
    if (col == ss->sheet().ColumnCount() && sortedOnLastColumn) sortedOnLastColumn();
  });
  QObject::connect(ss, &Worksheet::focusChanged, window, [](bool in) { SetWorksheetToolsEnabled(in, true); });
  // Mouse events over the cells go to the viewport, not to the sheet; tracking delivers moves
  // without a pressed button.
  ss->viewport()->installEventFilter(window);
  ss->viewport()->setMouseTracking(true);
}

}  // namespace zq
