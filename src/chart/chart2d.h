// The 2-D chart model: XY series (symbols, lines, bars) with a hole value that breaks a
// series, X and Y axes, a horizontal and a vertical marker line, and the chart frame.
#pragma once

#include <string>
#include <vector>

#include "chart/axis.h"
#include "chart/chart_types.h"
#include "core/records.h"

namespace zq::chart {

struct Series {
  std::string name;
  std::vector<double> x, y;
  LineStyle line{kLineNone, 1, kBlack};
  SymbolStyle symbol;
  bool shown = true;
  int PointCount() const { return static_cast<int>(x.size()); }
  void Resize(int n) { x.resize(n, 0); y.resize(n, 0); }
};

// A straight line across the plot at a data value (the marker of key "Y" is horizontal).
struct MarkerLine {
  bool shown = false;
  double value = 0;
  LineStyle line;
};

enum ChartType2D { kPlot = 1, kBar = 2 };

struct Chart2D : ChartFrame {
  int chartType = kPlot;
  double holeValue = missingMarker;  // a point with x or y equal to it is not drawn
  std::vector<Series> series;
  Axis xAxis, yAxis;
  bool axisLinesAllSides = false;  // box around the plot, else the X and Y axes only
  MarkerLine yMarker;  // horizontal, at a Y value
  MarkerLine xMarker;  // vertical, at an X value
  // Bars (chartType kBar): one bar per point of each series at its X, from 0 (or the
  // axis minimum) to its Y.
  int barFillPattern = kFillSolid;
  Rgb barColor = 12632256;
  double barWidthFraction = 0.8;  // of the smallest X spacing
  LineStyle barOutline{kLineSolid, 1, kBlack};
  // Plot-area margins in pixels; automatic unless marginsAreDefault is false.
  bool marginsAreDefault = true;
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;

  void SetSeriesCount(int n) { series.resize(n); }
  // Smallest and largest X and Y of the shown series, holes and (for log axes) values
  // <= 0 left out. False when there is no such point.
  bool DataBounds(double& xmin, double& xmax, double& ymin, double& ymax) const;
  bool IsHole(double v) const { return v == holeValue; }
};

}  // namespace zq::chart
