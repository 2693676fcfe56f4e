// The statistic draw dispatch: which builder draws a statistic kind, which of its five
// charts are drawn, and what each chart is drawn from (the variable's graph records,
// results, models, fits and lag settings). Also the per-kind texts and help topics that the
// autocorrelation and expanded graph windows show.
#pragma once

#include <string>
#include <vector>

#include "chart/chart2d.h"
#include "semivariance/semivariance_state.h"
#include "variogram_graphs/chart_builders.h"

namespace zq {

inline constexpr int kVariogramKinds = 11;
// The direction codes of the five charts of a kind, in chart order.
inline constexpr int kChartDirections[5] = {-1, 0, 45, 90, 135};

// "Z", "Z2", "X".
const char* VariableLetter(AnalysisVariable v);
// The title prefix of the variable's charts: the field name of Z or Z2, or both joined by
// " x " for the cross variable.
std::string ChartVariableName(AnalysisVariable v);

// The kinds a variable has: all eleven for Z and Z2; 1, 2, 6, 7, 8, 9 and 11 for X.
bool KindOffered(AnalysisVariable v, int kind);
// The general and pairwise relative variograms need values of at least 0 (for X, of both Z
// and Z2, transformed).
bool RelativeKindsAllowed(AnalysisVariable v);
// Help topic of a kind's charts (186 variogram, 8, 18, 19, 20, 29, 77, 40, 45, 94, 81); 0
// outside 1..11.
int KindHelpContext(int kind);
// Title of the expanded graph window of a kind ("Variograms", ... "Fractal Variograms");
// "" outside 1..11.
const char* KindWindowTitle(int kind);

// The values of a statistic kind in a class set (the log10 semivariances for the fractal
// kind); null outside 1..11.
const std::vector<double>* KindValues(const LagClassSeries& series, int kind);

// The graph records of one chart of a variable.
GraphDetails& ChartDetails(AnalysisVariable v, int kind, int direction);
ChartStyle& ChartStyleOf(AnalysisVariable v, int kind, int direction);

// What the chart of (kind, direction) of a variable is drawn from, as the state holds it.
StatisticChartInput ChartInputOf(AnalysisVariable v, int kind, int direction);

// Draws one chart with the kind's builder into its record pair.
chart::Chart2D DrawStatisticChart(AnalysisVariable v, int kind, int direction, std::string& mode);

struct DrawnChart {
  int direction = -1;
  chart::Chart2D chart;
};

// The charts of one kind of a variable: direction -1 the isotropic chart, 0, 45, 90 or 135
// that directional chart, -999 all five (directional charts only for two-dimensional data).
// `mode` empty: "DATAONLY" when the kind's isotropic record is initialised, else
// "INITIALIZE" (the builders turn it into "INITIALIZE" for a record that is not), also for
// the redraw after a graph edit; the background colour replacement passes "NOINITIALIZE". Nothing
// is drawn for a kind the variable does not have, for the relative variograms on negative
// data, or for another direction code.
std::vector<DrawnChart> DrawAutocorCharts(AnalysisVariable v, int kind, int direction, std::string mode = {});

// The status-line text over class point `lagClass` of a chart: "Lag Class 3 (57 pairs);
// click point for variance cloud" (`isotropicWording`: "... pairs); click for variance
// cloud", the expanded window's isotropic chart). Empty when the class has no entry in the
// direction's results.
std::string LagClassHoverText(AnalysisVariable v, int direction, int lagClass, bool isotropicWording = false);

}  // namespace zq
