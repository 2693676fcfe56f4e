// Chart axes: range (user or automatic), linear or log scale, tick positions and labels.
// Labels come either from the axis's own value labels (a value with a text; a blank text
// marks a minor tick) or from automatic "nice" steps of 1, 2 or 5 times a power of ten.
#pragma once

#include <string>
#include <vector>

#include "chart/chart_types.h"

namespace zq::chart {

struct ValueLabel {
  double value = 0;
  std::string text;  // blank: an unlabelled (minor) tick
};

enum Annotation { kAnnotateValues = 1, kAnnotateValueLabels = 2 };

struct Axis {
  double min = 0, max = 1;
  bool minIsDefault = true, maxIsDefault = true;  // automatic ends from the data
  bool logScale = false;
  bool shown = true;
  std::string title;
  Font titleFont;
  Font annotationFont;
  int annotation = kAnnotateValues;
  std::vector<ValueLabel> valueLabels;
  std::string numberFormat;  // pattern for automatic labels; empty: shortest plain text
  int minorTicks = -1;       // automatic labels: minor ticks between majors (-1 automatic)
  LineStyle line;
  bool majorGrid = false;
  LineStyle gridLine{kLineDotted, 1, 12632256};
  // 3-D charts: grid lines of this axis on the coordinate planes.
  bool gridOnXY = false, gridOnXZ = false, gridOnYZ = false;

  void RemoveValueLabels() { valueLabels.clear(); }
  void AddValueLabel(double v, std::string text) { valueLabels.push_back({v, std::move(text)}); }
};

struct Tick {
  double value = 0;
  std::string text;
  bool major = true;
};

// The range the axis shows for data from dataMin to dataMax: the user's ends where they
// are not default, else the data ends (widened to whole steps of the automatic labels, or
// to whole decades on a log axis). A range of zero width is widened by one unit (or one
// decade). Log axes ignore values <= 0.
struct AxisRange {
  double lo = 0, hi = 1;
};
AxisRange ResolveAxisRange(const Axis& axis, double dataMin, double dataMax);

// "Nice" label step for a linear range so that about `targetCount` labels fit.
double NiceStep(double span, int targetCount);

// The ticks of an axis over [lo, hi] (inclusive, with a small tolerance). maxMajor limits
// the number of automatic labels (the renderer passes how many fit without overlapping).
std::vector<Tick> AxisTicks(const Axis& axis, double lo, double hi, int maxMajor = 8);

// Text of an automatic label: the axis number format when it has one, else the shortest
// plain text that tells the labels of this step apart.
std::string AutoLabelText(const Axis& axis, double value, double step);

// Axis coordinate: fraction 0..1 of the axis length for value v (log axes by log10).
double AxisFraction(const Axis& axis, double lo, double hi, double v);
double AxisValueAt(const Axis& axis, double lo, double hi, double fraction);

}  // namespace zq::chart
