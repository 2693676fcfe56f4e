// The chart builders of the autocorrelation statistics: one chart of one statistic kind in
// one direction, built as a chart model from the chart's graph records and the lag-class
// results. The variogram family (variogram, standardized variogram, madogram, rodogram and
// the two relative variograms) carries the sample-variance line and the fitted model curve;
// drift, correlogram, covariance and Moran's I are plotted on a Y axis symmetric about zero;
// the fractal kind is the log-log variogram with its regression line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart2d.h"
#include "core/graph_records.h"
#include "semivariance/semivariance_state.h"

namespace zq {

// The window that owns the full-size statistic charts: a new record's graphId.
inline constexpr const char* kAutocorGraphOwner = "frmAutocorgraph";

// Number of points of a fitted model curve, whatever the axis range.
inline constexpr int kModelCurvePoints = 250;

// What one chart is drawn from, besides its graph record pair.
struct StatisticChartInput {
  AnalysisVariable variable = AnalysisVariable::Z;
  int kind = 1;        // VariogramType 1..11
  int direction = -1;  // -1 isotropic, or 0, 45, 90, 135 added to the principal axis
  double principalAxis = 0;
  int nActiveClasses = 0;
  double activeLag = 0;
  // The five class sets in the order isotropic, 0, 45, 90, 135; element k - 1 holds lag
  // class k. Values of the kind (log10 semivariances for the fractal kind), average
  // distances (their log10 for the fractal kind) and pair counts. A missing array, or a
  // class beyond an array's end, reads as a class without pairs.
  std::array<const std::vector<double>*, 5> values{};
  std::array<const std::vector<double>*, 5> distances{};
  std::array<const std::vector<std::int64_t>*, 5> counts{};
  std::string xNumberFormat;  // format of a reset X axis and of the model label's ranges
  std::string variableName;   // title prefix ("" for none)
  // Variogram family.
  bool showSampleVariance = false;
  double sampleVariance = 0;  // height of the kind-1 sample-variance line
  bool showModel = false;
  const VariogramModel* model = nullptr;
  bool crossNegative = false;      // the cross variogram runs negative: the model widens down
  std::string semivarianceFormat;  // nugget and sill in the model label
  // Fractal kind.
  const FractalFit* fit = nullptr;
};

// The class set of a direction code: 0 isotropic (-1), 1..4 for 0, 45, 90, 135; -1 for
// any other code.
int DirectionSet(int direction);

// Builders. `mode` is "INITIALIZE", "DATAONLY" or "NOINITIALIZE" (any case); a record that
// is not initialised turns it into "INITIALIZE" (the caller's word is overwritten, so one
// word passed to several charts stays "INITIALIZE" once a record needed it). "INITIALIZE"
// fills the records' defaults and titles and scales both axes from the data; "DATAONLY"
// keeps the user's axis settings unless the new data leave them, which turns that axis
// automatic again; "NOINITIALIZE" keeps them whatever the data.
//
// Series 1 of every chart holds lag class k at point k (a class without pairs is a hole at
// -999), so a point number of series 1 is a lag class.
chart::Chart2D DrawVariogramGraph(GraphDetails& details, ChartStyle& style, std::string& mode,
                                  const StatisticChartInput& in);
chart::Chart2D DrawStatisticGraph(GraphDetails& details, ChartStyle& style, std::string& mode,
                                  const StatisticChartInput& in);
chart::Chart2D DrawFractalGraph(GraphDetails& details, ChartStyle& style, std::string& mode,
                                const StatisticChartInput& in);

// Texts of the model label in the footer of a variogram chart (two lines, CR LF between).
std::string ModelLabel(const VariogramModel& model, int direction, double range,
                       const std::string& semivarianceFormat, const std::string& distanceFormat);
// Text of the fit label in the footer of a fractal chart.
std::string FractalLabel(const FractalFit& fit);

}  // namespace zq
