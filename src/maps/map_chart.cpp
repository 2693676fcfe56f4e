// Chart model of the contour map and surface: elevation grid, posting labels, frame,
// contour zones, legend, surface look and axes of one chart of the map image window.
#include "maps/map_chart.h"

#include <algorithm>
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/window_text.h"

namespace zq {

using chart::Chart3D;

namespace {

// The posting mark's size is kept in the units of the chart component the records were
// first made for: 64, the size every new map gets, is an 8-point mark.
constexpr double kMarkUnitsPerPoint = 8.0;

// ApplyMapContours and ApplyMapLegend both ask this, so the levels set by the one and the labels
// made by the other follow the same case. A posting-only map counts as zoned although its zones
// are all filled white.
bool Zoned(const ContourDetails& c) {
  return c.surfaceColorBands || c.floorColorBands || c.ceilingColorBands || c.postingOnly;
}

// Levels are used from element 1 on. With at most 15 bands the highest element read is 16, the
// last of the 17.
const std::array<double, 17>& LevelsOf(const ContourDetails& c, int which) {
  return which == kMapChartError ? c.errorLevels : c.zLevels;
}

const std::string& FormatOf(const GraphDetails& g, int which) {
  return which == kMapChartError ? g.errorNumberFormat : g.zAxis.numberFormat;
}

// Node spacing from the extent and the node count (the header's interval may be rounded).
double Spacing(double lo, double hi, int n, double interval) {
  // Eleven nodes from 0 to 100 lie 10 apart. A single node has no extent to divide, so the stored
  // interval serves, or 1 where that is not positive.
  return n > 1 ? (hi - lo) / (n - 1) : (interval > 0 ? interval : 1);
}

// A record with a size of 0 or less still gets a font, at size 1.
chart::Font AxisFont(const std::string& name, int32_t size, const std::string& style, Rgb color) {
  return chart::MakeFont(name, size > 0 ? size : 1, style, color);
}

}  // namespace

int MapChartOf(const ContourDetails& c) {
  // The first switch set decides. With Z and posting both on the chart is the Z chart, and the
  // samples appear on it only as the labels of BuildPostingLabels.
  if (c.showZ) return kMapChartZ;
  if (c.showError) return kMapChartError;
  if (c.showPosting) return kMapChartPosting;
  return kMapChartNone;
}

int MapImageHelpContext(const ContourDetails& c) {
  const int which = MapChartOf(c);
  if (which == kMapChartNone) return 0;
  switch (c.projection) {
    // With the charts numbered 1 to 3, a transect gives 126 to 128 and a 2-D map 123 to 125. A 3-D
    // map has just two contexts, and its posting plane shares the one of Z.
    case kMapTransect: return 125 + which;
    case kMap2D: return 122 + which;
    case kMap3D: return which == kMapChartError ? 122 : 120;
    default: return 0;
  }
}

std::vector<std::string> MapMouseActions(int mapType) {
  std::vector<std::string> e{"Off"};
  // "Rotate" goes in second place, so "Move", "Scale" and "Zoom" each stand one place later for a
  // 3-D map than for the others. Code that goes by the position of an entry has to allow for that.
  if (mapType == kMap3D) e.push_back("Rotate");
  e.insert(e.end(), {"Move", "Scale", "Zoom"});
  return e;
}

bool SetMapElevation(Chart3D& chart, int which) {
  const AnalysisState& s = State();
  const InterpolationSettings& h = s.mapGridInfo;
  chart::ElevationGrid& g = chart.grid;
  // Set ahead of the branch, so the posting plane has a hole value as well; BuildPostingLabels
  // tests surface values against the grid's holes.
  g.holeValue = h.missingValue;
  if (which == kMapChartPosting) {
    // Two nodes each way span the whole requested area, so each spacing is the full extent: limits
    // of 0 and 500 give a delta of 500.
    g.rowCount = g.columnCount = 2;
    g.rowDelta = h.requestedXMax - h.requestedXMin;
    g.columnDelta = h.requestedYMax - h.requestedYMin;
    g.rowOrigin = h.requestedXMin;
    g.columnOrigin = h.requestedYMin;
    g.z.assign(4, s.graphMap.zAxis.userMin);
    return true;
  }
  // Rows run along X and columns along Y. The counts, spacings and origins must keep to the same
  // pairing.
  g.rowCount = h.nx;
  g.columnCount = h.ny;
  g.rowDelta = Spacing(h.gridXMin, h.gridXMax, h.nx, h.xInterval);
  g.columnDelta = Spacing(h.gridYMin, h.gridYMax, h.ny, h.yInterval);
  g.rowOrigin = h.gridXMin;
  g.columnOrigin = h.gridYMin;
  // The array is handed over last, when the counts, spacings and origins of the grid are already
  // set. A refusal here makes BuildMapChart stop with Refused.
  return g.CopyZArrayIn(which == kMapChartError ? s.mapGridError : s.mapGridZ);
}

bool BuildPostingLabels(Chart3D& chart, int which) {
  AnalysisState& s = State();
  GraphDetails& g = s.graphMap;
  // Labels already on the chart are kept while g.initialized is set, so a change of look does not
  // compute them again. With the posting switched off they are not touched here;
  // ShowMapPostingLabels hides them.
  if (!s.mapContourDetails.showPosting || (!chart.labels.empty() && g.initialized)) return true;
  ProgressService& progress = Services::Progress();
  progress.Begin("", "Calculating posting values....");
  chart.labels.clear();
  // Bounded by both coordinate arrays, so a count larger than either cannot lead the loop past its
  // end. A negative count runs no pass, and the reserve below raises it to 0 before the cast to an
  // unsigned size.
  const long n = std::min<long>(s.mapPostingCount, static_cast<long>(std::min(s.mapPostingX.size(), s.mapPostingY.size())));
  chart::ChartLabel mark;
  const int code = g.symbolShape[1];
  // Only the codes 33 to 126, the visible ASCII characters, are taken as they are: 43 gives "+",
  // while 0 or 200 gives "x".
  mark.text = std::string(1, static_cast<char>(code > 32 && code < 127 ? code : 'x'));
  // A symbol size of 64 gives 8 points. Sizes below 8 would give less than one point and are held
  // at 1.
  mark.font = chart::MakeFont(g.zAxis.titleFontName, std::max(1.0, g.symbolSize[1] / kMarkUnitsPerPoint),
                              g.zAxis.titleFontStyle, g.symbolColor[1]);
  mark.attach = chart::kAttachData;
  mark.anchor = chart::kAnchorCentre;
  chart.labels.reserve(static_cast<std::size_t>(std::max(0L, n)));
  bool cancelled = false;
  for (long i = 0; i < n; ++i) {
    mark.x = s.mapPostingX[i];
    mark.y = s.mapPostingY[i];
    if (which == kMapChartPosting) {
      // The plane itself lies at zAxis.userMin, so the marks are put at the other end of the
      // user-defined range.
      mark.z = g.zAxis.userMax;
    } else {
      // Reads the grid that SetMapElevation has just filled, so the elevation must be set before
      // the labels are built.
      const double v = chart::SurfaceValue(chart.grid, mark.x, mark.y);
      // A sample outside the grid or in a hole sits on the floor of the plot.
      mark.z = chart.grid.IsHole(v) ? (which == kMapChartError ? g.errorAxisMin : g.zAxis.axisMin) : v;
    }
    chart.labels.push_back(mark);
    // Progress and cancelling are looked at after every 64th point and after the last: with 100
    // points, after 64 and 100.
    if ((i + 1) % 64 == 0 || i + 1 == n) {
      progress.SetValue(n > 0 ? static_cast<double>(i + 1) / n : 1.0);
      if (progress.CancelRequested() || s.cancelFlag) {
        cancelled = true;
        break;
      }
    }
  }
  progress.End();
  if (cancelled) {
    // A cancel may come from the progress display alone; raising the shared flag lets code that
    // looks only at cancelFlag see it too.
    s.cancelFlag = true;
    return false;
  }
  g.initialized = true;
  return true;
}

void ApplyMapFrame(Chart3D& chart) {
  const AnalysisState& s = State();
  const GraphDetails& g = s.graphMap;
  chart.background = chart.chartAreaBackground = g.plotExteriorColor;
  chart.plotBackground = g.plotInteriorColor;
  chart.border.type = s.graphMapStyle.graphBorderType;
  chart.border.width = s.graphMapStyle.graphBorderWidth;
  // Fills the header and footer alike. A text that comes back from TrimOrBlank as a single space
  // hides its block.
  auto block = [](chart::TextBlock& b, const std::string& text, const std::string& font, int32_t size,
                  const std::string& style, Rgb color) {
    b.text = TrimOrBlank(text);
    b.font = chart::MakeFont(font, size, style, color);
    b.shown = b.text != " ";
  };
  block(chart.header, g.titleText, g.titleFontName, g.titleFontSize, g.titleFontStyle, g.titleColor);
  chart.header.leftIsDefault = chart.header.topIsDefault = true;
  block(chart.footer, g.footnoteText, g.footnoteFontName, g.footnoteFontSize, g.footnoteFontStyle, g.footnoteColor);
  // The footer is given a left position of its own, while the header leaves both its left and top
  // to the chart.
  chart.footer.leftIsDefault = false;
  chart.footer.left = 10;
  chart.footer.adjust = 1;
}

void ApplyMapContours(Chart3D& chart, int which) {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  chart::Contour& k = chart.contour;
  k.isContoured = c.surfaceContour;
  k.isZoned = c.surfaceColorBands;
  k.zoneMethod = c.surfaceSmoothing ? 0 : 1;
  // Holding the count to 1..15 keeps element n + 1, the upper limit of the top band, inside the 17
  // levels.
  const int n = std::clamp(c.bandCount, 1, 15);
  const auto& levels = LevelsOf(c, which);
  k.levels.clear();
  k.styles.clear();
  if (Zoned(c)) {
    // Zones need the upper limit of the last band too. Three bands give levels 1 to 4 and, with a
    // zone beyond either end, five styles.
    for (int i = 1; i <= n + 1; ++i) k.levels.push_back(levels[i]);
    k.styles.resize(k.levels.size() + 1);
    // The zone below the lowest level has no band of its own and borrows the colour of band 1. The
    // write goes to the shared contour record, which is why the state is not const here.
    c.bandColors[0] = c.bandColors[1];
    // Zone i lies between levels i and i + 1 (zone 0 below the first, n + 1 above the top)
    // and takes band colour i; its line is the contour at its lower level.
    for (std::size_t i = 0; i < k.styles.size(); ++i) {
      chart::ZoneStyle& z = k.styles[i];
      if (c.postingOnly) {
        z.fillColor = chart::kWhite;
      } else {
        z.fillColor = c.bandColors[i];
        // Where lines and bands are both drawn the lines are black, since a line in the colour of
        // its own band would not stand out from the fill.
        z.line.color = c.surfaceContour && c.surfaceColorBands ? chart::kBlack : c.bandColors[i];
      }
    }
  } else {
    // Lines alone are drawn at the lower limits only: three bands give levels 1 to 3, and the
    // upper limit of the top band gets no contour.
    for (int i = 1; i <= n; ++i) k.levels.push_back(levels[i]);
    k.styles.resize(k.levels.size() + 1);
    for (std::size_t i = 0; i < k.styles.size(); ++i) k.styles[i].line.color = c.bandColors[i];
  }
}

// Takes its values from chart.contour.levels, so ApplyMapContours must have run for the same
// variate first.
void ApplyMapLegend(Chart3D& chart, int which) {
  const AnalysisState& s = State();
  const ContourDetails& c = s.mapContourDetails;
  const GraphDetails& g = s.graphMap;
  chart::Legend& l = chart.legend;
  // Without Z or error there are no levels to label. The legend is hidden on a posting-only map
  // and otherwise left as it stands.
  if (!c.showZ && !c.showError) {
    if (c.postingOnly) l.shown = false;
    return;
  }
  const bool zoned = Zoned(c);
  l.shown = c.showLegend;
  l.title = zoned ? g.legendText : TrimOrBlank(g.zAxis.titleText);
  l.type = zoned && c.legendContinuous ? chart::kLegendContinuous : chart::kLegendStepped;
  l.font = chart::MakeFont(g.legendFontName, g.legendFontSize, g.legendFontStyle, g.legendColor);
  l.border.type = s.graphMapStyle.legendBorderType;
  l.border.width = s.graphMapStyle.legendBorderWidth;
  l.background = g.legendInteriorColor;
  l.labels.clear();
  const auto& levels = chart.contour.levels;
  const std::string& format = FormatOf(g, which);
  if (zoned) {
    for (double v : levels) {
      const std::string text = FormatLabelNumber(v, format);
      // A stepped legend marks each zone by its lower limit, as "> 10"; a continuous one shows the
      // bare number.
      l.labels.push_back(l.type == chart::kLegendStepped ? "> " + text : text);
    }
  } else {
    for (std::size_t i = 1; i < levels.size(); ++i) l.labels.push_back(FormatLabelNumber(levels[i], format));
  }
  // The first label stands for the zone below the lowest level, which carries no text.
  l.labels.insert(l.labels.begin(), std::string());
}

void ApplyMapSurface(Chart3D& chart) {
  const ContourDetails& c = State().mapContourDetails;
  // Each 3-D feature below is combined with this, so a flat map switches them all off on the chart
  // while the contour record keeps the user's choices for the next 3-D map.
  const bool flat = c.projection == kMap2D;
  chart.viewMode = flat ? chart::kViewContour2D : chart::kViewSurface;
  chart.isShaded = !flat;
  chart.isMeshed = !flat && c.surfaceWireframe;
  // Weave and mesh directions are written only when a mesh is wanted; otherwise the chart keeps
  // its former values with isMeshed off.
  if (!flat && c.surfaceWireframe) {
    chart.rowMeshShowing = chart.columnMeshShowing = true;
    chart.rowMeshFilter = chart.columnMeshFilter = c.wireframeWeave;
  }
  chart.isSolid = !flat && c.surfaceSolidPedestal;
  chart.isTransparent = false;
  chart.floor.isContoured = !flat && c.floorContourLines;
  chart.floor.isZoned = !flat && c.floorColorBands;
  chart.ceiling.isContoured = !flat && c.ceilingContourLines;
  chart.ceiling.isZoned = !flat && c.ceilingColorBands;
}

void AddMapTickLabels(chart::Axis& axis, double lo, double hi, int major, int minor, const std::string& format,
                      bool magnitudes) {
  // One label has no step to the next; returning here also keeps major - 1 from being 0 in the
  // division.
  if (major <= 1) return;
  const double step = (hi - lo) / (major - 1);
  // For 0 to 100 with 5 major and 1 minor tick, step is 25 and minorStep 12.5: texts at 0, 25, 50,
  // 75 and 100 with a blank label halfway between neighbours, nine in all.
  const double minorStep = step / (minor + 1);
  for (int i = 1; i <= major; ++i) {
    // Worked out afresh from lo for each major tick, so rounding in the minor steps does not carry
    // over to the next one.
    double v = lo + (i - 1) * step;
    // A label that rounding left a hair from 0 is 0 (never "-0.00").
    if (std::fabs(v) < 1e-9 * std::fabs(step)) v = 0;
    // Only the text loses its sign; the label stays at its signed position on the axis.
    axis.AddValueLabel(v, FormatLabelNumber(magnitudes ? std::fabs(v) : v, format));
    // No minor ticks follow the last major one, as they would lie beyond hi.
    if (i < major)
      for (int k = 0; k < minor; ++k) {
        v += minorStep;
        axis.AddValueLabel(v, " ");
      }
  }
}

void ApplyMapAxes(Chart3D& chart, int which) {
  const AnalysisState& s = State();
  const GraphDetails& g = s.graphMap;
  const ContourDetails& c = s.mapContourDetails;
  const bool surface = c.projection == kMap3D;
  const bool error = which == kMapChartError;
  struct Range {
    double lo, hi;
  };
  const Range rx{g.xAxis.axisMin, g.xAxis.axisMax}, ry{g.yAxis.axisMin, g.yAxis.axisMax};
  const Range rz = error ? Range{g.errorAxisMin, g.errorAxisMax} : Range{g.zAxis.axisMin, g.zAxis.axisMax};
  const bool zAuto = error ? g.errorAutoScale : g.zAxis.autoScale;
  // The two default flags are cleared along with the limits, so that the chart takes these limits
  // as set and not as its own choice.
  auto place = [](chart::Axis& a, Range r, double margin) {
    a.min = r.lo - margin;
    a.max = r.hi + margin;
    a.minIsDefault = a.maxIsDefault = false;
  };
  // A 3-D axis from 0 to 100 runs from -5 to 105, while a 2-D map fills its range exactly.
  place(chart.xAxis, rx, surface ? 0.05 * (rx.hi - rx.lo) : 0);
  place(chart.yAxis, ry, surface ? 0.05 * (ry.hi - ry.lo) : 0);
  // Z gets its margin only under automatic scaling; limits the user chose are kept to the digit.
  place(chart.zAxis, rz, surface && zAuto ? 0.05 * (rz.hi - rz.lo) : 0);

  // Plot proportions: the longer of X and Y gets 100, the other its share; both then grow by
  // the inverse of the height-to-width ratio, so the Z height is that ratio of the width.
  const double xr = chart.xAxis.max - chart.xAxis.min, yr = chart.yAxis.max - chart.yAxis.min;
  // Ranges of 200 by 100 give scales of 100 and 50, and a height-to-width ratio of 0.5 then
  // doubles them to 200 and 100. Margins are already included, since the ranges are read back from
  // the axes.
  if (xr > yr) {
    chart.xscale = 100;
    chart.yscale = yr / xr * 100;
  } else {
    // Equal ranges come this way and give 100 for both; a Y range of 0 cannot be divided by and
    // leaves xscale as it was.
    if (yr != 0) chart.xscale = xr / yr * 100;
    chart.yscale = 100;
  }
  if (c.heightWidthRatio != 0) {
    chart.xscale /= c.heightWidthRatio;
    chart.yscale /= c.heightWidthRatio;
  }

  // Pairs each chart axis with the record that dresses it, so that one loop serves all three. The
  // pointers lead into the chart and the shared state and are used only within this call.
  struct Dress {
    chart::Axis* axis;
    const GraphAxis* record;
    std::string title;
    Range range;
    std::string format;
  };
  // An error map swaps the title, range and number format of the Z axis; its fonts and tick counts
  // still come from the Z record.
  const Dress dresses[3] = {
      {&chart.xAxis, &g.xAxis, g.xAxis.titleText, rx, g.xAxis.numberFormat},
      {&chart.yAxis, &g.yAxis, g.yAxis.titleText, ry, g.yAxis.numberFormat},
      {&chart.zAxis, &g.zAxis, error ? g.errorAxisTitle : g.zAxis.titleText, rz, FormatOf(g, which)},
  };
  for (const Dress& d : dresses) {
    chart::Axis& a = *d.axis;
    const GraphAxis& r = *d.record;
    a.title = TrimOrBlank(d.title);
    a.titleFont = AxisFont(r.titleFontName, r.titleFontSize, r.titleFontStyle, r.titleColor);
    a.annotationFont = AxisFont(r.valueFontName, r.valueFontSize, r.valueFontStyle, r.valueColor);
    a.annotation = chart::kAnnotateValueLabels;
    a.numberFormat = d.format;
    // The former labels go first, because AddMapTickLabels only adds and a redraw would otherwise
    // pile new labels on the old.
    a.RemoveValueLabels();
    // Ticks cover the range without the 3-D margin, so the first and last labels fall on the
    // limits of the record.
    AddMapTickLabels(a, d.range.lo, d.range.hi, r.majorTicks, r.minorTicks, d.format);
  }
  chart.xAxis.gridOnXY = c.gridLinesX;
  // The XZ and YZ planes are the walls of a 3-D plot, so the Z switch governs their lines on all
  // three axes and a flat map has none.
  chart.xAxis.gridOnXZ = surface && c.gridLinesZ;
  chart.yAxis.gridOnXY = c.gridLinesY;
  chart.yAxis.gridOnYZ = surface && c.gridLinesZ;
  chart.zAxis.gridOnXZ = chart.zAxis.gridOnYZ = surface && c.gridLinesZ;
}

void ShowMapPostingLabels(Chart3D& chart) {
  const AnalysisState& s = State();
  const bool show = s.mapContourDetails.showPosting;
  const std::size_t count = static_cast<std::size_t>(std::max(0L, s.mapPostingCount));
  // Labels beyond the present posting count are hidden and not removed. Switching the posting on
  // and off needs no new surface values this way.
  for (std::size_t i = 0; i < chart.labels.size(); ++i) chart.labels[i].shown = show && i < count;
}

MapChartBuild BuildMapChart(Chart3D& chart, int which) {
  // The grid comes first because the labels read it, and the contours come before the legend,
  // which reads their levels. On a refusal or a cancel the later steps do not run, so the chart
  // keeps its former dress.
  if (!SetMapElevation(chart, which)) return MapChartBuild::Refused;
  if (!BuildPostingLabels(chart, which)) return MapChartBuild::Cancelled;
  ApplyMapFrame(chart);
  ApplyMapContours(chart, which);
  ApplyMapLegend(chart, which);
  ApplyMapSurface(chart);
  ApplyMapAxes(chart, which);
  ShowMapPostingLabels(chart);
  return MapChartBuild::Done;
}

}  // namespace zq
