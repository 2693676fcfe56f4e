// Surface chart appearance of the anisotropy maps.
#include "anisotropy/surface_chart.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/window_text.h"
#include "maps/map_chart.h"

namespace zq {

namespace {

void Block(chart::TextBlock& b, const std::string& text, const std::string& font, int32_t size,
           const std::string& style, Rgb color) {
  b.text = TrimOrBlank(text);
  b.font = chart::MakeFont(font, size, style, color);
  b.shown = b.text != " ";
}

bool Banded(const ContourDetails& c) { return c.surfaceColorBands || c.floorColorBands || c.ceilingColorBands; }

}  // namespace

std::vector<std::string> SurfaceMouseActions(const ContourDetails& c) { return MapMouseActions(c.projection); }

void BuildSurfaceChart(chart::Chart3D& chart, const GraphDetails& g, const ContourDetails& c, const ChartStyle& s) {
  // Backgrounds, border, header and footer.
  chart.background = chart.chartAreaBackground = g.plotExteriorColor;
  chart.plotBackground = g.plotInteriorColor;
  chart.border.type = s.graphBorderType;
  chart.border.width = s.graphBorderWidth;
  Block(chart.header, g.titleText, g.titleFontName, g.titleFontSize, g.titleFontStyle, g.titleColor);
  chart.header.leftIsDefault = chart.header.topIsDefault = true;
  Block(chart.footer, g.footnoteText, g.footnoteFontName, g.footnoteFontSize, g.footnoteFontStyle, g.footnoteColor);
  chart.footer.leftIsDefault = false;
  chart.footer.left = 10;
  chart.footer.adjust = 1;

  // Contour levels and zone colours. The band count is held to what the records can hold,
  // so a damaged count can neither overrun the level arrays nor leave the chart without
  // levels.
  chart::Contour& k = chart.contour;
  k.isContoured = c.surfaceContour;
  k.isZoned = c.surfaceColorBands;
  k.zoneMethod = c.surfaceSmoothing ? 0 : 1;
  const int n = std::clamp(c.bandCount, 1, 15);
  const bool banded = Banded(c);
  k.levels.clear();
  for (int i = 1; i <= (banded ? n + 1 : n); ++i) k.levels.push_back(c.zLevels[i]);
  k.styles.assign(k.levels.size() + 1, chart::ZoneStyle{});
  for (std::size_t i = 0; i < k.styles.size(); ++i) {
    const Rgb color = c.bandColors[std::min<std::size_t>(i, 16)];
    if (banded) k.styles[i].fillColor = color;
    k.styles[i].line.color = color;
  }

  // Legend: one text per level (the zone below the first level has none).
  chart::Legend& l = chart.legend;
  l.shown = c.showLegend;
  l.title = TrimOrBlank(banded ? g.legendText : g.zAxis.titleText);
  l.type = banded && c.legendContinuous ? chart::kLegendContinuous : chart::kLegendStepped;
  l.font = chart::MakeFont(g.legendFontName, g.legendFontSize, g.legendFontStyle, g.legendColor);
  l.border.type = s.legendBorderType;
  l.border.width = s.legendBorderWidth;
  l.background = g.legendInteriorColor;
  l.labels.assign(1, std::string());
  const std::string& zFormat = g.zAxis.numberFormat;
  if (banded) {
    for (double v : k.levels)
      l.labels.push_back((l.type == chart::kLegendStepped ? "> " : "") + FormatLabelNumber(v, zFormat));
  } else {
    for (std::size_t i = 1; i < k.levels.size(); ++i) l.labels.push_back(FormatLabelNumber(k.levels[i], zFormat));
  }

  // Projection.
  const bool flat = c.projection == kMap2D;
  const bool surface = c.projection == kMap3D;
  chart.viewMode = flat ? chart::kViewContour2D : chart::kViewSurface;
  chart.isShaded = !flat;
  chart.isMeshed = !flat && c.surfaceWireframe;
  if (flat) {
    chart.rowMeshShowing = chart.columnMeshShowing = false;
  } else if (c.surfaceWireframe) {
    chart.rowMeshShowing = chart.columnMeshShowing = true;
    chart.rowMeshFilter = chart.columnMeshFilter = c.wireframeWeave;
  }
  chart.isSolid = !flat && c.surfaceSolidPedestal;
  chart.isTransparent = false;
  chart.floor.isContoured = !flat && c.floorContourLines;
  chart.floor.isZoned = !flat && c.floorColorBands;
  chart.ceiling.isContoured = !flat && c.ceilingContourLines;
  chart.ceiling.isZoned = !flat && c.ceilingColorBands;

  // Axis ranges: on the 3-D surface X and Y are narrowed by 5 % of their span at each end
  // (the surface fills the plot cube) and an automatic Z range is widened by 5 %.
  auto place = [](chart::Axis& a, double lo, double hi) {
    a.min = lo;
    a.max = hi;
    a.minIsDefault = a.maxIsDefault = false;
  };
  const double px = surface ? 0.05 * (g.xAxis.axisMax - g.xAxis.axisMin) : 0;
  const double py = surface ? 0.05 * (g.yAxis.axisMax - g.yAxis.axisMin) : 0;
  const double pz = surface && g.zAxis.autoScale ? 0.05 * (g.zAxis.axisMax - g.zAxis.axisMin) : 0;
  place(chart.xAxis, g.xAxis.axisMin + px, g.xAxis.axisMax - px);
  place(chart.yAxis, g.yAxis.axisMin + py, g.yAxis.axisMax - py);
  place(chart.zAxis, g.zAxis.axisMin - pz, g.zAxis.axisMax + pz);
  // A surface made only of holes has the range 0 to 0: the plot cube keeps a height.
  if (!(chart.zAxis.max > chart.zAxis.min)) chart.zAxis.max = chart.zAxis.min + 1;

  // Plot proportions: the longer horizontal axis 100, the other its share, both divided by
  // the height-to-width ratio (a ratio of 0 leaves them undivided).
  const double rx = chart.xAxis.max - chart.xAxis.min, ry = chart.yAxis.max - chart.yAxis.min;
  if (rx > ry) {
    chart.xscale = 100;
    chart.yscale = 100 * ry / rx;
  } else if (ry > 0) {
    chart.xscale = 100 * rx / ry;
    chart.yscale = 100;
  } else {
    chart.xscale = chart.yscale = 100;
  }
  if (c.heightWidthRatio != 0) {
    chart.xscale /= c.heightWidthRatio;
    chart.yscale /= c.heightWidthRatio;
  }

  // The separations run from -M to M; a separation is a distance whichever side of the
  // origin it lies, so their labels show magnitudes. The values on Z keep their signs.
  struct Dress {
    chart::Axis* axis;
    const GraphAxis* record;
    bool separation;
  };
  const Dress dresses[3] = {{&chart.xAxis, &g.xAxis, true}, {&chart.yAxis, &g.yAxis, true}, {&chart.zAxis, &g.zAxis, false}};
  for (const Dress& d : dresses) {
    chart::Axis& a = *d.axis;
    const GraphAxis& r = *d.record;
    a.title = TrimOrBlank(r.titleText);
    a.titleFont = chart::MakeFont(r.titleFontName, std::max(1, r.titleFontSize), r.titleFontStyle, r.titleColor);
    a.annotationFont = chart::MakeFont(r.valueFontName, std::max(1, r.valueFontSize), r.valueFontStyle, r.valueColor);
    a.annotation = chart::kAnnotateValueLabels;
    a.numberFormat = r.numberFormat;
    a.RemoveValueLabels();
    AddMapTickLabels(a, r.axisMin, r.axisMax, r.majorTicks, r.minorTicks, r.numberFormat, d.separation);
  }
  chart.xAxis.gridOnXY = c.gridLinesX;
  chart.xAxis.gridOnXZ = c.gridLinesZ;
  chart.yAxis.gridOnXY = c.gridLinesY;
  chart.yAxis.gridOnYZ = c.gridLinesZ;
  chart.zAxis.gridOnXZ = chart.zAxis.gridOnYZ = c.gridLinesZ;
}

}  // namespace zq
