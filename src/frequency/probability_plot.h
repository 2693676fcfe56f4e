// The cumulative frequency plot and the normal probability plot of Z or Z2, original or
// transformed: every value in ascending order against its cumulative percentage (or the
// natural logarithm of it).
#pragma once

#include <string>
#include <string_view>

#include "chart/chart2d.h"
#include "core/graph_records.h"
#include "semivariance/semivariance_state.h"

namespace zq {

// Draws the plot into the chart from its records. `which` and `mode` as for the histogram
// (histogram.h); normalProbability chooses ln(100 i / N) over 100 i / N. Returns false, and
// touches nothing but the busy state, when the variable's data are not built.
bool BuildProbability(AnalysisVariable v, std::string_view which, std::string& mode,
                      chart::Chart2D& chart, GraphDetails& details, ChartStyle& style,
                      bool normalProbability);
inline bool BuildProbabilityPlot(std::string_view which, std::string& mode, chart::Chart2D& chart,
                                 GraphDetails& details, ChartStyle& style, bool normalProbability) {
  return BuildProbability(AnalysisVariable::Z, which, mode, chart, details, style, normalProbability);
}
inline bool BuildCovariateProbabilityPlot(std::string_view which, std::string& mode,
                                          chart::Chart2D& chart, GraphDetails& details,
                                          ChartStyle& style, bool normalProbability) {
  return BuildProbability(AnalysisVariable::Z2, which, mode, chart, details, style,
                          normalProbability);
}

}  // namespace zq
