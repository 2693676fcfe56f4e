// The cross-validation graph: estimated (X) against actual (Y) values of a cross-validation
// or jackknife run, with the 1:1 reference line, the regression line of the actual on the
// estimated values and a footnote that states the regression. Built from the validation
// results (xval...) and the graph records graphCrossValidation and its style.
#pragma once

#include <string>

#include "chart/chart2d.h"
#include "interpolation/interpolation_state.h"

namespace zq {

struct AnalysisState;

// The owner name of the graph records (the graph settings editor recognises the graph by it).
inline constexpr const char* kCrossValidationOwner = "frmXValid";

// The caption a validation run gives the window: "Cross Validation" (run mode 1) or
// "Jackknife Analysis" (2) and the method (" (Kriging)", " (Inverse Distance Weighting)",
// " (Normal Distance Weighting)", " (CoKriging)"). Empty at other times (the caption stays).
std::string CrossValidationCaption(int runMode, int runType, bool inverseDistance);

// "Regression coefficient = s (SE = e , r2 =r," CR LF "y intercept = i, SE Prediction = p, n = n)"
// with the slope, its error, r2 and the error of prediction formatted "0.000", the intercept
// with `interceptFormat` and n with "0"; a value that could not be computed (-999) reads "n/a".
std::string CrossValidationFootnote(const ValidationRegression& r, double n, const std::string& interceptFormat);

// DrawCrossValidationGraph's chart. Mode "INITIALIZE" rebuilds the records (defaults, footnote,
// axis titles and ranges from the results) and the points, "DATAONLY" the points and the
// automatic ranges, any other text redraws from the records and keeps the points of `drawn`,
// the chart as it was drawn before (the results may have been released since); an
// uninitialised record makes it "INITIALIZE" (written back into `mode`). Series 1 holds the
// points (never more than the result arrays hold), series 2 the 1:1 line and series 3 the
// regression line across the X axis (hidden when the regression could not be computed).
chart::Chart2D BuildCrossValidationChart(std::string& mode, AnalysisState& s, const chart::Chart2D& drawn);

}  // namespace zq
