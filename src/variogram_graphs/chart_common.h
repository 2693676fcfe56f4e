// What the three statistic chart builders share: reading lag classes safely, the mode
// word, the range walk over the class sets, and putting the records' frame, titles, series
// styles and labelled axes on a chart model.
#pragma once

#include <functional>
#include <string>

#include "chart/chart2d.h"
#include "core/graph_records.h"
#include "variogram_graphs/chart_builders.h"

namespace zq::chartbuild {

// Value of lag class k (1-based) of a set; the missing marker when there is no such class.
double ValueAt(const std::vector<double>* a, int k);
std::int64_t CountAt(const std::vector<std::int64_t>* a, int k);
// A value that may widen an axis: finite and not the missing marker.
bool Usable(double v);

struct Mode {
  bool initialize = false;
  bool dataOnly = false;
};
// Turns the word into "INITIALIZE" when the record is not initialised and reads it.
Mode ResolveMode(std::string& mode, const GraphDetails& details);

// Calls fn(set, k) for every lag class with pairs that a chart's range covers: its own
// isotropic set for the isotropic chart, every set (isotropic first, then the four
// directions, per class) for a directional chart.
void ForEachClassWithPairs(const StatisticChartInput& in, const std::function<void(int set, int k)>& fn);

// The first isotropic class with pairs and a usable value: its value (and distance).
// False when there is none.
bool FirstIsotropicClass(const StatisticChartInput& in, double& value, double& distance);

// The value range of the classes with pairs: hi starts at the first isotropic class's
// value (0 without one), lo at 0; both widen over the classes ForEachClassWithPairs visits.
// Values that are not usable are passed over.
void ClassValueRange(const StatisticChartInput& in, double& lo, double& hi);

// The user-range rule of one axis end. With "INITIALIZE", or "DATAONLY" when the data pass
// the user's end, the end goes back to the data, the number format to `format` and the axis
// to automatic; an automatic axis then takes the data end as its drawn end.
void ApplyMaxRule(GraphAxis& a, double dataMax, const Mode& mode, const std::string& format);
void ApplyMinRule(GraphAxis& a, double dataMin, const Mode& mode, const std::string& format);

// The first draw: chart kind, record defaults (which also reset the style).
void InitializeRecords(GraphDetails& details, ChartStyle& style);

// Angle text of a directional title: direction + axis as a plain number, not folded.
std::string DirectionAngleText(int direction, double principalAxis);

// Series 1: lag classes 1..n of the chart's own set, (distance, value); a class beyond an
// array or without pairs keeps its place as a hole.
void PutClassPoints(chart::Chart2D& c, const StatisticChartInput& in);

// The chart of a builder up to its Y axis: the style's defaults when it has none, the frame
// and titles, `seriesCount` series styles, the class points and the X axis.
chart::Chart2D StartChart(const GraphDetails& d, ChartStyle& s, const StatisticChartInput& in, int seriesCount);

// The Y axis: an automatic axis from its data range with a 5 % margin at both ends, except
// that an end lying exactly at 0 keeps no margin where `exactZeroMin` / `exactZeroMax` say;
// a user's axis from its user range without a margin.
void PutYAxis(chart::Chart2D& c, const GraphDetails& d, const ChartStyle& s, bool exactZeroMin, bool exactZeroMax);

// The X axis as every builder draws it: from axisMin to axisMax of the record, with a 5 %
// margin at the top and, unless it starts at 0, at the bottom while the axis is automatic.
void PutXAxis(chart::Chart2D& c, const GraphDetails& d, const ChartStyle& s);

}  // namespace zq::chartbuild
