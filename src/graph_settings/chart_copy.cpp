// The trimmed panel copy of a chart.
#include "graph_settings/chart_copy.h"

#include <cmath>
#include <string>

#include "core/number_format.h"
#include "core/text_utils.h"

namespace zq {

namespace {

struct PanelLayout {
  bool hideHeader = true;
  bool clearAxisTitles = false;
  bool boxedOff = true;
  int symbolSize = 0;  // 0: unchanged
  int xLabels = 0, xBlanks = 0, yLabels = 0, yBlanks = 0;
  int margins = -1;  // pixels on all four sides; -1 automatic
  bool sourceTicks = false;  // the full chart's ticks stay where they are
};

PanelLayout LayoutOf(PanelKind kind) {
  switch (kind) {
    case PanelKind::Directional: return {true, true, true, 6, 0, 10, 0, 5, 10};
    case PanelKind::Isotropic: return {true, false, true, 8, 0, 0, 0, 0, -1, true};
    case PanelKind::Frequency: return {true, true, true, 0, 0, 0, 0, 0, 0};
    case PanelKind::Posting: return {true, true, false, 5, 3, 2, 3, 2, -1};
    default: return {false, false, false, 0, 0, 0, 0, 0, -1};
  }
}

// The full chart's ticks, the labelled ones written again in the record's format: the labels
// stand at the data's range as on the full chart, not at the margin beyond it.
void KeepTicks(chart::Axis& axis, const std::string& format) {
  axis.line.width = 1;
  axis.line.color = chart::kBlack;
  for (auto& l : axis.valueLabels)
    if (l.text != " ") l.text = FormatLabelNumber(l.value, format);
}

// n labelled ticks spread evenly from the axis minimum to its maximum with m blank ticks
// between neighbours; with n = 0, m blank ticks spread evenly (none for m below 2).
void Relabel(chart::Axis& axis, int n, int m, const std::string& format) {
  axis.line.width = 1;
  axis.line.color = chart::kBlack;
  axis.annotation = chart::kAnnotateValueLabels;
  axis.RemoveValueLabels();
  const double lo = axis.min, hi = axis.max;
  if (n > 0) {
    const double spacing = n > 1 ? (hi - lo) / (n - 1) : 0, step = spacing / (m + 1);
    for (int i = 1; i <= n; ++i) {
      double v = lo + (i - 1) * spacing;
      if (spacing != 0 && std::abs(v) < std::abs(spacing) * 1e-9) v = 0;
      axis.AddValueLabel(v, FormatLabelNumber(v, format));
      if (i < n)
        for (int j = 1; j <= m; ++j) axis.AddValueLabel(v + j * step, " ");
    }
  } else if (m > 1) {
    const double step = (hi - lo) / (m - 1);
    for (int i = 1; i <= m; ++i) axis.AddValueLabel(lo + (i - 1) * step, " ");
  }
}

}  // namespace

PanelKind PanelKindOf(std::string_view destinationName) {
  if (ContainsNoCase(destinationName, "aniso")) return PanelKind::Directional;
  if (ContainsNoCase(destinationName, "iso")) return PanelKind::Isotropic;
  if (ContainsNoCase(destinationName, "freq")) return PanelKind::Frequency;
  if (ContainsNoCase(destinationName, "post")) return PanelKind::Posting;
  return PanelKind::Plain;
}

chart::Chart2D CopyChartToPanel(const chart::Chart2D& source, std::string_view destinationName,
                                const GraphDetails& details, Rgb backColor) {
  chart::Chart2D c = source;
  const PanelKind kind = PanelKindOf(destinationName);
  const PanelLayout L = LayoutOf(kind);
  c.xAxis.annotationFont.size = 7;
  c.xAxis.titleFont.size = 7;
  if (L.margins >= 0) {
    c.marginsAreDefault = false;
    c.marginLeft = c.marginTop = c.marginRight = c.marginBottom = L.margins;
  }
  if (L.hideHeader) c.header.shown = false;
  if (L.clearAxisTitles) c.yAxis.title.clear(), c.xAxis.title.clear();
  if (L.boxedOff) c.axisLinesAllSides = false;
  if (L.symbolSize > 0)
    for (auto& s : c.series) s.symbol.size = L.symbolSize;
  c.footer.shown = false;
  c.background = c.chartAreaBackground = c.plotBackground = backColor;
  c.border = {chart::kBorderNone, c.border.width};
  c.legend.shown = false;
  if (L.sourceTicks) {
    KeepTicks(c.xAxis, details.xAxis.numberFormat);
    KeepTicks(c.yAxis, details.yAxis.numberFormat);
  } else {
    Relabel(c.xAxis, L.xLabels, L.xBlanks, details.xAxis.numberFormat);
    Relabel(c.yAxis, L.yLabels, L.yBlanks, details.yAxis.numberFormat);
  }
  return c;
}

bool PanelCopyNeedsEqualScale(std::string_view sourceName) {
  return ContainsNoCase(sourceName, "posting2d");
}

}  // namespace zq
