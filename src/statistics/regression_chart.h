// The scatterplot of Z against Z2 with the least-squares line of Z on Z2 and the line of
// regression statistics under it, built from graphRegressX and regressionX.
#pragma once

#include <string>

#include "chart/chart2d.h"
#include "core/graph_records.h"
#include "statistics/statistics_state.h"

namespace zq {

// "Regression coefficient = ... (SE = ..., r2 =..., y intercept = ..., n = ...)": the
// coefficient and its standard error in the format of the larger maximum (Z on a tie) with
// one decimal added, r2 in "0.000", the intercept in the Y-axis format with one decimal
// added. A coefficient the pairs cannot define reads "undefined".
std::string RegressionStatisticsLine(const RegressionRecord& r, const std::string& yAxisFormat);

// What a drawing did.
enum class RegressionDrawing {
  NotBuilt,  // the covariate is not built: nothing was drawn
  NoPoints,  // no pair: "(No points to graph)" stands in place of the chart
  Drawn
};

// Draws the scatterplot into the chart (xRegressDraw). Modes (any letter case):
// "INITIALIZE" sets the record's defaults, ranges, titles and statistics line, then as
// "DATAONLY"; "DATAONLY" refreshes the points and applies the record; any other word only
// applies the record. A record not yet initialised draws with "INITIALIZE"; with no pair
// it stays uninitialised. The regression line spans the whole X axis, margins included.
RegressionDrawing DrawRegressionChart(const std::string& mode, chart::Chart2D& chart,
                                      GraphDetails& details, ChartStyle& style);

// The small scatterplot of the Data Summary window of Z2: the plain kind of panel copy
// (graph_settings/chart_copy.h): the points and the line, the header as the full chart has
// it, no statistics line, legend or axis numbers, the button face as its background.
chart::Chart2D RegressionPanelCopy(const chart::Chart2D& full, const GraphDetails& details);

// The status text of a pointer near a sample: "<Y title> = <pointer Y>; <X title> = <X of
// the sample>", each value in its axis's format.
std::string RegressionPointText(const GraphDetails& details, double pointerY, double sampleX);

}  // namespace zq
