// Sample charts for the chart tests and the gallery: the kinds the program draws.
#pragma once

#include <cmath>
#include <string>

#include "chart/chart2d.h"
#include "chart/chart3d.h"
#include "core/number_format.h"

namespace zq::test {

// Sets only size and weight; the family stays whatever chart::Font has by default.
inline chart::Font ArialPt(double size, bool bold = false) {
  chart::Font f;
  f.size = size;
  f.bold = bold;
  return f;
}

// Value labels as the builders add them: c labels from lo to hi, m blank ticks after each.
inline void AddBuilderLabels(chart::Axis& a, double lo, double hi, int c, int m, const char* fmt) {
  // Value labels take effect together with this annotation mode, and old ones are removed first,
  // so a second call replaces the labels instead of adding to them.
  a.annotation = chart::kAnnotateValueLabels;
  a.RemoveValueLabels();
  // The step divides by c - 1, so c must be at least 2. For 0 to 60 with c = 4 and m = 2 the step
  // is 20 and the minor step 6.67: labels at 0, 20, 40 and 60, blanks at 6.67, 13.33 and so on.
  // The last label gets blanks too, at 66.67 and 73.33, beyond hi.
  const double step = (hi - lo) / (c - 1), minor = step / (m + 1);
  for (int i = 1; i <= c; ++i) {
    double v = lo + (i - 1) * step;
    a.AddValueLabel(v, FormatNumber(v, fmt));
    for (int k = 0; k < m; ++k) a.AddValueLabel(v += minor, " ");
  }
}

// Sets both limits and marks them as given rather than automatic; the values and the flags belong
// together.
inline void SetRange(chart::Axis& a, double lo, double hi) {
  a.min = lo, a.max = hi;
  a.minIsDefault = a.maxIsDefault = false;
}

// An experimental variogram with a spherical model, the sample variance line and the
// model label in the footnote.
inline chart::Chart2D VariogramSample() {
  using namespace chart;
  Chart2D c;
  c.background = c.chartAreaBackground = MakeRgb(240, 240, 240);
  c.plotBackground = kWhite;
  c.header.text = "V: Isotropic Variogram";
  c.header.font = ArialPt(10, true);
  c.footer.text = "Spherical model (Co = 12.500; Co + C = 88.300; Ao = 27.20; r2 = 0.961;\r\n     RSS = 245.7)";
  c.footer.font = ArialPt(8);
  c.footer.leftIsDefault = false;
  c.footer.left = 10;
  c.footer.adjust = 1;
  // Series 0 holds the measured points and series 2 the model curve; series 1 stays empty.
  c.SetSeriesCount(3);
  const double h[] = {5.2, 10.1, 15.3, 20.0, 24.8, 30.2, 35.1, 40.0, 44.9, 50.3, 55.0, 60.2};
  const double g[] = {21.0, 38.5, 55.2, 68.0, 79.3, 84.1, 86.0, 91.2, -999, 87.5, 92.1, 88.7};
  for (int i = 0; i < 12; ++i) c.series[0].x.push_back(h[i]), c.series[0].y.push_back(g[i]);
  // The ninth point already has -999 as its semivariance; its distance gets the same value, so the
  // pair is missing as a whole.
  c.series[0].x[8] = -999;
  c.series[0].symbol = {kSymbolOpenSquare, 9, kBlack};
  // Zero at the origin, a jump to 12.5 just above it, then a rise to 88.3 from distance 27.2 on,
  // the figures of the footer. Halfway, at 13.6, the bracket is 0.75 - 0.0625 = 0.6875 and the
  // result about 64.6.
  auto sph = [](double x) {
    const double co = 12.5, cc = 75.8, a = 27.2;
    if (x <= 0) return 0.0;
    if (x >= a) return co + cc;
    return co + cc * (1.5 * x / a - 0.5 * std::pow(x / a, 3));
  };
  const double x0 = 0, x1 = 63.0;
  // Dividing by 250 rather than 249 makes steps of 0.252 and ends the curve at 62.748, just short
  // of x1.
  for (int i = 0; i < 250; ++i) {
    double x = x0 + i * (x1 - x0) / 250;
    c.series[2].x.push_back(x);
    c.series[2].y.push_back(sph(x));
  }
  c.series[2].line = {kLineSolid, 1.5, MakeRgb(200, 0, 0)};
  c.yMarker = {true, 84.0, {kLineDotted, 1, kBlack}};
  c.xAxis.title = "Separation Distance (h)";
  c.yAxis.title = "Semivariance";
  // Both ranges end 5 percent above the last label: 63 for 60 and 96.6 for 92.
  SetRange(c.xAxis, 0, 63.0);
  SetRange(c.yAxis, 0, 96.6);
  AddBuilderLabels(c.xAxis, 0, 60, 4, 2, "#0.00");
  AddBuilderLabels(c.yAxis, 0, 92, 5, 2, "#0.0");
  return c;
}

inline chart::Chart2D HistogramSample() {
  using namespace chart;
  Chart2D c;
  c.chartType = kBar;
  c.header.text = "Frequency Distribution of V";
  c.header.font = ArialPt(10, true);
  c.SetSeriesCount(1);
  const double counts[] = {3, 9, 22, 41, 63, 78, 71, 55, 38, 21, 12, 5, 2};
  // Thirteen class centres from 50 to 1250, 100 apart, so the classes cover 0 to 1300.
  for (int i = 0; i < 13; ++i) c.series[0].x.push_back(50 + i * 100), c.series[0].y.push_back(counts[i]);
  c.barColor = MakeRgb(70, 130, 180);
  c.barWidthFraction = 1.0;
  c.xAxis.title = "V (ppm)";
  c.yAxis.title = "Frequency";
  c.xAxis.minorTicks = 0;
  return c;
}

inline chart::Chart2D LogLogSample() {
  using namespace chart;
  Chart2D c;
  c.header.text = "log-log: Fractal Analysis";
  c.header.font = ArialPt(10, true);
  c.xAxis.logScale = c.yAxis.logScale = true;
  c.xAxis.title = "Separation Distance (h)";
  c.yAxis.title = "Semivariance";
  c.axisLinesAllSides = true;
  c.xAxis.majorGrid = c.yAxis.majorGrid = true;
  c.SetSeriesCount(2);
  c.series[0].name = "Sample";
  c.series[1].name = "Fit, D = 1.735";
  for (int i = 0; i < 20; ++i) {
    // Each distance is 1.35 times the one before, which spaces the points evenly on a log axis,
    // from 2 to about 599. The sine moves the values by at most 15 percent, so they stay positive,
    // as a log scale needs.
    double h = 2 * std::pow(1.35, i);
    c.series[0].x.push_back(h);
    c.series[0].y.push_back(0.8 * std::pow(h, 0.53) * (1 + 0.15 * std::sin(i * 1.7)));
  }
  c.series[0].symbol = {kSymbolFilledCircle, 7, MakeRgb(0, 90, 160)};
  c.series[1].x = {1.5, 600};
  // A power law is a straight line on log-log axes, so two points are enough. The D in the name
  // agrees with the exponent: 2 - 0.53 / 2 = 1.735.
  c.series[1].y = {0.8 * std::pow(1.5, 0.53), 0.8 * std::pow(600, 0.53)};
  c.series[1].line = {kLineLongDash, 1.5, MakeRgb(200, 60, 0)};
  c.legend.shown = true;
  c.legend.background = kWhite;
  return c;
}

// A smooth surface on nx x ny nodes with a hole near one corner.
inline chart::ElevationGrid SampleGrid(int nx, int ny, bool holes = true) {
  chart::ElevationGrid g;
  g.rowOrigin = 0, g.columnOrigin = 0;
  // Dividing by the count less one puts the last nodes on 260 and 300 whatever the resolution, so
  // nx and ny must be at least 2. With 27 by 31 nodes both spacings are 10.
  g.rowDelta = 260.0 / (nx - 1), g.columnDelta = 300.0 / (ny - 1);
  g.Resize(nx, ny);
  for (int c = 0; c < ny; ++c)
    for (int r = 0; r < nx; ++r) {
      const double x = g.X(r), y = g.Y(c);
      // A base of 400 with a high peak at (80, 200), a lower one at (190, 90) and a wave of up to
      // 60 either way.
      double v = 400 + 350 * std::exp(-((x - 80) * (x - 80) + (y - 200) * (y - 200)) / 4000.0) +
                 250 * std::exp(-((x - 190) * (x - 190) + (y - 90) * (y - 90)) / 6000.0) +
                 60 * std::sin(x / 30.0) * std::cos(y / 45.0);
      // Both conditions must hold, so only the corner is cut out. With 27 by 31 nodes that is 5 by
      // 5 nodes.
      if (holes && x > 215 && y > 250) v = g.holeValue;
      g.At(r, c) = v;
    }
  return g;
}

inline void SetBands(chart::Chart3D& c, double lo, double hi, int n, bool lines) {
  using namespace chart;
  static const Rgb colors[16] = {
      MakeRgb(0, 0, 143),   MakeRgb(0, 0, 255),   MakeRgb(0, 96, 255),  MakeRgb(0, 175, 255),
      MakeRgb(0, 239, 239), MakeRgb(96, 255, 159), MakeRgb(175, 255, 80), MakeRgb(239, 255, 16),
      MakeRgb(255, 207, 0), MakeRgb(255, 128, 0), MakeRgb(255, 48, 0),  MakeRgb(207, 0, 0),
      MakeRgb(143, 0, 0),   MakeRgb(128, 0, 0),  MakeRgb(100, 0, 0),   MakeRgb(80, 0, 0)};
  c.contour.levels.clear();
  // Gives n + 1 levels including both ends: 300 to 800 with n = 5 yields 300, 400 and so on to
  // 800. n must be at least 1.
  for (int i = 0; i <= n; ++i) c.contour.levels.push_back(lo + (hi - lo) * i / n);
  // The levels bound n bands, and one more zone lies below the lowest and one above the highest,
  // hence n + 2 styles.
  c.contour.styles.assign(n + 2, {});
  for (int i = 0; i < n + 2; ++i) {
    // Spreads the bands over the 16 colours and lets the outer zones share their neighbour's
    // colour. For n = 5 the indices are 0, 0, 3, 7, 11, 15 and 15, the last cut down from 18. The
    // inner maximum avoids a division by zero when n is 1.
    c.contour.styles[i].fillColor = colors[std::min(std::max(i - 1, 0) * 15 / std::max(1, n - 1), 15)];
    // Without lines the line colour equals the fill, so a line drawn anyway would not stand out.
    c.contour.styles[i].line = {kLineSolid, 0.8, lines ? MakeRgb(40, 40, 40) : c.contour.styles[i].fillColor};
  }
  c.contour.isContoured = lines;
}

inline chart::Chart3D ContourMapSample(int nx = 61, int ny = 71) {
  using namespace chart;
  Chart3D c;
  c.viewMode = kViewContour2D;
  c.grid = SampleGrid(nx, ny);
  c.background = c.chartAreaBackground = kWhite;
  c.header.text = "Kriged V (ppm)";
  c.header.font = ArialPt(10, true);
  SetBands(c, 0, 1000, 10, true);
  c.contour.zoneMethod = 1;
  // The scales equal the extents of the grid, so one unit is equally long on both axes; a caller
  // that changes the ranges has to change these too.
  c.xscale = 260, c.yscale = 300;
  c.xAxis.title = "Easting (m)";
  c.yAxis.title = "Northing (m)";
  c.legend.shown = true;
  c.legend.title = "V (ppm)";
  c.legend.type = kLegendStepped;
  for (size_t k = 0; k < c.contour.levels.size(); ++k)
    c.legend.labels.push_back("> " + FormatNumber(c.contour.levels[k], "#0"));
  for (int i = 0; i < 40; ++i) {
    ChartLabel l;
    l.text = "x";
    l.font = ArialPt(7);
    // The remainders scatter the labels without a random generator, so each run gives the same
    // picture. For i = 4, 293.2 leaves 53.2 and x is 63.2.
    l.x = 10 + std::fmod(i * 73.3, 240);
    l.y = 10 + std::fmod(i * 41.7, 230);
    c.labels.push_back(l);
  }
  return c;
}

inline chart::Chart3D SurfaceSample(int nx = 41, int ny = 45) {
  using namespace chart;
  Chart3D c;
  c.viewMode = kViewSurface;
  c.grid = SampleGrid(nx, ny);
  c.background = c.chartAreaBackground = kWhite;
  c.plotBackground = MakeRgb(248, 248, 248);
  c.header.text = "Kriged V (ppm): 3-D surface";
  c.header.font = ArialPt(10, true);
  SetBands(c, 300, 800, 10, false);
  c.contour.zoneMethod = 0;
  c.xscale = 260 * 2, c.yscale = 300 * 2;  // proportions doubled by a height-width ratio of 0.5
  c.zscale = 300;
  c.xAxis.title = "Easting";
  c.yAxis.title = "Northing";
  c.zAxis.title = "V";
  c.floor.isContoured = true;
  c.legend.shown = true;
  c.legend.type = kLegendContinuous;
  c.legend.title = "V";
  c.zAxis.gridOnXZ = c.zAxis.gridOnYZ = true;
  return c;
}

inline chart::Chart2D TransectSample() {
  using namespace chart;
  Chart2D c;
  c.header.text = "Transect of V";
  c.header.font = ArialPt(10, true);
  c.holeValue = -99999;
  c.SetSeriesCount(4);
  for (int i = 0; i < 120; ++i) {
    double x = i * 2.5;
    double z = 420 + 150 * std::sin(x / 40.0) + 40 * std::cos(x / 9.0);
    double e = 40 + 25 * std::fabs(std::sin(x / 23.0));
    if (i >= 50 && i < 58) z = c.holeValue;  // a gap in the estimates
    for (int s = 0; s < 3; ++s) c.series[s].x.push_back(x);
    c.series[0].y.push_back(z);
    // A hole is passed on as it is. With e added or subtracted it would no longer equal holeValue
    // and would count as data.
    c.series[1].y.push_back(z == c.holeValue ? z : z + e);
    c.series[2].y.push_back(z == c.holeValue ? z : z - e);
  }
  c.series[0].line = {kLineSolid, 1.6, MakeRgb(0, 70, 160)};
  c.series[1].line = c.series[2].line = {kLineLongDash, 1, MakeRgb(120, 120, 120)};
  for (int i = 0; i < 15; ++i) {
    // The samples follow the same slow wave as the estimate but with their own deviation of up to
    // 30, so they lie around the line rather than on it.
    c.series[3].x.push_back(8 + i * 19.5);
    c.series[3].y.push_back(420 + 150 * std::sin((8 + i * 19.5) / 40.0) + 30 * std::sin(i * 2.1));
  }
  c.series[3].symbol = {kSymbolFilledDiamond, 8, MakeRgb(200, 0, 0)};
  c.series[0].name = "Estimate";
  // This one name speaks for both limits; series 2 has the same line style and is left unnamed.
  c.series[1].name = "Estimate +/- SD";
  c.series[3].name = "Samples";
  c.legend.shown = true;
  c.xAxis.title = "X";
  c.yAxis.title = "V (ppm)";
  return c;
}

}  // namespace zq::test
