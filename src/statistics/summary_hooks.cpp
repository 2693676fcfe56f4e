// Posting hooks and the small chart copies of the Data Summary windows.
#include "statistics/summary_hooks.h"

namespace zq {

PostingPanelHooks& PostingHooks() {
  static PostingPanelHooks hooks;
  return hooks;
}

chart::Chart2D FrequencyPanelCopy(const chart::Chart2D& full) {
  chart::Chart2D c = full;
  c.header.shown = false;
  c.footer.shown = false;
  c.border = chart::Border{};
  c.axisLinesAllSides = false;
  c.xAxis.title.clear();
  c.yAxis.title.clear();
  c.xAxis.annotationFont.size = c.yAxis.annotationFont.size = 7;
  return c;
}

chart::Chart2D RegressionPanelCopy(const chart::Chart2D& full) {
  chart::Chart2D c = full;
  c.xAxis.titleFont.size = c.xAxis.annotationFont.size = 7;
  c.yAxis.titleFont.size = c.yAxis.annotationFont.size = 7;
  c.footer.font.size = 7;
  return c;
}

}  // namespace zq
