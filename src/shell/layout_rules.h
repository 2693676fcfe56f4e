// The layout rules of the resizable child windows, in twips, without Qt: the minimum size a
// normal window grows to, and where the chart, the command panel and the sheet columns go
// after a resize. The Qt wrappers are in window_layouts_qt.h.
#pragma once

#include <vector>

namespace zq {

struct TwipRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipRect&) const = default;
};

// The outer size of a window and its state (0 normal, 1 minimised, 2 maximised).
struct WindowBox {
  int width = 0, height = 0;
  int state = 0;
};

// A normal window narrower or lower than the minimum grows to it; minimised and maximised
// windows keep their size.
void GrowToMinimum(WindowBox& w, int minWidth, int minHeight);

// Variance cloud window: panel and chart above the bottom strip. Minimum height = panel + strip
// + 3000, minimum width = panel + 100.
struct CloudLayout {
  WindowBox window;
  TwipRect panel, chart;
};
CloudLayout LayoutCloudWindow(WindowBox w, int panelWidth, int panelHeight, int stripHeight,
                              int captionHeight);

// One chart above the bottom strip (polygon map, cross validation, regression). Minimum width
// 5000, minimum height strip + 3000.
struct GraphLayout {
  WindowBox window;
  TwipRect chart;
};
GraphLayout LayoutGraphWindow(WindowBox w, int stripHeight, int captionHeight);

// Expanded variogram graph window: the tab control (its top kept), the command panel centred
// below it, and the five charts inside the tabs. Minimum height panel + strip + 3600, minimum
// width panel + 100.
struct AutocorGraphLayout {
  WindowBox window;
  int tabWidth = 0, tabHeight = 0;
  int panelLeft = 0, panelTop = 0;
  TwipRect chart;
};
AutocorGraphLayout LayoutAutocorGraphWindow(WindowBox w, int tabTop, int panelWidth,
                                            int panelHeight, int stripHeight);

// Anisotropy map, map image and posting windows: the chart on the left, the side panel
// centred in the room to its right at top 150. No minimum (the callers set their own).
struct SidePanelLayout {
  TwipRect chart;
  int panelLeft = 0, panelTop = 0;
};
SidePanelLayout LayoutSidePanelWindow(int windowWidth, int windowHeight, int panelWidth);

// Worksheet columns: the free width of the sheet (its width less the sum of the column widths
// and the vertical scroll-bar allowance) is shared out in equal whole twips among the columns
// (column 0, the row header, too when it is visible); negative when the columns are too wide.
// `widths` holds columns 0..MaxCols in twips; returns the new widths.
std::vector<int> ShareWorksheetColumns(int sheetWidth, const std::vector<int>& widths,
                                       int verticalAllowance);

}  // namespace zq
