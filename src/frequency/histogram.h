// The frequency histogram of Z or Z2, original or transformed: classes of equal width over
// the class range of the graph record, one bar per class at its centre.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart2d.h"
#include "core/graph_records.h"
#include "semivariance/semivariance_state.h"

namespace zq {

// Classes of equal width w = (hi - lo) / (n - 1) centred on lo, lo + w, ..., hi. A value
// goes to the first class whose upper edge (centre + w / 2) is at or above it; values below
// the lower edge of the first class or above the upper edge of the last are left out and
// counted apart, so that a user range narrower than the data treats both ends alike. Centres
// and edges are placed by decimal arithmetic (DecimalEdge), and a value is compared with an
// edge as its 15-digit decimal form, so that a value on an edge counts in the class below it.
struct HistogramClasses {
  double width = 0;
  std::vector<double> centres, upperEdges, counts;
  long below = 0, above = 0;  // values left out under the first and over the last class
};
HistogramClasses CountClasses(const double* values, std::size_t n, double lo, double hi,
                              int classes);

// The class range of a record for n classes: xAxisMin to xAxisMax, except that a range of
// zero width is widened in the record (the maximum becomes (n - 1) times a positive value,
// or the value plus (n - 1) times its magnitude, 1 for 0, when it is 0 or below) and a
// reversed range is read the right way round.
void WidenClassRange(GraphAxis& x, int classes);

// Draws the histogram of one variable into the chart from its records, as the frequency
// window and the Data Summary window show it. `which`: "ORIGINAL" (any case) or any other
// word for the transformed values. `mode`: "INITIALIZE" (any case) rebuilds the records
// from their defaults and the data first; a record not yet initialised forces it and the
// word is written back into `mode`. Returns false, and touches nothing but the busy state,
// when the variable's data are not built.
bool BuildHistogram(AnalysisVariable v, std::string_view which, std::string& mode,
                    chart::Chart2D& chart, GraphDetails& details, ChartStyle& style);
inline bool BuildFrequencyHistogram(std::string_view which, std::string& mode, chart::Chart2D& chart,
                                    GraphDetails& details, ChartStyle& style) {
  return BuildHistogram(AnalysisVariable::Z, which, mode, chart, details, style);
}
inline bool BuildCovariateFrequencyHistogram(std::string_view which, std::string& mode,
                                             chart::Chart2D& chart, GraphDetails& details,
                                             ChartStyle& style) {
  return BuildHistogram(AnalysisVariable::Z2, which, mode, chart, details, style);
}

}  // namespace zq
