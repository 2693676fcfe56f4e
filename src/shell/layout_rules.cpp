// The layout rules of the resizable child windows, in twips.
#include "shell/layout_rules.h"

#include <algorithm>

namespace zq {

// Computes where the parts of a resizable window go, in twips, from plain numbers. The three
// layouts that take a WindowBox grow their own copy through GrowToMinimum first and measure
// everything from the grown size, so the caller has to apply the returned window along with the
// rectangles. The side panel and worksheet rules apply no minimum.
void GrowToMinimum(WindowBox& w, int minWidth, int minHeight) {
  if (w.state != 0) return;
  w.width = std::max(w.width, minWidth);
  w.height = std::max(w.height, minHeight);
}

CloudLayout LayoutCloudWindow(WindowBox w, int panelWidth, int panelHeight, int stripHeight,
                              int captionHeight) {
  CloudLayout out;
  GrowToMinimum(w, panelWidth + 100, panelHeight + stripHeight + 3000);
  out.window = w;
  out.panel = {w.width - panelWidth - 200, w.height - captionHeight - panelHeight - stripHeight - 100,
               panelWidth, panelHeight};
  out.chart = {50, 50, w.width - 225, w.height - panelHeight - stripHeight - 500};
  return out;
}

GraphLayout LayoutGraphWindow(WindowBox w, int stripHeight, int captionHeight) {
  GraphLayout out;
  GrowToMinimum(w, 5000, stripHeight + 3000);
  out.window = w;
  out.chart = {50, 50, w.width - 225, w.height - captionHeight - stripHeight - 500};
  return out;
}

AutocorGraphLayout LayoutAutocorGraphWindow(WindowBox w, int tabTop, int panelWidth,
                                            int panelHeight, int stripHeight) {
  AutocorGraphLayout out;
  GrowToMinimum(w, panelWidth + 100, panelHeight + stripHeight + 3600);
  out.window = w;
  out.tabWidth = w.width - 100;
  // At the minimum height the tabs are 3000 high (3600 - 600) and the chart inside them 2400.
  out.tabHeight = w.height - panelHeight - stripHeight - 600;
  out.panelLeft = (w.width - panelWidth) / 2 - 50;
  out.panelTop = tabTop + out.tabHeight + 75;
  out.chart = {75, 125, out.tabWidth - 200, out.tabHeight - 600};
  return out;
}

SidePanelLayout LayoutSidePanelWindow(int windowWidth, int windowHeight, int panelWidth) {
  SidePanelLayout out;
  out.chart = {50, 50, windowWidth - panelWidth - 500, windowHeight - 500};
  // For a window 10000 wide and a panel of 2000 the chart is 7500 wide, the centre 7500 + 1250 =
  // 8750 and the panel's left 7750.
  const int centre = out.chart.width + (windowWidth - out.chart.width) / 2;
  out.panelLeft = centre - panelWidth / 2;
  out.panelTop = 150;
  return out;
}

std::vector<int> ShareWorksheetColumns(int sheetWidth, const std::vector<int>& widths,
                                       int verticalAllowance) {
  std::vector<int> out = widths;
  // With column 0 alone maxCols would be 0, and a hidden row header would then divide by zero.
  if (widths.size() < 2) return out;
  const int maxCols = static_cast<int>(widths.size()) - 1;
  long sum = 0;
  for (int w : widths) sum += w;
  const long free = sheetWidth - sum - verticalAllowance;
  const bool rowHeader = widths[0] > 0;
  // Sheet 10000, columns 500, 1000, 1000, 1000 and allowance 300 leave 6200, so each of the four
  // gains 1550. A remainder stays unused.
  const long share = rowHeader ? free / (maxCols + 1) : free / maxCols;  // truncates toward zero
  for (int c = rowHeader ? 0 : 1; c <= maxCols; ++c) out[c] = static_cast<int>(widths[c] + share);
  return out;
}

}  // namespace zq
