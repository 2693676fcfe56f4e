// Posting hooks and the small chart copies of the Data Summary windows.
#include "statistics/summary_hooks.h"

namespace zq {

PostingPanelHooks& PostingHooks() {
  static PostingPanelHooks hooks;
  return hooks;
}

chart::Chart2D RegressionPanelCopy(const chart::Chart2D& full) {
  chart::Chart2D c = full;
  c.xAxis.titleFont.size = c.xAxis.annotationFont.size = 7;
  c.yAxis.titleFont.size = c.yAxis.annotationFont.size = 7;
  c.footer.font.size = 7;
  return c;
}

}  // namespace zq
